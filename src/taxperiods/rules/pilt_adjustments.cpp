/*
 * Selects partly paid PILT bills and writes offsetting edits for the chosen ones. CreateBatch
 * reads the selection and IsValidBatch judges it; the caller fills BillIDs and Description before
 * Execute. Both Execute and CreateAdjustmentReceipts open the transaction and leave the edit
 * itself to OffsetBill.
 */
#include "taxperiods/rules/pilt_adjustments.h"

#include <set>
#include <stdexcept>

#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"

void TVNSTBCPILTAdj::CreateBatch(const std::string& piltBillType, const std::string& taxUnit,
                                 const std::string& taxPeriod, const std::string& taxYear) {
  PILTBillType = piltBillType;
  TaxUnit = taxUnit;
  TaxPeriod = taxPeriod;
  TaxYear = taxYear;
  Records.reset();
  try {
    TJxTbillPiltRecordsResultSet* rows = RequiredStorage().JxTbillPiltRecords(TaxUnit, TaxYear, TaxPeriod, PILTBillType, "P");
    // Created only after the query returns, so an empty list means no bills matched, while no list
    // means the query failed.
    Records.emplace();
    for (int i = 0; i < rows->Count(); ++i) Records->push_back(*rows->GetItem(i));
  } catch (const std::exception&) {
    Records.reset();
    Errors.emplace_back("Batch could not be initialized because of an interal error ");
  }
}

// Errors are cleared only when there are records, which keeps the text CreateBatch left after a
// failure. A year of "0" counts as no year.
bool TVNSTBCPILTAdj::IsValidBatch() {
  if (!Records) {
    Errors.emplace_back("The query for PILT Tax Bills failed");
    return false;
  }
  Errors.clear();
  const std::string year = Trim(TaxYear);
  if (Trim(TaxPeriod).empty() && (year.empty() || year == "0"))
    Errors.emplace_back("You must enter a tax period or tax year");
  else if (Records->empty())
    Errors.emplace_back("No Tax Bills for selected filter options ");
  return Errors.empty();
}

void TVNSTBCPILTAdj::Execute() {
  // One transaction for the whole run: a failure at any bill leaves every
  // bill as it was, so running again never offsets a bill twice.
  TStorage& storage = RequiredStorage();
  TProcedureWork work(storage);
  std::set<int32_t> done;
  // The set skips repeats but keeps the order: 7, 9, 7 offsets 7 and then 9.
  for (int32_t id : BillIDs)
    if (done.insert(id).second) OffsetBill(id);
  work.Apply();
}

void TVNSTBCPILTAdj::CreateAdjustmentReceipts(int32_t taxBillID) {
  TProcedureWork work(RequiredStorage());
  OffsetBill(taxBillID);
  work.Apply();
}

void TVNSTBCPILTAdj::OffsetBill(int32_t taxBillID) {
  TStorage& storage = RequiredStorage();
  // What one bill's edit reads is freed before the next.
  TModelFrame frame(storage);
  auto* bill = dynamic_cast<TQVTaxBill*>(storage.TViewTaxbillsDenials_ByPK(taxBillID));
  // Thrown before the caller reaches Apply, so none of the run's edits are kept.
  if (bill == nullptr) throw EVNSBRException("Tax bill " + std::to_string(taxBillID) + " was not found.");
  TQVTaxBillBusinessRules rules(bill);
  rules.BillJustRead = true;
  // The caller's procedure work already holds the transaction, and Execute needs all its bills to
  // stand or fall together.
  rules.OwnTransaction = false;
  rules.CreateOffset(Description);
}
