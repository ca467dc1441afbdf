/*
 * Checks a group code and returns the first refusal that applies, so the order of the tests
 * decides which message the user sees.
 */
#include "admin/rules/group_code_rules.h"

#include <algorithm>

#include "ground/values/text_basics.h"

namespace {

bool IsGroupCodeChar(char ch) {
  return ch == '_' || (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

std::string GroupCodeRefusal(const std::string& code, const std::string& programCode, bool addMode,
                             const std::vector<std::string>& existingCodes) {
  const std::string trimmed = Trim(code);
  if (trimmed.empty()) return "Group Code cannot be blank.  Please try again.";
  std::string prefix = trimmed.substr(0, 2);
  for (char& ch : prefix) ch = AsciiLower(ch);
  // Only the typed prefix is lowered, so programCode must itself be two lower-case characters to
  // match.
  if (prefix != programCode) return "New group codes must start with " + programCode + ".  Please try again.";
  // This tests the untrimmed code, so outer blanks that the earlier tests ignored are refused
  // here.
  if (!std::all_of(code.begin(), code.end(), IsGroupCodeChar))
    return "Group Codes may only contain underscores, letters and numbers.  Please try again.";
  if (addMode && std::any_of(existingCodes.begin(), existingCodes.end(),
                             [&](const std::string& existing) { return SameText(existing, code); }))
    return "Group Code " + code + " already exists.  Please try again.";
  return {};
}
