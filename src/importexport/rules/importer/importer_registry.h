#pragma once

#include <functional>
#include <memory>
#include <string>

class TStorage;
class TVNSCustomImporter;

// The importer class of each import-type key, filled by the importers
// themselves, so the wizard never changes when a format is added.
using TImporterFactory = std::function<std::unique_ptr<TVNSCustomImporter>(TStorage& storage)>;

struct TImporterClass {
  int ImportType = 0;
  std::string ClassName;
  TImporterFactory Create;
};

// Registers (or, with a null factory, removes) the class of an import type.
void RegisterImporterClass(int importType, std::string className, TImporterFactory factory);
// Null when no class is registered for the type.
const TImporterClass* FindImporterClass(int importType);
// Raises EImportFormatError "Import format not supported at this time." for
// an import type without a class.
std::unique_ptr<TVNSCustomImporter> CreateImporter(int importType, TStorage& storage);
