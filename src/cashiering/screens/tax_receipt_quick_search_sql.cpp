/*
 * Builds the SQL conditions of the receipts quick search from its criteria. Conditions are
 * appended to one string, each with its own leading " and ", so that criteria can be combined or
 * left out freely; WhereWithoutLeadingAnd then takes off the first one. The receipt type is joined
 * on in a second call, so a change of type need not rebuild the rest.
 */
#include "cashiering/screens/tax_receipt_quick_search_sql.h"

#include "cashiering/screens/tax_bill_quick_search_sql.h"
#include "data/dictionary/domain_renderers.h"
#include "ground/values/date_texts.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

// A text that is no date throws instead of dropping its bound, which would widen the search
// unnoticed.
std::string ReceiptSearchDateLiteral(const std::string& typed) {
  TDateTime date = 0;
  if (!TryTypedTextToDate(Trim(typed), CurrentYear(), date)) throw EConvertError(InvalidTypedDateMessage(Trim(typed)));
  return TSysdateDomain_AsSqlString(date);
}

}  // namespace

std::string BuildTaxReceiptSearchWhere(const TTaxReceiptSearchCriteria& criteria) {
  std::string sql;
  if (!Trim(criteria.BeginAcntDate).empty())
    sql += " and AccountingDate >= " + ReceiptSearchDateLiteral(criteria.BeginAcntDate);
  if (!Trim(criteria.EndAcntDate).empty())
    sql += " and AccountingDate <= " + ReceiptSearchDateLiteral(criteria.EndAcntDate);
  if (!Trim(criteria.BeginReceiptNbr).empty())
    sql += " and UIReceiptNbr >= " + TSysreceiptnbrDomain_AsSqlString(Trim(criteria.BeginReceiptNbr));
  if (!Trim(criteria.EndReceiptNbr).empty())
    sql += " and UIReceiptNbr <= " + TSysreceiptnbrDomain_AsSqlString(Trim(criteria.EndReceiptNbr));
  // A masked edit can hold literals and blanks with nothing typed, so the Trim test is not enough
  // and the text is also compared with the blank mask.
  if (!Trim(criteria.ParcelNbr).empty() && criteria.ParcelNbr != criteria.BlankParcelNbr) {
    sql += " and ParcelNbr STARTING WITH " +
           TSysparcelnbrDomain_AsSqlString(GetPartialParcelNbr(criteria.ParcelNbr, criteria.BlankParcelNbr));
  }
  const std::string season = Trim(criteria.Season);
  const std::string year = Trim(criteria.Year);
  if (!season.empty() && !year.empty()) {
    // The season is the period's first character and the year the two after it: "W" and "24" look
    // for "W24", while one alone is compared with its own part of the column.
    sql += " and TaxPeriod = " + TSystaxperiodDomain_AsSqlString(season + year);
  } else if (!year.empty()) {
    sql += " and SubStr255(TaxPeriod, 2, 3) = " + TSystaxperiodDomain_AsSqlString(year);
  } else if (!season.empty()) {
    sql += " and SubStr255(TaxPeriod, 1, 1) = " + TSystaxperiodDomain_AsSqlString(season);
  }
  return WhereWithoutLeadingAnd(sql);
}

std::string WithTaxReceiptType(const std::string& whereWithoutType, const std::string& receiptType) {
  std::string sql = whereWithoutType;
  const std::string type = Trim(receiptType);
  if (!type.empty() && type != AllReceiptTypes) sql += " and ReceiptType = " + TSysreceipttypeDomain_AsSqlString(type);
  sql = WhereWithoutLeadingAnd(sql);
  return sql.empty() ? std::string("1=1") : sql;
}

TTaxReceiptSearchCriteria TaxReceiptCriteriaFromFilterLines(const std::string& lines) {
  TStringList list;
  list.SetText(lines);
  TTaxReceiptSearchCriteria criteria;
  criteria.BeginAcntDate = list.Values("EDTBEGINACNTDATE");
  criteria.EndAcntDate = list.Values("EDTENDACNTDATE");
  criteria.BeginReceiptNbr = list.Values("EDTBEGINRECEIPTNBR");
  criteria.EndReceiptNbr = list.Values("EDTENDRECEIPTNBR");
  const std::string period = list.Values("CBTAXPERIOD");
  criteria.Season = period.substr(0, 1);
  // substr(1, 2) throws on an empty string, hence the size check: "W24" gives year "24", "W"
  // leaves it empty.
  if (period.size() > 1) criteria.Year = period.substr(1, 2);
  return criteria;
}
