#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "importexport/rules/county/county_import_bills.h"

// The importer of Halvern County's tax-roll files TRAMST.ASC, TRADET.ASC and
// TRADES.ASC. County class codes and IFT indicators are translated through
// the pattern=value lines of importer.ini [HalvernPropClassCodes] and
// [HalvernIFTIndicator].
class TVNSHalvernCountyImportBills : public TVNSCountyImportBills {
 public:
  explicit TVNSHalvernCountyImportBills(TStorage& storage);

  TStringList PropClassCodes;
  TStringList IFTIndicators;

  void SetImportSearchMask(TStringList& masks) override;
  void BuildFileMap() override;
  void BuildDeleteFileMap() override;
  void LoadConfigData(TCustomIniFile& ini) override;
  void PostParseChecks() override;
  // A village's import is for the tax unit of its first two characters and "0".
  void SetVillagecode(const std::string& code) override;
  std::string ImporterShortName() const override { return "HALVERN COUNTY"; }
  bool ImportsLevyDefs() const override { return true; }
};

// Registers the importer for import type 2.
void RegisterHalvernCountyImporter();
