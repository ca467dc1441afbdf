#pragma once

#include <string>

#include "importexport/rules/county/county_import_bills.h"

// The importer of Brenn County's tax-roll files TSUM*.TXT, TDET*.TXT and
// LEGAL*.TXT; the tax database post-processes the parsed batch with the
// school and admin-fee levy prefixes of importer.ini [BrennCodeMapping].
class TVNSBrennCountyImportBills : public TVNSCountyImportBills {
 public:
  explicit TVNSBrennCountyImportBills(TStorage& storage);

  std::string SchoolPrefixes;
  std::string AdminFeePrefixes;

  void BuildFileMap() override;
  void BuildDeleteFileMap() override;
  void SetImportSearchMask(TStringList& masks) override;
  void TaxUnitForFile(const std::string& fileName, std::string& unit) override;
  void LoadConfigData(TCustomIniFile& ini) override;
  void PostParseChecks() override;
  // A village's import is for the tax unit of its first two characters and "0".
  void SetVillagecode(const std::string& code) override;
  std::string ImporterShortName() const override { return "BRENN COUNTY"; }
};

// A comma-separated list in the procedures' form: "A,B" gives "/A/B/".
std::string ProcParm(const std::string& list);

// Registers the importer for import type 4.
void RegisterBrennCountyImporter();
