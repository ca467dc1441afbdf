#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ground/values/string_list.h"

// What the within-authority page shows: the authority typed or chosen, "All
// Taxes" or "Selected Taxes", and the tax IDs of the listed and selected levies.
struct TWithinAuthorityState {
  std::string Authority;
  bool AllTaxes = true;
  bool ShowAllLevies = false;
  // Parallel to the list's items.
  std::vector<std::string> ListedTaxIDs;
  std::vector<std::string> SelectedTaxIDs;
};

// The page's "ALLAUTHORITIES=" or "TaxIDList_In=" line, or none.
void AddWithinAuthorityLines(const TWithinAuthorityState& state, TStringList& lines);
// The whole-number IDs of a "/" list, in order; anything else is dropped.
std::vector<std::string> WholeTaxIDs(std::string_view text);
// The list with only its whole-number IDs, each followed by "/" when the
// text ended with one, else joined by "/".
std::string WholeTaxIDList(std::string_view text);
// The positions in taxIDs of the IDs a "TaxIDList_In" value names.
std::vector<int> TaxIDListPositions(std::string_view value, const std::vector<std::string>& taxIDs);
