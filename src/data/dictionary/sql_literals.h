#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// The literal kinds of the generated domain renderers, over the SQL literal
// helpers of the string utilities: locale-free, "." as the decimal separator,
// dates 'yyyy-mm-dd'. No sentinel is treated as NULL here.

inline constexpr std::string_view ServerTimestampSql = "current_timestamp";
inline constexpr std::string_view ServerUserSql = "current_user";

// 'text' with every quote doubled, cut to its first `width` characters first.
std::string QuotedSqlText(std::string_view value, int width);
// 'text' with every quote doubled, never cut.
std::string QuotedSqlMemo(std::string_view value);
// Decimal digits, "-" before a negative value.
std::string IntegerSqlLiteral(int64_t value);
// The shortest exact decimal text: 0.05, 1250, -0.0001.
std::string CurrencySqlLiteral(Currency value);
// At most 15 significant digits; scientific (1E20, 1.5E-6) below 0.00001 or
// beyond 15 integer digits. Raises EConvertError for infinities and NaN.
std::string NumberSqlLiteral(double value);
// 'yyyy-mm-dd', the time of day dropped.
std::string DateSqlLiteral(TDateTime value);
// 'yyyy-mm-dd hh:mm:ss', fractions of a second dropped.
std::string DateTimeSqlLiteral(TDateTime value);
// A WHERE text built of " and "-led conditions: trimmed, without its
// leading "and", trimmed again.
std::string WhereWithoutLeadingAnd(const std::string& text);
