/*
 * Turns the text columns of three code-table rows into booleans, numbers and display text, and
 * back. The accessors keep no state of their own: they read and write the inherited columns, so
 * several views of one column cannot drift apart. Only the check for deleting a fee item goes to
 * the database. The registration at the end hands the storage a factory for each row class, which
 * is how these classes come to be created.
 */
#include "admin/rules/code_table_rows.h"

#include <memory>

#include "admin/rules/code_table_rules.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

bool TTblPVChangeReason::GetUninitialized() const {
  return StrYNToBoolean(GetUninitializedyn());
}
void TTblPVChangeReason::SetUninitialized(bool value) {
  SetUninitializedyn(BooleanToStrYN(value));
}
bool TTblPVChangeReason::GetInitialized() const {
  return StrYNToBoolean(GetInitializedyn());
}
void TTblPVChangeReason::SetInitialized(bool value) {
  SetInitializedyn(BooleanToStrYN(value));
}
bool TTblPVChangeReason::GetOfficial() const {
  return StrYNToBoolean(GetOfficialyn());
}
void TTblPVChangeReason::SetOfficial(bool value) { SetOfficialyn(BooleanToStrYN(value)); }
bool TTblPVChangeReason::GetInherent() const { return StrYNToBoolean(GetInherentyn()); }

std::string TTblPVChangeReason::GetEditAllowedMsg() const {
  return GetInherent() ? "For application control use only - cannot be edited or deleted" : "";
}

// Compares with "Y" exactly instead of going through StrYNToBoolean. GetManuallyBool makes the
// same test, so for any content, blank included, exactly one of the two views is true.
bool TTblWgFeeItem::GetAllBillsAtPayBool() const { return GetCanbeusedinbatchyn() != "Y"; }
// Stores the opposite letter: true writes "N", which turns GetManuallyBool false. Both setters
// write the one column, so the last call decides.
void TTblWgFeeItem::SetAllBillsAtPayBool(bool value) { SetCanbeusedinbatchyn(value ? "N" : "Y"); }
bool TTblWgFeeItem::GetManuallyBool() const { return GetCanbeusedinbatchyn() == "Y"; }
void TTblWgFeeItem::SetManuallyBool(bool value) {
  SetCanbeusedinbatchyn(BooleanToStrYN(value));
}
bool TTblWgFeeItem::GetOnlyIfForecloserBool() const {
  return StrYNToBoolean(GetOnlyifforeclosureyn());
}
void TTblWgFeeItem::SetOnlyIfForecloserBool(bool value) {
  SetOnlyifforeclosureyn(BooleanToStrYN(value));
}
bool TTblWgFeeItem::GetOnlyifforfeitureBool() const {
  return StrYNToBoolean(GetOnlyifforfeitureyn());
}
void TTblWgFeeItem::SetOnlyifforfeitureBool(bool value) {
  SetOnlyifforfeitureyn(BooleanToStrYN(value));
}
bool TTblWgFeeItem::GetIncludeinterestincalcBool() const {
  return StrYNToBoolean(GetIncludeinterestincalcyn());
}
void TTblWgFeeItem::SetIncludeinterestincalcBool(bool value) {
  SetIncludeinterestincalcyn(BooleanToStrYN(value));
}
bool TTblWgFeeItem::GetInherentBool() const { return StrYNToBoolean(GetInherentyn()); }
void TTblWgFeeItem::SetInherentBool(bool value) { SetInherentyn(BooleanToStrYN(value)); }
bool TTblWgFeeItem::GetSpecificYearBool() const { return !GetSpecifictaxyear().empty(); }

// True has no year to store, so on an empty column GetSpecificYearBool still answers false until a
// year is set.
void TTblWgFeeItem::SetSpecificYearBool(bool value) {
  if (!value) SetSpecifictaxyear("");
}

bool TTblWgFeeItem::GetPercentOfTotalBool() const {
  return GetHowapplied() == "PT";
}
// Ignoring false keeps the choice whatever the order of the calls: after SetFlatRateBool(true) has
// stored "FR", a later SetPercentOfTotalBool(false) leaves "FR" standing.
void TTblWgFeeItem::SetPercentOfTotalBool(bool value) {
  if (value) SetHowapplied("PT");
}
bool TTblWgFeeItem::GetPercentPermonthBool() const {
  return GetHowapplied() == "PM";
}
void TTblWgFeeItem::SetPercentPermonthBool(bool value) {
  if (value) SetHowapplied("PM");
}
bool TTblWgFeeItem::GetFlatRateBool() const { return GetHowapplied() == "FR"; }
void TTblWgFeeItem::SetFlatRateBool(bool value) {
  if (value) SetHowapplied("FR");
}

int TTblWgFeeItem::GetSpecificTaxYearInt() const { return CellInteger(GetSpecifictaxyear()); }

// Zero becomes an empty column, not "0", because GetSpecificYearBool takes any text at all for a
// year.
void TTblWgFeeItem::SetSpecificTaxYearInt(int value) {
  SetSpecifictaxyear(value == 0 ? std::string() : std::to_string(value));
}

// Runs a query in its own transaction at each call, so the answer reflects the bill fees in the
// database at that moment and is not remembered in the row.
bool TTblWgFeeItem::GetFeeCodeCanBeDeleted() const {
  TStorage& storage = *Storage();
  db::Transaction transaction(storage.Database());
  transaction.Start();
  db::Statement query(storage.Database(), "select first 1 1 from WGTAXBILLFEES where WGFEEITEMID = :WGFEEITEMID",
                      &transaction);
  query.ParamByName("WGFEEITEMID").SetInt32(GetWgfeeitemid());
  query.Execute();
  const bool named = !query.Eof();
  query.Close();
  transaction.Commit();
  return !named;
}

bool TTblWgFeeItem::GetOnlyOncePerTaxBillBool() const {
  return StrYNToBoolean(GetOnceperbillyn());
}
void TTblWgFeeItem::SetOnlyOncePerTaxBillBool(bool value) {
  SetOnceperbillyn(BooleanToStrYN(value));
}
bool TTblWgFeeItem::GetOnlyIfDelinquentBool() const {
  return StrYNToBoolean(GetIncludedelinqyn());
}
void TTblWgFeeItem::SetOnlyIfDelinquentBool(bool value) {
  SetIncludedelinqyn(BooleanToStrYN(value));
}
bool TTblWgFeeItem::GetIncludeBankruptcyBool() const {
  return StrYNToBoolean(GetIncludebankruptyn());
}
void TTblWgFeeItem::SetIncludeBankruptcyBool(bool value) {
  SetIncludebankruptyn(BooleanToStrYN(value));
}

std::string TTblWgFeeItem::GetEffectiveMMDDStr() const {
  const std::string stored = GetEffectivemmdd();
  if (stored.empty()) return "";
  // The length test guards substr, which throws when the start lies past the end, as with a stored
  // value of one character. A stored "12" reads "12/".
  return stored.substr(0, 2) + "/" + (stored.size() > 2 ? stored.substr(2, 2) : std::string());
}

void TTblWgFeeItem::SetEffectiveMMDDStr(const std::string& value) {
  // Taken from the trimmed text: a leading blank must not shift the month.
  const std::string text = Trim(value);
  if (text.empty()) {
    SetEffectivemmdd("");
    return;
  }
  // The character at index 2 is skipped as the separator without being looked at, so the month
  // must be typed with two digits. A text of three characters or fewer stores its first two only.
  SetEffectivemmdd(text.substr(0, 2) + (text.size() > 3 ? text.substr(3, 2) : std::string()));
}

std::string TTblTaxesDiscount::GetDiscountRateStr() const {
  return GetDiscountrate().ToFixed(2);
}

namespace {

// The factory captures nothing and makes a new row at each call, owned by whoever receives the
// pointer.
template <class TRow>
TModelFactory CodeTableRow() {
  return [] { return std::make_unique<TRow>(); };
}

}  // namespace

// Each assignment replaces the factory the storage held for that table.
void RegisterCodeTableRowClasses(TStorage& storage) {
  storage.PvchangereasonClass = CodeTableRow<TTblPVChangeReason>();
  storage.WgfeeitemClass = CodeTableRow<TTblWgFeeItem>();
  storage.TaxesdiscountClass = CodeTableRow<TTblTaxesDiscount>();
}
