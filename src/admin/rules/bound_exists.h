#pragma once

#include <string>

// Whether the query "select first 1 1 from ... where COLUMN = :VALUE" finds a
// row, the value bound: sql holds the one parameter ":VALUE".
bool BoundRowExists(const std::string& sql, const std::string& value);
