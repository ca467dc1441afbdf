/*
 * Keeps a name and its parts in step by parsing inside SetName, through either an owned or a
 * borrowed parser set.
 */
#include "taxrules/rules/names/postal_name.h"

#include "taxrules/rules/names/name_adrs_parsers.h"

TQORPostalName::TQORPostalName() : FOwnParsers(std::make_unique<TNameAdrsParsers>()), FParsers(*FOwnParsers) {}

TQORPostalName::TQORPostalName(TNameAdrsParsers& parsers) : FParsers(parsers) {}

TQORPostalName::~TQORPostalName() = default;

void TQORPostalName::SetName(const std::string& name) {
  FName = name;
  // Uses the parser settings of this moment; changing them later leaves the components as they are
  // until the next SetName.
  FParsers.FullNameParser().SplitFullName(name, FComponents);
  ComponentsChanged = true;
}

TFullNameParser& TQORPostalName::GetFullNameParser() {
  return FParsers.FullNameParser();
}
