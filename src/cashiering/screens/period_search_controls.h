#pragma once

#include <string>

class QComboBox;
class QWidget;

// The season and two-digit year combos of a quick search ("cbSeason",
// "cbYear"), editable in upper case and listing the tax periods' seasons and
// years after an empty first entry. The year box takes a year typed with
// two digits or four: leaving it, a four-digit year becomes its two digits
// ("2024" is "24"), and a text that is neither is told at once and refused
// by the search (TaxPeriodYearOf).
struct TPeriodSearchCombos {
  QComboBox* Season;
  QComboBox* Year;
};
TPeriodSearchCombos NewPeriodSearchCombos(QWidget* parent);

// The two digits of a tax period's year as typed into a year box: "" for a
// blank text, two digits as they stand, a four-digit year from 1940 to 2039
// as its last two. False, with the message, for any other text ("4", "W24",
// "2045"), which no tax period's code can hold.
bool ReadTaxPeriodYear(const std::string& typed, std::string& digits, std::string& message);
// The year box read so; raises EVNSBRException with the message, so that
// no search runs on a year the clerk did not type.
std::string TaxPeriodYearOf(const QComboBox* year);
