#pragma once

#include <memory>

#include "ground/values/string_list.h"

class TNameAdrsParsers;

// Address lines and their parts, with flags telling which changed; its users
// run the address parser of its parser set between the two.
class TQORPostalAddress {
 public:
  TQORPostalAddress();
  ~TQORPostalAddress();
  TQORPostalAddress(const TQORPostalAddress&) = delete;
  TQORPostalAddress& operator=(const TQORPostalAddress&) = delete;

  const TStringList& GetAddress() const { return FAddress; }
  void SetAddress(const TStringList& lines);
  const TStringList& GetComponents() const { return FComponents; }
  void SetComponents(const TStringList& lines);
  TNameAdrsParsers& Parsers() { return *FParsers; }

  bool AddressChanged = false;
  bool ComponentsChanged = false;

 private:
  TStringList FAddress;
  TStringList FComponents;
  std::unique_ptr<TNameAdrsParsers> FParsers;
};
