#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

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
  // "Include Only" on a retired-only page with no class selected: no class,
  // not every class.
  bool NoClasses = false;
  std::vector<std::string> Schools;
};

// The page's criteria lines, appended in their order.
void AddQVSelectByLines(const TQVSelectByState& state, TStringList& lines);

// Where the parcel and tax-bill conditions apply.
struct TSelectBySqlTarget {
  // "QV_TAXBILL_PARCEL_OWNERS", "qv_parcels" or "WG_TAXBILLS_DENIALS_TOTALS".
  std::string TableName;
  // District conditions over the codes-union views.
  bool UseCodesUnion = false;
  // With a value year the value conditions read the parcel's values of that
  // year ("Y"/"N" the value flag).
  std::string ValueYear;
  std::string ValueFlag = "N";
};

// The parcel and tax-bill conditions of the lines and the Print By page's
// district lines, each led by " and "; empty when nothing restricts. Items
// are rendered again as in SelectByReceiptSQL.
std::string SelectByParcelSQL(const TStringList& lines, const TSelectBySqlTarget& target);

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

// The page's readable text from its lines, parts joined by CR LF: property
// types, tax exemptions (their codes through exemptionCode), the roll-type
// text given, the exemption percent, the classes and the Print By page's
// districts.
std::string SelectByEnglishSQL(const TStringList& lines, const std::string& rollTypeText,
                               const std::function<std::string(int)>& exemptionCode);
