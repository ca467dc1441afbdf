#include "program/qv_report_printing.h"

#include "reportframework/ui/report_printing.h"

void StartQvReportPrinting() { InstallReportFormPrints(); }
