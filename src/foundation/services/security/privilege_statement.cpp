#include "foundation/services/security/privilege_statement.h"

#include "ground/values/text_basics.h"

namespace {

// The leading letters A to Z, upper-cased.
std::string FirstWord(const std::string& text) {
  std::string word;
  for (char c : text) {
    const char upper = AsciiUpper(c);
    if (upper < 'A' || upper > 'Z') break;
    word += upper;
  }
  return word;
}

bool IsWhiteSpace(char c) {
  return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

}  // namespace

bool IsPrivilegeStatement(std::string_view text) {
  const std::string statement = Trim(text);
  const std::string word = FirstWord(statement);
  if (word != "GRANT" && word != "REVOKE") return false;
  if (statement.size() == word.size() || !IsWhiteSpace(statement[word.size()])) return false;
  return statement.find(';') == std::string::npos;
}
