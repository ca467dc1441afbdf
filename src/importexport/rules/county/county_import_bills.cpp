/*
 * Supplies what the county importers share: parcel masking, a fresh read of the ini file and the
 * tax unit of a village.
 */
#include "importexport/rules/county/county_import_bills.h"

#include "foundation/services/options/ini_file.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/lookups/program_files.h"

void TVNSCountyImportBills::ConvertedParcelNum(const std::string& parcel, std::string& text) {
  text = MaskParcelNbr(Trim(parcel));
}

void TVNSCountyImportBills::ReadImporterIni() {
  TIniFile ini(ImporterINIFilename());
  LoadConfigData(ini);
}

void TVNSCountyImportBills::UseVillageTownship() {
  // Village "123" gives tax unit "120"; a blank code leaves the unit unchanged.
  if (!Trim(GetVillagecode()).empty()) SetTaxunit(GetVillagecode().substr(0, 2) + "0");
}
