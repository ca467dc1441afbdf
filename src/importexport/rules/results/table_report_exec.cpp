/*
 * Holds the in-memory table of a report and runs a template over it, for viewing or for editing.
 */
#include "importexport/rules/results/table_report_exec.h"

#include <stdexcept>

#include "platform/report/table.h"
#include "reportframework/rules/form_prints.h"

TTableReportExec::TTableReportExec(std::string templatePath, std::vector<report::ColumnDef> columns,
                                   std::string parcelsSQL)
    : FTemplatePath(std::move(templatePath)),
      FRows(std::make_unique<report::Table>()),
      FEmptyParcelsSQL(std::move(parcelsSQL)) {
  FRows->defineColumns(std::move(columns));
}

// Defined here because the header only declares the table type, and the owning pointer needs it
// complete to delete it.
TTableReportExec::~TTableReportExec() = default;

// A saved count of 0 is returned as 0, not as the default.
int TTableReportExec::GetReportRecordCount() const {
  return FSavedCount.value_or(UnloadedRecordCount());
}

void TTableReportExec::ViewReport() {
  Run("VIEW");
}

void TTableReportExec::EditReport() {
  Run("EDIT");
}

void TTableReportExec::Run(const std::string& mode) {
  IFormPrints* prints = FormPrints();
  // Checked first, so a refused run changes no state.
  if (!prints) throw std::runtime_error(ReportPrintingUnavailable);
  AddSQL_StartTransaction();
  SetParameters();
  ExecuteProcedure();
  prints->RunReportOverTables(FTemplatePath, mode, {{"ppDBErrors", FRows.get()}});
}
