/*
 * Sets up the import of one period's standard tax-roll files by deciding which names to look for,
 * which staging table each goes to and which reader takes it. The names join a file kind, the tax
 * period and, after a dot, the village or tax-unit code. FileCode makes that last choice for both
 * the file map and the search mask, so the two agree.
 */
#include "importexport/rules/standard/qor_county_import_bills.h"

#include "ground/values/text_basics.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/standard/standard_readers.h"

TVNSQORCountyImportBills::TVNSQORCountyImportBills(TStorage& storage) : TVNSCustomImportBills(storage) {
  ImporterName = "Standard Tax Roll";
  BillSummaryView = "VIEW_IMP_TBILLS";
  AssumeLastNameFirst = true;
}

std::string TVNSQORCountyImportBills::FileCode() const {
  return Trim(GetVillagecode()).empty() ? GetTaxunit() : GetVillagecode();
}

void TVNSQORCountyImportBills::BuildFileMap() {
  TVNSCustomImportBills::BuildFileMap();
  // Period W24 and unit 010 give the suffix "W24.010", so the summary file is TSUMW24.010.
  const std::string suffix = GetTaxperiod() + "." + FileCode();
  FileMap.push_back({"TSUM" + suffix, "IMP_TSUM", &TVNSQORTSUM::Class});
  FileMap.push_back({"TDET" + suffix, "IMP_TDET", &TVNSQORTDET::Class});
  FileMap.push_back({"LEGAL" + suffix, "IMP_LEGAL", &TVNSQORLEGAL::Class});
}

void TVNSQORCountyImportBills::BuildDeleteFileMap() {
  BuildFileMap();
  // Reading TSUM stages contacts beside the summaries, so deletion needs this further entry for
  // IMP_CONTACT.
  FileMap.push_back({"TSUM", "IMP_CONTACT", &TVNSChildASCIIImporter::PlainClass});
}

void TVNSQORCountyImportBills::SetImportSearchMask(TStringList& masks) {
  masks.Clear();
  auto part = [](const std::string& text) {
    const std::string trimmed = Trim(text);
    return trimmed.empty() ? std::string("???") : trimmed;
  };
  const std::string suffix = part(GetTaxperiod()) + "." + part(FileCode());
  for (const char* kind : {"TSUM", "TDET", "LEGAL"}) masks.Add(kind + suffix);
}

void TVNSQORCountyImportBills::TaxUnitForFile(const std::string& fileName, std::string& unit) {
  const size_t dot = fileName.rfind('.');
  unit = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

void TVNSQORCountyImportBills::SetVillagecode(const std::string& code) {
  TVNSCustomImportBills::SetVillagecode(code);
  // Village 121 selects tax unit 120. A blank village leaves the tax unit as it was.
  if (!Trim(GetVillagecode()).empty()) SetTaxunit(GetVillagecode().substr(0, 2) + "0");
}

void TVNSQORCountyImportBills::ConvertedParcelNum(const std::string& parcel, std::string& text) {
  text = Trim(parcel);
}

void RegisterStandardTaxRollImporter() {
  for (int importType : {5, 10, 15})
    RegisterImporterClass(importType, "TVNSQORCountyImportBills",
                          [](TStorage& storage) { return std::make_unique<TVNSQORCountyImportBills>(storage); });
}
