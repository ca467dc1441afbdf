/*
 * Keeps the one set of dialogs in use program-wide and falls back to a silent set that leaves its
 * arguments untouched while none is installed.
 */
#include "reportframework/rules/report_function_dialogs.h"

namespace {

class THeadlessReportFunctionDialogs : public IReportFunctionDialogs {
 public:
  void ShowStartingLabelForm(int, int, int&, int&) override {}
  void ShowReportLetterForm(const std::string&) override {}
  TReportOptionsValues ShowReportOptionsForm(TReportOptionsLayout, const TReportOptionsValues& values) override {
    return values;
  }
};

THeadlessReportFunctionDialogs& Headless() {
  static THeadlessReportFunctionDialogs dialogs;
  return dialogs;
}

// Not owned: the installer must keep the object alive until it is replaced.
IReportFunctionDialogs* Installed = nullptr;

}  // namespace

IReportFunctionDialogs& ReportFunctionDialogs() {
  return Installed ? *Installed : Headless();
}

IReportFunctionDialogs* SetReportFunctionDialogs(IReportFunctionDialogs* dialogs) {
  IReportFunctionDialogs* previous = Installed;
  Installed = dialogs;
  return previous;
}
