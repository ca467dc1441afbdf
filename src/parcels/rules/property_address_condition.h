#pragma once

#include <string>

// A property address as typed: street number, direction and street name.
struct TPropertyAddressParts {
  std::string StreetNbr;
  std::string StreetDir;
  std::string StreetName;
};

// The condition over the sort address (propsortaddr) that finds the typed
// address: a lower bound from the upper-cased name and direction, an upper
// bound from the same with "z" after the name padded with "z" to 80
// characters, and with a number the sort address's characters 60 to 67
// against the number padded with blanks to 8. Parts left blank add no
// condition; all blank gives an empty text.
std::string PropertyAddressWhere(const TPropertyAddressParts& address);

// Appends the saved-filter lines (NAME=VALUE) of the address to lines.
void AddPropertyAddressFilterLines(const TPropertyAddressParts& address, std::string& lines);

// Appends the address as a readable condition to text.
void AddPropertyAddressEnglish(const TPropertyAddressParts& address, std::string& text);
