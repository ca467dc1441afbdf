#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/page.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/table.h"
#include "reportframework/rules/report_function_dialogs.h"

// The report-function dialogs of a test: the starting label it answers, the
// options it gives back (as given when none is queued), and what each was
// asked.
class TScriptedReportFunctionDialogs : public IReportFunctionDialogs {
 public:
  TScriptedReportFunctionDialogs();
  ~TScriptedReportFunctionDialogs() override;

  void ShowStartingLabelForm(int rows, int columns, int& row, int& column) override;
  void ShowReportLetterForm(const std::string& templateFileName) override;
  TReportOptionsValues ShowReportOptionsForm(TReportOptionsLayout layout, const TReportOptionsValues& values) override;

  int Row = 1;
  int Column = 1;
  std::vector<std::pair<int, int>> LabelSheets;  // rows, columns asked with
  std::vector<std::string> Letters;
  std::vector<TReportOptionsLayout> OptionLayouts;
  std::vector<TReportOptionsValues> OptionsGiven;
  std::vector<TReportOptionsValues> OptionAnswers;  // taken in order

 private:
  IReportFunctionDialogs* previous_;
};

// A report over ppDBRows whose detail band shows the label "Answer" and
// runs `code` before it prints.
std::string CodeTemplate(const std::string& code);

// Runs fixture templates with the framework's report-language functions
// over tables of the test, the questions answered by scripted dialogs.
class TReportFunctionRun {
 public:
  TReportFunctionRun();

  // The texts printed, page by page in order.
  std::vector<std::string> Texts(const std::string& templateText);
  std::vector<report::Page> Pages(const std::string& templateText);
  // What `expression` gives on a report of one row, printed by a label that
  // the detail band's code sets; `code` runs first.
  std::string Print(const std::string& expression, const std::string& code = {});
  // A table of one Integer column "N" with the values 1 to count.
  report::Table& Rows(int count);

  report::PipelineSet Pipelines;
  report::FunctionRegistry Functions;
  report::DeviceRegistry Devices = report::DeviceRegistry::withFileDevices();
  report::ReportRunOptions Options;
  TScriptedDialogService Dialogs;
  TScriptedReportFunctionDialogs FunctionDialogs;

 private:
  std::vector<std::unique_ptr<report::Table>> tables_;
};
