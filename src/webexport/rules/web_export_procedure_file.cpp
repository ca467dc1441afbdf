/*
 * Points a text exporter at the storage's own database, names the file and the procedure, hands
 * over the arguments, turns record counting off and only then starts the export.
 */
#include "webexport/rules/web_export_procedure_file.h"

#include "importexport/rules/exporter/ascii_exporter.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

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
