/*
 * Puts windows behind three questions that the report rules ask through ReportFilterDialogs, and
 * registers the form prints. The two ask functions each run a modal form that lives on the stack
 * and turn its switches into a plain value. The install function stores them together with the
 * TIFA filter form and sets the form prints last.
 */
#include "reportframework/screens/report_printing.h"

#include "ground/values/string_list.h"
#include "framework/screens/small_dialogs.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_over_tables.h"
#include "reportframework/screens/detail_totals_both_form.h"
#include "reportframework/screens/report_form_prints.h"
#include "reportframework/screens/tifa_district_form.h"

namespace {

// Both is preset and the result of exec is not looked at, so the switches alone decide. The tests
// run in order and a later one wins; with none set the answer is empty.
std::string AskDetailTotalsBothWindow(const std::string& caption) {
  TVNSDetailTotalsBothForm form;
  form.SetShowTotalsSwitch(true);
  form.SetBoth(true);
  form.SetLabel1Instr("You have selected to print the " + caption + ".");
  form.AdjustFormWidth();
  form.exec();
  std::string choice;
  if (form.GetDetails()) choice = "D";
  if (form.GetTotals()) choice = "T";
  if (form.GetBoth()) choice = "B";
  return choice;
}

bool AskIsForSplitsWindow() {
  TVNSYesNoDialogForm form;
  form.SetLabel1Instr("Is this report being printed");
  form.SetLabel2Instr("for a split parcel?");
  form.SetNo(true);
  form.AdjustFormWidth();
  form.exec();
  return form.GetYes();
}

}  // namespace

void InstallReportFormPrints() {
  // Static, because SetFormPrints is given its address and uses outlast this call.
  static TReportFormPrints prints(
      [](const std::string& templateFile, const std::string& mode, TStringList& criteria, bool printToPrinter,
         bool noDialog, const TStringList* keyList) {
        EditViewExistingReport(templateFile, mode, &criteria, printToPrinter, noDialog, keyList);
      },
      RunTemplateOverTables);
  // The registered pointer itself marks an earlier call.
  if (FormPrints() == &prints) return;
  ReportFilterDialogs().ShowTIFAFilterForm = ShowTIFAFilterForm;
  ReportFilterDialogs().AskDetailTotalsBoth = AskDetailTotalsBothWindow;
  ReportFilterDialogs().AskIsForSplits = AskIsForSplitsWindow;
  SetFormPrints(&prints);
}
