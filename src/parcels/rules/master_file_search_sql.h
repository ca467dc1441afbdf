#pragma once

#include <string>
#include <vector>

#include "parcels/rules/property_address_condition.h"

// What the parcel quick search's boxes hold.
struct TMasterFileSearchCriteria {
  std::string ParcelNbr;       // the masked edit's text
  std::string BlankParcelNbr;  // the edit's text with nothing typed
  std::string OwnerName;
  TPropertyAddressParts Address;
  // The property-address frame's condition over the sort address.
  std::string AddressWhere;
  // The property classes to leave out (retired ones when "Exclude Retired").
  std::vector<std::string> ExcludedClasses;
};

// The parcel box counts when it is neither blank nor the blank mask.
bool HasParcelNbr(const TMasterFileSearchCriteria& criteria);
bool HasSearchCriteria(const TMasterFileSearchCriteria& criteria);

// The WHERE text over QV_PARCELS, every value rendered by its column's
// domain; "1=1" when nothing is entered. An owner name is searched in upper
// case without its commas.
std::string MasterFileSearchSql(const TMasterFileSearchCriteria& criteria);
// The same criteria as readable lines.
std::string MasterFileSearchEnglish(const TMasterFileSearchCriteria& criteria);
// The same criteria as the NAME=VALUE lines of the parcel filter.
std::string MasterFileSearchFilterLines(const TMasterFileSearchCriteria& criteria);
// The filter's lines ask for retired classes to be left out.
bool FilterLinesExcludeRetired(const std::string& lines);

// The codes of the retired property classes, read through the cached class list.
std::vector<std::string> RetiredPropertyClasses();
