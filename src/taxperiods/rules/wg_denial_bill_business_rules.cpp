/*
 * Checks, defaults, saving and deletion for a denial bill, split into shared rules, rules for a
 * new bill and rules for editing a stored one. Creation links the rules to the bill, fills in
 * defaults and, over an existing bill, tests it against the original bills before loading its
 * levies. Checks add "property=message" lines to one error list. Validate clears that list,
 * gathers the general checks afresh and signals success when it stays empty. Saving hands the
 * bill's columns and chosen periods to a stored procedure, and an edit also collects the receipts
 * it returns.
 */
#include "taxperiods/rules/wg_denial_bill_business_rules.h"

#include "data/dictionary/domain_renderers.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_variant.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/prefixed_tables/wg_taxbills_denials_totals.h"
#include "data/models/views/view_taxbills.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxrules/rules/taxbills/vns_tax_bill_detail.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

// The part before "=" names the property the message belongs to. ValidateGroupPC appends " for "
// and a tax period to this text, so it has to read well with and without that ending.
constexpr const char* ReduceOnlyLine = "grouppc=A Denial can only Reduce the PRE/QAG %";
constexpr const char* PaymentsLine = "=Bill with payments cannot be deleted";

// Adding 100 keeps the leading zero: 2005 gives 105, then "05" and "D05"; 2024 gives 124 and
// "D24".
std::string DenialPeriodOf(TDateTime date) {
  return "D" + std::to_string(DecodeDate(date).year % 100 + 100).substr(1);
}

// The day comes from the storage rather than the local clock, and without its time, so the date
// checks below compare whole days.
TDateTime Today() {
  return DateOf(RequiredStorage().CurrentDate());
}

}  // namespace

// Creation.

TWGDenialBillBusinessRules::TWGDenialBillBusinessRules(TWGDenialBill* bill)
    : TQVCustomTaxBillBusinessRules(bill), FBill(bill) {}

// The bill is unlinked only while it still points at these rules. If other rules have attached to
// it since, their links stay.
TWGDenialBillBusinessRules::~TWGDenialBillBusinessRules() {
  if (FBill != nullptr && FBill->TaxBillBR == this) {
    FBill->SetPublisher(nullptr);
    FBill->TaxBillBR = nullptr;
  }
}

// Initialization waits until the constructor has finished, because virtual calls made from a base
// constructor would not reach the edit rules' own versions.
std::unique_ptr<TWGDenialBillBusinessRules> TWGDenialBillBusinessRules::Create(TWGDenialBill* bill) {
  std::unique_ptr<TWGDenialBillBusinessRules> rules(new TWGDenialBillBusinessRules(bill));
  rules->InitializeOver();
  return rules;
}

void TWGDenialBillBusinessRules::Attach() {
  FBill->SetPublisher(&GetPublisher());
  FBill->TaxBillBR = this;
}

// After a failed sanity test neither defaults nor levies are set up, and FSanity stays false so
// that an edit's Save stops before its procedure. Defaults come before loading, so the rebuild
// flag is already off when the levies are read.
void TWGDenialBillBusinessRules::InitializeOver() {
  FCreatedEmpty = false;
  Attach();
  FSanity = DenialSanityOK();
  if (!FSanity) return;
  SetDefaultValues();
  LoadExistingLevies();
}

// The rules own the bill here, while the other Create functions work on a bill passed in. Nothing
// is stored yet, so sanity is simply set true. FCreatedEmpty turns on the zero-amount check in
// ValidateDetails.
std::unique_ptr<TWGDenialBillNewBusinessRules> TWGDenialBillNewBusinessRules::CreateEmpty() {
  auto bill = std::make_unique<TWGDenialBill>();
  std::unique_ptr<TWGDenialBillNewBusinessRules> rules(new TWGDenialBillNewBusinessRules(bill.get()));
  rules->FOwnedBill = std::move(bill);
  rules->FCreatedEmpty = true;
  rules->FSanity = true;
  rules->Attach();
  rules->SetDefaultValues();
  rules->GetDenialBill()->DataInitialized();
  return rules;
}

std::unique_ptr<TWGDenialBillEDitBusinessRules> TWGDenialBillEDitBusinessRules::Create(TWGDenialBill* bill) {
  std::unique_ptr<TWGDenialBillEDitBusinessRules> rules(new TWGDenialBillEDitBusinessRules(bill));
  rules->InitializeOver();
  return rules;
}

TVNSTaxBill* TWGDenialBillBusinessRules::GetVNSTaxBill() {
  return FBill;
}

// Returns false in every case, so a check can record its message and fail in one return statement.
bool TWGDenialBillBusinessRules::Refuse(const std::string& line) {
  BRCheck(false, line);
  return false;
}

// Defaults and loading.

void TWGDenialBillBusinessRules::SetDefaultValues() {
  FBill->SetRebuildOnOwnerChange(false);
  FBill->SetBasePIOverride(false);
  FBill->SetPropState("denialbillpaymentstodate", false);
}

void TWGDenialBillBusinessRules::LoadExistingLevies() {
  FBill->LoadDetails(false);
}

void TWGDenialBillNewBusinessRules::SetDefaultValues() {
  TWGDenialBillBusinessRules::SetDefaultValues();
  TWGDenialBill& bill = *GetDenialBill();
  // The shared defaults have just turned this off, so it must be set after them.
  bill.SetRebuildOnOwnerChange(true);
  bill.SetAutoDenialPeriod(true);
  const TDateTime today = Today();
  bill.SetDenialdate(today);
  // Dates count in days, so a bill made on 1 June gets 31 July.
  bill.SetEndofgrace(today + 60);
  bill.SetDenialPeriod(DenialPeriodOf(today));
  bill.SetIsReasonNotPrincipalRes(false);
  bill.SetIsReasonOwnerNotMIres(false);
  bill.SetIsReasonPersonNotOwner(false);
  bill.SetDeniedby("");
  // Runs last so that it works from the finished defaults.
  bill.UpdatePropEnables();
}

void TWGDenialBillEDitBusinessRules::SetDefaultValues() {
  TWGDenialBillBusinessRules::SetDefaultValues();
  TWGDenialBill& bill = *GetDenialBill();
  TTaxUnitControlBO* control = bill.GetTaxUnitControl();
  // The billing cycle is asked of this object below, so creation stops here without it.
  if (control == nullptr) throw EAssertionFailed("bill without TUC");
  // An id of 1 or more marks a transferred bill. The flag is read during creation, so it has to be
  // on the bill by then to pass this check.
  BRDisallow(bill.GetDelinquentid() >= 1 && !bill.InWGEdit(),
             "=Bill transferred to WG must be edited using WG Bill Edit");
  // The settlement question is put only when the bill's owner is still the parcel's current owner.
  // A differing owner or a delinquent-tax edit skips it.
  const bool ownerDiffers = bill.GetOwnercontactid() != bill.ParcelCurrentOwner();
  BRDisallow(!bill.InWGEdit() && !ownerDiffers && control->GetBillingCycle(Today()) == TBillingCycle::bcPostSettlement,
             "?=Settlement Frozen: Do you want to still want to Edit this tax bill?");
  // Taken before the user can change anything; ValidateDenialYear later compares the bill's period
  // with it.
  FStoredPeriod = bill.GetDenialPeriod();
  bill.SetModelReadOnly(false);
  bill.SetPropState("parcelnbr", false, "");
  // Makes Validate insist on a void reason.
  bill.SetVoidReasonReqd(true);
}

void TWGDenialBillEDitBusinessRules::LoadExistingLevies() {
  GetDenialBill()->LoadDetails(true);
}

// Compares the exemption percentage saved with each denied period against the one the parcel's
// bill for that period has now. If 100 was saved and the bill now says 60, the period is listed
// and editing is refused. A null on either side does not count as a difference in SQL, so such a
// row is not listed.
bool TWGDenialBillEDitBusinessRules::DenialSanityOK() {
  const TWGDenialBill& bill = *GetDenialBill();
  TStorage& storage = RequiredStorage();
  TViewTaxbills* rows = storage.TViewTaxbills_ByCreateSQL(
      " from view_taxbills inner join taxbilldenialperioddetails d on d.denialtaxbillid=" +
      TSysidDomain_AsSqlString(bill.GetTaxbillid()) + " and d.taxperiod=view_taxbills.taxperiod" +
      " where view_taxbills.parcelnbr=" + TSysparcelnbrDomain_AsSqlString(bill.GetParcelnbr()) +
      " and view_taxbills.homesteadpercent_current <> d.original_preqagpc order by view_taxbills.taxbillid");
  std::string periods;
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i)
    periods += (periods.empty() ? "" : ",") + rows->GetItem(i)->GetTaxperiod();
  // The rows are released only after their periods have been copied into the text. No row set at
  // all counts as no differences.
  if (rows != nullptr) storage.ModelHeap().Release(rows);
  if (periods.empty()) return true;
  return Refuse("parcelnbr=Editing not allowed because original bills for " + periods +
                " have Tax Exemption % that has changed since Denial Bill was created. Please correct the original "
                "bill(s).");
}

// Property checks.

bool TWGDenialBillBusinessRules::ValidateDataProp(const std::string& propName, const Variant& value) {
  // The list may already hold lines from earlier checks, so the result depends on whether this
  // call added one, not on the list being empty. A line starting with "?" counts as well.
  const int before = GetValidateErrors().Count();
  if (SameText(propName, "parcelnbr"))
    ValidateParcelNbr(value.AsString());
  else if (SameText(propName, "denialdate"))
    ValidateDenialDate(value.AsDateTime());
  else if (SameText(propName, "paymentdate"))
    ValidatePaymentDate(value.AsDateTime());
  else if (SameText(propName, "grouppc"))
    ValidateGroupPC(value.AsCurrency());
  else
    return TQVCustomTaxBillBusinessRules::ValidateDataProp(propName, value);
  return GetValidateErrors().Count() == before;
}

bool TWGDenialBillBusinessRules::ValidateCollectionDataProp(const std::string& collectionPropName,
                                                            const std::string& propName, int index,
                                                            const Variant& value) {
  if (!SameText(collectionPropName, "periods"))
    return TQVCustomTaxBillBusinessRules::ValidateCollectionDataProp(collectionPropName, propName, index, value);
  const int before = GetValidateErrors().Count();
  // The row is fetched before the column name is looked at, so index must name an existing period
  // whichever column is checked.
  const TPeriodItem& row = *FBill->GetPeriods()->GetItem(index);
  if (SameText(propName, "newhomesteadpc"))
    BRCheck(value.AsCurrency() <= row.GetOriginalHomesteadPC(), ReduceOnlyLine);
  // With an original of 50, a new 60 fails the check above, 40 passes both, and 50 raises this
  // line if the period is in the group.
  if (SameText(propName, "newhomesteadpc") && row.GetIsGroupedPC() && value.AsCurrency() == row.GetOriginalHomesteadPC())
    BRCheck(false,
            "?periods=Setting the new percentage the same as the original percentage will remove the period from "
            "those marked for the denial bill");
  return GetValidateErrors().Count() == before;
}

void TWGDenialBillBusinessRules::ValidateDenialDate(TDateTime value) {
  // The time is dropped, so any moment of today passes.
  BRDisallow(DateOf(value) > Today(), "denialdate=Denial Date cannot be a future date");
}

void TWGDenialBillNewBusinessRules::ValidateDenialDate(TDateTime value) {
  TWGDenialBillBusinessRules::ValidateDenialDate(value);
  // Exactly 20 days old still passes: on the 30th, the 10th is accepted and the 9th raises the
  // line.
  BRDisallow(DateOf(value) < Today() - 20, "?denialdate=Denial Date is more than 20 days old.");
}

void TWGDenialBillBusinessRules::ValidatePaymentDate(TDateTime value) {
  BRDisallow(FBill->GetDenialdate() > DateOf(value), "paymentdate=Payment Date Cannot be less than Denial Date");
}

// One new percentage is tested against each grouped period, so a single change can add several
// lines. For 50 against originals of 100, 50 and 30, the first passes, the second raises the
// removal question and the third is refused. An unchanged value raises nothing.
void TWGDenialBillBusinessRules::ValidateGroupPC(Currency value) {
  if (value == FBill->GetGroupPC()) return;
  const TPeriodItems& periods = *FBill->GetPeriods();
  for (int i = 0; i < periods.Count(); ++i) {
    const TPeriodItem& item = *periods.GetItem(i);
    if (!item.GetIsGroupedPC()) continue;
    if (value > item.GetOriginalHomesteadPC())
      BRCheck(false, std::string(ReduceOnlyLine) + " for " + item.GetTaxPeriod());
    else if (value == item.GetOriginalHomesteadPC())
      BRCheck(false, "?grouppc=Setting the new percentage the same as the original percentage will remove period " +
                         item.GetTaxPeriod() + " from those marked for denial");
  }
}

void TWGDenialBillNewBusinessRules::ValidateParcelNbr(const std::string& parcelNbr) {
  TStorage& storage = RequiredStorage();
  if (!storage.TViewParcels_Exists("parcelnbr=" + TSysparcelnbrDomain_AsSqlString(parcelNbr))) {
    Refuse("parcelnbr=Parcel number does not exist");
    return;
  }
  // A parcel whose bills offer nothing to deny is worth a word before the clerk goes on.
  TWGDenialBill& bill = *GetDenialBill();
  // The periods say something about this number only if the bill already holds it. While a
  // different number is being checked, they still belong to the previous parcel.
  if (bill.GetParcelnbr() == parcelNbr && bill.GetPeriods()->Count() == 0)
    BRCheck(false, "?DeniableItems=No remaining denialble items found on the original bills");
}

// General and detail checks.

void TWGDenialBillNewBusinessRules::ValidateDenialYear(const std::string& parcelNbr, const std::string& period) {
  const std::string literal = TSystaxperiodDomain_AsSqlString(period);
  TStorage& storage = RequiredStorage();
  // One row is enough to prove that a bill exists, so only a page of one is read.
  TWgTaxbillsDenialsTotals* rows = storage.TWgTaxbillsDenialsTotals_ByCreateFirstPage(
      1, "(taxperiod=" + literal + ") and (parcelnbr=" + TSysparcelnbrDomain_AsSqlString(Trim(parcelNbr)) + ")", "");
  const bool exists = rows != nullptr && rows->Count() > 0;
  if (rows != nullptr) storage.ModelHeap().Release(rows);
  BRDisallow(exists, "parcelnbr=This parcel already has a Denial Bill for " + literal +
                         ". Use Edit function or change the denial year");
}

// Finding a bill for this period is expected in an edit, so the test is against the period noted
// at creation instead of the stored bills.
void TWGDenialBillEDitBusinessRules::ValidateDenialYear(const std::string& parcelNbr, const std::string& period) {
  BRDisallow(period != FStoredPeriod, "denialperiod=Bill denial period cannot be changed");
}

void TWGDenialBillBusinessRules::ValidateGeneral() {
  const TWGDenialBill& bill = *FBill;
  ValidateParcelNbr(bill.GetParcelnbr());
  ValidateDenialYear(bill.GetParcelnbr(), bill.GetDenialPeriod());
  // One flag or a description is enough; a description of blanks does not count.
  const bool reason = bill.GetIsReasonNotPrincipalRes() || bill.GetIsReasonOwnerNotMIres() ||
                      bill.GetIsReasonPersonNotOwner() || !Trim(bill.GetReasonotherdescription()).empty();
  BRCheck(reason, "isreasonnotprincipalres=A reason for denial must be specified");
  const std::string deniedBy = bill.GetDeniedby();
  // Only the first character is tested, and case matters: "C" passes, "c" and an empty value fail.
  BRCheck(!deniedBy.empty() && std::string("CST").find(deniedBy[0]) != std::string::npos,
          "deniedby=Select 'denied by");
}

// Validate passes false, so these checks run only for a caller that asks for the page check.
void TWGDenialBillBusinessRules::ValidateDetails(bool pageCheck) {
  if (!pageCheck) return;
  BRCheck(FBill->SelectedOwnerBillsOnly(), "?periods=Period selection includes owner(s) other than the selected owner");
  if (FCreatedEmpty) BRDisallow(FBill->GetDenialBaseDue().IsZero(), "periods=Denial bill tax amount cannot be zero");
}

void TWGDenialBillBusinessRules::Validate() {
  // Lines left from earlier property checks would otherwise keep DoOnValidatedOK from running.
  GetValidateErrors().Clear();
  ValidateGeneral();
  ValidateDetails(false);
  BRDisallow(FBill->GetVoidReasonReqd() && FBill->GetVoidReason().empty(),
             "voidreason=Reason for void must be given, in case payment receipts need to be voided due to the edit.");
  if (GetValidateErrors().Count() == 0) DoOnValidatedOK();
}

// Saving.

void TWGDenialBillNewBusinessRules::Save() {
  const TWGDenialBill& b = *GetDenialBill();
  const Currency fee = b.GetAdminFee();
  // The arguments go by position and must keep the procedure's order. Of the amounts only the fee
  // is passed; the periods travel with their percentages in one string.
  RequiredStorage().WgTbilldenialNewExec(
      b.GetParcelnbr(), b.GetDenialdate(), b.GetDenialPeriod(), b.GetAmnesty(), b.GetDeniedby(),
      b.GetReasonownernotmires(), b.GetReasonnotprincipalres(), b.GetReasonpersonnotowner(),
      b.GetReasonotherdescription(), "N", b.GetEndofgrace(), b.GetAuthoritycode(), b.SelectedOwner().ContactID,
      b.GetCoowner(), BooleanToStrYN(b.SelectedOwner().IsCurrent), b.GetPeriods()->GetSelectedPeriodPCString(), fee,
      b.GetBasepioverrideyn());
}

void TWGDenialBillEDitBusinessRules::Save() {
  TWGDenialBillBusinessRules::Save();
  // Set before the sanity test, so after a stopped save the results are an empty list rather than
  // unset.
  EditResults.emplace();
  if (!FSanity) return;
  const TWGDenialBill& b = *GetDenialBill();
  TStorage& storage = RequiredStorage();
  // The arguments match the new bill's call up to the fee; a change to that shared part has to be
  // made in both.
  TWgTbilldenialEditExecResultSet* receipts = storage.WgTbilldenialEditExec(
      b.GetParcelnbr(), b.GetDenialdate(), b.GetDenialPeriod(), b.GetAmnesty(), b.GetDeniedby(),
      b.GetReasonownernotmires(), b.GetReasonnotprincipalres(), b.GetReasonpersonnotowner(),
      b.GetReasonotherdescription(), "N", b.GetEndofgrace(), b.GetAuthoritycode(), b.SelectedOwner().ContactID,
      b.GetCoowner(), BooleanToStrYN(b.SelectedOwner().IsCurrent), b.GetPeriods()->GetSelectedPeriodPCString(),
      b.GetAdminFee(), "C", "M", WGEditDelinquentID, b.GetVoidReason(), b.GetBasepioverrideyn());
  for (int i = 0; i < receipts->Count(); ++i) {
    TQVTaxBillEditResultReceipt result;
    result.ParcelNbr = b.GetParcelnbr();
    result.TaxBillID = b.GetTaxbillid();
    result.TaxReceiptID = receipts->GetItem(i)->ORECEIPTID;
    EditResults->push_back(result);
  }
  storage.ModelHeap().Release(receipts);
}

// Delinquent-tax edits.

void TWGDenialBillEDitBusinessRules::BeginWGEdit(int32_t delinquentID) {
  // The shared step comes first. Setting the flag then makes the bill show real amounts in place
  // of the "WGBILL" mask.
  TWGDenialBillBusinessRules::BeginWGEdit(delinquentID);
  TWGDenialBill& bill = *GetDenialBill();
  bill.SetInWGEdit(true);
  bill.SetPropState("paymentdate", false, "");
  // A bill without levy lines has nothing to split. Otherwise the totals are recalculated
  // afterwards, because the split changes the lines they rest on.
  if (TVNSTaxBillDetails* details = bill.GetVNSDetails()) {
    details->SplitOutPostTransferPay();
    bill.RecalcTotals();
  }
}

// With the flag off, a transferred bill's amounts are masked again.
void TWGDenialBillEDitBusinessRules::CancelEdit() {
  GetDenialBill()->SetInWGEdit(false);
}

// Deleting.

std::string TWGDenialBillBusinessRules::DeleteCheck() {
  // An empty result means the bill may be deleted. A total of 500 with a balance of 500 passes; a
  // balance of 300 gives the message, as does any other difference. A bill without a totals row
  // passes.
  TStorage& storage = RequiredStorage();
  TWgTaxbillsDenialsTotals* rows = storage.TWgTaxbillsDenialsTotals_ByCreateFirstPage(
      1, "taxbillid=" + TSysidDomain_AsSqlString(FBill->GetTaxbillid()), "");
  std::string message;
  if (rows != nullptr && rows->Count() > 0) {
    const auto& row = *static_cast<TCustomWgTaxbillsDenialsTotal*>(rows->GetItem(0));
    if (row.GetBilltotal() != row.GetBillbalance()) message = PaymentsLine;
  }
  if (rows != nullptr) storage.ModelHeap().Release(rows);
  return message;
}

void TWGDenialBillBusinessRules::Delete() {
  // The check is repeated here, so deletion does not depend on the caller having asked first. It
  // throws before the unit of work is opened.
  if (!DeleteCheck().empty()) throw EVNSBRException("Bill with payments cannot be deleted");
  TStorage& storage = RequiredStorage();
  TUnitOfWork work(storage);
  storage.TaxbillsD(FBill->GetTaxbillid());
  work.Apply();
}
