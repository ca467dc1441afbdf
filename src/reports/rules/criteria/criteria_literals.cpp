/*
 * Parses what was typed into a date or number and renders the SQL literal from the parsed value,
 * so the typed text itself does not reach the statement. A text that cannot be parsed raises an
 * error that starts with the name of its box.
 */
#include "reports/rules/criteria/criteria_literals.h"

#include <cstdint>

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"

TDateTime TypedCriteriaDate(const std::string& typed, const std::string& box) {
  const std::string text = Trim(typed);
  TDateTime date = 0;
  if (text.empty()) return 0;
  if (!TryTypedTextToDate(text, CurrentYear(), date))
    throw EReportCriteriaError(box + ": " + InvalidTypedDateMessage(text));
  return date;
}

// Gives 0 for a bad date where TypedCriteriaDate raises, so a caller cannot tell a blank box from
// a wrong entry.
TDateTime TypedCriteriaDateOrZero(const std::string& typed) {
  TDateTime date = 0;
  return TryTypedTextToDate(Trim(typed), CurrentYear(), date) ? date : TDateTime(0);
}

// A blank text does not raise but renders date 0, so callers test for blank first, as
// DenialPageSQL does.
std::string DateLiteral(const std::string& typed, const std::string& box) {
  return TSysdateDomain_AsSqlString(TypedCriteriaDate(typed, box));
}

std::string WholeNumber(const std::string& text, const std::string& box) {
  int64_t number = 0;
  if (!TryParseInteger(Trim(text), number)) throw EReportCriteriaError(box + ": " + text + " is not a whole number");
  return IntegerSqlLiteral(number);
}

std::string DecimalNumber(const std::string& text, const std::string& box) {
  double number = 0;
  if (!TryParseFloat(Trim(text), number)) throw EReportCriteriaError(box + ": " + text + " is not a number");
  return NumberSqlLiteral(number);
}
