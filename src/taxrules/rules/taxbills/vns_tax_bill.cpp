/*
 * Adds up a bill's levy lines into stored totals and publishes them by name through a property
 * table. The totals hold the state of the last RecalcTotals call, so a changed line shows in them,
 * and in PICurrent, only after the next call; VNSJXBillFeesDue reads the lines afresh each time.
 * Selection is not stored here but asked of and passed to the event handlers.
 * AssignFromRollxferBill fills the view row's columns from a roll-transfer bill by matching
 * property names.
 */
#include "taxrules/rules/taxbills/vns_tax_bill.h"

#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_typinfo.h"
#include "data/models/prefixed_tables/wg_rollxfer_bills.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/vns_tax_bill_detail.h"
#include "taxrules/rules/taxperiods/tax_period.h"

const TPropTable& TVNSTaxBill::PropTable() const {
  // Entries with a null setter are read-only by name; the totals are among them because they come
  // from the lines.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Boolean, &TVNSTaxBill::GetIsSelected, &TVNSTaxBill::SetIsSelected>("IsSelected"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::ReadDueSettlement, nullptr>("DueSettlement"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::ReadBasetaxSettlement, nullptr>("BasetaxSettlement"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::GetWgbasetax, nullptr>("WGBaseTax"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::GetLevycurrent, nullptr>("LevyCurrent"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::ReadLevyDueAtTransfer, nullptr>("LevyDueAtTransfer"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::GetPaidPostTransfer, nullptr>("PaidPostTransfer"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::VNSJXBillFeesDue, nullptr>("VNSJXBillFeesDue"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::GetPaidcurrent, nullptr>("PaidCurrent"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::ReadInterestCurrent, nullptr>("InterestCurrent"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::ReadPenaltyCurrent, nullptr>("PenaltyCurrent"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::PICurrent, nullptr>("PICurrent"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::ReadPaidAtTransfer, nullptr>("PaidAtTransfer"),
      MakeProp<TPropKind::Boolean, &TVNSTaxBill::GetBasePIOverride, &TVNSTaxBill::SetBasePIOverride>("BasePIOverride"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::ReadOverrideBasePenalty, &TVNSTaxBill::WriteOverrideBasePenalty>(
          "OverrideBasePenalty"),
      MakeProp<TPropKind::Currency, &TVNSTaxBill::ReadOverrideBaseInterest, &TVNSTaxBill::WriteOverrideBaseInterest>(
          "OverrideBaseInterest"),
  };
  // Both statics are built on the first call and live until the program ends, so the returned
  // reference stays valid.
  static const TPropTable table("TVNSTaxBill", &TCustomViewTaxbillsDenial::PropTable(), properties);
  return table;
}

void TVNSTaxBill::RecalcTotals() {
  // Cleared before the null test, so a bill without lines ends with zeros and not with earlier
  // totals. Lines with levy 100 and 50, of which 30 and 0 were paid at transfer, give
  // LevyDueAtTransfer 70 + 50 = 120.
  InterestCurrent = PenaltyCurrent = PaidAtTransfer = LevyDueAtTransfer = DueSettlement = BasetaxSettlement =
      Currency();
  const TVNSTaxBillDetails* details = GetVNSDetails();
  if (details == nullptr) return;
  for (int i = 0; i < details->Count(); ++i) {
    const TVNSTaxBillDetail& line = *details->GetItem(i);
    InterestCurrent += line.GetInterestCurrent();
    PenaltyCurrent += line.GetPenaltyCurrent();
    PaidAtTransfer += line.GetPaidAttransfer();
    LevyDueAtTransfer += line.LevyDueAtTransfer();
    DueSettlement += line.GetDueSettlement();
    BasetaxSettlement += line.GetBasetaxSettlement();
  }
}

bool TVNSTaxBill::GetIsSelected() const {
  // Preset to false, so a handler that leaves the argument alone means not selected.
  bool selected = false;
  if (OnGetIsSelected) OnGetIsSelected(const_cast<TVNSTaxBill&>(*this), selected);
  return selected;
}

void TVNSTaxBill::SetIsSelected(bool value) {
  if (OnSetIsSelected) OnSetIsSelected(*this, value);
}

Currency TVNSTaxBill::VNSJXBillFeesDue() const {
  Currency due;
  const TVNSTaxBillDetails* details = GetVNSDetails();
  if (details == nullptr) return due;
  const std::string authority = gGlobalSysOption.GetJXFeesAuthority();
  // Without this exit, an unset option would match lines whose authority code is blank and count
  // their dues as fees.
  if (authority.empty()) return due;
  for (int i = 0; i < details->Count(); ++i) {
    const TVNSTaxBillDetail& line = *details->GetItem(i);
    if (line.GetAuthoritycode() == authority) due += line.GetDueCurrent();
  }
  return due;
}

bool TVNSTaxBill::GetBasePIOverride() const {
  return StrYNToBoolean(GetBasepioverrideyn());
}

void TVNSTaxBill::SetBasePIOverride(bool value) {
  // Only the flag is written, as Y/N text; OverrideBaseInterest and OverrideBasePenalty keep their
  // amounts.
  SetBasepioverrideyn(BooleanToStrYN(value));
}

TTaxUnitControlBO* TVNSTaxBill::GetTaxUnitControl() const {
  return TTaxPeriod::GetTaxUnitControl(GetTaxperiod(), GetTaxunit(), GetVillagecode());
}

bool TVNSTaxBill::AssignFromRollxferBill(const TCustomModel& source) {
  if (dynamic_cast<const TCustomWgRollxferBill*>(&source) == nullptr) return false;
  // The columns both rows hold, through the view row's own setters.
  const TPropTable& own = TCustomViewTaxbillsDenial::PropTable();
  // The qualified call above bypasses the override, so the targets are the view row's own
  // properties and not those this class adds, such as OverrideBasePenalty. The source's table is
  // fetched virtually and covers its actual class.
  for (const TPropInfo* from : source.PropTable().Properties()) {
    const TPropInfo* to = own.Find(from->Name);
    // A shared name is not enough: the target must be writable and of the same kind, as the value
    // read is handed to its setter unconverted. Other columns keep their value.
    if (to == nullptr || to->Set == nullptr || to->Kind != from->Kind) continue;
    to->Set(*this, from->Get(source));
  }
  return true;
}
