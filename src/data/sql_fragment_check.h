#pragma once

#include <stdexcept>
#include <string_view>
#include <vector>

// Checks of the WHERE, filter and ORDER BY fragments that callers hand to a
// reader or a view query, before any of them reaches the engine.
//
// A fragment may name only the columns it is checked against, each plain,
// in double quotes, or qualified by the table (or view) name. Filter
// fragments may further hold quoted string literals, numbers, ":NAME" or "?"
// parameters, comparison and arithmetic operators, parentheses, commas and a
// fixed set of SQL words and functions (AND, OR, NOT, IS, NULL, LIKE, IN,
// BETWEEN, STARTING WITH, CONTAINING, UPPER, CAST, ...). Order fragments
// hold comma-separated columns, each perhaps followed by ASC or DESC and
// NULLS FIRST or NULLS LAST. Anything else (another statement's words such
// as SELECT or UNION, a comment, a ";", an unclosed quote) is refused with
// ESqlFragmentRefused naming what was found.

class ESqlFragmentRefused : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The names a fragment may use: the table or view and its columns (upper case).
struct TSqlFragmentNames {
  std::string_view Table;
  std::vector<std::string_view> Columns;
};

void CheckFilterFragment(std::string_view filter, const TSqlFragmentNames& names);
void CheckOrderByFragment(std::string_view orderBy, const TSqlFragmentNames& names);
