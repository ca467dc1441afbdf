/*
 * Small helpers for checking codes, matching them to an application, removing lines from a string
 * holder and sizing a grid's last column.
 */
#include "foundation/services/security/qor_ibx_auth_utils.h"

#include "ground/values/qor_strings_chars.h"
#include "ground/values/string_holder.h"
#include "ground/values/text_basics.h"

// Outer blanks are ignored, so " inv_1 " passes, while "a b" and an empty code fail.
bool IsValidCode(std::string_view code) {
  const std::string trimmed = Trim(code);
  if (trimmed.empty()) return false;
  for (char c : trimmed) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '_') return false;
  }
  return true;
}

void DeleteFromStrHolder(TQorStringHolder& holder, std::string_view text, std::string_view part) {
  TStringList& lines = holder.GetStrings();
  const bool byValue = part == "VALUE";
  // Runs backwards so that a deletion does not shift lines still to be visited.
  for (int index = lines.Count() - 1; index >= 0; --index) {
    const std::string key = byValue ? lines.ValueFromIndex(index) : lines.Names(index);
    if (key == text) lines.Delete(index);
  }
}

bool BelongsToApp(std::string_view code, std::string_view appCode) {
  // An empty application code matches nothing; without that test it would match every code.
  return !appCode.empty() && LowerCase(code.substr(0, appCode.size())) == LowerCase(appCode);
}

int LastColumnFillWidth(int viewWidth, const std::vector<int>& columnWidths, bool scrollBarShown) {
  if (columnWidths.empty()) return 0;
  int others = 0;
  for (std::size_t i = 0; i + 1 < columnWidths.size(); ++i) others += columnWidths[i];
  // The last column's own width is ignored: a view of 300 with columns 100, 80 and 50 leaves 116,
  // or 99 with the scroll bar.
  return viewWidth - others - (scrollBarShown ? 21 : 4);
}
