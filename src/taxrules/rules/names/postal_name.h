#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"

class TFullNameParser;
class TNameAdrsParsers;

// A full name kept with its five parsed parts, re-parsed whenever it is set.
class TQORPostalName {
 public:
  // With a parser set of its own.
  TQORPostalName();
  // Over a borrowed parser set, which must outlive the object.
  explicit TQORPostalName(TNameAdrsParsers& parsers);
  ~TQORPostalName();
  TQORPostalName(const TQORPostalName&) = delete;
  TQORPostalName& operator=(const TQORPostalName&) = delete;

  const std::string& GetName() const { return FName; }
  // Stores the name and splits it into the components at once.
  void SetName(const std::string& name);
  const TStringList& GetComponents() const { return FComponents; }
  bool ComponentsChanged = false;

  // The parser used, so that callers can change its settings.
  TFullNameParser& GetFullNameParser();

  // The text shown between the last name and the first names.
  const std::string& GetNameSeparator() const { return FNameSeparator; }
  void SetNameSeparator(const std::string& separator) { FNameSeparator = separator; }

 private:
  std::unique_ptr<TNameAdrsParsers> FOwnParsers;
  TNameAdrsParsers& FParsers;
  std::string FName;
  TStringList FComponents;
  std::string FNameSeparator;
};
