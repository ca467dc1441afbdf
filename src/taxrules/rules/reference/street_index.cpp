/*
 * Offers list-ready texts and flags computed from the side code and address ranges of a
 * street-index row. The property table exposes them by name on top of the parent class's own
 * properties. Each getter works from the inherited stored value when called, so no state is kept
 * here.
 */
#include "taxrules/rules/reference/street_index.h"

#include "ground/values/qor_typinfo.h"

namespace {

std::string TrimmedRange(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // A text of blanks only ends here; first is npos then, and substr would throw on it.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string PaddedRange(const std::string& text) {
  // Left padding lines numbers up as text, so "120" sorts before "1000" once both are 8 wide. The
  // size test keeps the unsigned subtraction from wrapping.
  return text.size() >= 8 ? text : std::string(8 - text.size(), ' ') + text;
}

}  // namespace

const TPropTable& TStreetIndex::PropTable() const {
  using T = TStreetIndex;
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Boolean, &T::GetIsOdd, nullptr>("IsOdd"),
      MakeProp<TPropKind::Boolean, &T::GetIsEven, nullptr>("IsEven"),
      MakeProp<TPropKind::Boolean, &T::GetIsBoth, nullptr>("IsBoth"),
      MakeProp<TPropKind::String, &T::GetOddEvenBothStr, nullptr>("OddEvenBothStr"),
      MakeProp<TPropKind::String, &T::GetLowerAddressRangeStr, nullptr>("LoweraddressrangeStr"),
      MakeProp<TPropKind::String, &T::GetUpperAddressRangeStr, nullptr>("UpperaddressrangeStr"),
      MakeProp<TPropKind::String, &T::GetLowerAddressRangePad, nullptr>("LoweraddressrangePad"),
      MakeProp<TPropKind::String, &T::GetUpperAddressRangePad, nullptr>("UpperaddressrangePad"),
  };
  static const TPropTable table("TStreetIndex", &TCustomQvStreetindex::PropTable(), properties);
  return table;
}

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
