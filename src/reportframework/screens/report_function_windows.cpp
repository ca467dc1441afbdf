/*
 * Connects the report-language functions to their windows: a small adapter forwards each dialog
 * request to the matching form, and the installer registers the functions and hands over the
 * adapter.
 */
#include "reportframework/screens/report_function_windows.h"

#include "platform/report/function_registry.h"
#include "reportframework/rules/qor_routines.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_function_dialogs.h"
#include "reportframework/rules/vns_routines.h"
#include "reportframework/screens/report_letter_form.h"
#include "reportframework/screens/report_options_form.h"
#include "reportframework/screens/starting_label_form.h"

namespace {

class TReportFunctionWindows : public IReportFunctionDialogs {
 public:
  // The :: matters: without it the method would call itself. The choice comes back through row and
  // column.
  void ShowStartingLabelForm(int rows, int columns, int& row, int& column) override {
    ::ShowStartingLabelForm(rows, columns, row, column);
  }
  void ShowReportLetterForm(const std::string& templateFileName) override { ::ShowReportLetterForm(templateFileName); }
  TReportOptionsValues ShowReportOptionsForm(TReportOptionsLayout layout, const TReportOptionsValues& values) override {
    return ::ShowReportOptionsForm(layout, values);
  }
};

}  // namespace

void InstallReportFunctions() {
  // Static because its address is handed out below and must outlive this call.
  static TReportFunctionWindows windows;
  // Runs once, so a repeated call does not register the functions twice.
  static const bool registered = [] {
    AddQorRoutines(ReportFunctions());
    AddVnsRoutines(ReportFunctions());
    return true;
  }();
  (void)registered;
  SetReportFunctionDialogs(&windows);
}
