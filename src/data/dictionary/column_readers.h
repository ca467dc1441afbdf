#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

namespace db {
class Statement;
}

// NULL-aware reads of a nullable column of the current row: a NULL gives the
// NULL sentinel of the type (NullString, NullInteger, NullCurrency,
// NullFloat, NullDate). A field name the statement lacks raises the database
// layer's error naming it.
void QColToString(const db::Statement& query, std::string_view fieldName, std::string& value);
int32_t QColToInteger(const db::Statement& query, std::string_view fieldName);
Currency QColToCurrency(const db::Statement& query, std::string_view fieldName);
double QColToFloat(const db::Statement& query, std::string_view fieldName);
TDateTime QColToDateTime(const db::Statement& query, std::string_view fieldName);
