#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

class TParcelSearchCriteria;

// What a Print By page shows, read off its controls, and what the page makes
// of it: its criteria lines, its WHERE fragment, its readable description
// and the values it hands to a search-criteria object.
struct TPrintByState {
  // The tax-system reports' twin: bare lists, multipliers, no single-value lines.
  bool Twin = false;
  bool UnquotedLists = false;
  // The parcel edits' texts as shown, mask literals included.
  std::string BeginParcelNbr;
  std::string EndParcelNbr;
  // "OWNER", "TBILL" or empty.
  std::string NameCategory;
  std::string BeginName;
  std::string EndName;
  std::string BeginStreetNbr;
  std::string BeginDirection;
  std::string BeginStreetName;
  std::string EndStreetNbr;
  std::string EndDirection;
  std::string EndStreetName;
  std::vector<std::string> TaxUnits;
  std::vector<std::string> Villages;
  std::vector<std::string> Districts;
  bool AnyDistricts = false;
  bool AllDistricts = false;
  std::string Multipliers;
  bool PickList = false;
  bool EditList = false;
  // The key lists exist (the report gave its key-list object).
  bool HasKeyLists = false;
  int32_t TempDataID1 = -1;
  int32_t TempDataID2 = -1;
  TStringList ParcelList;
  std::string PrintFileName;
  int PrintFileBegPos = 1;
  int PrintFileEndPos = 18;
};

// What the WHERE fragment and the description need of the system options.
struct TParcelNbrSettings {
  std::string BlankParcelNbr;
  // The length of the parcel-number format text.
  size_t FormatLength = 0;
};

// The page's own criteria lines, appended in their order.
void AddPrintByLines(const TPrintByState& state, TStringList& lines);
// " and ..." conditions from the page and the criteria lines (tax units,
// schools and villages are read from the lines); empty when nothing restricts.
std::string PrintBySQL(const TPrintByState& state, const TStringList& criteria, const std::string& columnPrefix,
                       const std::string& parcelPrefix, bool subParcelSearch, const TParcelNbrSettings& settings);
// One readable line per restriction, CR LF between them; pickListKeys are the
// parcels of the pick list joined by ",".
std::string PrintByEnglish(const TPrintByState& state, const TStringList& criteria, const std::string& pickListKeys,
                           const TParcelNbrSettings& settings);
// Hands the page's values to the criteria.
void AssignPrintByCriteria(const TPrintByState& state, TParcelSearchCriteria& criteria);
