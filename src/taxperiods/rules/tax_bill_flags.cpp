/*
 * Previews the tax bills matching a flag selection and, for one flag type, updates them.
 * CreateBatch stores the selection that later calls reuse, so it comes before IsValidBatch and
 * UpdateTaxBillFlags. All of them reach the same stored procedure through Read, whose state and
 * action arguments decide what the call does.
 */
#include "taxperiods/rules/tax_bill_flags.h"

#include <stdexcept>

#include "ground/values/text_basics.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"

void TJXTaxBillEDitFlags::CreateBatch(const std::string& flagType, const std::string& flagState,
                                      const std::string& taxUnit, const std::string& taxPeriod,
                                      const std::string& taxYear, const std::string& sourceState, int listID) {
  FlagType = flagType;
  FlagState = flagState;
  TaxUnit = taxUnit;
  TaxPeriod = taxPeriod;
  SourceState = sourceState;
  ListID = listID;
  BeginParcel = SourceState == "I" ? std::to_string(ListID) : "";
  Description =
      "Manage Tax Bill Flag=" + FlagType + " for Tax Unit " + TaxUnit + " For " + taxYear + " " + TaxPeriod;
  TaxYear = taxYear.empty() ? "0" : taxYear;
  Records.reset();
  try {
    Records = Read(FlagState, "V");
  } catch (const std::exception&) {
    Errors.emplace_back("Batch could not be initialized because of an interal error ");
    throw;
  }
}

// Both input errors can be reported together. A preview that found no bills still passes, since
// only a missing one counts as failed.
bool TJXTaxBillEDitFlags::IsValidBatch() {
  if (!Records) {
    Errors.emplace_back("The query for Tax Bills failed");
    return false;
  }
  Errors.clear();
  if (Trim(TaxPeriod).empty() && (TaxYear.empty() || TaxYear == "0"))
    Errors.emplace_back("You must enter a tax period or tax year");
  if (FlagState.empty()) Errors.emplace_back("You must specify the matching flag value of Y, N, or A for Any");
  return Errors.empty();
}

void TJXTaxBillEDitFlags::UpdateTaxBillFlags() {
  if (FlagType != "PRIOR") return;
  {
    TProcedureWork work(RequiredStorage());
    // Called for its effect on the bills, so the returned rows are dropped. The preview's
    // FlagState plays no part here.
    Read("C", "F");
    work.Apply();
  }
  Results = Read("Y", "V");
}

std::vector<TJxTbillFlagsResult> TJXTaxBillEDitFlags::Read(const std::string& flagState,
                                                           const std::string& action) const {
  // The year goes before the period. All these arguments are strings, so a swapped pair would
  // still compile.
  TJxTbillFlagsResultSet* rows = RequiredStorage().JxTbillFlags(TaxUnit, TaxYear, TaxPeriod, FlagType, flagState,
                                                            SourceState, "", "", BeginParcel, "", action);
  std::vector<TJxTbillFlagsResult> result;
  for (int i = 0; i < rows->Count(); ++i) result.push_back(*rows->GetItem(i));
  return result;
}
