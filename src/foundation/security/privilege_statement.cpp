/*
 * Tells whether a text is one GRANT or REVOKE statement, by its first word in any case and the
 * white space that must follow.
 */
#include "foundation/security/privilege_statement.h"

#include <cctype>

#include "foundation/values/text_basics.h"

namespace {

std::string FirstWord(const std::string& text) {
  std::string word;
  for (char c : text) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return word;
}

}  // namespace

bool IsPrivilegeStatement(std::string_view text) {
  const std::string statement = Trim(text);
  const std::string word = FirstWord(statement);
  if (word != "GRANT" && word != "REVOKE") return false;
  if (statement.size() == word.size() || !std::isspace(static_cast<unsigned char>(statement[word.size()])))
    return false;
  // Any ";" rejects the text, even a closing one or one inside quotes.
  return statement.find(';') == std::string::npos;
}
