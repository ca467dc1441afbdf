#pragma once

#include <string>

#include "importexport/rules/bills/custom_import_bills.h"

// The importer of the standard tax-roll files TSUM, TDET and LEGAL of one
// period and one tax unit or village (TSUMW24.010, LEGALS09.121).
class TVNSQORCountyImportBills : public TVNSCustomImportBills {
 public:
  explicit TVNSQORCountyImportBills(TStorage& storage);

  void BuildFileMap() override;
  void BuildDeleteFileMap() override;
  void SetImportSearchMask(TStringList& masks) override;
  void TaxUnitForFile(const std::string& fileName, std::string& unit) override;
  // A village's import is for the tax unit of its first two characters and "0".
  void SetVillagecode(const std::string& code) override;
  void ConvertedParcelNum(const std::string& parcel, std::string& text) override;
  std::string ImporterShortName() const override { return "Standard"; }

 private:
  // The village code when one is set, else the tax unit's.
  std::string FileCode() const;
};

// Registers the importer for import types 5, 10 and 15.
void RegisterStandardTaxRollImporter();
