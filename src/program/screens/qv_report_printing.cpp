/*
 * Calls three installers in a fixed order: the tax reports, their UI, then the form prints.
 */
#include "program/screens/qv_report_printing.h"

#include "reportframework/screens/report_printing.h"
#include "reports/rules/install_tax_reports.h"
#include "reports/screens/install_tax_reports_ui.h"

void StartQvReportPrinting() {
  InstallTaxReports();
  InstallTaxReportsUI();
  InstallReportFormPrints();
}
