#pragma once

#include <functional>
#include <string>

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

class TParcelFilterOptions;

// The advanced filter of the tax-bill and parcel quick searches: the parcel
// filter dialog over the options (its FilterLines in and out). Answers
// whether OK was pressed; whatever the answer fills criteria with the
// dialog's lines, where with the WHERE text, whereNoPeriod with the same
// without the tax period, english with the readable text and filtersChanged
// with whether a saved filter was saved or deleted. Empty until installed.
using TParcelSearchFilter =
    std::function<bool(TStringList& criteria, TParcelFilterOptions& options, std::string& where,
                       bool& filtersChanged, std::string& english, std::string& whereNoPeriod)>;

inline TParcelSearchFilter& ParcelSearchFilter() {
  static TParcelSearchFilter filter;
  return filter;
}
