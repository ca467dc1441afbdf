#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"

// The tax report filter dialog's rules without its widgets: the sort items
// and their cascade, the order lines, the default tax period, the readable
// description and the refusals of OK.

struct TTaxSortItem {
  std::string Caption;
  std::string Key;
};

// The first Sort By's items: the report's own caption=key pairs when given,
// else the five of the dialog; "Zip Code" only when shown.
std::vector<TTaxSortItem> TaxSortBy1Items(const TStringList& sortItems, bool showZipCode);
// The items of Sort By 2 after Sort By 1's caption, and the one selected.
std::vector<TTaxSortItem> TaxSortBy2Items(const std::string& sortBy1, int& selected);
std::vector<TTaxSortItem> TaxSortBy3Items(const std::string& sortBy2);
std::vector<TTaxSortItem> TaxSortBy4Items(const std::string& sortBy3);
// The single "<None>" item.
std::vector<TTaxSortItem> TaxSortNone();

// A Sort By's choice: empty caption when nothing is selected.
struct TTaxSortChoice {
  std::string Caption;
  std::string Key;
};

// The UIORDERBYn/ORDERBYn lines of the four choices: with the year range
// shown, the tax year third (Order page shown) or first (hidden).
void AddTaxOrderLines(const std::vector<TTaxSortChoice>& choices, bool yearRangeShown, bool orderPageShown,
                      TStringList& lines);

// The period a dialog opens with: the given one, else with default-to-summer
// the summer period of the highest year (the first such listed), else the
// user's default; empty when that period is not listed.
std::string DefaultTaxPeriod(const std::vector<std::string>& listed, const std::string& given, bool defaultToSummer,
                             const std::string& userDefault);

// The parts joined by carriage return and line feed, blank ones left out.
std::string JoinEnglish(const std::vector<std::string>& parts);

inline constexpr const char* NoTaxPeriodRefusal = "You must enter a tax period before you may continue.";
inline constexpr const char* NoTaxYearRefusal = "You must enter a tax year before you may continue.";
inline constexpr const char* TentativeValuesQuestion =
    "You do not have rights to show tentative values - your report may not reflect the expected values.  "
    "Do you wish to continue?";
inline constexpr const char* NoAuthorityRefusal = "You may not leave the tax authority blank when printing this report.";
inline constexpr const char* NotListedRecord =
    "This is not a valid record. Please enter a valid record from the drop down.";
