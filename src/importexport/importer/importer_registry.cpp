/*
 * Keeps one importer class for each import type and builds importers from it. A type must be
 * registered before CreateImporter is called for it, or that call raises EImportFormatError.
 */
#include "importexport/importer/importer_registry.h"

#include <map>

#include "importexport/batches/tbl_imp_batch.h"
#include "importexport/importer/custom_importer.h"

namespace {

std::map<int, TImporterClass>& Registry() {
  // Built on the first call, so registration works even while other static objects are still being
  // set up.
  static std::map<int, TImporterClass> classes;
  return classes;
}

}  // namespace

void RegisterImporterClass(int importType, std::string className, TImporterFactory factory) {
  // An empty factory takes the type out of the registry.
  if (!factory) {
    Registry().erase(importType);
    return;
  }
  Registry()[importType] = TImporterClass{importType, std::move(className), std::move(factory)};
}

const TImporterClass* FindImporterClass(int importType) {
  const auto found = Registry().find(importType);
  return found == Registry().end() ? nullptr : &found->second;
}

std::unique_ptr<TVNSCustomImporter> CreateImporter(int importType, TStorage& storage) {
  const TImporterClass* importer = FindImporterClass(importType);
  if (!importer) throw EImportFormatError(kImportFormatNotSupported);
  std::unique_ptr<TVNSCustomImporter> created = importer->Create(storage);
  // Set only after construction, so an importer's constructor cannot rely on it.
  created->ImportFormat = importType;
  return created;
}
