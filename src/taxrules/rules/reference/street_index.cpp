#include "taxrules/rules/reference/street_index.h"

namespace {

std::string TrimmedRange(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string PaddedRange(const std::string& text) {
  return text.size() >= 8 ? text : std::string(8 - text.size(), ' ') + text;
}

}  // namespace

std::string TStreetIndex::GetOddEvenBothStr() const {
  if (GetOddevenboth() == "E") return "Even";
  if (GetOddevenboth() == "O") return "Odd";
  return "Both";
}

std::string TStreetIndex::GetLowerAddressRangeStr() const { return TrimmedRange(GetLoweraddressrange()); }
std::string TStreetIndex::GetUpperAddressRangeStr() const {
  return TrimmedRange(GetUpperaddressrange());
}
std::string TStreetIndex::GetLowerAddressRangePad() const { return PaddedRange(GetLoweraddressrange()); }
std::string TStreetIndex::GetUpperAddressRangePad() const { return PaddedRange(GetUpperaddressrange()); }
