#pragma once

#include "taxrules/rules/names/address_parser.h"
#include "taxrules/rules/names/full_name_parser.h"
#include "taxrules/rules/names/proper_case.h"

// The three parsers over the process's parser ini cache, with their default
// settings (upper case, punctuation kept, first name first).
class TNameAdrsParsers {
 public:
  // Raises EAssertionFailed "Parser filename not specified." before start-up
  // has read the parser ini file.
  TNameAdrsParsers();
  TNameAdrsParsers(const TNameAdrsParsers&) = delete;
  TNameAdrsParsers& operator=(const TNameAdrsParsers&) = delete;

  TFullNameParser& FullNameParser() { return FFullNameParser; }
  TAddressParser& AddressParser() { return FAddressParser; }
  TProperCase& ProperCase() { return FProperCase; }

 private:
  TFullNameParser FFullNameParser;
  TAddressParser FAddressParser;
  TProperCase FProperCase;
};
