/*
 * Decides whether a text may pass as a single GRANT or REVOKE, and reads from a REVOKE the holders
 * it takes from. The reading cuts out the list after FROM, splits it at the commas and turns each
 * piece into a name and a kind. It follows double quotes, so that words and commas inside a quoted
 * name do not count. A text that cannot be read raises nothing: it gives false, an empty list or a
 * holder of kind 0.
 */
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
  // White space must follow the word: GRANT alone is refused, and so is GRANT1, where FirstWord
  // stops at the digit.
  if (statement.size() == word.size() || !IsWhiteSpace(statement[word.size()])) return false;
  // Quotes are not followed here, so a semicolon inside a quoted name refuses the text too.
  return statement.find(';') == std::string::npos;
}

namespace {

// Where Word starts, as a whole word outside quoted names, at or after From;
// npos when it does not.
std::size_t FindWord(const std::string& text, std::string_view word, std::size_t from) {
  bool quoted = false;
  // Starts at 0, not at From, so that the quote state is right on reaching From; a doubled quote
  // inside a name flips it twice and changes nothing.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted || i < from || i + word.size() > text.size()) continue;
    if ((i > 0 && !IsWhiteSpace(text[i - 1])) ||
        (i + word.size() < text.size() && !IsWhiteSpace(text[i + word.size()])))
      continue;
    bool same = true;
    // Only the text is upper-cased, so Word must be given in capitals.
    for (std::size_t j = 0; j < word.size() && same; ++j) same = AsciiUpper(text[i + j]) == word[j];
    if (same) return i;
  }
  return std::string::npos;
}

TPrivilegeHolder ReadHolder(const std::string& text) {
  static const std::pair<const char*, int> kinds[] = {{"USER", 8},      {"ROLE", 13},     {"GROUP", 12},
                                                      {"PROCEDURE", 5}, {"FUNCTION", 15}, {"PACKAGE", 18},
                                                      {"TRIGGER", 2},   {"VIEW", 1}};
  const std::string holder = Trim(text);
  if (FirstWord(holder) == "PUBLIC" && holder.size() == 6) return {"PUBLIC", 8};
  const std::string kind = FirstWord(holder);
  int type = 0;
  for (const auto& [word, code] : kinds)
    if (kind == word) type = code;
  const std::string name = Trim(holder.substr(kind.size()));
  if (type == 0 || name.empty()) return {};
  // An unquoted name is folded to capitals, a quoted one keeps its case: USER ann gives ANN, USER
  // "ann" gives ann.
  if (name.front() != '"') {
    std::string upper;
    for (char c : name) upper += AsciiUpper(c);
    return {upper, type};
  }
  std::string unquoted;
  std::size_t i = 1;
  for (; i < name.size(); ++i) {
    if (name[i] == '"') {
      if (i + 1 < name.size() && name[i + 1] == '"') {
        unquoted += '"';
        ++i;
        continue;
      }
      break;
    }
    unquoted += name[i];
  }
  // The loop must have stopped on a closing quote that is the last character; a missing quote, or
  // text after it, gives kind 0.
  if (i != name.size() - 1) return {};
  return {unquoted, type};
}

}  // namespace

std::vector<TPrivilegeHolder> RevokedHolders(std::string_view text) {
  const std::string statement = Trim(text);
  if (FirstWord(statement) != "REVOKE") return {};
  const std::size_t from = FindWord(statement, "FROM", 0);
  if (from == std::string::npos) return {TPrivilegeHolder{}};
  const std::size_t start = from + 4;
  const std::size_t grantedBy = FindWord(statement, "GRANTED", start);
  const std::string list =
      statement.substr(start, grantedBy == std::string::npos ? std::string::npos : grantedBy - start);
  std::vector<TPrivilegeHolder> holders;
  bool quoted = false;
  std::string current;
  // The added comma closes the last holder as well: USER A, ROLE "B,C" gives A of kind 8 and B,C
  // of kind 13.
  for (char c : list + ",") {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      holders.push_back(ReadHolder(current));
      current.clear();
      continue;
    }
    current += c;
  }
  return holders;
}
