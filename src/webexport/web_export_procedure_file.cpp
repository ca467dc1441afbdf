/*
 * Chooses at compile time, by whether the text exporter's header can be found, between a working
 * export and a function that only raises an error.
 */
#include "webexport/web_export_procedure_file.h"

#include <stdexcept>

#include "storage/storage.h"
#include "storage/storage_access.h"

#if __has_include("importexport/exporter/ascii_exporter.h")
#include "importexport/exporter/ascii_exporter.h"

void WriteProcedureFile(const std::string& fileName, const std::string& procedure,
                        const std::vector<Variant>& arguments) {
  TAsciiExporter exporter;
  exporter.Database = &Storage()->Database();
  exporter.FileName = fileName;
  exporter.ProcedureName = procedure;
  exporter.Params = arguments;
  exporter.SetCountRecords(false);
  exporter.ExportFile();
}
#else
// The signature is the same, so callers still build and fail only when they ask for an export.
void WriteProcedureFile(const std::string&, const std::string&, const std::vector<Variant>&) {
  throw std::logic_error("The text exporter is not built yet");
}
#endif
