/*
 * Turns the criteria of a tax-bill search into WHERE text and words the hint for a paid or
 * balance-due search that finds nothing. Conditions are appended to one string, each with a
 * leading "and", and that string is copied into the result three times as it grows: after parcel,
 * name and address, after the period, and after the status. The order of the appends therefore
 * decides which part of the result a condition lands in.
 */
#include "cashiering/screens/tax_bill_quick_search_sql.h"

#include <algorithm>

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

constexpr int TaxYearDscStep = 128;

// Commas go and letters become capitals, so "Smith, John" is searched as "SMITH JOHN".
std::string TaxBillNameSearchText(const std::string& name) {
  std::string text = name;
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  return UpperCase(text);
}

}  // namespace

// The column falls as the year rises, with 128 values to a year. A year that resolves to 2024
// gives high = -(124 * 128) = -15872 and low = -15872 - 127 = -15999.
void TaxYearDscRange(const std::string& year, int& low, int& high) {
  high = -((TaxPeriodToYear("S" + year) - 1900) * TaxYearDscStep);
  low = high - (TaxYearDscStep - 1);
}

std::string NoBillsOfTheStatusHint(int status, int others) {
  if (others <= 0) return {};
  const bool paidShown = status == TaxBillStatusPaid;
  const std::string kind = paidShown ? "bill with a balance due" : "paid bill";
  const std::string many = paidShown ? "bills with a balance due" : "paid bills";
  return std::string("No ") + (paidShown ? "paid bill" : "bill with a balance due") + " matches this search; " +
         std::to_string(others) + " " + (others == 1 ? kind + " does" : many + " do") +
         ". Choose All Bills under Status to list " + (others == 1 ? "it." : "them.");
}

TTaxBillSearchSql BuildTaxBillSearchSql(const TTaxBillSearchCriteria& criteria) {
  std::string sql;
  if (!Trim(criteria.ParcelNbr).empty() && criteria.ParcelNbr != criteria.BlankParcelNbr) {
    sql += " and ParcelNbr STARTING WITH " +
           TSysparcelnbrDomain_AsSqlString(GetPartialParcelNbr(criteria.ParcelNbr, criteria.BlankParcelNbr));
  }
  if (!Trim(criteria.Name).empty()) {
    sql += criteria.SearchOwnerName ? " and OwnerSortName STARTING WITH " : " and TBillSortName STARTING WITH ";
    sql += TSysownernameDomain_AsSqlString(TaxBillNameSearchText(criteria.Name));
  }
  if (!Trim(criteria.AddressWhere).empty()) sql += " and " + criteria.AddressWhere;

  TTaxBillSearchSql result;
  result.NameAndAddress = WhereWithoutLeadingAnd(sql);

  const std::string season = Trim(criteria.Season);
  const std::string year = Trim(criteria.Year);
  if (!season.empty() && !year.empty()) {
    sql += " and TaxPeriod = " + TSystaxperiodDomain_AsSqlString(season + year);
  } else if (!year.empty()) {
    int low = 0;
    int high = 0;
    TaxYearDscRange(year, low, high);
    sql += " and (TaxYearDsc between " + IntegerSqlLiteral(low) + " and " + IntegerSqlLiteral(high) + ")";
  } else if (!season.empty()) {
    sql += " and TaxPeriod starting with " + TSystaxperiodDomain_AsSqlString(season);
  }
  // Added whatever the criteria are, so WhereWithoutStatus holds a condition even when every
  // control is blank.
  sql += " and lastreceiptnbr <> 'PRELEVY'";
  result.WhereWithoutStatus = WhereWithoutLeadingAnd(sql);

  if (criteria.Status != TaxBillStatusAll) {
    const bool paid = (criteria.Status & TaxBillStatusPaid) != 0;
    const bool due = (criteria.Status & TaxBillStatusBalanceDue) != 0;
    // Status 3 sets both flags and adds nothing; 1 alone asks for State=1 and 2 alone for State=0.
    if (paid && !due) sql += " and (State=1)";
    if (due && !paid) sql += " and (State=0)";
    if ((criteria.Status & TaxBillStatusDelinquent) != 0) sql += " and (State=0 and DelinquentID is not null)";
  }
  result.Where = WhereWithoutLeadingAnd(sql);
  return result;
}
