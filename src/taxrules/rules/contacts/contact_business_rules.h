#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "framework/rules/business_rules.h"

class TContact;
class TCustomImpContact;
class TCustomQvContact;

// A contact's sort name: last, first and middle name and suffix without
// commas, upper case, at most 40 characters.
std::string ContactSortName(const std::string& lastName, const std::string& firstName, const std::string& middleName,
                            const std::string& suffix);

// Moves one contact between its row, NAME=value data lines (the names the
// name and address parsers write) and the database.
class TContactBusinessRules : public TQORBusinessRules {
 public:
  // Over an existing row, not owned; without one (nullptr) the rules only
  // save or import their data lines.
  explicit TContactBusinessRules(TCustomQvContact* contact);
  // Over the QV_CONTACTS row of that id, read through the storage (not
  // owned); without a row when the id is unknown.
  explicit TContactBusinessRules(int32_t contactId);
  // Without a row: the rules only save or import their data lines.
  static std::unique_ptr<TContactBusinessRules> CreateEmpty();
  // Over a new contact of its own, freed with the rules.
  static std::unique_ptr<TContactBusinessRules> CreateStandalone();
  ~TContactBusinessRules() override;

  TCustomQvContact* Contact() const { return FContact; }
  TStringList& Data() { return FData; }

  // Row to data lines (empty values leave no line), and data lines to row.
  void LoadContactData();
  void SaveContactData();

  // Raises EValidationException "You must enter a name before you may save
  // this contact." when the first, middle and last names are blank.
  void Validate() override;
  // Writes the data lines as a contact and sets their CONTACTID line to its
  // id. A label of more than six lines raises "Label Lines exceed 6 lines.
  // Please correct the Address"; any other database error is raised as it
  // is. Either way the CONTACTID line is left as it was.
  void Save() override;
  // The same for a contact of a parcel's name category: matched or made and linked.
  void Import(const std::string& parcelNbr, const std::string& categoryCode);
  void Delete() override {}

  // For a contact with an id and ask set, first asks whether to change a
  // contact other parcels may share; an answer other than Yes saves nothing
  // and leaves sortName alone. Otherwise takes the lines, validates, saves
  // and sets sortName to last, first and middle name and suffix without
  // commas, upper case, at most 40 characters.
  void ValidateAndSave(const TStringList& lines, std::string& sortName, bool ask);

  // Checks the street address against the street index; a doubtful address
  // leaves the warning "?<category>contactid=<message>. Do you wish to
  // accept it anyway?" in the validation errors. Never raises for the address.
  void ValidateAddress(const std::string& parcelNbr, const std::string& taxUnit, const std::string& categoryCode,
                       const std::string& villageCode);
  // System option "VNS.NAMES.ALLOWBLANKSTRNUM" of the open database: a
  // street known to the index may come without a number.
  static bool GetAllowBlankStreetNumber();
  static void SetAllowBlankStreetNumber(bool allow);

  // A new row of the storage's import contacts filled from the data lines,
  // its sort name worked out from the name parts as a saved contact's is.
  TCustomImpContact* GetImpContact();
  // The sort name of the data lines' name parts (ContactSortName).
  std::string SortName() const;

 private:
  void SaveOrImport(const std::string& parcelNbr, const std::string& categoryCode);
  // The value of a data line cut to its column's width.
  std::string Line(const char* name) const;
  int32_t ContactIdLine() const;

  TCustomQvContact* FContact;
  std::unique_ptr<TContact> FOwnContact;
  TStringList FData;
};
