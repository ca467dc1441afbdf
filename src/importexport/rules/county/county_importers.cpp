/*
 * Registers the three county importers through one call, so a new county format needs its own call
 * added here.
 */
#include "importexport/rules/county/county_importers.h"

#include "importexport/rules/county/brenn_county_import.h"
#include "importexport/rules/county/halvern_county_import.h"
#include "importexport/rules/county/manatron_county_import.h"

void RegisterCountyImporters() {
  RegisterHalvernCountyImporter();
  RegisterBrennCountyImporter();
  RegisterManatronCountyImporter();
}
