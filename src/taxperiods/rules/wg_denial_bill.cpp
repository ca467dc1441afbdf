/*
 * Computes a denial bill from the rows of a storage procedure. Ask fills FItems; BuildPeriods and
 * RebuildPeriodTotals gather those rows by tax period, and ResyncBillDetails carries them into the
 * bill's levy lines. A new parcel, owner or denial period starts over through BuildDetails, while
 * new dates or period percentages go through RecalcPeriods, which keeps the periods. Setters hold
 * this work back until DataInitialized has set FLoaded. The fee, the owner list, the delinquent id
 * and the copy of the denied periods are kept after first use and must be dropped when their
 * source changes.
 */
#include "taxperiods/rules/wg_denial_bill.h"

#include <algorithm>

#include "data/dictionary/domain_renderers.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/text_basics.h"
#include "framework/rules/ui_publisher.h"
#include "data/models/prefixed_tables/qv_contacts.h"
#include "data/models/prefixed_tables/wg_taxbills_denials_totals.h"
#include "data/models/views/view_taxes_detail.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/taxbills/vns_tax_bill_detail.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

// What a finder handed out is copied or read at once and given back.
template <class T>
void GiveBack(TStorage& storage, T* object) {
  if (object != nullptr) storage.ModelHeap().Release(object);
}

bool IsFeeRow(const TWgDenialRecalcitemsResult& row) {
  // A period code that begins with D, such as D24, marks the fee; the empty test protects the
  // index.
  return !row.TAXPERIOD.empty() && row.TAXPERIOD[0] == 'D';
}

Currency NotBelowZero(Currency value) {
  // A sum of -12.50 is shown as zero.
  return std::max(value, Currency());
}

}  // namespace

TWGDenialBill::TWGDenialBill() : FPeriods(std::make_unique<TPeriodItems>(this)) {
  // A changed percentage asks the procedure again and lets the fee be worked out anew. The bill
  // owns FPeriods, so the captured pointer stays valid for the callback.
  FPeriods->OnPCChange = [this](TPeriodItems&, const std::string& text) { RecalcPeriods(text, false); };
  FPaymentDate = DateOf(RequiredStorage().CurrentDate());
}

TWGDenialBill::~TWGDenialBill() = default;

void TWGDenialBill::DataInitialized() {
  TVNSTaxBill::DataInitialized();
  // The owner is set directly, not through SetCurrentPrevOwnerID, and FLoaded comes last, so
  // loading a bill does not trigger a rebuild.
  FOwner.ContactID = GetOwnercontactid();
  FOwner.IsCurrent = true;
  FLoaded = true;
}

void TWGDenialBill::Assign(const TCustomModel& source) {
  // The base class takes over when AssignFromRollxferBill reports that it did not handle the
  // source.
  if (!AssignFromRollxferBill(source)) TVNSTaxBill::Assign(source);
}

// Announcements to the bound screens.

void TWGDenialBill::Announce(std::initializer_list<std::string_view> names) {
  if (FPublisher != nullptr) FPublisher->NotifyPubProps(names);
}

void TWGDenialBill::AnnounceTotals() {
  Announce({"periods", "deniedperiods", "deniableitems", "denialbasetotal", "denialbilledtotal", "adminfeedue",
            "adminfee", "totalinterest", "totalpenalty"});
}

void TWGDenialBill::UpdateScreens() {
  if (FPublisher != nullptr) FPublisher->UpdateUI();
}

// Columns and their work.

void TWGDenialBill::SetParcelnbr(const TSysparcelnbrDomain& value) {
  if (value == GetParcelnbr()) return;
  TVNSTaxBill::SetParcelnbr(value);
  // Dropped even while loading, because the list belongs to the previous parcel.
  FAllowedOwners.reset();
  if (!FLoaded) return;
  // Called for its side effect: it reads the new parcel's owners and sets FParcelCurrentOwner for
  // the next line.
  GetAllowedOwners();
  FOwner.ContactID = FParcelCurrentOwner;
  FOwner.IsCurrent = true;
  BuildDetails();
}

void TWGDenialBill::SetCurrentPrevOwnerID(const std::string& code) {
  if (code == FOwner.GetCode()) return;
  FOwner.SetCode(code);
  // FRebuildOnOwnerChange lets the owner be switched without losing the present periods.
  if (FLoaded && FRebuildOnOwnerChange) BuildDetails();
}

void TWGDenialBill::SetDenialdate(TSysdateDomain value) {
  value = DateOf(value);
  const TDateTime old = GetDenialdate();
  if (value == old) return;
  // The column first, so that a rebuild for a new denial period asks with the new date.
  TVNSTaxBill::SetDenialdate(value);
  if (!FLoaded) return;
  // A known fee holds within one year: going from 31 December 2024 to 2 January 2025 forgets it.
  FAdminFeeKnown = FAdminFeeKnown && DecodeDate(old).year == DecodeDate(value).year;
  if (FAutoDenialPeriod) {
    // Adding 100 and dropping the first digit keeps the leading zero: 2005 gives 5, then 105, then
    // "05", so the period is D05.
    const std::string year = std::to_string(DecodeDate(value).year % 100 + 100).substr(1);
    SetDenialPeriod("D" + year);
  }
  Announce({"denialdate", "denialyear"});
  // The grace period ends 60 days after the denial: 1 March gives 30 April.
  SetEndofgrace(value + 60);
  // Asked again even when the denial period stayed the same, since the date itself is an input of
  // the procedure.
  RecalcPeriods(FPeriods->GetPeriodPCString(), false);
  Announce({"endofgrace"});
  UpdateScreens();
}

void TWGDenialBill::SetDenialPeriod(const std::string& value) {
  const std::string period = value.substr(0, 3);
  // Read before the column changes, so that a rebuild happens just for a different period.
  const std::string previous = GetTaxperiod();
  SetTaxperiod(period);
  if (FLoaded && FAutoDenialPeriod && period != previous) BuildDetails();
}

int32_t TWGDenialBill::GetDenialYear() const {
  return TaxPeriodToYear(GetTaxperiod());
}

void TWGDenialBill::SetPaymentDate(TDateTime value) {
  if (value == FPaymentDate) return;
  FPaymentDate = value;
  // The fee is kept: its calculation takes the year, the parcel and the billed total, not the
  // payment date.
  if (FLoaded) RecalcPeriods(FPeriods->GetPeriodPCString(), true);
}

// Owners.

const TStringList& TWGDenialBill::GetAllowedOwners() const {
  // Read once per parcel; SetParcelnbr drops the list. FParcelCurrentOwner is filled by the same
  // pass and stays 0 when the parcel has no current owner.
  if (FAllowedOwners == nullptr) {
    auto owners = std::make_unique<TStringList>();
    TStorage& storage = RequiredStorage();
    TVnsGetparcelownerhistoryResultSet* rows = storage.VnsGetparcelownerhistory(GetParcelnbr(), "Y");
    FParcelCurrentOwner = 0;
    for (int i = 0; i < rows->Count(); ++i) {
      const TVnsGetparcelownerhistoryResult& row = *rows->GetItem(i);
      // The history holds every name of the parcel; a denial is raised for an owner.
      if (Trim(row.CATEGORYCODE) != "OWNER") continue;
      const bool current = row.CURRENTYN == "Y";
      // Each entry has the form code=name, the code telling current from previous owner as well as
      // the contact.
      owners->Add(TCurrentPrevOwnerID::MakeCode(current, row.CONTACTID) + "=" + row.FULLNAME);
      if (current) FParcelCurrentOwner = row.CONTACTID;
    }
    GiveBack(storage, rows);
    FAllowedOwners = std::move(owners);
  }
  return *FAllowedOwners;
}

int32_t TWGDenialBill::ParcelCurrentOwner() const {
  // The list must have been read before the field means anything.
  GetAllowedOwners();
  return FParcelCurrentOwner;
}

std::string TWGDenialBill::GetOwnerMailingLabel() const {
  const TCustomQvContact* contact = RequiredStorage().TQvContacts_ByPK(FOwner.ContactID);
  if (contact == nullptr) return {};
  std::string label;
  // Blank lines are left out without a gap, and line breaks stand between lines, not after the
  // last.
  for (const std::string& line : {contact->GetLabelline1(), contact->GetLabelline2(), contact->GetLabelline3(),
                                  contact->GetLabelline4(), contact->GetLabelline5(), contact->GetLabelline6()}) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (!label.empty()) label += "\r\n";
    label += trimmed;
  }
  return label;
}

// The denial procedure.

void TWGDenialBill::Ask(const std::string& text, int32_t ownerID, bool ownerCurrent, bool loadPossible) {
  TStorage& storage = RequiredStorage();
  // Emptied before the call, so if the procedure fails the old items are gone and the total due
  // reads as zero.
  FItems.clear();
  FHasItems = false;
  TWgDenialRecalcitemsResultSet* rows = storage.WgDenialRecalcitems(
      GetParcelnbr(), GetDenialdate(), GetDenialPeriod(), GetGroupPC(), text, ownerID, BooleanToStrYN(ownerCurrent),
      FPaymentDate, BooleanToStrYN(loadPossible));
  for (int i = 0; i < rows->Count(); ++i) FItems.push_back(*rows->GetItem(i));
  GiveBack(storage, rows);
  // Means that the procedure has answered, even if it returned no rows.
  FHasItems = true;
}

void TWGDenialBill::ClearPeriods() {
  FPeriods->Clear();
  // The denied periods are copies of the periods and must go with them.
  DropDeniedPeriods();
}

void TWGDenialBill::BuildDetails() {
  FItems.clear();
  FHasItems = false;
  ResetDelinquentID();
  ClearPeriods();
  FAdminFeeKnown = false;
  // The first question goes by owner with no percentages; RecalcPeriods later does the reverse,
  // sending percentages and no owner.
  Ask("", FOwner.ContactID, FOwner.IsCurrent, true);
  // The fee is the bill's own line, never a deniable item.
  std::erase_if(FItems, IsFeeRow);
  // Needs the new items without the fee row, because refreshing the fee line may work out the fee
  // from their total.
  ResyncBillDetails();
  BuildPeriods(TBuildMode::Owner);
  UpdatePropEnables();
  AnnounceTotals();
  if (FPublisher != nullptr) FPublisher->NotifyMetadata();
  UpdateScreens();
}

// Loads a stored bill: the procedure's items, the fee and the levy lines. For editing, the periods
// of this bill are marked; otherwise every period is.
void TWGDenialBill::LoadDetails(bool edit) {
  FItems.clear();
  FHasItems = false;
  FDetails.reset();
  ClearPeriods();
  if (!edit) {
    FAdminFeeKnown = false;
    FAdminFeePaid = FLoadedAdminFeePaid = Currency();
  }
  Ask("", FOwner.ContactID, FOwner.IsCurrent, edit);
  bool feeFound = false;
  // Runs backwards so that an erase does not move rows still to be visited.
  for (int i = static_cast<int>(FItems.size()) - 1; i >= 0; --i) {
    const TWgDenialRecalcitemsResult& row = FItems[static_cast<size_t>(i)];
    if (!IsFeeRow(row)) continue;
    FAdminFee = row.DENIABLE_AMOUNT;
    FAdminFeeKnown = feeFound = true;
    // What is no longer owed counts as paid: a fee of 100 with 40 still denied gives 60. The
    // loaded amount is kept apart as the ceiling CheckAdminFeePaid may return to.
    FAdminFeePaid = FLoadedAdminFeePaid = FAdminFee - row.DENIED_AMOUNT;
    FItems.erase(FItems.begin() + i);
  }

  TStorage& storage = RequiredStorage();
  auto details = std::make_unique<TVNSTaxBillDetails>();
  TViewTaxesDetail* rows = storage.TViewTaxesDetail_ByCreateFirstPage(
      2147483647, "taxbillid=" + TSysidDomain_AsSqlString(GetTaxbillid()), "");
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    std::unique_ptr<TCustomModel> line = details->CreateItem();
    line->Clone(*rows->GetItem(i));
    line->DataInitialized();
    details->Append(std::move(line));
  }
  GiveBack(storage, rows);
  // Taken once the lines are complete, so that later edits can be compared with the values as
  // loaded.
  details->CaptureBeforeEditValues();
  // FDetails stays null until the list is whole, so a failed read leaves no half-filled bill.
  FDetails = std::move(details);

  if (!edit) {
    BuildPeriods(TBuildMode::AllMarked);
    return;
  }
  // The procedure gave no fee row, so the fee comes from the bill's own fee line, the last one if
  // there are several.
  if (!feeFound) {
    for (int i = FDetails->Count() - 1; i >= 0; --i) {
      const TVNSTaxBillDetail& line = *FDetails->GetItem(i);
      if (!line.IsAdminFee()) continue;
      FAdminFee = line.GetLevycurrent();
      // After a transfer to the delinquent side, the amount paid at the transfer counts instead of
      // the current one.
      FAdminFeePaid = GetDelinquentid() >= 1 ? line.GetPaidAttransfer() : line.GetPaidcurrent();
      break;
    }
    FLoadedAdminFeePaid = FAdminFeePaid;
    // Marked as known so that GetAdminFee does not replace a stored fee with a fresh calculation.
    FAdminFeeKnown = true;
  }
  BuildPeriods(TBuildMode::ThisBill);
}

void TWGDenialBill::BuildPeriods(TBuildMode mode) {
  FPeriods->InvalidateTotals();
  DropDeniedPeriods();
  // Periods that already exist are added to below, so their sums have to start from zero.
  for (int i = 0; i < FPeriods->Count(); ++i) FPeriods->GetItem(i)->ResetTotals();
  const int32_t delinquentID = GetDelinquentid();
  for (const TWgDenialRecalcitemsResult& row : FItems) {
    TPeriodItem* item = FPeriods->GetPeriodItem(row.TAXPERIOD);
    if (item == nullptr) {
      // The first row of a period creates its item and fixes the percentage, the waivers and the
      // mark; later rows of that period leave these alone.
      item = FPeriods->AddPeriod();
      item->FTaxPeriod = row.TAXPERIOD;
      item->FNewHomesteadPC = row.NEW_PREQAGPC;
      item->FDelinquentid = delinquentID;
      item->FWaiveInterest = row.WAIVEINTERESTYN == "Y";
      item->FWaivePenalty = row.WAIVEPENALTYYN == "Y";
      // Decides which periods start marked: those on this bill, those of the selected owner in the
      // same current or previous role, or every one.
      switch (mode) {
        case TBuildMode::ThisBill:
          item->FIsGroupedPC = row.DENIALTAXBILLID == GetTaxbillid();
          break;
        case TBuildMode::Owner:
          item->FIsGroupedPC =
              row.OWNERCONTACTID == FOwner.ContactID && (row.OWNERCURRENTYN == "Y") == FOwner.IsCurrent;
          break;
        case TBuildMode::AllMarked:
          item->FIsGroupedPC = true;
          break;
      }
    }
    // A period carries a single new percentage, so rows that disagree cannot share an item and the
    // build stops.
    if (item->FNewHomesteadPC != row.NEW_PREQAGPC)
      throw EAssertionFailed("period item / proc pc mismatch");
    // Levy and payment add up over the rows, 300 and 200 giving 500, while the fields below keep
    // the last row's value.
    item->FOriginalBaseDue += row.ORIGINAL_LEVY;
    item->FOriginalBasePaid += row.ORIGINAL_PAID;
    item->FOriginalHomesteadPC = row.ORIGINAL_PREQAGPC;
    item->FOwnerFullName = row.OWNERNAME;
    item->FCurrentPrevOwnerID = TCurrentPrevOwnerID::MakeCode(row.OWNERCURRENTYN == "Y", row.OWNERCONTACTID);
    item->FTaxableOriginal = row.TAXABLE;
  }
  RecalcTotals();
}

void TWGDenialBill::RecalcPeriods(const std::string& text, bool keepFee) {
  // The text serves as a test here: with two characters or fewer, the items, fee and totals stay
  // as they are. Ask reads the percentages from FPeriods again.
  if (text.size() <= 2) return;
  DropDeniedPeriods();
  if (!keepFee) FAdminFeeKnown = false;
  Ask(FPeriods->GetPeriodPCString(), 0, false, true);
  std::erase_if(FItems, IsFeeRow);
  ResyncBillDetails();
  RecalcTotals();
  // The period totals still come from the previous items, so they are marked out of date, and the
  // denied copy goes with them.
  FPeriods->InvalidateTotals();
  DropDeniedPeriods();
  AnnounceTotals();
  UpdateScreens();
}

void TWGDenialBill::RebuildPeriodTotals() {
  for (int i = 0; i < FPeriods->Count(); ++i) {
    TPeriodItem& item = *FPeriods->GetItem(i);
    // Cleared first because the rows below are added on top.
    item.FDenialAmount = item.FDenialBillAmount = item.FDenialPaid = item.FInterestAmount = Currency();
    item.FPenaltyAmount = Currency();
    item.FInterestDate = 0;
    item.FInterestMonths = item.FGraceMonths = 0;
  }
  for (const TWgDenialRecalcitemsResult& row : FItems) {
    TPeriodItem* item = FPeriods->GetPeriodItem(row.TAXPERIOD);
    // A row for a period that is not listed adds nothing to the period totals.
    if (item == nullptr) continue;
    item->FDenialAmount += row.DENIED_AMOUNT;
    item->FDenialBillAmount += row.DENIABLE_AMOUNT;
    // Billed less still denied: 500 billed with 350 denied means 150 paid.
    item->FDenialPaid += row.DENIABLE_AMOUNT - row.DENIED_AMOUNT;
    item->FInterestAmount += row.INTEREST;
    item->FInterestDate = row.INTERESTDATE;
    item->FInterestMonths = row.INTEREST_MONTHS;
    // The sign is turned, so -3 from the procedure becomes 3 months of grace.
    item->FGraceMonths = -row.GRACE_MONTHS;
    item->FPenaltyAmount += row.PENALTY;
  }
  FPeriods->ValidateTotals();
  RecalcTotals();
}

void TWGDenialBill::ResyncBillDetails() {
  // Without loaded levy lines there is nothing to bring into step.
  if (FDetails == nullptr) return;
  for (const TWgDenialRecalcitemsResult& row : FItems) {
    const int index = FDetails->TaxidToIndex(row.TAXID);
    // Lines are matched by tax id. A line already there follows its item even down to zero,
    // whereas a missing line is added for a nonzero amount alone.
    if (index >= 0) {
      FDetails->GetItem(index)->SetLevycurrent(row.DENIABLE_AMOUNT);
    } else if (!row.DENIABLE_AMOUNT.IsZero()) {
      TVNSTaxBillDetail* line = FDetails->AddVNSLevy(*this);
      line->SetTaxid(row.TAXID);
      line->SetLevycurrent(row.DENIABLE_AMOUNT);
      line->SetPaidcurrent(row.DENIABLE_AMOUNT - row.DENIED_AMOUNT);
    }
  }
  for (int i = 0; i < FDetails->Count(); ++i) {
    TVNSTaxBillDetail& line = *FDetails->GetItem(i);
    if (!line.IsAdminFee()) continue;
    // The fee is read first because GetAdminFee may lower FAdminFeePaid, which the next line uses;
    // the other order could show more paid than billed.
    line.SetLevycurrent(GetAdminFee());
    line.SetPaidcurrent(FAdminFeePaid);
  }
}

void TWGDenialBill::UpdatePropEnables() {
  const bool editable = !GetParcelnbr().empty();
  for (const char* name : {"Denialdate", "Authoritycode", "Deniedby", "Isamnesty", "Coowner", "Currentprevownerid",
                           "IsReasonnotprincipalres", "IsReasonownernotmires", "IsReasonpersonnotowner",
                           "Reasonotherdescription"})
    SetPropState(name, editable, "Valid parcel number required");
}

bool TWGDenialBill::SelectedOwnerBillsOnly() const {
  const std::string owner = FOwner.GetCode();
  for (int i = 0; i < FPeriods->Count(); ++i) {
    const TPeriodItem& item = *FPeriods->GetItem(i);
    // A period whose percentage stays as it was does not matter, whoever owned it. With no periods
    // the answer is true.
    if (item.FNewHomesteadPC != item.FOriginalHomesteadPC && item.FCurrentPrevOwnerID != owner) return false;
  }
  return true;
}

TPeriodItems* TWGDenialBill::DeniedPeriods() const {
  // The clones take their totals from the periods, so these must be up to date before copying.
  FPeriods->CheckPeriodTotals();
  if (FDeniedPeriods == nullptr) {
    auto copy = std::make_unique<TPeriodItems>(const_cast<TWGDenialBill*>(this));
    for (int i = 0; i < FPeriods->Count(); ++i)
      if (FPeriods->GetItem(i)->GetIsGroupedPC()) copy->AddPeriod()->Clone(*FPeriods->GetItem(i));
    // The copied totals are declared valid, as the clones bring them along. The list belongs to
    // the bill, and callers may use the pointer until the denied periods are dropped.
    copy->ValidateTotals();
    FDeniedPeriods = std::move(copy);
  }
  return FDeniedPeriods.get();
}

// Fee.

Currency TWGDenialBill::GetAdminFee() const {
  if (!FAdminFeeKnown) {
    FAdminFee = RequiredStorage().WgDenialAdminfeeCalc(GetDenialYear(), GetParcelnbr(), GetDenialBilledTotal());
    FAdminFeeKnown = true;
    // A new fee can be lower than the amount recorded as paid, so that amount is adjusted at once.
    const_cast<TWGDenialBill*>(this)->CheckAdminFeePaid();
  }
  return FAdminFee;
}

void TWGDenialBill::SetAdminFee(Currency value) {
  // An unknown fee is stored even if the value matches the old one, because that also marks it as
  // known.
  if (FAdminFeeKnown && value == FAdminFee) return;
  FAdminFee = value;
  FAdminFeeKnown = true;
  CheckAdminFeePaid();
  if (!FLoaded) return;
  Announce({"denialbilltotaldue"});
  UpdateScreens();
}

void TWGDenialBill::CheckAdminFeePaid() {
  // Keeps the paid fee at or below the fee and lets it recover up to the loaded amount. With 60
  // loaded as paid, a fee cut to 40 makes it 40; raising the fee to 80 brings it back to 60.
  if (FAdminFee < FAdminFeePaid)
    FAdminFeePaid = FAdminFee;
  else if (FAdminFeePaid < FLoadedAdminFeePaid)
    FAdminFeePaid = std::min(FAdminFee, FLoadedAdminFeePaid);
}

// Totals.

Currency TWGDenialBill::GetDenialBilledTotal() const {
  Currency total;
  for (const TWgDenialRecalcitemsResult& row : FItems) total += row.DENIABLE_AMOUNT;
  // The limit applies to the whole sum, so a negative item still reduces the others.
  return NotBelowZero(total);
}

Currency TWGDenialBill::GetDenialPaidTotal() const {
  Currency total;
  for (const TWgDenialRecalcitemsResult& row : FItems) total += row.DENIABLE_AMOUNT - row.DENIED_AMOUNT;
  return NotBelowZero(total);
}

Currency TWGDenialBill::GetDenialBaseDue() const {
  Currency total;
  for (const TWgDenialRecalcitemsResult& row : FItems) total += row.DENIED_AMOUNT;
  return NotBelowZero(total);
}

Currency TWGDenialBill::GetTotalInterest() const {
  Currency total;
  // Interest counts for marked periods alone, and is zero until the procedure has answered.
  for (int i = 0; FHasItems && i < FPeriods->Count(); ++i)
    if (FPeriods->GetItem(i)->GetIsGroupedPC()) total += FPeriods->GetItem(i)->GetInterestAmount();
  return total;
}

Currency TWGDenialBill::GetTotalPenalty() const {
  Currency total;
  for (int i = 0; FHasItems && i < FPeriods->Count(); ++i)
    if (FPeriods->GetItem(i)->GetIsGroupedPC()) total += FPeriods->GetItem(i)->GetPenaltyAmount();
  return total;
}

Currency TWGDenialBill::GetDenialBillTotalDue() const {
  // Before the procedure has answered, the bill shows nothing due, not even the fee.
  if (!FHasItems) return {};
  return GetDenialBaseDue() + GetTotalInterest() + GetTotalPenalty() + GetAdminFeeDue();
}

// Flags.

std::string TWGDenialBill::DeniedByToStr(TDeniedByList value) {
  switch (value) {
    case TDeniedByList::County:
      return "C";
    case TDeniedByList::State:
      return "S";
    case TDeniedByList::Township:
      return "T";
    case TDeniedByList::NULL_:
      break;
  }
  return {};
}

// The reverse of DeniedByToStr; an empty, lower-case or unknown text gives NULL_.
TDeniedByList TWGDenialBill::StrToDeniedBy(const std::string& text) {
  if (text == "C") return TDeniedByList::County;
  if (text == "S") return TDeniedByList::State;
  if (text == "T") return TDeniedByList::Township;
  return TDeniedByList::NULL_;
}

bool TWGDenialBill::GetIsReasonNotPrincipalRes() const {
  return StrYNToBoolean(GetReasonnotprincipalres());
}

void TWGDenialBill::SetIsReasonNotPrincipalRes(bool value) {
  SetReasonnotprincipalres(BooleanToStrYN(value));
}

bool TWGDenialBill::GetIsReasonOwnerNotMIres() const {
  return StrYNToBoolean(GetReasonownernotmires());
}

void TWGDenialBill::SetIsReasonOwnerNotMIres(bool value) {
  SetReasonownernotmires(BooleanToStrYN(value));
}

bool TWGDenialBill::GetIsReasonPersonNotOwner() const {
  return StrYNToBoolean(GetReasonpersonnotowner());
}

void TWGDenialBill::SetIsReasonPersonNotOwner(bool value) {
  SetReasonpersonnotowner(BooleanToStrYN(value));
}

// Transfer to the delinquent-tax side.

int32_t TWGDenialBill::GetDelinquentid() const {
  // A negative id means not looked up yet, and 0 means that no single totals row was found, so a
  // bill without one is not queried on every call.
  if (FDelinquentid < 0) {
    TStorage& storage = RequiredStorage();
    TWgTaxbillsDenialsTotals* rows = storage.TWgTaxbillsDenialsTotals_ByCreateFirstPage(
        1, "taxbillid=" + TSysidDomain_AsSqlString(GetTaxbillid()), "");
    FDelinquentid = rows != nullptr && rows->Count() == 1
                        ? static_cast<TCustomWgTaxbillsDenialsTotal*>(rows->GetItem(0))->GetDelinquentid()
                        : 0;
    GiveBack(storage, rows);
    // The periods hold their own copy of the id and have to follow a fresh lookup.
    for (int i = 0; i < FPeriods->Count(); ++i) FPeriods->GetItem(i)->FDelinquentid = FDelinquentid;
  }
  return FDelinquentid;
}

std::string TWGDenialBill::Masked(Currency value) const {
  // Amounts of a transferred bill are hidden behind the mask unless it is being edited on the
  // delinquent side.
  return FInWGEdit || GetDelinquentid() <= 0 ? CurToString(value) : std::string(WGBillMask);
}

// Levy-line hooks.

Currency TWGDenialBill::GetWgbasetax() const {
  Currency total;
  for (int i = 0; FDetails != nullptr && i < FDetails->Count(); ++i) {
    const TVNSTaxBillDetail& line = *FDetails->GetItem(i);
    // Levy 500, interest 20 and penalty 5 with 100 paid at the transfer give 425.
    total += line.GetLevycurrent() + line.GetInterestCurrent() + line.GetPenaltyCurrent() - line.GetPaidAttransfer();
  }
  return total;
}

Currency TWGDenialBill::GetPaidPostTransfer() const {
  Currency total;
  for (int i = 0; FDetails != nullptr && i < FDetails->Count(); ++i) total += FDetails->GetItem(i)->PaidPostTransfer();
  return total;
}

Currency TWGDenialBill::GetLevycurrent() const {
  Currency total;
  for (int i = 0; FDetails != nullptr && i < FDetails->Count(); ++i) total += FDetails->GetItem(i)->GetLevycurrent();
  return total;
}

Currency TWGDenialBill::GetPaidcurrent() const {
  Currency total;
  for (int i = 0; FDetails != nullptr && i < FDetails->Count(); ++i) total += FDetails->GetItem(i)->GetPaidcurrent();
  return total;
}

void TWGDenialBill::ResetAtTransferPaid() {
  if (FDetails != nullptr) {
    // The lines take the current items first, so that the paid amounts are reset on up-to-date
    // levies.
    ResyncBillDetails();
    FDetails->ResetAtTransferPaid();
  }
  RecalcTotals();
}

int32_t TWGDenialBill::GetFirstTaxID() const {
  // A levy line goes before a procedure item; 0 means the bill has neither.
  if (FDetails != nullptr && FDetails->Count() > 0) return FDetails->GetItem(0)->GetTaxid();
  if (!FItems.empty()) return FItems.front().TAXID;
  return 0;
}
