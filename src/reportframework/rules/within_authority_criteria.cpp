/*
 * Writes the within-authority page's state as at most one criteria line and reads "/" lists of tax
 * IDs back. WholeTaxIDs does the parsing for both readers: one joins its result again, the other
 * looks each ID up in a given list.
 */
#include "reportframework/rules/within_authority_criteria.h"

#include <algorithm>

#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"

namespace {

std::string JoinedIDs(const std::vector<std::string>& ids, bool trailing) {
  std::string text;
  for (size_t i = 0; i < ids.size(); ++i) {
    text += ids[i];
    if (trailing || i + 1 < ids.size()) text += '/';
  }
  return text;
}

}  // namespace

void AddWithinAuthorityLines(const TWithinAuthorityState& state, TStringList& lines) {
  const bool authority = !Trim(state.Authority).empty();
  // A blank authority yields no line at all unless all levies are shown.
  if (!authority && !state.ShowAllLevies) return;
  if (!state.AllTaxes) {
    const std::string ids = JoinedIDs(state.SelectedTaxIDs, false);
    if (!ids.empty()) lines.Add("TaxIDList_In=" + ids);
    return;
  }
  // Every levy of every authority ends each ID with "/".
  const std::string ids = JoinedIDs(state.ListedTaxIDs, !authority);
  if (!ids.empty()) lines.Add("ALLAUTHORITIES=" + ids);
}

std::vector<std::string> WholeTaxIDs(std::string_view text) {
  std::vector<std::string> ids;
  size_t start = 0;
  // The "<=" admits the empty piece after a final "/", which is then dropped. With no "/" left,
  // end is the text's size, so start passes it and the loop stops.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('/', start), text.size());
    const std::string part = Trim(text.substr(start, end - start));
    int64_t id = 0;
    // Going through a number normalises the ID: " 007/x/12" gives "7" and "12".
    if (!part.empty() && TryParseInteger(part, id) && id >= 0 && id <= INT32_MAX) ids.push_back(std::to_string(id));
    start = end + 1;
  }
  return ids;
}

std::string WholeTaxIDList(std::string_view text) {
  const std::string trimmed = Trim(text);
  return JoinedIDs(WholeTaxIDs(trimmed), !trimmed.empty() && trimmed.back() == '/');
}

std::vector<int> TaxIDListPositions(std::string_view value, const std::vector<std::string>& taxIDs) {
  std::vector<int> positions;
  for (const std::string& id : WholeTaxIDs(value)) {
    // IDs not in taxIDs are skipped, and an ID named twice gives its position twice.
    const auto it = std::find(taxIDs.begin(), taxIDs.end(), id);
    if (it != taxIDs.end()) positions.push_back(static_cast<int>(it - taxIDs.begin()));
  }
  return positions;
}
