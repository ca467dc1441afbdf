/*
 * Keeps address lines and components side by side; each setter replaces one list and raises its
 * flag, leaving the other untouched.
 */
#include "taxrules/rules/names/postal_address.h"

#include "taxrules/rules/names/name_adrs_parsers.h"

TQORPostalAddress::TQORPostalAddress() : FParsers(std::make_unique<TNameAdrsParsers>()) {}

// Defined here because deleting FParsers needs the complete TNameAdrsParsers type.
TQORPostalAddress::~TQORPostalAddress() = default;

void TQORPostalAddress::SetAddress(const TStringList& lines) {
  FAddress = lines;
  AddressChanged = true;
}

void TQORPostalAddress::SetComponents(const TStringList& lines) {
  FComponents = lines;
  ComponentsChanged = true;
}
