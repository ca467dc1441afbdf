/*
 * Renders one set of quick-search criteria in three ways: as an SQL condition, as readable lines
 * and as NAME=VALUE filter lines. HasParcelNbr, HasOwnerName and HasAddress decide in all three
 * which boxes take part, so the outputs agree on what was entered. The excluded classes appear in
 * the SQL alone. Two further functions serve that exclusion: one finds the request in stored
 * filter lines, the other collects the codes of the retired classes.
 */
#include "parcels/rules/master_file_search_sql.h"

#include <algorithm>

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/reference/cached_reference_lists.h"
#include "taxrules/rules/reference/classe.h"

namespace {

// "Smith, John" becomes "SMITH JOHN": the comma goes, the blank after it stays.
std::string OwnerSearchText(const std::string& name) {
  std::string text = name;
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return UpperCase(text);
}

bool HasOwnerName(const TMasterFileSearchCriteria& criteria) { return !Trim(criteria.OwnerName).empty(); }

bool HasAddress(const TMasterFileSearchCriteria& criteria) {
  return !Trim(criteria.AddressWhere).empty();
}

// The break goes in front of each line but the first, so the text never gains a trailing line
// break here.
void AppendLine(std::string& lines, const std::string& line) {
  if (!lines.empty()) lines += "\r\n";
  lines += line;
}

// The SQL and the readable text share this prefix, while the filter lines keep the whole edit
// text.
std::string PartialParcelNbr(const TMasterFileSearchCriteria& criteria) {
  return GetPartialParcelNbr(criteria.ParcelNbr, criteria.BlankParcelNbr);
}

}  // namespace

bool HasParcelNbr(const TMasterFileSearchCriteria& criteria) {
  return !Trim(criteria.ParcelNbr).empty() && criteria.ParcelNbr != criteria.BlankParcelNbr;
}

bool HasSearchCriteria(const TMasterFileSearchCriteria& criteria) {
  return HasParcelNbr(criteria) || HasOwnerName(criteria) || HasAddress(criteria);
}

std::string MasterFileSearchSql(const TMasterFileSearchCriteria& criteria) {
  // Every piece starts with " and ", so no piece needs to know whether it is the first; the
  // surplus one is taken off at the end.
  std::string sql;
  if (HasParcelNbr(criteria))
    sql += " and ParcelNbr STARTING WITH " + TSysparcelnbrDomain_AsSqlString(PartialParcelNbr(criteria));
  if (HasOwnerName(criteria))
    sql += " and OwnerSortName STARTING WITH " + TSysownernameDomain_AsSqlString(OwnerSearchText(criteria.OwnerName));
  // AddressWhere is a finished condition, not a value, so it is not rendered through a domain.
  if (HasAddress(criteria)) sql += " and " + criteria.AddressWhere;
  // An empty list must add nothing, because "not in ()" is not valid standard SQL.
  if (!criteria.ExcludedClasses.empty()) {
    std::string codes;
    for (const std::string& code : criteria.ExcludedClasses)
      codes += (codes.empty() ? "" : ",") + TSyspropertyclasscodeDomain_AsSqlString(code);
    sql += " and (PropertyClass not in (" + codes + "))";
  }
  const std::string where = WhereWithoutLeadingAnd(sql);
  return where.empty() ? "1=1" : where;
}

std::string MasterFileSearchEnglish(const TMasterFileSearchCriteria& criteria) {
  std::string text;
  if (HasParcelNbr(criteria)) AppendLine(text, "ParcelNbr Starts With " + PartialParcelNbr(criteria));
  if (HasOwnerName(criteria)) AppendLine(text, "Owner Name Starts With " + criteria.OwnerName);
  if (HasAddress(criteria)) AddPropertyAddressEnglish(criteria.Address, text);
  return text;
}

std::string MasterFileSearchFilterLines(const TMasterFileSearchCriteria& criteria) {
  std::string lines;
  if (HasParcelNbr(criteria)) {
    AppendLine(lines, "RBPARCELS=True");
    AppendLine(lines, "EDTBEGINPARCELNBR=" + criteria.ParcelNbr);
    AppendLine(lines, "EDTENDPARCELNBR=" + criteria.ParcelNbr);
  }
  if (HasOwnerName(criteria)) {
    AppendLine(lines, "RBOWNERS=True");
    AppendLine(lines, "EDTBEGINOWNERNAME=" + criteria.OwnerName);
    AppendLine(lines, "EDTENDOWNERNAME=" + criteria.OwnerName);
  }
  if (HasAddress(criteria)) AddPropertyAddressFilterLines(criteria.Address, lines);
  return lines;
}

bool FilterLinesExcludeRetired(const std::string& lines) {
  // Both sides are in upper case, so the spelling "ckExcludeRetired=True" is found too.
  return UpperCase(lines).find("CKEXCLUDERETIRED=TRUE") != std::string::npos;
}

std::vector<std::string> RetiredPropertyClasses() {
  std::vector<std::string> codes;
  const TCustomModels* classes = gCachedViewClasses().GetDataSet();
  // Without a cached list the result is empty; items that are not TClasse rows are passed over.
  for (int i = 0; classes && i < classes->Count(); ++i)
    if (const auto* propertyClass = dynamic_cast<const TClasse*>(classes->GetItem(i));
        propertyClass && propertyClass->GetIsRetired())
      codes.push_back(propertyClass->GetPropertyclass());
  return codes;
}
