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
  // One offsetting edit per bill of BillIDs (a bill listed twice once), all
  // in one transaction: the first failure ends the run and leaves every bill
  // as it was.
  void Execute();
  // The offsetting edit of one bill, in a transaction of its own.
  void CreateAdjustmentReceipts(int32_t taxBillID);

 private:
  // The offsetting edit of one bill inside the caller's transaction.
  void OffsetBill(int32_t taxBillID);
};
