#pragma once

#include <string>
#include <vector>

// A web map search of an address, opened in the workstation's browser.

// The map site's search address the query parts follow: App option [URLs]
// MapQuery, or DefaultMapQuery when it is not set.
inline constexpr const char* DefaultMapQuery = "https://www.openstreetmap.org/search?query=";
std::string MapQueryBase();

// One query part percent-encoded, blanks as "+": "&", "#" and "?" in it
// cannot change the query.
std::string QueryPartEncode(const std::string& part);
// The base followed by the non-blank parts, each encoded, joined by ","; the
// first two parts are trimmed first, the others are not.
std::string MapQueryLink(const std::string& base, const std::vector<std::string>& parts);

// Opens the map search of the parts (street address, city, "state zip")
// through the mail unit's link opener (BrowseToAddress).
void BrowseToGoogleMap(const std::vector<std::string>& parts);
