/*
 * Joins the screens' print requests to the report dispatch and supplies the filter dialogs with
 * their windows. One static object carries both printing callbacks, and its address also serves as
 * the mark that installation is done.
 */
#include "reportframework/ui/report_printing.h"

#include "foundation/values/string_list.h"
#include "reportframework/core/report_dispatch.h"
#include "reportframework/core/report_filter_dialogs.h"
#include "reportframework/core/report_over_tables.h"
#include "reportframework/ui/detail_totals_both_form.h"
#include "reportframework/ui/report_form_prints.h"
#include "reportframework/ui/tifa_district_form.h"

namespace {

std::string AskDetailTotalsBothWindow(const std::string& caption) {
  TVNSDetailTotalsBothForm form;
  form.SetShowTotalsSwitch(true);
  form.SetBoth(true);
  form.SetLabel1Instr("You have selected to print the " + caption + ".");
  form.AdjustFormWidth();
  // The result of exec is not looked at: the answer comes from the switches alone, so closing the
  // window without touching them still gives "B", the choice set above.
  form.exec();
  std::string choice;
  if (form.GetDetails()) choice = "D";
  if (form.GetTotals()) choice = "T";
  if (form.GetBoth()) choice = "B";
  return choice;
}

}  // namespace

void InstallReportFormPrints() {
  static TReportFormPrints prints(
      [](const std::string& templateFile, const std::string& mode, TStringList& criteria, bool printToPrinter,
         bool noDialog, const TStringList* keyList) {
        EditViewExistingReport(templateFile, mode, &criteria, printToPrinter, noDialog, keyList);
      },
      RunTemplateOverTables);
  // The dialog entries are set before the prints object, so finding it here means they are in
  // place too.
  if (FormPrints() == &prints) return;
  ReportFilterDialogs().ShowTIFAFilterForm = ShowTIFAFilterForm;
  ReportFilterDialogs().AskDetailTotalsBoth = AskDetailTotalsBothWindow;
  SetFormPrints(&prints);
}
