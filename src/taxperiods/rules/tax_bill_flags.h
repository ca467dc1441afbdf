#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"

// A batch of tax bills of a unit ("000": every unit) and a period or year
// whose flag is previewed and, for "PRIOR", set where the bills require it,
// from the delinquent-tax records ("D") or from an imported parcel list ("I").
class TJXTaxBillEDitFlags {
 public:
  std::string TaxUnit, TaxPeriod, TaxYear, FlagType, FlagState, SourceState;
  // The imported parcel list's ID; with source "I" also the begin parcel.
  int ListID = 0;
  std::string BeginParcel;
  std::string Description;
  // The preview's bills; none when the query failed.
  std::optional<std::vector<TJxTbillFlagsResult>> Records;
  // The bills flagged "Y" after the last update.
  std::vector<TJxTbillFlagsResult> Results;
  std::vector<std::string> Errors;

  // Keeps the selection and its description (an empty year becomes "0"
  // after it) and reads the preview; an error adds an error text and is
  // raised again.
  void CreateBatch(const std::string& flagType, const std::string& flagState, const std::string& taxUnit,
                   const std::string& taxPeriod, const std::string& taxYear, const std::string& sourceState,
                   int listID);
  bool IsValidBatch();
  // "PRIOR" only: sets the flag on the bills requiring it in one
  // transaction (an error cancels it and is raised), then reads the bills
  // now flagged "Y" into Results.
  void UpdateTaxBillFlags();

 private:
  std::vector<TJxTbillFlagsResult> Read(const std::string& flagState, const std::string& action) const;
};
