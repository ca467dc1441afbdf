#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// The assessment history of a parcel as columns of texts, newest first.

enum TAssessmentRow {
  arYear,
  arAsOfDate,
  arKind,
  arChangeReason,
  arAssessed,
  arRZFactor,
  arEqualized,
  arTaxable,
  arTaxExemption,
  arTaxExemptionType,
  arTaxExemptionDate,
  arTransferDate,
  arTransferPercent,
  arPropertyClass,
  arSchool,
  arAcres,
  arAdminFee,
  arSwampCode,
  arSwampAmount,
  AssessmentRowCount
};

// The captions of the rows; the kind row has none.
std::array<std::string, AssessmentRowCount> AssessmentRowCaptions();

// One value row of the parcel, as the value procedure gives it.
struct TAssessmentValue {
  int32_t TaxYear = 0;
  TDateTime AsOfDate = 0;
  std::string ChangeReason;
  int32_t Assessed = 0;
  double EqualizationFactor = 0;
  int32_t Equalized = 0;
  int32_t Taxable = 0;
  double HomesteadPercent = 0;
  std::string TaxExemptionCode;
  TDateTime HomesteadDate = 0;
  TDateTime TransferDate = 0;
  double TransferPercent = 0;
  std::string PropertyClass;
  std::string School;
  Currency DescribedAcres;
  std::string AdminFee;
  std::string SwampCode;
  int32_t SwampExemption = 0;
};

struct TAssessmentChoices {
  int32_t StartYear = 0;
  bool CertifiedValue = false;
  bool FinalValue = true;
  bool FullHistory = false;
};

using TAssessmentColumn = std::array<std::string, AssessmentRowCount>;

struct TAssessmentHistory {
  int32_t LatestYear = 0;
  // Column 0 is the current year's list, the others the previous list's.
  std::vector<TAssessmentColumn> Columns;
  // True when a tentative year's values were masked.
  bool TentativeHidden = false;
};

// The latest year shown: this year from 1 March or from the day tentative
// values are shown, else last year.
int32_t LatestAssessmentYear(TDateTime today, TDateTime tentativeDisplayDate);

// The columns of the rows (in the procedure's order, oldest first) that the
// choices show. `yearIsTentative` tells whether a year's values are
// tentative for the parcel's tax unit; `viewTentative` whether they may be
// shown all the same.
TAssessmentHistory BuildAssessmentHistory(const std::vector<TAssessmentValue>& rows, TDateTime today,
                                          TDateTime tentativeDisplayDate, const TAssessmentChoices& choices,
                                          const std::function<bool(int32_t)>& yearIsTentative, bool viewTentative);

// "$83,217": a dollar sign and the whole amount grouped by thousands.
std::string WholeDollarsText(int64_t amount);
// `value` with `decimals` places and at least one integer digit.
std::string FixedText(double value, int decimals);
// "Y" when the flag is "Y" or "YES" in any case, else "N".
std::string AdminFeeText(const std::string& flag);

inline constexpr const char* TentativeMask = "****";
