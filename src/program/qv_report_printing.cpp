#include "program/qv_report_printing.h"

#include "reportframework/ui/report_printing.h"
#include "reports/install_tax_reports.h"
#include "reports/ui/install_tax_reports_ui.h"

void StartQvReportPrinting() {
  InstallTaxReports();
  InstallTaxReportsUI();
  InstallReportFormPrints();
}
