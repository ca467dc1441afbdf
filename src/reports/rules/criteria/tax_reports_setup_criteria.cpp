/*
 * Provides the sort choices of the tax report filter, writes the chosen ones as order lines, and
 * picks the tax period to open with. Each later Sort By list is derived from the caption chosen
 * one level above, so the lists have to be refilled in order from the first to the fourth when a
 * choice changes. AddTaxOrderLines then turns the final choices into numbered caption and key
 * pairs, making room for the tax year when a year range is shown.
 */
#include "reports/rules/criteria/tax_reports_setup_criteria.h"

#include "ground/values/text_basics.h"
#include "reports/rules/criteria/english_lines.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

const TTaxSortItem ParcelItem{"Parcel Number", "parcelnbr"};
const TTaxSortItem AddressItem{"Property Address", "propsortaddr"};

void AddPair(TStringList& lines, int number, const std::string& caption, const std::string& key) {
  // Number 0 stands for the pair without a number, UIORDERBY and ORDERBY.
  const std::string n = number == 0 ? std::string() : std::to_string(number);
  lines.Add("UIORDERBY" + n + "=" + caption);
  lines.Add("ORDERBY" + n + "=" + key);
}

}  // namespace

std::vector<TTaxSortItem> TaxSortNone() { return {{"<None>", "<NONE>"}}; }

std::vector<TTaxSortItem> TaxSortBy1Items(const TStringList& sortItems, bool showZipCode) {
  std::vector<TTaxSortItem> items;
  if (sortItems.Count() > 0) {
    for (int i = 0; i < sortItems.Count(); ++i) items.push_back({sortItems.Names(i), sortItems.ValueFromIndex(i)});
  } else {
    items = {ParcelItem,
             {"Owner Name", "ownersortname"},
             AddressItem,
             {"Tax Bill Name", "tbillsortname"},
             {"Zip Code", "mailingzipcode"}};
  }
  // This runs after either source, so a report's own "Zip Code" item is dropped too. The caption
  // must match exactly.
  if (!showZipCode) std::erase_if(items, [](const TTaxSortItem& item) { return item.Caption == "Zip Code"; });
  return items;
}

// The captions tested here must match those of the first list; an unknown caption gets the general
// pair at the end. The selected index is 0 except for "Zip Code", where 1 preselects "Parcel
// Number".
std::vector<TTaxSortItem> TaxSortBy2Items(const std::string& sortBy1, int& selected) {
  selected = 0;
  const std::string shown = Trim(sortBy1);
  if (shown == "Parcel Number") return TaxSortNone();
  if (shown == "Property Address") return {ParcelItem};
  if (shown == "Zip Code") {
    selected = 1;
    return {{"Owner Name", "ownersortname"}, ParcelItem, {"Tax Bill Name", "tbillsortname"}};
  }
  return {ParcelItem, AddressItem};
}

std::vector<TTaxSortItem> TaxSortBy3Items(const std::string& sortBy2) {
  const std::string shown = Trim(sortBy2);
  if (shown == "Parcel Number") return TaxSortNone();
  if (shown == "Owner Name" || shown == "Tax Bill Name") return {ParcelItem, AddressItem};
  return {{"Parcel Number", "PARCELNBR"}};
}

std::vector<TTaxSortItem> TaxSortBy4Items(const std::string& sortBy3) {
  // Choosing Zip Code, Owner Name and Property Address in turn leaves Parcel Number for the fourth
  // level.
  if (Trim(sortBy3) == "Property Address") return {ParcelItem};
  return TaxSortNone();
}

void AddTaxOrderLines(const std::vector<TTaxSortChoice>& choices, bool yearRangeShown, bool orderPageShown,
                      TStringList& lines) {
  // Guards against a list shorter than the slots as well as an empty choice.
  const auto chosen = [&choices](std::size_t i) { return i < choices.size() && !choices[i].Caption.empty(); };
  if (yearRangeShown && orderPageShown) {
    // Just the first two choices are used, since the tax year takes slot 3. An empty choice leaves
    // a gap; later numbers do not move up.
    for (std::size_t i = 0; i < 2; ++i)
      if (chosen(i)) AddPair(lines, static_cast<int>(i) + 1, choices[i].Caption, choices[i].Key);
    AddPair(lines, 3, "TAXYEAR", "TAXYEAR");
    return;
  }
  if (yearRangeShown) {
    // The tax year takes slot 1 and the unnumbered pair, so choices move up by one: the first
    // becomes 2 and the third becomes 4.
    AddPair(lines, 1, "TAXYEAR", "TAXYEAR");
    AddPair(lines, 0, "TAXYEAR", "TAXYEAR");
    for (std::size_t i = 0; i < 3; ++i)
      if (chosen(i)) AddPair(lines, static_cast<int>(i) + 2, choices[i].Caption, choices[i].Key);
    return;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if (!chosen(i)) continue;
    AddPair(lines, static_cast<int>(i) + 1, choices[i].Caption, choices[i].Key);
    if (i == 0) AddPair(lines, 0, choices[i].Caption, choices[i].Key);
  }
}

std::string DefaultTaxPeriod(const std::vector<std::string>& listed, const std::string& given, bool defaultToSummer,
                             const std::string& userDefault) {
  const auto isListed = [&listed](const std::string& period) {
    for (const std::string& item : listed)
      if (item == period) return true;
    return false;
  };
  std::string wanted = Trim(given);
  if (wanted.empty() && defaultToSummer) {
    std::string best;
    // The strict comparison keeps the earlier listed period when two have the same year.
    for (const std::string& item : listed)
      if (!item.empty() && item[0] == 'S' && (best.empty() || TaxPeriodToYear(item) > TaxPeriodToYear(best)))
        best = item;
    wanted = best;
  }
  if (wanted.empty()) wanted = Trim(userDefault);
  // The check covers a given period as well: one that is not listed yields an empty result and
  // does not fall back to the user's default.
  return isListed(wanted) ? wanted : std::string();
}

std::string JoinEnglish(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) AddEnglishLine(text, part);
  return text;
}
