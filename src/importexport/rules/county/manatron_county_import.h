#pragma once

#include <map>
#include <string>

#include "importexport/rules/county/county_import_bills.h"

// The importer of the Manatron county files TAXES*.FLT (bill history),
// TXPMT*.FLT (levies and payments) and DESCR*.FLT (legal descriptions),
// each laid out by the county's copybook "manatron.txt". A parcel's staged
// row keeps its latest bill and payment records and the ORIG values of its
// first bill record.
class TVNSManatronCountyImportBills : public TVNSCountyImportBills {
 public:
  explicit TVNSManatronCountyImportBills(TStorage& storage);

  // Where "manatron.txt" is read: the program's folder.
  std::string CopybookFolder;
  // "B" or "P" and the parcel number: the latest bill or payment record;
  // the parcel number: the first bill record. Each value is the record's
  // four-character history sequence and its id key without leading zeros.
  std::map<std::string, std::string> LatestRecords;
  std::map<std::string, std::string> FirstRecords;

  void SetImportSearchMask(TStringList& masks) override;
  void BuildFileMap() override;
  void BuildDeleteFileMap() override;
  void PostParseChecks() override;
  std::string ImporterShortName() const override { return "MANATRON COUNTY"; }
};

// Registers the importer for import type 8.
void RegisterManatronCountyImporter();
