/*
 * Maps import-type keys to importer factories and creates importers from them. Lookups go through
 * Registry, which enters the built-in importers once before it returns the map held by Classes.
 */
#include "importexport/rules/importer/importer_registry.h"

#include <map>

#include "importexport/rules/batches/tbl_imp_batch.h"
#include "importexport/rules/county/county_importers.h"
#include "importexport/rules/importer/custom_importer.h"
#include "importexport/rules/qordos/qor2_county_import_bills.h"
#include "importexport/rules/qordos/xml_county_import_bills.h"
#include "importexport/rules/standard/qor_county_import_bills.h"

namespace {

std::map<int, TImporterClass>& Classes() {
  static std::map<int, TImporterClass> classes;
  return classes;
}

// The importers of this library register on first use, so that a static
// library cannot drop them.
std::map<int, TImporterClass>& Registry() {
  static const bool builtIn = [] {
    RegisterStandardTaxRollImporter();
    RegisterCountyImporters();
    RegisterQor2TaxRollImporter();
    RegisterXmlTaxRollImporter();
    return true;
  }();
  (void)builtIn;
  return Classes();
}

}  // namespace

void RegisterImporterClass(int importType, std::string className, TImporterFactory factory) {
  if (!factory) {
    // Registry enters the built-in classes before the erase; otherwise its first use later would
    // bring the removed one back.
    Registry().erase(importType);
    return;
  }
  // Uses Classes, not Registry: a built-in importer registers while Registry's static is still
  // being initialised, and entering that again is undefined behaviour. A type already present is
  // replaced.
  Classes()[importType] = TImporterClass{importType, std::move(className), std::move(factory)};
}

const TImporterClass* FindImporterClass(int importType) {
  const auto found = Registry().find(importType);
  return found == Registry().end() ? nullptr : &found->second;
}

std::unique_ptr<TVNSCustomImporter> CreateImporter(int importType, TStorage& storage) {
  const TImporterClass* importer = FindImporterClass(importType);
  if (!importer) throw EImportFormatError(kImportFormatNotSupported);
  std::unique_ptr<TVNSCustomImporter> created = importer->Create(storage);
  // Set here because one factory is not told which key it was found under.
  created->ImportFormat = importType;
  return created;
}
