/*
 * Connects the report functions to the real windows: an adapter passes each dialog request to the
 * form function of the same name, and the installer registers the routines before handing the
 * adapter over.
 */
#include "reportframework/ui/report_function_windows.h"

#include "platform/report/function_registry.h"
#include "reportframework/core/qor_routines.h"
#include "reportframework/core/report_engine.h"
#include "reportframework/core/report_function_dialogs.h"
#include "reportframework/core/vns_routines.h"
#include "reportframework/ui/report_letter_form.h"
#include "reportframework/ui/report_options_form.h"
#include "reportframework/ui/starting_label_form.h"

namespace {

class TReportFunctionWindows : public IReportFunctionDialogs {
 public:
  // The leading :: matters here: without it the name would find this member and call itself
  // without end.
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
  static TReportFunctionWindows windows;
  // The initialiser of a static runs once, so a repeated call sets the dialogs pointer again but
  // does not add the routines twice.
  static const bool registered = [] {
    AddQorRoutines(ReportFunctions());
    AddVnsRoutines(ReportFunctions());
    return true;
  }();
  (void)registered;
  SetReportFunctionDialogs(&windows);
}
