#pragma once

#include <stdexcept>
#include <string_view>

// Raised for a caller's SQL fragment that could do more than select rows.
class EQueryFragmentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The one check every caller's tail, where, where template and order of the
// query finders passes before it reaches a statement. It refuses what would
// end the statement or hide text from it: a ";", a comment ("--" or "/*"), an
// unterminated quote, or parentheses that do not pair up outside quotes. An
// order must also be a plain list of sort terms: no "select", "union" or
// "from" in it. Column names and expressions are left to the server, which
// refuses what it does not know. `what` names the fragment in the message.
void CheckQueryFragment(std::string_view fragment, std::string_view what);
void CheckQueryOrder(std::string_view order);
