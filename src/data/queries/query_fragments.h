#pragma once

#include <stdexcept>
#include <string_view>

// Raised for a caller's SQL fragment that could do more than select rows.
class EQueryFragmentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The check of a caller's order of the page finders (their conditions pass
// the one check of data/dictionary/sql_fragment_check.h). It refuses what would end the
// statement or hide text from it: a ";", a comment ("--" or "/*"), an
// unterminated quote, or parentheses that do not pair up outside quotes; and
// an order must be a plain list of sort terms: no "select", "union" or "from"
// in it. Column names and expressions are left to the server, which refuses
// what it does not know.
void CheckQueryOrder(std::string_view order);
