/*
 * Each call gives one statement parameter the value its SQL literal would carry. Numbers, dates
 * and date-times go through the literal renderers and are bound as text, the last two without
 * their quotes.
 */
#include "data/storage/table_access/bound_sql_values.h"

#include "ground/values/qor_strings_sql.h"

namespace {

// The text of a quoted literal without its quotes.
std::string_view Unquoted(std::string_view literal) { return literal.substr(1, literal.size() - 2); }

}  // namespace

void BindSqlText(db::Param& param, std::string_view value, int width) {
  // The width counts bytes and a negative one means no limit: width 3 cuts "ABCDE" to "ABC".
  if (width >= 0 && value.size() > static_cast<std::size_t>(width)) value = value.substr(0, width);
  param.SetString(value);
}

void BindSqlMemo(db::Param& param, std::string_view value) { param.SetString(value); }

void BindSqlInteger(db::Param& param, int64_t value) { param.SetInt64(value); }

void BindSqlCurrency(db::Param& param, Currency value) { param.SetCurrency(value); }

void BindSqlNumber(db::Param& param, double value) { param.SetString(ToSqlString(value)); }

void BindSqlDate(db::Param& param, TDateTime value) { param.SetString(Unquoted(ToSqlDateString(value))); }

void BindSqlDateTime(db::Param& param, TDateTime value) {
  param.SetString(Unquoted(ToSqlTimeStampString(value)));
}
