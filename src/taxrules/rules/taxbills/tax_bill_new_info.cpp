/*
 * Takes in the parcel, location and period of a bill being created and checks them. Accepting a
 * parcel number stores it here and in the bill, loads the owner and values of a parcel on file or
 * a default class for an unknown one, and then tells the screen. The location setters cut, check
 * and store their code, with a notice when it changed. ValidTaxPeriods supplies the periods from
 * which BeginNew chooses.
 */
#include "taxrules/rules/taxbills/tax_bill_new_info.h"

#include <memory>

#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"

namespace {

constexpr size_t NewBillParcelNbrLimit = 25;

// Cut first and trimmed second: " 12N" becomes " 12" and then "12".
std::string NewBillLocationCode(const std::string& value) {
  return Trim(value.substr(0, 3));
}

}  // namespace

TQVTaxBillNewInfo::TQVTaxBillNewInfo(TQVTaxBill& bill) : TQVTaxBillSplitInfo(bill) {
  NameAutoFormat = true;
  AddressAutoFormat = true;
}

void TQVTaxBillNewInfo::LoadFromParcelNbr() {
  auto* parcel = dynamic_cast<TParcel*>(RequiredStorage().TQvParcels_ByPK(ParcelNbr));
  if (parcel != nullptr) {
    LoadOwnerOfParcel();
    FBill.LoadValuesForTaxPeriod(parcel);
    return;
  }
  const std::string newClass = TSysOption().GetDefaultNewClass();
  if (Trim(newClass) != "Parent") FBill.SetPropertyclassWithoutLookup(newClass);
}

// CheckParcelNumber runs before anything is stored, so a refused number leaves the old one in
// place with the owner not selectable. The new number has to be in both objects before
// LoadFromParcelNbr, which looks up the parcel by it.
void TQVTaxBillNewInfo::SetParcelnbr(const std::string& parcelNbr) {
  if (parcelNbr == ParcelNbr) return;
  ParcelValid = false;
  OwnerSelectable = false;
  CheckParcelNumber(parcelNbr);
  OwnerSelectable = true;
  ParcelNbr = parcelNbr;
  FBill.SetParcelnbr(parcelNbr);
  LoadFromParcelNbr();
  FBill.ResetNewBillLevyX();
  FBill.SetUIChange(tbuiParcelAccepted);
  FBill.SetUIChange(tbuiNewParcel);
  FBill.SetUIChange(tbuiOwnerSelectable);
  FBill.NotifyChangesToUI();
  // Comes after the number is stored and the screen told, so when a bill already exists the
  // exception leaves the new number in place.
  FBill.CheckBillExists(parcelNbr, FBill.GetTaxperiod());
}

void TQVTaxBillNewInfo::CheckParcelNumber(const std::string& parcelNbr) {
  const std::string number = parcelNbr.substr(0, NewBillParcelNbrLimit);
  if (Trim(number).empty())
    throw EQVTaxBillException(&FBill, "A parcel number is required for the tax bill.", true);
  // A blank anywhere in the first 25 characters counts, at the ends too: "12 34" and "1234 " are
  // both refused.
  if (number.find(' ') != std::string::npos)
    throw EQVTaxBillException(&FBill, "Incomplete parcel number not allowed.", true);
}

void TQVTaxBillNewInfo::ValidateParcelPeriod() {
  CheckParcelNumber(ParcelNbr);
  FBill.CheckBillExists(ParcelNbr, FBill.GetTaxperiod());
  FBill.CheckBillingCycleChange(FBill.GetTaxperiod(), FBill.GetTaxunit(), FBill.GetVillagecode());
}

void TQVTaxBillNewInfo::ValidTaxPeriods(TStringList& periods) {
  periods.Clear();
  TStorage& storage = RequiredStorage();
  // The query runs in a transaction of its own, started and committed here, whatever the caller
  // has open.
  db::Transaction own(storage.Database());
  own.Start();
  std::unique_ptr<db::Statement> query = storage.GetNewQuery(&own);
  query->SetSql(
      "select vt.TaxPeriod from view_taxunitcontrol vt join taxperiods t on vt.taxperiod = t.taxperiod order by "
      "t.taxyear desc, vt.taxperiod desc ");
  for (query->Execute(); !query->Eof(); query->Next()) {
    const std::string period = query->Fields(0).AsString();
    // A period can come back once for each unit that has it. Keeping the first occurrence
    // preserves the query's order, so the newest tax year stays in front.
    if (periods.IndexOf(period) < 0) periods.Add(period);
  }
  query->Close();
  own.Commit();
}

void TQVTaxBillNewInfo::StoreLocation(std::string& field, const std::string& value) {
  // An equal value returns early, so the screen is not told of a change that did not happen.
  if (value == field) return;
  field = value;
  FBill.SetUIChange(tbuiNewParcel);
  FBill.NotifyChangesToUI();
}

void TQVTaxBillNewInfo::SetTownship(const std::string& value) {
  const std::string township = NewBillLocationCode(value);
  TTblParcelBusinessRules::CheckTownRange(township, "", nullptr, "Township");
  StoreLocation(Township, township);
}

void TQVTaxBillNewInfo::SetRange(const std::string& value) {
  const std::string range = NewBillLocationCode(value);
  TTblParcelBusinessRules::CheckTownRange("", range, nullptr, "Range");
  StoreLocation(Range, range);
}

void TQVTaxBillNewInfo::SetSection(const std::string& value) {
  const TVnsChecktownrangesectResult* check =
      RequiredStorage().VnsChecktownrangesect("", "", NewBillLocationCode(value));
  // A non-empty SECTIONVALIDATION is the text of the refusal, and throwing here keeps the old
  // section. What is stored afterwards is the section as the database returned it, not as typed.
  if (!check->SECTIONVALIDATION.empty()) throw EVNSBRException(check->SECTIONVALIDATION);
  StoreLocation(Section, check->SECTION);
}
