#include "parcels/rules/property_address_condition.h"

#include "data/dictionary/domain_renderers.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

constexpr int SortAddressWidth = 80;
constexpr int SortAddressNbrWidth = 8;

// The name, then two blanks and the direction padded to two characters when
// a direction is given; upper-cased.
std::string SortAddressBound(const std::string& name, const std::string& direction) {
  std::string bound = name;
  if (!Trim(direction).empty()) bound += "  " + PadRight(direction, 2, ' ', false);
  return UpperCase(bound);
}

void AppendAddressCondition(std::string& where, const std::string& condition) {
  if (!where.empty()) where += " and ";
  where += condition;
}

void AppendAddressLine(std::string& lines, const std::string& line) {
  if (!lines.empty()) lines += "\r\n";
  lines += line;
}

std::string AddressPartTrimmedLeft(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::string PropertyAddressWhere(const TPropertyAddressParts& address) {
  const std::string endName = Trim(address.StreetName).empty() ? address.StreetName : address.StreetName + "z";
  const std::string lower = SortAddressBound(address.StreetName, address.StreetDir);
  const std::string upper = SortAddressBound(endName, address.StreetDir);

  std::string where;
  if (!Trim(lower).empty()) AppendAddressCondition(where, "propsortaddr >= " + TSyspropertyaddressDomain_AsSqlString(lower));
  if (!Trim(upper).empty()) {
    AppendAddressCondition(where, "propsortaddr <= " + TSyspropertyaddressDomain_AsSqlString(
                                                   PadRight(upper, SortAddressWidth, 'z', true)));
  }
  if (!Trim(address.StreetNbr).empty()) {
    const std::string nbr = TSyspropertyaddressDomain_AsSqlString(
        PadLeft(address.StreetNbr, SortAddressNbrWidth, ' ', true));
    AppendAddressCondition(where, "SubStr255(propsortaddr, 60, 67) >= " + nbr);
    AppendAddressCondition(where, "SubStr255(propsortaddr, 60, 67) <= " + nbr);
  }
  return where;
}

void AddPropertyAddressFilterLines(const TPropertyAddressParts& address, std::string& lines) {
  AppendAddressLine(lines, "RBPROPADDR=True");
  AppendAddressLine(lines, "EDTBEGINPROPSTREETNBR=" + address.StreetNbr);
  AppendAddressLine(lines, "CBBEGINPROPDIRECTION=" + address.StreetDir);
  AppendAddressLine(lines, "EDTBEGINPROPSTREETNAME=" + address.StreetName);
  AppendAddressLine(lines, "EDTENDPROPSTREETNBR=" + address.StreetNbr);
  AppendAddressLine(lines, "CBENDPROPDIRECTION=" + address.StreetDir);
  AppendAddressLine(lines, "EDTENDPROPSTREETNAME=" + address.StreetName);
}

void AddPropertyAddressEnglish(const TPropertyAddressParts& address, std::string& text) {
  if (!text.empty()) text += "\r\n";
  const std::string typed =
      AddressPartTrimmedLeft(address.StreetNbr + " ") + AddressPartTrimmedLeft(address.StreetDir + " ") + Trim(address.StreetName);
  if (!typed.empty()) text += "Property Address >= " + typed + " and " + "Property Address <= " + typed;
}
