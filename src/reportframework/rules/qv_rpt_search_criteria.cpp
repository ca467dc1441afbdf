/*
 * Builds the SQL conditions that pick tax bills for a report from the criteria chosen by the user.
 * GetWhere gathers three layers of text: conditions on the bill row itself, conditions on one row
 * of the parcel values table, and property class conditions. The last two end up inside a single
 * "parcelnbr in (select ...)" subquery, and GetTaxBillSQL adds the conditions on bill totals.
 * GetWhere also stores the translated table names in the object, so it is not const and has to set
 * each name before the text that uses it is built.
 */
#include "reportframework/rules/qv_rpt_search_criteria.h"

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// The year goes into the SQL as a quoted literal; it is built from an integer, so there is nothing
// in it to escape.
std::string QuotedYear(int32_t year) {
  return "'" + std::to_string(year) + "'";
}

// The year of the date two months before the server's date.
int32_t YearTwoMonthsAgo() {
  // Only January and February fall back a year: a server date in February 2024 gives 2023, one in
  // March 2024 gives 2024.
  int year = 0;
  int month = 0;
  int day = 0;
  DecodeDate(Storage()->CurrentDate(), year, month, day);
  return month > 2 ? year : year - 1;
}

}  // namespace

// The constructor runs this too, so a new object and a cleared one hold the same criteria. A
// default Currency in BeginAcres or EndAcres stands for no bound, and Deferred 2 adds no deferral
// condition.
void TQVRptTaxReportSearchCriteria::Clear() {
  ClearParcelFields();
  TaxPeriod.clear();
  TaxYear.clear();
  ChangedOnly = false;
  ExcludeZeroLevy = false;
  Deferred = 2;
  PaymentStatus = 0;
  MissingValuesOnly = false;
  MinAsOfDate = false;
  MaxAsOfDate = false;
  BeginAcres = Currency();
  EndAcres = Currency();
}

void TQVRptTaxReportSearchCriteria::SetBeginparcelnbr(const std::string& value) {
  BeginParcelNbr = GetPartialParcelNbr(value, TCachedSysOption().GetBlankParcelNbr());
}

void TQVRptTaxReportSearchCriteria::SetEndparcelnbr(const std::string& value) {
  EndParcelNbr = GetPartialParcelNbr(value, TCachedSysOption().GetBlankParcelNbr());
}

// ChangedOnly feeds both strings: totals is tested against the summed bill, detail against the
// columns outside that subquery. With ChangedOnly alone, a bill matches when its levy or admin fee
// total changed, or when its equalized value, taxable value or homestead percent did.
std::string TQVRptTaxReportSearchCriteria::GetTaxBillSQL(const std::string& alias) const {
  std::string totals;
  std::string detail;
  if (ChangedOnly) {
    AddCondition(totals, "((levy_current <> levy_original) or (adminfee_current <> adminfee_original))");
    AddCondition(detail, "((equalized_current <> equalized_original) or (taxable_current <> taxable_original) or "
                         "(homesteadpercent_current <> homesteadpercent_original))");
  }
  if (ExcludeZeroLevy) AddCondition(totals, " (levy_current <> 0)");
  const std::string deferred = FieldNameIs("DeferredYn", alias);
  if (Deferred == 0) AddCondition(detail, "(" + deferred + " = 'Y') ");
  // A null flag counts as not deferred; a plain comparison with 'N' would drop those rows.
  if (Deferred == 1) AddCondition(detail, "((" + deferred + " = 'N' or " + deferred + " is null)) ");
  if (totals.empty()) return {};
  const std::string taxBillID = FieldNameIs("TaxBillID", alias);
  // The function is called with the bill ID of the outer row, so the totals are worked out for
  // each bill under test. The outermost brackets keep the "or" from escaping when GetWhere joins
  // this text to others with "and".
  return "( (" + taxBillID + " in (select TaxBillID from jx_tbill_totalofdetail(" + taxBillID + ") where " + totals +
         "))" + (detail.empty() ? "" : " or (" + detail + ")") + ")";
}

bool TQVRptTaxReportSearchCriteria::HasValueBounds() const {
  // The acreage arguments have to match those GetWhere gives ValuesWhere, since GetWhere uses this
  // answer to decide whether those same bounds are tied to a year.
  return UseValues && !ValuesWhere(BeginAcres != Currency() ? CurrencySqlLiteral(BeginAcres) : "",
                                   EndAcres != Currency() ? CurrencySqlLiteral(EndAcres) : "")
                           .empty();
}

std::string TQVRptTaxReportSearchCriteria::GetWhere(const std::string& aliasGiven) {
  // The tables are named by the database only when a condition reads them.
  if (!Trim(Districts).empty() || !Trim(Multipliers).empty())
    ParcelDistrictsTable = StringXLate("parceldistricts", XLateKey);
  // Every column of the bill row is named through this alias, so the text also fits a query that
  // joins several tables.
  const std::string alias = AliasIs(aliasGiven);
  const std::string parcelNbr = FieldNameIs("parcelnbr", alias);
  std::string where;
  if (!Trim(TaxPeriod).empty())
    AddCondition(where, " (" + FieldNameIs("taxperiod", alias) + "  = " + TSystaxperiodDomain_AsSqlString(TaxPeriod) + ") ");

  // The end of the range is a prefix: "z" is added so that longer numbers starting with it still
  // fall inside. An end of "12-3" becomes "12-3z", which lets "12-34" through. A number of 25 or
  // more characters is compared as it stands.
  std::string range;
  if (!BeginParcelNbr.empty()) AddCondition(range, parcelNbr + " >= " + TSysparcelnbrDomain_AsSqlString(BeginParcelNbr));
  if (!EndParcelNbr.empty())
    AddCondition(range, parcelNbr + " <= " +
                            TSysparcelnbrDomain_AsSqlString(EndParcelNbr.size() < 25 ? EndParcelNbr + "z" : EndParcelNbr));
  if (!range.empty()) AddCondition(where, "(" + range + ")");
  AddPrintByConditions(where, alias);
  if (UseActivity) AddCondition(where, GetActivityTypeWhere(alias));

  // Classes are kept apart from valueRows because they filter View_Classes, not the values table;
  // they are wrapped in their own subquery further down.
  std::string valueRows;
  std::string classes;
  GetSelectionSQL(valueRows, classes);
  if (UseValues)
    AddCondition(valueRows, ValuesWhere(BeginAcres != Currency() ? CurrencySqlLiteral(BeginAcres) : "",
                                        EndAcres != Currency() ? CurrencySqlLiteral(EndAcres) : ""));
  // A value year ties every value-row condition to that year's row: its
  // earliest or latest row when chosen, else any row of that year; a value
  // bound is compared with the default year's value when none is given. With
  // no value-row condition the year narrows nothing, unless missing values
  // are asked for.
  const int32_t givenYear = ValueYearNbr();
  const bool valueChoice = MinAsOfDate || MaxAsOfDate;
  int32_t year = givenYear;
  if (MissingValuesOnly && valueRows.empty() && year != 0) valueRows = " (TaxYear = " + QuotedYear(year) + ") ";
  // This year restricts the bill's tax period and is independent of the value year from
  // ValueYearNbr. Text that is no number, or is outside 1 to 9999, adds no condition, and the
  // upper limit also keeps the cast within int32_t.
  int64_t taxYear = 0;
  if (TryParseInteger(Trim(TaxYear), taxYear) && taxYear > 0 && taxYear <= 9999)
    AddCondition(where, " TaxPeriod in (Select TaxPeriod from TaxPeriods where TaxYear = " +
                            QuotedYear(static_cast<int32_t>(taxYear)) + ")");
  // With only an acreage bound set and a server date of 15 February 2024, year becomes 2023 and
  // the bound is tied to the 2023 row below. With only classes set and no year given, year stays 0
  // and a value row of any year can match.
  if ((!valueRows.empty() || MissingValuesOnly) && year == 0) year = YearTwoMonthsAgo();
  // Taken before the year conditions are added, so it tells whether the user's own choices concern
  // value rows.
  const bool rowConditions = !valueRows.empty() || !classes.empty();
  if (rowConditions || MissingValuesOnly) ParcelValuesTable = StringXLate("parcelvalues", XLateKey);

  // Without an alias a bare parcelnbr would name pv itself: tie pv to the value row instead.
  const std::string rowParcelNbr = Trim(alias).empty() ? ParcelValuesTable + ".parcelnbr" : parcelNbr;
  // The subquery refers to the parcel number of the row outside it, so it tests one parcel at a
  // time. It reads ParcelValuesTable, which must be set by now.
  const auto valueRowOf = [&](int32_t ofYear) {
    return "select * from " + ParcelValuesTable + " pv where pv.TaxYear = " + QuotedYear(ofYear) +
           " and pv.ParcelNbr = " + rowParcelNbr;
  };
  if (MissingValuesOnly) {
    // With no value year given and a server date in May 2024, this asks for a 2023 row and no 2024
    // row.
    AddCondition(valueRows, " (exists(" + valueRowOf(year - 1) + ")) and  (not exists(" + valueRowOf(year) + ")) ");
  } else if (year != 0 && rowConditions && (givenYear != 0 || valueChoice || HasValueBounds())) {
    // The row itself is of that year: another year's row can share the chosen date.
    AddCondition(valueRows, " (TaxYear = " + QuotedYear(year) + ") ");
    // The date is looked up among the same parcel's rows of that year; when both choices are set,
    // the earliest wins.
    if (valueChoice)
      AddCondition(valueRows, std::string(" (AsOfDate = (select ") + (MinAsOfDate ? "min" : "max") +
                                  "(AsOfDate) from " + ParcelValuesTable + " pv where pv.TaxYear = " +
                                  QuotedYear(year) + " and pv.Parcelnbr = " + rowParcelNbr + ") ) ");
  }
  if (!classes.empty())
    AddCondition(valueRows, " (PropertyClass in (select PropertyClass from View_Classes WHERE " + classes + ")) ");
  // All value-row conditions share one subquery, so a single row has to meet them together. Split
  // into several, one parcel could match through different rows.
  if (!valueRows.empty())
    AddCondition(where, " (" + parcelNbr + " in (select ParcelNbr from " + ParcelValuesTable + " WHERE " + valueRows + ")) ");
  AddCondition(where, GetTaxBillSQL(alias));
  return where;
}
