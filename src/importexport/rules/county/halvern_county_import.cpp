/*
 * Sets up the import of Halvern's three files: which names to look for, and which staging table
 * and reader each one feeds. The constructor loads the class-code and IFT translation lists, which
 * the TRAMST reader later looks up through its parent importer. After parsing, a database check of
 * the batch runs before the base class's own checks.
 */
#include "importexport/rules/county/halvern_county_import.h"

#include "foundation/services/options/ini_file.h"
#include "importexport/rules/county/halvern_readers.h"
#include "importexport/rules/importer/importer_registry.h"
#include "data/storage/storage.h"

TVNSHalvernCountyImportBills::TVNSHalvernCountyImportBills(TStorage& storage) : TVNSCountyImportBills(storage) {
  ImporterName = "Halvern County";
  BillSummaryView = "VIEW_IMP_TBILLS";
  ReadImporterIni();
}

void TVNSHalvernCountyImportBills::SetImportSearchMask(TStringList& masks) {
  masks.Clear();
  for (const char* mask : {"TRAMST.ASC", "TRADET.ASC", "TRADES.ASC"}) masks.Add(mask);
}

void TVNSHalvernCountyImportBills::BuildFileMap() {
  TVNSCountyImportBills::BuildFileMap();
  FileMap.push_back({"TRAMST.ASC", "IMP_TSUM", &TVNSHalvernTRAMST::Class});
  FileMap.push_back({"TRADET.ASC", "IMP_TDET", &TVNSHalvernTRADET::Class});
  FileMap.push_back({"TRADES.ASC", "IMP_LEGAL", &TVNSHalvernTRADES::Class});
}

void TVNSHalvernCountyImportBills::BuildDeleteFileMap() {
  BuildFileMap();
  // TRAMST.ASC appears a second time because its lines also produce the contact rows; this entry
  // names their table and has no reader.
  FileMap.push_back({"TRAMST.ASC", "IMP_CONTACT", nullptr});
}

void TVNSHalvernCountyImportBills::LoadConfigData(TCustomIniFile& ini) {
  TVNSCountyImportBills::LoadConfigData(ini);
  ini.ReadSectionValues("HalvernPropClassCodes", PropClassCodes);
  ini.ReadSectionValues("HalvernIFTIndicator", IFTIndicators);
}

void TVNSHalvernCountyImportBills::PostParseChecks() {
  // Inside the parse's one transaction: an error cancels the staged rows with it.
  Storage().ImpHlvPreflightcheck(BatchID, GetTaxperiod(), GetTaxunit(), GetVillagecode());
  // Comes after the preflight call, so that errors the procedure records can be passed on before
  // the base checks run.
  XFerImpErrorsToLogger(nullptr);
  TVNSCountyImportBills::PostParseChecks();
}

void TVNSHalvernCountyImportBills::SetVillagecode(const std::string& code) {
  // Stores the code before UseVillageTownship reads it to derive the tax unit.
  TVNSCountyImportBills::SetVillagecode(code);
  UseVillageTownship();
}

void RegisterHalvernCountyImporter() {
  RegisterImporterClass(2, "TVNSHalvernCountyImportBills",
                        [](TStorage& storage) { return std::make_unique<TVNSHalvernCountyImportBills>(storage); });
}
