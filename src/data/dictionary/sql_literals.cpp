/*
 * Turns values into SQL literal text by handing each to a string helper; the width cut and the
 * tidying of conditions are done here.
 */
#include "data/dictionary/sql_literals.h"

#include "ground/values/qor_strings_sql.h"
#include "ground/values/text_basics.h"

std::string QuotedSqlText(std::string_view value, int width) {
  // A negative width means no cut. Cutting before quoting keeps a doubled quote whole: at width 3,
  // ab'cd becomes ab' and is then quoted.
  if (width >= 0 && value.size() > static_cast<std::size_t>(width)) value = value.substr(0, width);
  return ToSqlString(value);
}

std::string QuotedSqlMemo(std::string_view value) {
  return ToSqlString(value);
}

std::string IntegerSqlLiteral(int64_t value) {
  return ToSqlString(value);
}

std::string CurrencySqlLiteral(Currency value) {
  return value.ToString();
}

std::string NumberSqlLiteral(double value) {
  return ToSqlString(value);
}

std::string DateSqlLiteral(TDateTime value) {
  return ToSqlDateString(value);
}

std::string DateTimeSqlLiteral(TDateTime value) {
  return ToSqlTimeStampString(value);
}

std::string WhereWithoutLeadingAnd(const std::string& text) {
  std::string result = Trim(text);
  if (result.compare(0, 3, "and") == 0) result = Trim(result.substr(3));
  return result;
}
