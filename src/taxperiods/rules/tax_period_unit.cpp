/*
 * Turns a row of the tax period units view into what screens and rules need: display texts, Y/N
 * columns as booleans, the unit or village behind a code, and calls that reach the row's messages
 * and accounts by its record ID. The property table publishes the texts and flags by name on top
 * of the parent class's table. The two name getters share one cache entry per kind across all
 * rows. A changed unit or village description therefore shows only after another code of that kind
 * is asked for or ResetNameCaches is called.
 */
#include "taxperiods/rules/tax_period_unit.h"

#include "foundation/services/model/custom_models.h"
#include "ground/values/currency.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxunits.h"
#include "data/models/views/view_villages.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/taxperiods/control_row_messages.h"

namespace {

// The last code asked for and its display text.
struct TNameCacheEntry {
  // Compared exactly as the row holds it: the same code with other padding counts as a different
  // one.
  std::string Code;
  std::string Text;
  // Tells a new or reset entry from one filled for an empty code, since Code is empty in both.
  bool Filled = false;
};
// Units and villages need separate entries because a code such as "000" can occur in both kinds,
// and a shared entry could show a unit under a village's name.
TNameCacheEntry taxUnitNameCache;
TNameCacheEntry villageNameCache;

// The lookup runs only on a miss. Codes 001, 001, 002, 001 cost three lookups, because the entry
// remembers just the last code.
template <class TLookup>
std::string CachedName(TNameCacheEntry& cache, const std::string& code, TLookup lookup) {
  if (cache.Filled && cache.Code == code) return cache.Text;
  // Done before the entry is touched: if the lookup throws, the old code and text still belong
  // together.
  const auto* row = lookup();
  cache.Code = code;
  // An unknown code is cached as its own text, so asking again runs no second lookup. A found
  // row's description is taken as it stands, even when empty.
  cache.Text = row != nullptr ? row->GetUidescription() : code;
  cache.Filled = true;
  return cache.Text;
}

std::string RateText(const Currency& rate) {
  return rate.ToFixed(3);
}

}  // namespace

const TPropTable& TTaxPeriodUnit::PropTable() const {
  using T = TTaxPeriodUnit;
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &T::GetAdminFeeRateStr, nullptr>("AdminFeeRateStr"),
      MakeProp<TPropKind::String, &T::GetPenaltyRateStr, nullptr>("PenaltyRateStr"),
      MakeProp<TPropKind::String, &T::GetInterestRateStr, nullptr>("InterestRateStr"),
      MakeProp<TPropKind::String, &T::GetSettlementDateStr, nullptr>("SettlementDateStr"),
      MakeProp<TPropKind::String, &T::GetTaxRollDateStr, nullptr>("TaxRollDateStr"),
      MakeProp<TPropKind::String, &T::GetBeginPenaltyDateStr, nullptr>("BeginPenaltyDateStr"),
      MakeProp<TPropKind::String, &T::GetBeginInterestDateStr, nullptr>("BeginInterestDateStr"),
      MakeProp<TPropKind::String, &T::GetTaxYearStr, nullptr>("TaxYearStr"),
      MakeProp<TPropKind::String, &T::GetTaxUnitandName, nullptr>("TaxUnitandName"),
      MakeProp<TPropKind::String, &T::GetVillageCodeandName, nullptr>("VillageCodeandName"),
      MakeProp<TPropKind::Boolean, &T::GetInterestonadminfee, nullptr>("Interestonadminfee"),
      MakeProp<TPropKind::Boolean, &T::GetPenaltyonadminfee, nullptr>("Penaltyonadminfee"),
      MakeProp<TPropKind::Boolean, &T::GetXferPenaltyOwnRate, nullptr>("XferPenaltyOwnRate"),
      MakeProp<TPropKind::Boolean, &T::GetXferInterestOwnRate, nullptr>("XferInterestOwnRate"),
  };
  // The array and the table are both static: they are built on the first call, shared by every
  // row, and the array stays alive as long as the table made from it.
  static const TPropTable table("TTaxPeriodUnit", &TCustomViewTaxperiodsUnit::PropTable(), properties);
  return table;
}

std::unique_ptr<TStringList> TTaxPeriodUnit::GetMessages() const {
  return ControlRowMessages(GetRecordID());
}

void TTaxPeriodUnit::GetIDsforMessage(const std::string& messageType, int32_t& messageID,
                                      int32_t& unitMessageRecordID) const {
  ControlRowMessageIDs(GetRecordID(), messageType, messageID, unitMessageRecordID);
}

// The accounts are passed by position and all seven are written each time, so a caller that
// changes one must have the other six loaded in the row.
void TTaxPeriodUnit::SaveTUCAccounts() const {
  RequiredStorage().TaxunitcontrolacctU(GetRecordID(), GetAdmintaxaccountnbr(), GetAdminpenaccountnbr(),
                                          GetAdminintaccountnbr(), GetOtherpayaccountnbr(), GetOverpayaccountnbr(),
                                          GetAdjustpayaccountnbr(), GetCashdebitaccountnbr());
}

TCustomViewTaxunit* TTaxPeriodUnit::GetTViewTaxUnit() const {
  // Trimming serves only the blank test; the search by key gets the code as the row holds it.
  if (Trim(GetTaxunit()).empty()) return nullptr;
  return RequiredStorage().TViewTaxunits_ByPK(GetTaxunit());
}

TCustomViewVillage* TTaxPeriodUnit::GetTViewVillage() const {
  if (Trim(GetVillagecode()).empty()) return nullptr;
  return RequiredStorage().TViewVillages_ByPK(GetVillagecode());
}

std::string TTaxPeriodUnit::GetAdminFeeRateStr() const {
  return RateText(GetAdminfeerate());
}
std::string TTaxPeriodUnit::GetPenaltyRateStr() const {
  return RateText(GetPenaltyrate());
}
std::string TTaxPeriodUnit::GetInterestRateStr() const {
  return RateText(GetInterestrate());
}
std::string TTaxPeriodUnit::GetSettlementDateStr() const {
  return DateToString(GetSettlementdate());
}
std::string TTaxPeriodUnit::GetTaxRollDateStr() const {
  return DateToString(GetTaxrolldate());
}
std::string TTaxPeriodUnit::GetBeginPenaltyDateStr() const {
  return DateToString(GetBeginpenaltydate());
}
std::string TTaxPeriodUnit::GetBeginInterestDateStr() const {
  return DateToString(GetBegininterestdate());
}
// A year of 0 gives "0", not an empty text.
std::string TTaxPeriodUnit::GetTaxYearStr() const {
  return std::to_string(GetTaxyear());
}

std::string TTaxPeriodUnit::GetTaxUnitandName() const {
  return CachedName(taxUnitNameCache, GetTaxunit(), [this] { return GetTViewTaxUnit(); });
}

std::string TTaxPeriodUnit::GetVillageCodeandName() const {
  return CachedName(villageNameCache, GetVillagecode(), [this] { return GetTViewVillage(); });
}

void TTaxPeriodUnit::ResetNameCaches() {
  // A default entry also clears Filled, so the next request looks the name up again even for the
  // same code.
  taxUnitNameCache = {};
  villageNameCache = {};
}

bool TTaxPeriodUnit::GetInterestonadminfee() const {
  return StrYNToBoolean(GetInterestonadminfeeyn());
}
bool TTaxPeriodUnit::GetPenaltyonadminfee() const {
  return StrYNToBoolean(GetPenaltyonadminfeeyn());
}
bool TTaxPeriodUnit::GetXferPenaltyOwnRate() const {
  return StrYNToBoolean(GetXferpenaltyownrateyn());
}
bool TTaxPeriodUnit::GetXferInterestOwnRate() const {
  return StrYNToBoolean(GetXferinterestownrateyn());
}

TTaxPeriodUnit* TViewTaxPeriodUnits::GetItem(const TCustomModels& collection, int index) {
  // Casting to a reference makes a row of another class throw instead of yielding null. The result
  // points at the collection's own row, not at a copy.
  return &dynamic_cast<TTaxPeriodUnit&>(*collection.GetItem(index));
}
