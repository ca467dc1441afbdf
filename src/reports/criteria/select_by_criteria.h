#pragma once

#include <string>
#include <vector>

#include "foundation/values/string_list.h"

// The exemption-percent choice of the Selection page.
enum class TExemptionPercent { All, Yes, No, Full, Partial };

// What the Selection page shows, read off its controls.
struct TQVSelectByState {
  bool ParcelReportMode = false;
  std::vector<std::string> PropertyTypes;
  std::vector<std::string> RollTypes;
  // The selected tax exemptions: their IDs and captions, in the same order.
  std::vector<std::string> ExemptionIDs;
  std::vector<std::string> ExemptionCaptions;
  TExemptionPercent ExemptionPercent = TExemptionPercent::All;
  // The classes the class frame gives (selected, or excluded in exclude mode).
  std::vector<std::string> Classes;
  bool AllClasses = true;
  bool ExcludeClasses = false;
  std::vector<std::string> Schools;
};

// The page's criteria lines, appended in their order.
void AddQVSelectByLines(const TQVSelectByState& state, TStringList& lines);

// The receipt conditions of the lines joined by " and "; every list item is
// rendered again as a literal of its column (codes) or a whole number (IDs),
// and an item that cannot be is refused with EReportCriteriaError naming its
// criterion. Empty when nothing restricts.
std::string SelectByReceiptSQL(const TStringList& lines);
// The same over the denial-receipt columns (TaxExemptionId, HomesteadPercent).
std::string SelectByDTReceiptSQL(const TStringList& lines);
// The exemption-percent part over a percent column and the selected exemption
// IDs over an exemption column (either column may be blank).
std::string SelectByPreQAgSQL(TExemptionPercent percent, const std::string& percentColumn,
                              const std::string& exemptionColumn, const std::string& exemptionIDs);
