#pragma once

#include <string>

// A property address as typed: street number, direction and street name.
struct TPropertyAddressParts {
  std::string StreetNbr;
  std::string StreetDir;
  std::string StreetName;
};

// Appends the saved-filter lines (NAME=VALUE) of the address to lines.
void AddPropertyAddressFilterLines(const TPropertyAddressParts& address, std::string& lines);

// Appends the address as a readable condition to text.
void AddPropertyAddressEnglish(const TPropertyAddressParts& address, std::string& text);
