#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"

// A batch of PILT bills of a tax unit and period or year that are still
// partly unpaid, and the offsetting edit that writes each listed bill off to
// what was paid on it.
class TVNSTBCPILTAdj {
 public:
  std::string TaxUnit, TaxPeriod, TaxYear, PILTBillType;
  // The text of the offsetting edits.
  std::string Description;
  // The partly paid PILT bills of the selection; none when the query failed.
  std::optional<std::vector<TJxTbillPiltRecordsResult>> Records;
  // The bills Execute adjusts, in order.
  std::vector<int32_t> BillIDs;
  std::vector<std::string> Errors;

  // Keeps the selection and reads its partly paid ("P") PILT bills; an error
  // leaves no records and an error text.
  void CreateBatch(const std::string& piltBillType, const std::string& taxUnit, const std::string& taxPeriod,
                   const std::string& taxYear);
  // True when the selection names a period or a year and found bills; the
  // errors say why not.
  bool IsValidBatch();
  // One offsetting edit per bill of BillIDs, each committed on its own; the
  // first failure ends the run with the later bills untouched.
  void Execute();
  void CreateAdjustmentReceipts(int32_t taxBillID);
};
