#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ground/values/string_list.h"

// The incremental search of the list combos: items made of cells, accent
// folding, the comparison and the nearest item. Widget-free.

// Cell n (from 0) of an item: cells are separated by tabs when the text
// holds one, else by ";"; the last cell runs to the end. False when there is
// no cell n.
bool GetStringCell(std::string_view text, int n, std::string& cell);
// The item's first cell: what the edit shows and the search compares.
std::string FirstCell(std::string_view text);
// Replaces tab-separated cell n, appending tabs when there are fewer cells.
std::string SetStringCell(std::string_view text, int n, std::string_view value);
// The number of cells of an item.
int CellCount(std::string_view text);

// ISO-8859-1 text with a, e, i, o and u stripped of the accents ä â à, ë ê è
// é, ï, ö ô and ü; other letters stay.
std::string FoldAccents(std::string_view text);

// Whether the candidate starts with the search text (accents folded;
// compared in capitals unless caseSensitive; when exact, the whole candidate).
// An empty search text finds nothing.
bool CompareSearchText(std::string_view searchText, std::string_view candidate, bool caseSensitive, bool exact);

// The item nearest to a search text.
struct TIncSearchResult {
  int NearestIndex = 0;
  int ItemIndex = -1;        // the nearest item when the whole search text matched, else -1
  std::string SearchResult;  // the nearest item's first cell
};

// Searches the items for the first whose first cell shares the most leading
// characters with the search text (in capitals). With keys (parallel to the
// items) the item of the selected item's key is preferred among equals.
// An empty search text gives `current` back.
TIncSearchResult SearchIncItems(const TStringList& items, const TStringList& keys, std::string_view searchText,
                                const TIncSearchResult& current);

// Sorts the items by their text before the first ";" without regard to case;
// values and keys move along when they have as many entries as the items.
void SortIncItems(TStringList& items, TStringList& values, TStringList& keys);

// Raised for a column width that is not a non-negative whole number.
class EInvalidColumnWidth : public std::invalid_argument {
 public:
  EInvalidColumnWidth() : std::invalid_argument("Invalid integer value for a column width.") {}
};

// Column widths in characters, one cell each; an empty cell is -1 (the
// natural width). Raises EInvalidColumnWidth.
std::vector<int> ParseColumnWidths(std::string_view cells);
