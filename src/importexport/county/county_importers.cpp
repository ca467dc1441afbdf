#include "importexport/county/county_importers.h"

#include "importexport/county/brenn_county_import.h"

void RegisterCountyImporters() {
  RegisterBrennCountyImporter();
}
