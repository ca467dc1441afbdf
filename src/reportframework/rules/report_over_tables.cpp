/*
 * Loads a template into a report data module, binds the given tables to its pipelines by name, and
 * then previews or edits it.
 */
#include "reportframework/rules/report_over_tables.h"

#include "reportframework/rules/parcel_report_data_module.h"

void RunTemplateOverTables(const std::string& templatePath, const std::string& mode,
                           const std::vector<TReportTableData>& tables) {
  TQVParcelReportDataModule module;
  module.SetFileName(templatePath);
  module.LoadFromFile();
  // Hidden before the loop, so the parcels pipeline shows again only when one of the tables is
  // bound to it.
  module.Pipeline("ppDBParcels").visible = false;
  for (const TReportTableData& table : tables) {
    // A table of a pipeline the module lacks gets one under that name.
    report::Pipeline* found = module.Pipelines().find(table.Pipeline);
    report::Pipeline& pipeline = found != nullptr ? *found : module.Pipelines().add(table.Pipeline, table.Pipeline);
    pipeline.bind(table.Data);
    pipeline.visible = true;
  }
  if (mode == "VIEW")
    module.PrintReport("");
  else
    module.DesignReport();
}
