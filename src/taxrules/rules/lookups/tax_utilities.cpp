/*
 * Shapes parcel and receipt numbers and answers yes-or-no questions from the database. Partly
 * filled parcel entries become search text or an SQL condition, while whole numbers are looked up
 * in View_Parcels, singly or as a batch. The class test uses the kept class list when there is one
 * and otherwise reads a single row.
 */
#include "taxrules/rules/lookups/tax_utilities.h"

#include <algorithm>
#include <cctype>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/model/custom_models.h"
#include "foundation/services/observers/cached_custom_model.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "ground/db/param.h"
#include "data/procedures/prepared_read.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/reference/cached_reference_lists.h"
#include "taxrules/rules/reference/classe.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

bool IsParcelSeparator(char c) {
  return c == '-' || c == '.' || c == ' ';
}

}  // namespace

std::string GetPartialParcelNbr(const std::string& value, const std::string& blank) {
  std::string result = value;
  if (!blank.empty()) {
    const size_t common = std::min(value.size(), blank.size());
    size_t keep = 0;
    // Scans backwards for the last character that differs from the empty mask and cuts after it.
    // With blank "   .  .  " and value "123.4 .  ", position 5 is the last to differ, leaving
    // "123.4". An untouched mask gives an empty result, and characters beyond the mask's length
    // are dropped.
    for (size_t i = common; i > 0; --i) {
      if (value[i - 1] != blank[i - 1]) {
        keep = i;
        break;
      }
    }
    result = value.substr(0, keep);
  }
  result = Trim(result);
  // A blank inside the entry ends it: "12 4.5" becomes "12", since only an unbroken start can
  // serve as a partial number.
  const size_t space = result.find(' ');
  if (space != std::string::npos) result = result.substr(0, space);
  return Trim(result);
}

std::string GetSubParcelSQL(const std::string& value, const std::string& op, const std::string& tablePrefix) {
  const auto first = std::find_if_not(value.begin(), value.end(), IsParcelSeparator);
  // An entry of separators alone gives no condition, so callers must be ready for an empty string.
  if (first == value.end()) return "";
  // base() of the reverse iterator points just past the last character kept, which makes first and
  // last a half-open range.
  const auto last = std::find_if_not(value.rbegin(), value.rend(), IsParcelSeparator).base();
  const std::string part(first, last);
  // Positions count from 1 and the end is inclusive. For "--12.3-" the part is "12.3", firstPos is
  // 3 and the end is 3 + 4 - 1 = 6, so leading separators still hold their place in the number.
  const size_t firstPos = static_cast<size_t>(first - value.begin()) + 1;
  return " SubStr255(" + tablePrefix + "ParcelNbr, " + std::to_string(firstPos) + "," +
         std::to_string(firstPos + part.size() - 1) + ") " + op + TSysparcelnbrDomain_AsSqlString(part);
}

bool TaxBillOnDelinquentRecord(TStorageCore& storage, int32_t taxBillID) {
  // rdb$database is Firebird's one-row table, so the query gives one row or none. A bill that is
  // missing or has a null delinquentid matches nothing.
  TPreparedRead read(storage,
                     "select 1 from rdb$database where exists (select 1 from WGTAXBILLS where delinquentid >= 1 and "
                     "delinquentid = (select b.delinquentid from wgtaxbillbase b where b.taxbillid = :TAXBILLID))");
  read.Param("TAXBILLID").SetInt32(taxBillID);
  read.Run();
  return read.HasRow();
}

bool IsValidParcelNbr(const std::string& parcelNbr) {
  // Any exception counts as "not valid", so a false result does not prove that the parcel is
  // absent.
  try {
    TStorage* storage = Storage();
    if (!storage) return false;
    auto query = storage->GetNewQuery();
    query->SetSql("select first 1 1 from View_Parcels WHERE ParcelNbr = " + TSysparcelnbrDomain_AsSqlString(parcelNbr));
    query->Execute();
    return !query->Eof();
  } catch (...) {
    return false;
  }
}

std::vector<bool> ExistingParcelNbrs(const std::vector<std::string>& parcelNbrs) {
  // Answers keep the positions of the input, and all stay false without a storage. Exceptions from
  // the query pass to the caller here.
  std::vector<bool> exists(parcelNbrs.size(), false);
  TStorage* storage = Storage();
  if (!storage || parcelNbrs.empty()) return exists;
  auto query = storage->GetNewQuery();
  // Prepared once and run again for each number, with only the parameter changing.
  query->SetSql("select first 1 1 from View_Parcels where ParcelNbr = :ParcelNbr");
  query->Prepare();
  db::Param& number = query->ParamByName("ParcelNbr");
  for (std::size_t i = 0; i < parcelNbrs.size(); ++i) {
    // Cut to the column's width, as the literal of IsValidParcelNbr is.
    number.SetString(std::string_view(parcelNbrs[i]).substr(0, 25));
    query->Execute();
    exists[i] = !query->Eof();
    // Closes the finished result before the same query is executed for the next number.
    query->Close();
  }
  return exists;
}

std::string ReplacewithStar(const std::string& text) {
  return SecurewithStar(text);
}

std::string PackReceiptNbr(const std::string& text) {
  if (Trim(text).empty()) return text;
  std::string prefix = gGlobalSysOption.GetReceiptPrefix();
  std::string rest = text;
  // A leading letter in the text replaces the configured prefix. The cast is needed because
  // isalpha is undefined for negative char values.
  if (std::isalpha(static_cast<unsigned char>(text[0]))) {
    prefix = text.substr(0, 1);
    rest = text.substr(1);
  }
  // A single letter has no number to pack and is returned as it came.
  if (rest.empty()) return text;
  const bool digitsOnly =
      std::all_of(rest.begin(), rest.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  const bool numeric = std::all_of(rest.begin(), rest.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
  if (!numeric) return text;
  // Only pure digits are brought to seven places: "R123" becomes "R0000123", and "123456789" keeps
  // "3456789" behind the configured prefix. A rest with a sign or point, as in "R-12", keeps its
  // length.
  if (digitsOnly) rest = rest.size() >= 7 ? rest.substr(rest.size() - 7) : std::string(7 - rest.size(), '0') + rest;
  return prefix + rest;
}

bool ClassIsIFTCFT(const std::string& propertyClass) {
  TCachedCustomModel& cached = gCachedViewClasses();
  if (!cached.Observed()) {
    // Without the kept list only the one class is read, not the whole table.
    TPreparedRead read(RequiredStorage(), "select TAXROLLCODE from VIEW_CLASSES where PROPERTYCLASS = :PROPERTYCLASS");
    read.Param("PROPERTYCLASS").SetString(propertyClass);
    read.Run();
    // The code is put into a TClasse so that the same GetIsIFTCFT rule decides on both paths;
    // without a row, a default TClasse answers.
    TClasse row;
    if (read.HasRow()) row.SetTaxrollcode(read.Field(0).AsString());
    return row.GetIsIFTCFT();
  }
  const TClasse* row = FindCachedClass(propertyClass);
  // A class that the kept list does not hold counts as false.
  return row != nullptr && row->GetIsIFTCFT();
}
