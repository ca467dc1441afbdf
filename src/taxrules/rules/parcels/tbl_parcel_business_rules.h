#pragma once

#include <string>

#include "taxrules/rules/base/qv_business_rules.h"

class TStringList;
class TTblParcel;
class TVnsChecktownrangesectResult;

// The edit rules of a parcel row (not owned). Validate collects NAME=text
// lines: the general checks, the contacts, the parcel number, then the
// checks of the loaded district and levy-exemption rows.
class TTblParcelBusinessRules : public TQVBusinessRules {
 public:
  // Makes the row's school district read-only.
  explicit TTblParcelBusinessRules(TTblParcel* parcel);

  TTblParcel* GetParcel() const { return FParcel; }

  void Validate() override;
  void Save() override {}
  // Asks first; on Yes deletes the parcel in one unit of work. A refusal of
  // the database cancels the unit and is raised; nothing is deleted then.
  void Delete() override;
  TRulesFactory CollectionPropBRClass(const std::string& collectionPropName) override;

  // With raise set: the list is cleared first and any line added is raised
  // as one EVNSBRException of the lines' texts.
  virtual void ValidateGeneralEdit(bool raise);
  virtual void ValidateContacts(bool raise);
  virtual void ValidateParcelNumber(bool raise);

  // Checks a township and range (VNS_CHECKTOWNRANGESECT with no section).
  // Their messages, joined by CR LF, are raised as EVNSBRException without
  // a list, else added as one `propName`=text line. The storage owns the result.
  static TVnsChecktownrangesectResult* CheckTownRange(const std::string& township, const std::string& range,
                                                      TStringList* messages, const std::string& propName);

  static constexpr const char* DeleteQuestion =
      "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?";

 protected:
  // Runs `check`; with raise set, clears first and raises what it added.
  void RunCheck(bool raise, void (TTblParcelBusinessRules::*check)());
  void CheckGeneralEdit();
  void ValidateChildRows();

 private:
  void CheckContacts();
  void CheckParcelNumber();

  TTblParcel* FParcel;
};

// The rules of the parcel's general page: the tax unit may change only for
// a parcel without certified values or bills, and its school district
// follows the tax unit.
class TTblParcelBusinessRulesGeneralEdit : public TTblParcelBusinessRules {
 public:
  // Also makes the purchase date read-only, remembers the tax unit and school
  // district and watches the row's tax unit.
  explicit TTblParcelBusinessRulesGeneralEdit(TTblParcel* parcel);
  ~TTblParcelBusinessRulesGeneralEdit() override;

  void ValidateGeneralEdit(bool raise) override;
  void ValidateContacts(bool /*raise*/) override {}
  void ValidateParcelNumber(bool /*raise*/) override {}

 private:
  void CheckTaxUnitMove();
  void TaxUnitChanged();

  std::string FOriginalTaxUnit;
  std::string FOriginalSchoolDistrict;
};
