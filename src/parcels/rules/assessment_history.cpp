/*
 * Turns a parcel's value rows into columns of display text. SpansByYear first finds each year's
 * row count and its first and last dates; MayShow uses them to pick rows and RowKind to name them.
 * BuildAssessmentHistory then walks the rows backwards, so input sorted oldest first comes out
 * newest first. Values of a tentative year are masked unless the caller allows them.
 */
#include "parcels/rules/assessment_history.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"

namespace {

struct TYearSpan {
  int Count = 0;
  std::string Earliest;
  std::string Latest;
};

// A zero date means none and gives an empty text.
std::string ShortDate(TDateTime date) { return date == 0 ? std::string() : DateToString(date); }

// Finds the bounds on the date numbers and formats them only at the end, because formatted dates
// need not sort by time.
std::map<int32_t, TYearSpan> SpansByYear(const std::vector<TAssessmentValue>& rows) {
  std::map<int32_t, TYearSpan> spans;
  std::map<int32_t, std::pair<TDateTime, TDateTime>> bounds;
  for (const auto& row : rows) {
    // A year's first row becomes both bounds; later rows widen them.
    auto [it, added] = bounds.try_emplace(row.TaxYear, row.AsOfDate, row.AsOfDate);
    if (!added) {
      it->second.first = std::min(it->second.first, row.AsOfDate);
      it->second.second = std::max(it->second.second, row.AsOfDate);
    }
    ++spans[row.TaxYear].Count;
  }
  for (auto& [year, span] : spans) {
    span.Earliest = ShortDate(bounds[year].first);
    span.Latest = ShortDate(bounds[year].second);
  }
  return spans;
}

// Full history passes every row up to latestYear. Otherwise, for dates A < B < C in one year,
// CertifiedValue passes A, FinalValue passes C, and B stays out. A year with one row passes with
// either choice.
bool MayShow(const TAssessmentValue& row, const TYearSpan& span, int32_t latestYear, const TAssessmentChoices& choices) {
  if (row.TaxYear > latestYear) return false;
  if (choices.FullHistory) return true;
  const std::string date = ShortDate(row.AsOfDate);
  if (date == span.Earliest && (choices.CertifiedValue || (date == span.Latest && choices.FinalValue))) return true;
  return date == span.Latest && choices.FinalValue;
}

// The order of the tests matters: tentative outranks the rest, and two rows of one year with the
// same date are both "CVR", since the earliest date is tested first.
std::string RowKind(const TAssessmentValue& row, const TYearSpan& span, bool tentative) {
  if (tentative) return "CVR\\Tent";
  if (span.Count == 1) return "CVR\\Final";
  const std::string date = ShortDate(row.AsOfDate);
  if (date == span.Earliest) return "CVR";
  if (date == span.Latest) return "Final";
  return "History";
}

// Leaves the year and kind cells to the caller, which also needs them for masked columns.
void FillValues(const TAssessmentValue& row, TAssessmentColumn& column) {
  column[arAsOfDate] = ShortDate(row.AsOfDate);
  column[arChangeReason] = row.ChangeReason;
  column[arAssessed] = WholeDollarsText(row.Assessed);
  column[arRZFactor] = FixedText(row.EqualizationFactor, 5);
  column[arEqualized] = WholeDollarsText(row.Equalized);
  column[arTaxable] = WholeDollarsText(row.Taxable);
  column[arTaxExemption] = FixedText(row.HomesteadPercent, 4) + "%";
  column[arTaxExemptionType] = row.TaxExemptionCode;
  column[arTaxExemptionDate] = ShortDate(row.HomesteadDate);
  column[arTransferDate] = ShortDate(row.TransferDate);
  column[arTransferPercent] = FixedText(row.TransferPercent, 4) + "%";
  column[arPropertyClass] = row.PropertyClass;
  column[arSchool] = row.School;
  column[arAcres] = row.DescribedAcres.ToFixed(3);
  column[arAdminFee] = AdminFeeText(row.AdminFee);
  column[arSwampCode] = row.SwampCode;
  column[arSwampAmount] = WholeDollarsText(row.SwampExemption);
}

}  // namespace

// Captions are matched to TAssessmentRow by position; the empty third one stands for arKind.
std::array<std::string, AssessmentRowCount> AssessmentRowCaptions() {
  return {"Year",           "As of Date",         "",
          "Change Reason",  "Assessed Value",     "RZ Factor",
          "Equalized Value", "Taxable Value",     "Tax Exemption",
          "Tax Exemption Type", "Tax Exemption Date", "Transfer Date",
          "Transfer Percent", "Property Class",   "School",
          "Acres",          "Apply Admin Fee",    "SWAMP Code",
          "SWAMP Amount"};
}

int32_t LatestAssessmentYear(TDateTime today, TDateTime tentativeDisplayDate) {
  const int32_t year = DecodeDate(today).year;
  if (EncodeDate(year, 3, 1) <= today) return year;
  // Reached only in January and February. On 10 February 2024, a display date of 1 February gives
  // 2024 and one of 20 February gives 2023.
  return today >= tentativeDisplayDate ? year : year - 1;
}

TAssessmentHistory BuildAssessmentHistory(const std::vector<TAssessmentValue>& rows, TDateTime today,
                                          TDateTime tentativeDisplayDate, const TAssessmentChoices& choices,
                                          const std::function<bool(int32_t)>& yearIsTentative, bool viewTentative) {
  TAssessmentHistory history;
  const int32_t thisYear = DecodeDate(today).year;
  history.LatestYear = LatestAssessmentYear(today, tentativeDisplayDate);
  // Built from all rows, including those the choices leave out, so a row's kind does not depend on
  // what is shown.
  const auto spans = SpansByYear(rows);

  int shown = 0;
  for (const auto& row : rows)
    if (row.TaxYear >= choices.StartYear && MayShow(row, spans.at(row.TaxYear), history.LatestYear, choices)) ++shown;
  // Column 0 may stay without a row, so the shown rows need one column more than their number:
  // five rows starting at column 1 end at column 5 of six. There are at least four columns.
  history.Columns.assign(1 + std::max(shown, 3), TAssessmentColumn{});
  history.Columns[0][arYear] = std::to_string(history.LatestYear);

  int position = -1;
  int32_t maskedYear = 0;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const TAssessmentValue& row = *it;
    const TYearSpan& span = spans.at(row.TaxYear);
    if (!MayShow(row, span, history.LatestYear, choices)) continue;
    // Column 0 is kept for LatestYear. If the newest row shown is older, filling starts at column
    // 1 and column 0 holds just its year.
    if (position < 0) position = row.TaxYear < history.LatestYear ? 1 : 0;
    // The callback is asked only about this year and later; earlier years are never tentative.
    const bool tentative = row.TaxYear >= thisYear && yearIsTentative(row.TaxYear);
    if (row.TaxYear < choices.StartYear) continue;
    // Masked rows of one year share their column; the next year takes the next one.
    if (maskedYear != 0 && row.TaxYear != maskedYear) ++position;
    maskedYear = 0;
    TAssessmentColumn& column = history.Columns[position];
    column[arYear] = std::to_string(row.TaxYear);
    column[arKind] = RowKind(row, span, tentative);
    if (tentative && !viewTentative) {
      // Masks from the assessed value down; as-of date and change reason stay empty. Position is
      // not advanced, so two masked 2024 rows both land in column 0 and a 2023 row then takes
      // column 1.
      for (int r = arAssessed; r < AssessmentRowCount; ++r) column[r] = TentativeMask;
      history.TentativeHidden = true;
      maskedYear = row.TaxYear;
      continue;
    }
    FillValues(row, column);
    ++position;
  }
  return history;
}

std::string WholeDollarsText(int64_t amount) {
  std::string digits = std::to_string(amount < 0 ? -amount : amount);
  // Works from the right, so earlier positions stay valid: 1234567 becomes "1234,567", then
  // "1,234,567". The sign follows the dollar sign, as in "$-1,500".
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
  return (amount < 0 ? "$-" : "$") + digits;
}

std::string FixedText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string AdminFeeText(const std::string& flag) {
  // Blanks and case are ignored, so " yes " gives "Y"; an empty flag gives "N".
  const std::string value = UpperCase(Trim(flag));
  return value == "Y" || value == "YES" ? "Y" : "N";
}
