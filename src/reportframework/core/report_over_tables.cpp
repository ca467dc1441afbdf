/*
 * Runs a report template over tables the caller has filled. The template is loaded first, then the
 * tables are bound to their pipelines, and the preview or the editor opens last.
 */
#include "reportframework/core/report_over_tables.h"

#include "reportframework/core/parcel_report_data_module.h"

void RunTemplateOverTables(const std::string& templatePath, const std::string& mode,
                           const std::vector<TReportTableData>& tables) {
  TQVParcelReportDataModule module;
  module.SetFileName(templatePath);
  module.LoadFromFile();
  // Hidden before the loop, so a table that names this very pipeline shows it again.
  module.Pipeline("ppDBParcels").visible = false;
  for (const TReportTableData& table : tables) {
    report::Pipeline& pipeline = module.Pipeline(table.Pipeline);
    pipeline.bind(table.Data);
    pipeline.visible = true;
  }
  if (mode == "VIEW")
    module.PrintReport("");
  else
    module.DesignReport();
}
