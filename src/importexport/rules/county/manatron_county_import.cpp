/*
 * Ties the county's three file masks to staging tables and reader classes, and names the importer
 * under type 8 in the registry. The inherited map is filled first and the county's entries follow
 * it. Once parsing is done, the storage preflight check runs for the batch and tax period, and its
 * findings go to the logger.
 */
#include "importexport/rules/county/manatron_county_import.h"

#include "importexport/rules/county/manatron_readers.h"
#include "importexport/rules/importer/importer_registry.h"
#include "data/storage/storage.h"
#include "taxrules/rules/lookups/program_files.h"

TVNSManatronCountyImportBills::TVNSManatronCountyImportBills(TStorage& storage)
    : TVNSCountyImportBills(storage), CopybookFolder(VNSINIPath()) {
  ImporterName = "Manatron County";
  BillSummaryView = "VIEW_IMP_TBILLSUM";
}

void TVNSManatronCountyImportBills::SetImportSearchMask(TStringList& masks) {
  masks.Clear();
  for (const char* mask : {"TAXES*.FLT", "TXPMT*.FLT", "DESCR*.FLT"}) masks.Add(mask);
}

void TVNSManatronCountyImportBills::BuildFileMap() {
  TVNSCountyImportBills::BuildFileMap();
  FileMap.push_back({"TAXES*.FLT", "IMP_TSUM", &TVNSManatronTSUM::Class});
  FileMap.push_back({"TXPMT*.FLT", "IMP_TDET", &TVNSManatronTXPMT::Class});
  FileMap.push_back({"DESCR*.FLT", "IMP_LEGAL", &TVNSManatronLEGAL::Class});
}

void TVNSManatronCountyImportBills::BuildDeleteFileMap() {
  // Deleting a batch covers the tables of the import map and IMP_CONTACT as well. That entry has
  // no reader class, and its file name matches none of the search masks.
  BuildFileMap();
  FileMap.push_back({"X.TXT", "IMP_CONTACT", nullptr});
}

void TVNSManatronCountyImportBills::PostParseChecks() {
  // Inside the parse's one transaction; the findings pass to the logger
  // before the inherited check empties the procedures' finding table.
  Storage().ImpManPreflightcheck(BatchID, GetTaxperiod());
  XFerImpErrorsToLogger(nullptr);
  TVNSCountyImportBills::PostParseChecks();
}

void RegisterManatronCountyImporter() {
  RegisterImporterClass(8, "TVNSManatronCountyImportBills",
                        [](TStorage& storage) { return std::make_unique<TVNSManatronCountyImportBills>(storage); });
}
