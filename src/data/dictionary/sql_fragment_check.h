#pragma once

#include <functional>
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

// The names a fragment may use: the table or view and its columns (upper
// case), and which names are tables or views of the schema. Without the
// latter no sub-select is admitted.
struct TSqlFragmentNames {
  std::string_view Table;
  std::vector<std::string_view> Columns;
  std::function<bool(std::string_view upperName)> IsSchemaRelation;
  // The schema's own selectable procedures (not in a package) that a
  // sub-select may call with arguments.
  std::function<bool(std::string_view upperName)> IsReadingProcedure;
};

// A condition may also hold parenthesised sub-selects ("exists (select ...)",
// "x in (select ...)") that read only tables and views of the schema and call
// only the built-in functions a filter may use; another statement's words
// (UPDATE, EXECUTE, UNION, ...), a q'...' literal, a procedure other than the
// listed reading ones or a stored function is refused in them as everywhere.
void CheckFilterFragment(std::string_view filter, const TSqlFragmentNames& names);
void CheckOrderByFragment(std::string_view orderBy, const TSqlFragmentNames& names);
// The text after "select <table>.*" of a query: "from" and what follows, read
// as a sub-select is.
void CheckSelectTail(std::string_view tail, const TSqlFragmentNames& names);
