#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TContactBusinessRules;
class TCustomImpContact;
class TNameAdrsParsers;

// Builds one import contact from delivered names and address parts: the
// contact rules' name=value lines collect the parts, the name and address
// parsers split what comes as whole lines.
class TVNSImportContactParser {
 public:
  // `removePunctuation`: the system's option to remove name punctuation.
  TVNSImportContactParser(bool assumeLastNameFirst, bool splitNames, bool removePunctuation);
  // Starts from the lines of contact `contactId` when it is above 0 and
  // known, else from a new empty contact.
  TVNSImportContactParser(int32_t contactId, bool assumeLastNameFirst, bool splitNames, bool removePunctuation);
  ~TVNSImportContactParser();

  void SetNames(const std::string& name1, const std::string& name2);
  void SetAdrs(const std::string& streetNbr, const std::string& direction, const std::string& streetName,
               const std::string& unit, const std::string& city, const std::string& state, const std::string& zip,
               const std::string& country);
  void SetAdrs(const std::string& line1, const std::string& line2, const std::string& line3,
               const std::string& country);
  // A new row of the storage's import contacts from the lines.
  TCustomImpContact* GetImpContact();

 private:
  std::string NameText(const std::string& name) const;

  std::unique_ptr<TNameAdrsParsers> FParsers;
  std::unique_ptr<TContactBusinessRules> FRules;
  bool FSplitNames;
  bool FRemovePunctuation;
};
