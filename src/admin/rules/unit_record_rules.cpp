/*
 * Checks and tidies the address, phone and fee texts of a unit's record. The functions share no
 * state, and a refusal is a returned value, not an exception.
 */
#include "admin/rules/unit_record_rules.h"

#include <cctype>

#include "ground/values/text_basics.h"

const char* const InvalidTreasurerAddress = "Please enter a valid Treasurer Address";
const char* const InvalidPropertyAddress =
    "Please enter the Tax Unit Property Address as example: City Name, XX 12345";

std::vector<std::string> KeptAddressLines(const std::vector<std::string>& lines) {
  // One line with text keeps the whole block, blank lines included, so the lines hold their
  // positions.
  for (const std::string& line : lines)
    if (!Trim(line).empty()) return lines;
  return {};
}

bool ValidPropertyAddress(const std::string& text) {
  if (text.empty()) return true;
  std::vector<std::string> words;
  std::string word;
  // The added blank closes the last word, which would otherwise not be pushed.
  for (const char c : text + " ") {
    if (c == ' ' || c == ',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // "City Name, XX 12345" gives four words and passes; "City, 12345" gives two and fails.
  if (words.size() < 3 || words.back().size() != 5) return false;
  // The cast matters because isdigit is undefined for negative char values.
  for (const char c : words.back())
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::array<std::string, 4> FourLines(const std::vector<std::string>& lines) {
  std::array<std::string, 4> four;
  for (std::size_t i = 0; i < four.size() && i < lines.size(); ++i) four[i] = lines[i];
  return four;
}

std::string StoredPhone(const std::string& shown) {
  return PhoneOrBlank(shown);
}

Currency RateOfText(const std::string& text) {
  return Currency::TryParse(Trim(text)).value_or(Currency());
}

std::optional<TUnitDefaultRefusal> UnitDefaultsBelowZero(const std::string& rateText, const std::string& minimumText,
                                                         bool taxUnit) {
  // Text that is not a number counts as 0 and passes. The rate is tested first, so when both are
  // below zero only the rate is reported.
  if (RateOfText(rateText) < Currency())
    return TUnitDefaultRefusal{
        "DEFAULTADMINFEERATE",
        std::string("The ") + (taxUnit ? "Admin Default Rate" : "Default Rate") + " may not be less than zero."};
  if (RateOfText(minimumText) < Currency())
    return TUnitDefaultRefusal{"DEFAULTMINADMIN", "The Min Fee may not be less than zero."};
  return std::nullopt;
}
