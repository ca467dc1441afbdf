/*
 * Treats each list item as a string of cells and finds the item that best fits what was typed. The
 * search compares first cells only, by how many leading characters agree. It keeps no state
 * between calls: the caller passes in the previous result, which can steer the choice among equals
 * and comes back as it was for an empty search text. Items, values and keys are parallel lists
 * tied by index, so sorting has to move them together.
 */
#include "ui/controls/inc_search.h"

#include <algorithm>
#include <numeric>

#include "ground/values/text_basics.h"

namespace {

// The number of leading characters of both that agree in capitals.
size_t LeadingAgreement(std::string_view a, std::string_view b) {
  size_t count = 0;
  while (count < a.size() && count < b.size() && Latin1Upper(a[count]) == Latin1Upper(b[count])) ++count;
  return count;
}

// Without a ";" find gives npos and substr takes the whole text, so a tab-separated item then
// sorts by its cells together, tabs included.
std::string TextBeforeSemicolon(std::string_view text) { return std::string(text.substr(0, text.find(';'))); }

}  // namespace

bool GetStringCell(std::string_view text, int n, std::string& cell) {
  // One tab anywhere makes ";" ordinary text: "a;b\tc" has the cells "a;b" and "c".
  const char separator = text.find('\t') != std::string_view::npos ? '\t' : ';';
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const size_t next = text.find(separator, start);
    // Leaves cell as the caller had it.
    if (next == std::string_view::npos) return false;
    start = next + 1;
  }
  const size_t end = text.find(separator, start);
  cell = std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  return true;
}

std::string FirstCell(std::string_view text) {
  std::string cell;
  // The result can be ignored because cell 0 exists even in an empty text.
  GetStringCell(text, 0, cell);
  return cell;
}

std::string SetStringCell(std::string_view text, int n, std::string_view value) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\t', start);
    cells.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Setting cell 3 of "a\tb" grows two cells to four, giving "a\tb\t\tx" for the value "x".
  if (static_cast<int>(cells.size()) <= n) cells.resize(static_cast<size_t>(n) + 1);
  cells[static_cast<size_t>(n)] = value;
  std::string result;
  for (size_t i = 0; i < cells.size(); ++i) result += (i > 0 ? "\t" : "") + cells[i];
  return result;
}

int CellCount(std::string_view text) {
  const char separator = text.find('\t') != std::string_view::npos ? '\t' : ';';
  return static_cast<int>(std::count(text.begin(), text.end(), separator)) + 1;
}

std::string FoldAccents(std::string_view text) {
  std::string folded(text);
  for (char& ch : folded) {
    // Where char is signed, an accented byte is negative and would match no case without the cast.
    switch (static_cast<unsigned char>(ch)) {
      case 0xE4: case 0xE2: case 0xE0: ch = 'a'; break;
      case 0xEB: case 0xEA: case 0xE8: case 0xE9: ch = 'e'; break;
      case 0xEF: ch = 'i'; break;
      case 0xF6: case 0xF4: ch = 'o'; break;
      case 0xFC: ch = 'u'; break;
      default: break;
    }
  }
  return folded;
}

bool CompareSearchText(std::string_view searchText, std::string_view candidate, bool caseSensitive, bool exact) {
  const std::string search = FoldAccents(searchText);
  const std::string item = FoldAccents(candidate);
  size_t count = 0;
  if (caseSensitive) {
    while (count < search.size() && count < item.size() && search[count] == item[count]) ++count;
  } else {
    count = LeadingAgreement(search, item);
  }
  // Searching "mul" in "Müller" counts 3 of 3 and matches; with exact it fails, since the
  // candidate has 6 characters.
  return count >= 1 && count == search.size() && (!exact || count == item.size());
}

TIncSearchResult SearchIncItems(const TStringList& items, const TStringList& keys, std::string_view searchText,
                                const TIncSearchResult& current) {
  if (items.IsEmpty()) return {0, -1, ""};
  if (searchText.empty()) return current;
  // "-1" stands for no saved key, so an item whose key really is "-1" gets no preference.
  std::string savedKey = "-1";
  int nearest = 0;
  const int selected = current.ItemIndex;
  // The selected item counts only while its first cell still contains the typed text, at any
  // position.
  if (!keys.IsEmpty() && selected >= 0 && selected < items.Count() && selected < keys.Count() &&
      UpperCase(FirstCell(items[selected])).find(UpperCase(searchText)) != std::string::npos) {
    savedKey = keys[selected];
    nearest = selected;
  }
  const bool withKeys = !keys.IsEmpty() && savedKey != "-1";
  size_t highest = 0;
  bool keyMet = false;
  int candidate = nearest;
  for (int i = 0; i < items.Count(); ++i) {
    const size_t count = LeadingAgreement(FirstCell(items[i]), searchText);
    if (!withKeys) {
      if (count > highest) {
        highest = count;
        nearest = i;
      }
    } else if (count >= highest && count > 0) {
      highest = count;
      if (!keyMet) candidate = i;
      if (!keyMet && i < keys.Count() && keys[i] == savedKey) {
        keyMet = true;
        candidate = i;
      }
    }
  }
  if (withKeys) nearest = candidate;
  TIncSearchResult result;
  result.NearestIndex = nearest;
  result.SearchResult = FirstCell(items[nearest]);
  // Typing "smx" against "Smith" agrees in 2 of 3 characters, so NearestIndex still points there
  // but ItemIndex is -1.
  result.ItemIndex = highest != 0 && highest == searchText.size() ? nearest : -1;
  return result;
}

void SortIncItems(TStringList& items, TStringList& values, TStringList& keys) {
  const int count = items.Count();
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // Sorting indices gives one order to apply to the three lists; being stable, it keeps equal
  // texts in their former sequence.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return UpperCase(TextBeforeSemicolon(items[a])) < UpperCase(TextBeforeSemicolon(items[b]));
  });
  const auto reorder = [&](TStringList& list) {
    // A list of another length isn't parallel to the items, and indexing it by order could run
    // past its end.
    if (list.Count() != count) return;
    TStringList sorted;
    for (const int from : order) sorted.Add(list[from]);
    list = sorted;
  };
  reorder(values);
  reorder(keys);
  reorder(items);
}

std::vector<int> ParseColumnWidths(std::string_view cells) {
  std::vector<int> widths;
  // CellCount gives 1 for an empty text, which would otherwise yield a single -1.
  if (cells.empty()) return widths;
  const int count = CellCount(cells);
  for (int n = 0; n < count; ++n) {
    std::string cell;
    GetStringCell(cells, n, cell);
    cell = Trim(cell);
    if (cell.empty()) {
      widths.push_back(-1);
      continue;
    }
    // Six digits at most keep stoi within range, and refusing a sign reserves -1 for empty cells:
    // "10;;5" gives 10, -1, 5.
    if (cell.size() > 6 || cell.find_first_not_of("0123456789") != std::string::npos) throw EInvalidColumnWidth();
    widths.push_back(std::stoi(cell));
  }
  return widths;
}
