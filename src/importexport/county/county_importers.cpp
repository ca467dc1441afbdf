/*
 * Calls each county format's own registration function; a further county format needs its call
 * added here.
 */
#include "importexport/county/county_importers.h"

#include "importexport/county/brenn_county_import.h"
#include "importexport/county/halvern_county_import.h"
#include "importexport/county/manatron_county_import.h"

void RegisterCountyImporters() {
  RegisterHalvernCountyImporter();
  RegisterBrennCountyImporter();
  RegisterManatronCountyImporter();
}
