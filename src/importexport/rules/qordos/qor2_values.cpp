/*
 * Turns text fields into dates, flags, slash-list items and integer texts, each function standing
 * alone and keeping no state.
 */
#include "importexport/rules/qordos/qor2_values.h"

#include <algorithm>

#include "ground/values/null_values.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/text_basics.h"

TDateTime GetQORDate(const std::string& text) {
  const TDateTime date = AlphaMonthStrToDate(text);
  return date == 0 ? NullDate : date;
}

std::string ForceYN(const std::string& value, const std::string& defaultValue) {
  if (value.empty() || value == " ") return defaultValue;
  const std::string upper = UpperCase(value);
  // Only the first character is tested, so "yes" comes back as "YES".
  if (upper[0] != 'Y' && upper[0] != 'N' && upper[0] != ' ') throw EIllegalYNValue();
  return upper;
}

void AddCode(std::string& list, const std::string& name, const std::string& value) {
  const std::string trimmed = Trim(value);
  if (!trimmed.empty()) list += Trim(name) + "=" + trimmed + "/";
}

std::string NonZeroIntegerText(const std::string& text) {
  const std::string trimmed = Trim(text);
  const size_t sign = !trimmed.empty() && trimmed[0] == '-' ? 1 : 0;
  // At most nine digits are let through, which keeps std::stoi within int. So "007" gives "7",
  // "-0" gives "0" and a ten-digit number gives "0".
  const bool integer = trimmed.size() > sign && trimmed.size() - sign <= 9 &&
                       std::all_of(trimmed.begin() + static_cast<std::ptrdiff_t>(sign), trimmed.end(), IsAsciiDigit);
  if (!integer || std::stoi(trimmed) == 0) return "0";
  return std::to_string(std::stoi(trimmed));
}
