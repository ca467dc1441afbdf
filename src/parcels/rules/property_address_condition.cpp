/*
 * Turns a typed property address into text, either as NAME=VALUE lines for a saved filter or as a
 * readable condition. Both forms describe a range whose lower and upper bounds are the same
 * address, and both append to the caller's text after a CR LF when it is not empty.
 */
#include "parcels/rules/property_address_condition.h"

#include "ground/values/text_basics.h"

namespace {

void AppendAddressLine(std::string& lines, const std::string& line) {
  if (!lines.empty()) lines += "\r\n";
  lines += line;
}

std::string AddressPartTrimmedLeft(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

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
  // Number and direction each bring their own trailing blank, and the left trim removes it when
  // the part is empty: 12, no direction and MAIN give "12 MAIN".
  const std::string typed =
      AddressPartTrimmedLeft(address.StreetNbr + " ") + AddressPartTrimmedLeft(address.StreetDir + " ") + Trim(address.StreetName);
  if (!typed.empty()) text += "Property Address >= " + typed + " and " + "Property Address <= " + typed;
}
