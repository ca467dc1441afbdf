#include "reportframework/ui/report_printing.h"

#include "foundation/values/string_list.h"
#include "reportframework/core/report_dispatch.h"
#include "reportframework/core/report_filter_dialogs.h"
#include "reportframework/core/report_over_tables.h"
#include "reportframework/ui/report_form_prints.h"
#include "reportframework/ui/tifa_district_form.h"

void InstallReportFormPrints() {
  static TReportFormPrints prints(
      [](const std::string& templateFile, const std::string& mode, TStringList& criteria, bool printToPrinter,
         bool noDialog, const TStringList* keyList) {
        EditViewExistingReport(templateFile, mode, &criteria, printToPrinter, noDialog, keyList);
      },
      RunTemplateOverTables);
  if (FormPrints() == &prints) return;
  ReportFilterDialogs().ShowTIFAFilterForm = ShowTIFAFilterForm;
  SetFormPrints(&prints);
}
