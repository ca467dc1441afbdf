#pragma once

#include <cstdint>
#include <string_view>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "ground/db/param.h"

// The parameter twins of the domain renderers' literal kinds: each binds the
// value its literal would carry (a text cut to its width, a date without its
// time, a date-time to the second, a number to 15 significant digits), so a
// prepared statement writes what the literal statement writes.
void BindSqlText(db::Param& param, std::string_view value, int width);
void BindSqlMemo(db::Param& param, std::string_view value);
void BindSqlInteger(db::Param& param, int64_t value);
void BindSqlCurrency(db::Param& param, Currency value);
void BindSqlNumber(db::Param& param, double value);
void BindSqlDate(db::Param& param, TDateTime value);
void BindSqlDateTime(db::Param& param, TDateTime value);
