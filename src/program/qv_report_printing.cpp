#include "program/qv_report_printing.h"

#include "reportframework/ui/report_printing.h"
#include "reports/install_tax_reports.h"

void StartQvReportPrinting() {
  InstallTaxReports();
  InstallReportFormPrints();
}
