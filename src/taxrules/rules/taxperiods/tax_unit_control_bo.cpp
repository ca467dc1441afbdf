/*
 * Wraps one control row with typed flags, date texts, related rows and derived states, and writes
 * it back through a stored procedure. CreateWithDefaults fills a new row from the period's default
 * dates and the holder's own defaults, and Save later checks the rates and sends the columns. The
 * billing cycle and settlement state are worked out from the row's dates on each call, so they
 * follow any change to those dates. PropTable publishes the derived values by name beside the
 * inherited columns. The lookups go to the storage each time; the unit-or-village holder is the
 * one object kept between calls.
 */
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

#include <stdexcept>

#include "data/dictionary/domain_renderers.h"
#include "data/models/views/view_taxunits.h"
#include "data/models/views/view_taxunitsvillages.h"
#include "data/models/views/view_villages.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/model/custom_models.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/taxperiods/control_rates.h"
#include "taxrules/rules/taxperiods/control_row_messages.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

// The constructor and destructor are defined here because the header only forward-declares
// TVNSTaxUnitVillage, and destroying the unique_ptr member needs the complete type.
TTaxUnitControlBO::TTaxUnitControlBO() = default;
TTaxUnitControlBO::~TTaxUnitControlBO() = default;

const TPropTable& TTaxUnitControlBO::PropTable() const {
  using T = TTaxUnitControlBO;
  // The table is built on the first call and shared by every row after that. An entry with nullptr
  // in place of a setter has no way to write the value, which suits the values derived from other
  // columns. The names are plain strings, so renaming a method does not rename its property.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &T::GetBeginInterestDateStr, nullptr>("BeginInterestDateStr"),
      MakeProp<TPropKind::String, &T::GetTaxrollDateStr, nullptr>("TaxrollDateStr"),
      MakeProp<TPropKind::String, &T::GetSettlementDateStr, nullptr>("SettlementDateStr"),
      MakeProp<TPropKind::String, &T::GetBeginPenaltyDateStr, nullptr>("BeginPenaltyDateStr"),
      MakeProp<TPropKind::Boolean, &T::GetXferPenaltyOwnRate, &T::SetXferPenaltyOwnRate>("XferPenaltyOwnRate"),
      MakeProp<TPropKind::Boolean, &T::GetXferInterestOwnRate, &T::SetXferInterestOwnRate>("XferInterestOwnRate"),
      MakeProp<TPropKind::Boolean, &T::GetInterestonadminfee, &T::SetInterestonadminfee>("Interestonadminfee"),
      MakeProp<TPropKind::Boolean, &T::GetPenaltyonadminfee, &T::SetPenaltyonadminfee>("Penaltyonadminfee"),
      MakeProp<TPropKind::Boolean, &T::GetBillsexist, nullptr>("Billsexist"),
      MakeProp<TPropKind::Boolean, &T::GetIsSummerSettlement, nullptr>("IsSummerSettlement"),
      MakeProp<TPropKind::Boolean, &T::GetReceiptsExist, nullptr>("ReceiptsExist"),
      MakeProp<TPropKind::Object, &T::GetRelatedTaxUnit, nullptr>("RelatedTaxUnit"),
      MakeProp<TPropKind::Object, &T::GetRelatedVillage, nullptr>("RelatedVillage"),
      MakeProp<TPropKind::String, &T::GetMessagesText, nullptr>("Messages"),
      MakeProp<TPropKind::String, &T::GetSendPaymentTo, nullptr>("SendPaymentTo"),
      MakeProp<TPropKind::String, &T::GetTaxUnitVillageText, nullptr>("TaxUnitVillage"),
      MakeProp<TPropKind::Integer, &T::GetSettlementStatusOrdinal, nullptr>("SettlementStatus"),
      MakeProp<TPropKind::String, &T::GetSettlementStatusString, nullptr>("SettlementStatusString"),
      MakeProp<TPropKind::Boolean, &T::GetIsSelected, &T::SetIsSelected>("IsSelected"),
  };
  // Passing the parent's table keeps the inherited columns reachable beside the ones listed here.
  static const TPropTable table("TTaxUnitControlBO", &TCustomViewTaxunitcontrol::PropTable(), properties);
  return table;
}

TTaxUnitControlBO* TTaxUnitControlBO::CreateWithDefaults(TCustomModels& collection,
                                                         const TVNSTaxUnitVillage& unitVillage,
                                                         const std::string& taxPeriod) {
  // The collection takes ownership on Append, so the returned pointer is borrowed and must not be
  // deleted by the caller.
  auto* row = dynamic_cast<TTaxUnitControlBO*>(collection.Append(std::make_unique<TTaxUnitControlBO>()));
  TStorage& storage = RequiredStorage();
  TJxTaxcontrolHandlenulldatesResult* dates = storage.JxTaxcontrolHandlenulldates(taxPeriod, 0, 0, 0, 0, 0);
  if (dates == nullptr) throw std::runtime_error("No default dates for tax period " + taxPeriod);
  // Only the holder's own row: units read with an empty village code and a
  // village row carries its unit's code, so "taxunit=u or villagecode=v"
  // would find every unit, or the unit beside its villages.
  const std::string holderFilter =
      unitVillage.GetIsVillage() ? "villagecode=" + TSysvillagecodeDomain_AsSqlString(unitVillage.GetVillagecode())
                                 : "taxunit=" + TSystaxunitcodeDomain_AsSqlString(unitVillage.GetTaxunit()) +
                                       " and coalesce(villagecode, '') = ''";
  TViewTaxunitsvillages* holders = storage.TViewTaxunitsvillages_ByCreateFilter(holderFilter, true);
  // Exactly one holder must match, because its fee rates and treasurer lines become the row's
  // defaults. No match and several matches are both refused.
  if (holders == nullptr || holders->Count() != 1)
    throw EAssertionFailed("tax unit and village found with same code or blank code");
  const TCustomViewTaxunitsvillage& holder = *holders->GetItem(0);
  row->SetTaxperiod(taxPeriod);
  row->SetRecordID(-1);
  // The holder has one code and a kind, so one of these two values is empty: unit 010 gives "010"
  // and "", while village 001 gives "" and "001".
  row->SetTaxunit(unitVillage.GetTaxunit());
  row->SetVillagecode(unitVillage.GetVillagecode());
  row->SetAdminfeerate(holder.GetDefaultadminfeerate());
  row->SetMinadminfee(holder.GetDefaultminadmin());
  // Zero stands for no date yet, in the same way as GetIsSummerSettlement reads it.
  row->SetTaxrolldate(0);
  row->SetSettlementdate(0);
  row->SetSendpaymentto1(holder.GetTreasurer1());
  row->SetSendpaymentto2(holder.GetTreasurer2());
  row->SetSendpaymentto3(holder.GetTreasurer3());
  row->SetSendpaymentto4(holder.GetTreasurer4());
  row->SetBegininterestdate(dates->BEGININTERESTDATE);
  row->SetBeginpenaltydate(dates->BEGINPENALTYDATE);
  row->SetDefermentexpiresdate(dates->DEFERMENTEXPIRESDATE);
  // The fee flags start as the table's defaults.
  row->SetInterestonadminfee(true);
  // The flag setters store Y or N text in the underlying columns, so these values reach the row in
  // the form the getters read back.
  row->SetPenaltyonadminfee(true);
  row->SetXferPenaltyOwnRate(true);
  row->SetXferInterestOwnRate(false);
  return row;
}

TBillingCycle TTaxUnitControlBO::GetBillingCycle(TDateTime asOf) const {
  // Zero is replaced by the storage's date rather than this machine's clock, and DateOf drops the
  // time of day so that whole dates are compared. A date given by the caller is passed on
  // unchanged.
  if (asOf == 0) asOf = DateOf(RequiredStorage().CurrentDate());
  return BillingCycleOn(asOf, GetTaxrolldate(), GetSettlementdate());
}

TSettlementState TTaxUnitControlBO::GetSettlementState() const {
  // The static form does the work, so the same rule can be applied to dates that are not on a row.
  return GetSettlementStatusForDates(GetSettlementdate(), GetSettlementimportdate());
}

TSettlementState TTaxUnitControlBO::GetSettlementStatusForDates(TDateTime settlementDate,
                                                                TDateTime settlementImportDate) {
  return SettlementStateOn(DateOf(RequiredStorage().CurrentDate()), settlementDate, settlementImportDate);
}

std::string TTaxUnitControlBO::GetSettlementStatusStringForDates(TDateTime settlementDate,
                                                                 TDateTime settlementImportDate) {
  return SettlementStateText(GetSettlementStatusForDates(settlementDate, settlementImportDate));
}

bool TTaxUnitControlBO::GetIsSummerSettlement() const {
  // A collect authorization date marks a summer settlement. The null marker and zero are tested
  // separately because both can mean that no date was set.
  const TDateTime date = GetCollectauthdate();
  return !IsNullDate(date) && date != 0;
}

bool TTaxUnitControlBO::GetBillsexist() const {
  return StrYNToBoolean(GetBillsexistyn());
}

bool TTaxUnitControlBO::ReceiptsExistParcelRange(const std::string& fromParcel, const std::string& toParcel) const {
  // A row without bills answers false at once and spares the query.
  if (!GetBillsexist()) return false;
  // A receipt carries the unit and village of its bill.
  std::string filter = "TaxPeriod = " + TSystaxperiodDomain_AsSqlString(GetTaxperiod()) + " and ";
  // A row with a village code is matched by village alone, otherwise by unit, so the two
  // conditions are not combined.
  if (!GetVillagecode().empty())
    filter += "villagecode=" + TSysvillagecodeDomain_AsSqlString(GetVillagecode());
  else
    filter += "taxunit=" + TSystaxunitcodeDomain_AsSqlString(GetTaxunit());
  // A blank limit adds no condition, so GetReceiptsExist, which passes two blanks, covers the
  // whole unit or village.
  const std::string from = Trim(fromParcel);
  if (!from.empty()) filter += " and (parcelnbr>=" + TSysparcelnbrDomain_AsSqlString(from) + ")";
  std::string to = Trim(toParcel);
  if (!to.empty()) {
    // The added "z" lets a partial number take in the longer numbers that begin with it. With 4710
    // as the limit, 47100123 sorts after "4710" but before "4710z", so it is included. The lower
    // limit needs no such step, since longer numbers already sort after their own beginning. At 25
    // characters or more the limit is used as given.
    if (to.size() < 25) to += "z";
    filter += " and (parcelnbr<=" + TSysparcelnbrDomain_AsSqlString(to) + ")";
  }
  return RequiredStorage().TQvJxtaxreceipts_Exists(filter);
}

// These accessors keep no state of their own: each pair converts between bool and the Y/N column,
// so a change made through either is seen by the other.
bool TTaxUnitControlBO::GetInterestonadminfee() const {
  return StrYNToBoolean(GetInterestonadminfeeyn());
}
void TTaxUnitControlBO::SetInterestonadminfee(bool value) {
  SetInterestonadminfeeyn(BooleanToStrYN(value));
}
bool TTaxUnitControlBO::GetPenaltyonadminfee() const {
  return StrYNToBoolean(GetPenaltyonadminfeeyn());
}
void TTaxUnitControlBO::SetPenaltyonadminfee(bool value) {
  SetPenaltyonadminfeeyn(BooleanToStrYN(value));
}
bool TTaxUnitControlBO::GetXferPenaltyOwnRate() const {
  return StrYNToBoolean(GetXferpenaltyownrateyn());
}
void TTaxUnitControlBO::SetXferPenaltyOwnRate(bool value) {
  SetXferpenaltyownrateyn(BooleanToStrYN(value));
}
bool TTaxUnitControlBO::GetXferInterestOwnRate() const {
  return StrYNToBoolean(GetXferinterestownrateyn());
}
void TTaxUnitControlBO::SetXferInterestOwnRate(bool value) {
  SetXferinterestownrateyn(BooleanToStrYN(value));
}

// Messages are looked up by record id, so a row still at -1 is asked for under that id.
std::unique_ptr<TStringList> TTaxUnitControlBO::GetMessages() const {
  return ControlRowMessages(GetRecordID());
}

std::string TTaxUnitControlBO::GetMessagesText() const {
  // The temporary list lives until the end of this expression, long enough for its text to be
  // returned by value.
  return GetMessages()->Text();
}

void TTaxUnitControlBO::GetIDsforMessage(const std::string& messageType, int32_t& messageID,
                                         int32_t& unitMessageRecordID) const {
  ControlRowMessageIDs(GetRecordID(), messageType, messageID, unitMessageRecordID);
}

std::string TTaxUnitControlBO::GetSendPaymentTo() const {
  std::string text;
  for (const std::string& line : {GetSendpaymentto1(), GetSendpaymentto2(), GetSendpaymentto3(), GetSendpaymentto4()}) {
    const std::string trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (!text.empty()) text += "\r\n";
    text += trimmed;
  }
  return text;
}

std::string TTaxUnitControlBO::GetTaxUnitVillageText() const {
  return GetTaxUnitVillage()->GetSerialized();
}

TVNSTaxUnitVillage* TTaxUnitControlBO::GetTaxUnitVillage() const {
  // The holder is created on first use and then reused, which is why the member is mutable. A
  // later call updates the same object, so a caller who keeps the pointer sees the new codes.
  if (!FTaxUnitVillage) FTaxUnitVillage = std::make_unique<TVNSTaxUnitVillage>();
  // The order decides the kind, because the last code set wins. A row with unit 010 and village
  // 001 passes through "N010" and ends as "Y001". With a blank village code the second step is
  // skipped, so unit 010 stays a unit.
  FTaxUnitVillage->SetTaxunit(GetTaxunit());
  if (!Trim(GetVillagecode()).empty()) FTaxUnitVillage->SetVillagecode(GetVillagecode());
  return FTaxUnitVillage.get();
}

TCustomViewTaxunit* TTaxUnitControlBO::GetTViewTaxUnit() const {
  // A blank code returns null without a query. Otherwise the row is read again on each call, so
  // the result is not cached on this object.
  if (Trim(GetTaxunit()).empty()) return nullptr;
  TViewTaxunits* rows = RequiredStorage().TViewTaxunits_ByCreateSQL(" from VIEW_TAXUNITS where TAXUNIT=" +
                                                                      TSystaxunitcodeDomain_AsSqlString(GetTaxunit()));
  return rows != nullptr && rows->Count() > 0 ? rows->GetItem(0) : nullptr;
}

TCustomViewVillage* TTaxUnitControlBO::GetTViewVillage() const {
  if (Trim(GetVillagecode()).empty()) return nullptr;
  TViewVillages* rows = RequiredStorage().TViewVillages_ByCreateSQL(
      " from VIEW_VILLAGES where VILLAGECODE=" + TSysvillagecodeDomain_AsSqlString(GetVillagecode()));
  return rows != nullptr && rows->Count() > 0 ? rows->GetItem(0) : nullptr;
}

// These two adapt the lookups to the object type the property table uses. They are defined here
// because converting to TPersistent needs the full row classes, which the header only
// forward-declares.
TPersistent* TTaxUnitControlBO::GetRelatedTaxUnit() const {
  return GetTViewTaxUnit();
}
TPersistent* TTaxUnitControlBO::GetRelatedVillage() const {
  return GetTViewVillage();
}

// The date texts are produced on demand from the row's dates, so they need no updating when a date
// changes.
std::string TTaxUnitControlBO::GetBeginInterestDateStr() const {
  return DateToString(GetBegininterestdate());
}
std::string TTaxUnitControlBO::GetBeginPenaltyDateStr() const {
  return DateToString(GetBeginpenaltydate());
}
std::string TTaxUnitControlBO::GetSettlementDateStr() const {
  return DateToString(GetSettlementdate());
}
std::string TTaxUnitControlBO::GetTaxrollDateStr() const {
  return DateToString(GetTaxrolldate());
}

void TTaxUnitControlBO::Save() {
  // The check covers the four rates and the minimum fee together and runs before the procedure
  // call, so a refused row sends nothing. Dates and codes are not examined here.
  if (const auto refusal = ControlRateBelowZero(
          {GetAdminfeerate(), GetPenaltyrate(), GetInterestrate(), GetMinadminfee(), GetXferpenaltyrate()}))
    throw EVNSBRException(refusal->Message);
  // The Y/N columns take "Y" or "N" only: each flag is sent as the row shows it.
  RequiredStorage().TaxunitcontrolIu(
      GetRecordID(), GetTaxunit(), GetTaxperiod(), GetVillagecode(), GetAdminfeerate(), GetMinadminfee(),
      GetBegininterestdate(), GetBeginpenaltydate(), GetDefermentexpiresdate(), GetSettlementdate(), GetInterestrate(),
      GetPenaltyrate(), GetAdminfeedisburseto(), GetAdminfeetaxid(), GetSendpaymentto1(), GetSendpaymentto2(),
      GetSendpaymentto3(), GetSendpaymentto4(), BooleanToStrYN(GetInterestonadminfee()), GetTaxrolldate(),
      GetCalcbillsdate(), GetSettlementimportdate(), GetSettlementfinalizeddate(),
      BooleanToStrYN(GetPenaltyonadminfee()), GetCollectauthdate(), BooleanToStrYN(GetXferPenaltyOwnRate()),
      GetXferpenaltyrate(), BooleanToStrYN(GetXferInterestOwnRate()));
}
