/*
 * Converts the state of the values page into filter lines, English text, an SQL condition and
 * criteria fields. The forms do not judge bounds alike: a dollar amount of zero sets no limit in
 * the text and the SQL, whereas an acreage counts there as soon as something is typed.
 * ValuesSQLForView is the strict one, as it needs a year once another condition is present and
 * throws EReportCriteriaError without it.
 */
#include "reports/rules/criteria/values_criteria.h"

#include <cmath>
#include <vector>

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/qv_rpt_search_criteria.h"
#include "reports/rules/criteria/criteria_literals.h"
#include "reports/rules/criteria/english_lines.h"
#include "reports/rules/criteria/tax_reports_setup_criteria.h"

namespace {

// Empty conditions are skipped, so callers can pass optional ones straight in without leaving a
// stray " and ".
void AddValueCondition(std::string& conditions, const std::string& condition) {
  if (condition.empty()) return;
  if (!conditions.empty()) conditions += " and ";
  conditions += condition;
}


// "<name> >= b and <name> <= e", or one side, by which sides count.
std::string Bounds(const std::string& name, bool hasBegin, const std::string& begin, bool hasEnd,
                   const std::string& end) {
  if (hasBegin && hasEnd) return name + " >= " + begin + " and " + name + " <= " + end;
  if (hasBegin) return name + " >= " + begin;
  if (hasEnd) return name + " <= " + end;
  return {};
}


Currency Acres(const std::string& text) {
  double value = 0;
  if (!TryParseFloat(Trim(text), value)) return Currency();
  // The raw value counts ten-thousandths, so 2.5 acres become 25000. Rounding keeps a product that
  // lands just below a whole number from losing a unit.
  return Currency::FromRaw(static_cast<int64_t>(std::llround(value * 10000)));
}

}  // namespace

void AddQVValuesLines(const TValuesState& state, bool forceFinal, TStringList& lines) {
  AddValuesLines(state, lines);
  // forceFinal matters only while the choice is hidden. N is the value the filter description
  // reads as "Current/Final Value for Tax Year".
  if (!state.ValueChoiceShown && forceFinal) lines.Add("FILTER_GETMBOR=N");
}

std::string ValuesEnglish(const TValuesState& state, const std::string& year) {
  std::string text;
  if (!Trim(year).empty()) AddEnglishLine(text, " TaxYear = " + Trim(year));
  const auto amounts = [&text](const char* name, const std::string& begin, const std::string& end) {
    // The numeric value decides whether a side counts, but the typed text is shown: "5000" and "0"
    // give "Assessed >= 5000".
    AddEnglishLine(text, Bounds(name, WholeDollars(begin) != 0, Trim(begin), WholeDollars(end) != 0, Trim(end)));
  };
  amounts("Assessed", state.BeginAssessed, state.EndAssessed);
  amounts("Taxable", state.BeginTaxable, state.EndTaxable);
  const std::string beginAcres = Trim(state.BeginAcreage);
  const std::string endAcres = Trim(state.EndAcreage);
  // Here the typed text decides, so an acreage of "0" is a real bound.
  AddEnglishLine(text, Bounds("Acreage", !beginAcres.empty(), beginAcres, !endAcres.empty(), endAcres));
  if (!Trim(state.SwampCode).empty()) AddEnglishLine(text, "SwampCode = " + Trim(state.SwampCode));
  if (state.ValueChoiceShown)
    AddEnglishLine(text, state.Certified ? "Certified Value for Tax Year" : "Current/Final Value for Tax Year");
  return text;
}

std::string ValuesSQLForView(const TValuesState& state, const std::string& year, const std::string& extra) {
  std::string conditions;
  const std::string yearText = Trim(year);
  const std::string yearLiteral = yearText.empty() ? std::string() : WholeNumber(yearText, "Value Year");
  if (!yearText.empty()) AddValueCondition(conditions, " (pv.TaxYear = " + yearLiteral + ")");
  // The extra condition is joined without parentheses, so one with an "or" at its top level must
  // bring its own.
  AddValueCondition(conditions, Trim(extra).empty() ? std::string() : extra);
  const auto amount = [&conditions](const char* test, const std::string& typed) {
    const long long dollars = WholeDollars(typed);
    if (dollars != 0) AddValueCondition(conditions, std::string(" (") + test + IntegerSqlLiteral(dollars) + ")");
  };
  amount("pv.Assessed >= ", state.BeginAssessed);
  amount("pv.Assessed <= ", state.EndAssessed);
  amount("pv.taxable >= ", state.BeginTaxable);
  amount("pv.taxable <= ", state.EndTaxable);
  if (!Trim(state.BeginAcreage).empty())
    AddValueCondition(conditions, " (pv.DescribedAcres >= " + DecimalNumber(state.BeginAcreage, "Beginning Acreage") + ")");
  if (!Trim(state.EndAcreage).empty())
    AddValueCondition(conditions, " (pv.DescribedAcres <= " + DecimalNumber(state.EndAcreage, "Ending Acreage") + ")");
  if (!Trim(state.SwampCode).empty())
    AddValueCondition(conditions, " (pv.SwampCode = " + TParcelsSwampcodeDomain_AsSqlString(Trim(state.SwampCode)) + ")");
  // This return must stay ahead of the year check, so that an empty page needs no year. The year
  // is itself a condition, so a year alone still produces the subquery.
  if (conditions.empty()) return {};
  // Without a year the procedure would judge each parcel by its latest year, unseen tentative ones too.
  if (yearLiteral.empty()) throw EReportCriteriaError(NoTaxYearRefusal);
  const std::string flag = state.Certified ? "Y" : "N";
  // The text starts with " and " to extend an existing where clause, and the query around it must
  // supply qv_parcels. Year 2020 with a beginning assessed value of 5000 tests pv.TaxYear = 2020
  // and pv.Assessed >= 5000.
  return " and ParcelNbr in (select pv.ParcelNbr from jx_parcelvalues_asofyearmbor(qv_parcels.parcelnbr, " +
         yearLiteral + ",'" + flag + "') pv where " + conditions + ")";
}

void AssignQVValuesCriteria(const TValuesState& state, TQVRptTaxReportSearchCriteria& criteria) {
  // Set even when no bound is filled in; empty acreages are then passed as a default Currency.
  criteria.UseValues = true;
  criteria.BeginAssessed = static_cast<int32_t>(WholeDollars(state.BeginAssessed));
  criteria.EndAssessed = static_cast<int32_t>(WholeDollars(state.EndAssessed));
  criteria.BeginTaxable = static_cast<int32_t>(WholeDollars(state.BeginTaxable));
  criteria.EndTaxable = static_cast<int32_t>(WholeDollars(state.EndTaxable));
  criteria.BeginAcres = Acres(state.BeginAcreage);
  criteria.EndAcres = Acres(state.EndAcreage);
  criteria.SwampCode = Trim(state.SwampCode);
  // The certified value is the year's earliest row, the current/final value its latest.
  criteria.MinAsOfDate = state.ValueChoiceShown && state.Certified;
  // With the choice hidden both date flags are false; with it shown exactly one is true.
  criteria.MaxAsOfDate = state.ValueChoiceShown && !state.Certified;
}
