/*
 * Formats single values for display and picks the address parts for a map search. The functions
 * share no state and can be called in any order. Zero and the null constants both count as "not
 * set" for end years, note years, multipliers and expiry dates, so callers can pass column values
 * as they are.
 */
#include "parcels/rules/parcel_general_texts.h"

#include <cmath>

#include "ground/values/null_values.h"
#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"
#include "taxrules/rules/reference/classe.h"

namespace {

constexpr std::size_t NoteListWidth = 512;

// NaN compares unequal to everything, itself included, so it needs its own test.
bool IsNoDate(TDateTime date) { return date == NullDate || date == 0 || std::isnan(date); }

}  // namespace

std::string CodeThenName(const std::string& code, std::size_t codeWidth, const std::string& name) {
  return CodeAndDescription(code, "   ", name, codeWidth, std::string::npos);
}

std::string LevyExemptionYears(int32_t startYear, int32_t endYear) {
  std::string text = std::to_string(startYear);
  // Takes the third and fourth digits, so 2005 and 2010 give "2005-10"; the end year must have
  // four digits.
  if (endYear != 0 && endYear != NullInteger) text += "-" + std::to_string(endYear).substr(2, 2);
  return text;
}

std::string NoteListText(const std::string& text) {
  std::string shown;
  bool inControls = false;
  // The limit counts characters read, not shown: "A\r\n\tB" uses five of them and shows "A B".
  for (std::size_t i = 0; i < text.size() && i < NoteListWidth; ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x20 || ch == 0x7F) {
      if (!inControls) shown += ' ';
      inControls = true;
    } else {
      shown += static_cast<char>(ch);
      inControls = false;
    }
  }
  return shown;
}

std::string NoteTaxYearText(int32_t taxYear) {
  return taxYear == 0 || taxYear == NullInteger ? std::string() : std::to_string(taxYear);
}

bool NoteShownAsAlert(const std::string& alert, TDateTime autoExpireDate, TDateTime today) {
  if (alert != "Y" || IsNoDate(autoExpireDate)) return false;
  // Dropping the time of day keeps a note an alert through the whole of its expiry day.
  return std::floor(today) <= std::floor(autoExpireDate);
}

std::string MultiplierText(Currency multiplier) {
  return multiplier.IsZero() || multiplier == NullCurrency ? std::string() : multiplier.ToString();
}

std::string AcresText(Currency acres) {
  const std::string fixed = acres.ToFixed(3);
  // The sign is set aside before grouping; otherwise "-123" would count as four characters and
  // become "-,123".
  const bool negative = !fixed.empty() && fixed[0] == '-';
  const std::string digits = fixed.substr(negative ? 1 : 0);
  const std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  // Works from the right, so an inserted comma does not shift the places still to come: "1234567"
  // becomes "1234,567", then "1,234,567".
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
  return (negative ? "-" : "") + whole + digits.substr(point);
}

bool PropertyAddressMapParts(const TQvNameGetparcelnamesResultSet* nameRows, std::vector<std::string>& parts) {
  parts.clear();
  for (int i = 0; nameRows && i < nameRows->Count(); ++i) {
    const TQvNameGetparcelnamesResult& row = *nameRows->GetItem(i);
    if (Trim(row.CATEGORYCODE) != "ADDR") continue;
    const std::string city = Trim(row.CITY);
    const std::string state = Trim(row.STATE);
    const std::string zip = Trim(row.ZIPCODE);
    // The first ADDR row decides: if it is incomplete, later ones are not tried. One of the three
    // parts is enough to pass.
    if (city.empty() && state.empty() && zip.empty()) return false;
    parts = {Trim(row.FULLADDRESS), city, Trim(state + " " + zip)};
    return true;
  }
  return false;
}
