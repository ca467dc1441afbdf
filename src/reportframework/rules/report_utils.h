#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

// Small operations the report runs, the form prints and the filter dialogs share.

// The line break of a report's memo texts (filters, labels, messages).
inline constexpr const char* ReportLineBreak = "\r\n";

// Cuts a "/"-separated tax ID list to its first fifty IDs, each then
// followed by "/"; a list of fifty or fewer stays as it is.
void ChopTaxIDList(std::string& taxIDs);

// The three payoff dates offered to a tax bill (MM/dd/yyyy): the base date
// (the given text, else the server's date), then the first of the next two
// months.
void GetPayoffDateInitialStates(std::string& date1, std::string& date2, std::string& date3,
                                const std::optional<std::string>& baseDate = std::nullopt);

// The next month; December rolls over to January of the next year.
void IncTheMonth(int& month, int& year);

// Whether the assessment year is still tentative for at least one of the
// tax units; false for a year of 0 or less, without looking.
bool AnyUnitsInTenativeCycle(int assessmentYear, const TStringList& taxUnits);

// A criterion typed as a whole number (blanks around it allowed), or 0 when
// it is none or does not fit 32 bits.
int WholeNumberOr0(const std::string& text);

// A criterion typed as a number, or 0 when it is none.
double NumberOr0(const std::string& text);

// A rate as a rate edit shows it ("2.00000", "1,250.5", "$3"): the number
// without its dollar sign and thousands separators, 0 when blank or none.
double RateOr0(const std::string& text);

// A criterion typed as an amount ("$1,000.60"), or 0 when it is none.
double MoneyOr0(const std::string& text);

// A reader of a criterion the filter pages write as a number.
using TNumericCriterionReader = double (*)(const std::string& text);

struct TNumericCriterion {
  const char* Key;
  TNumericCriterionReader Read;
};

// Every criteria key a run reads as a number, once with each of the readers
// above that read it somewhere.
const std::vector<TNumericCriterion>& NumericCriteria();
