#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ground/values/currency.h"

// The checks and stored forms of the tax-unit and village record pages.

// "Please enter a valid Treasurer Address"
extern const char* const InvalidTreasurerAddress;
// "Please enter the Tax Unit Property Address as example: City Name, XX 12345"
extern const char* const InvalidPropertyAddress;

// An address block of lines: lines that are all blank count as none.
// Answers the lines to keep (empty when every line is blank).
std::vector<std::string> KeptAddressLines(const std::vector<std::string>& lines);

// Empty, or at least three words (split at blanks and commas) of which the
// last is a five-digit ZIP code: "City Name, XX 12345".
bool ValidPropertyAddress(const std::string& text);

// Lines 1 to 4 of a block, missing lines empty.
std::array<std::string, 4> FourLines(const std::vector<std::string>& lines);

// The stored form of a masked phone or fax box: empty when nothing but the
// mask's literals and blanks was typed, else the text as shown.
std::string StoredPhone(const std::string& shown);

// A rate typed as text; 0 for text that is not a number.
Currency RateOfText(const std::string& text);

// A unit's (or village's) default admin fee rate or minimum fee below zero:
// its column and the refusal in its caption's words; none when both are 0
// or more.
struct TUnitDefaultRefusal {
  std::string Column;
  std::string Message;
};
std::optional<TUnitDefaultRefusal> UnitDefaultsBelowZero(const std::string& rateText, const std::string& minimumText,
                                                         bool taxUnit);
