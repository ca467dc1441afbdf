/*
 * Sets up the import of Brenn's three kinds of file by mapping each file mask to a staging table
 * and a reader class. The constructor reads the school and admin-fee prefixes from the ini file,
 * and after parsing they go to the database procedure that works on the batch. The search masks
 * and the file map name the same patterns and have to change together.
 */
#include "importexport/rules/county/brenn_county_import.h"

#include "foundation/services/options/ini_file.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/county/brenn_readers.h"
#include "importexport/rules/importer/importer_registry.h"
#include "data/storage/storage.h"

TVNSBrennCountyImportBills::TVNSBrennCountyImportBills(TStorage& storage) : TVNSCountyImportBills(storage) {
  ImporterName = "Brenn County";
  BillSummaryView = "VIEW_IMP_TBILLSUM";
  ReadImporterIni();
}

void TVNSBrennCountyImportBills::BuildFileMap() {
  TVNSCountyImportBills::BuildFileMap();
  FileMap.push_back({"TSUM*.TXT", "IMP_TSUM", &TVNSBrennTSUM::Class});
  FileMap.push_back({"TDET*.TXT", "IMP_TDET", &TVNSBrennTDET::Class});
  FileMap.push_back({"LEGAL*.TXT", "IMP_LEGAL", &TVNSBrennLEGAL::Class});
}

void TVNSBrennCountyImportBills::BuildDeleteFileMap() {
  BuildFileMap();
  // Contacts are staged from the TSUM lines and have no file of their own, so this entry adds
  // their table with no reader.
  FileMap.push_back({"X.TXT", "IMP_CONTACT", nullptr});
}

void TVNSBrennCountyImportBills::SetImportSearchMask(TStringList& masks) {
  TVNSCountyImportBills::SetImportSearchMask(masks);
  masks.Clear();
  for (const char* mask : {"TSUM*.TXT", "TDET*.TXT", "LEGAL*.TXT"}) masks.Add(mask);
}

void TVNSBrennCountyImportBills::TaxUnitForFile(const std::string& fileName, std::string& unit) {
  // The text after the last dot is the unit: "A.B.170" gives "170", and a name with no dot gives
  // an empty unit.
  const size_t dot = fileName.rfind('.');
  unit = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

void TVNSBrennCountyImportBills::LoadConfigData(TCustomIniFile& ini) {
  TVNSCountyImportBills::LoadConfigData(ini);
  SchoolPrefixes = ini.ReadString("BrennCodeMapping", "SchoolPrefixes", "");
  AdminFeePrefixes = ini.ReadString("BrennCodeMapping", "AdminFeePrefixes", "");
}

void TVNSBrennCountyImportBills::PostParseChecks() {
  // Inside the parse's one transaction: an error cancels the staged rows with it.
  Storage().ImpBrennPostparse(BatchID, ProcParm(SchoolPrefixes), ProcParm(AdminFeePrefixes));
  TVNSCountyImportBills::PostParseChecks();
}

void TVNSBrennCountyImportBills::SetVillagecode(const std::string& code) {
  // The base call comes first because UseVillageTownship reads the stored code back; village "123"
  // sets tax unit "120".
  TVNSCountyImportBills::SetVillagecode(code);
  UseVillageTownship();
}

// Only the ends are trimmed, so "A, B" gives "/A/ B/"; an empty list gives "//".
std::string ProcParm(const std::string& list) {
  std::string text = Trim(list);
  for (char& ch : text)
    if (ch == ',') ch = '/';
  return "/" + text + "/";
}

void RegisterBrennCountyImporter() {
  RegisterImporterClass(4, "TVNSBrennCountyImportBills",
                        [](TStorage& storage) { return std::make_unique<TVNSBrennCountyImportBills>(storage); });
}
