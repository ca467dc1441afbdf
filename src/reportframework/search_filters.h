#pragma once

#include <functional>

class TStringList;
class TTblSyTempDataBusinessRules;

// The advanced filter the receipt quick search opens: the receipt reports
// dialog captioned "Filter" over the search's last criteria lines, which it
// replaces; answers whether OK was pressed and whether a saved filter was
// saved or deleted. The report subsystem's windows install it at start-up;
// it is empty until then and the search's "Ad&vanced" stays disabled.
using TReceiptSearchFilter =
    std::function<bool(TStringList& criteria, TTblSyTempDataBusinessRules* keyLists, bool& filtersChanged)>;

inline TReceiptSearchFilter& ReceiptSearchFilter() {
  static TReceiptSearchFilter filter;
  return filter;
}
