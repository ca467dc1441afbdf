/*
 * Runs small report templates in memory and hands back the text they print, so a report-language
 * expression can be checked by its output. Print wraps the expression in a template, Texts
 * collects the text items of the pages, and Pages loads and runs the model with the registered
 * functions. Questions the functions ask go to scripted dialogs, which note the request and answer
 * from preset fields.
 */
#include "report_function_run.h"

#include "platform/report/builtin_functions.h"
#include "reportframework/rules/qor_routines.h"
#include "reportframework/rules/vns_routines.h"

// The setter hands back the dialogs in force before, which the destructor restores. Nested objects
// must therefore end in reverse order of creation.
TScriptedReportFunctionDialogs::TScriptedReportFunctionDialogs() : previous_(SetReportFunctionDialogs(this)) {}

TScriptedReportFunctionDialogs::~TScriptedReportFunctionDialogs() {
  SetReportFunctionDialogs(previous_);
}

void TScriptedReportFunctionDialogs::ShowStartingLabelForm(int rows, int columns, int& row, int& column) {
  LabelSheets.emplace_back(rows, columns);
  row = Row;
  column = Column;
}

void TScriptedReportFunctionDialogs::ShowReportLetterForm(const std::string& templateFileName) {
  Letters.push_back(templateFileName);
}

TReportOptionsValues TScriptedReportFunctionDialogs::ShowReportOptionsForm(TReportOptionsLayout layout,
                                                                           const TReportOptionsValues& values) {
  OptionLayouts.push_back(layout);
  OptionsGiven.push_back(values);
  // An empty queue acts like accepting the form unchanged; otherwise answers are used up from the
  // front, one per call.
  if (OptionAnswers.empty()) return values;
  TReportOptionsValues answer = OptionAnswers.front();
  OptionAnswers.erase(OptionAnswers.begin());
  return answer;
}

TReportFunctionRun::TReportFunctionRun() {
  report::AddBuiltinFunctions(Functions);
  AddQorRoutines(Functions);
  AddVnsRoutines(Functions);
  Options.dialogs = &Dialogs;
  // A fixed time, 2 March 2024 at 9:30, keeps output that shows the print time the same from run
  // to run.
  Options.printTime = EncodeDateTime(2024, 3, 2, 9, 30, 0, 0);
}

std::vector<report::Page> TReportFunctionRun::Pages(const std::string& templateText) {
  auto model = report::ReportModel::loadText(templateText, "functions.rtm");
  return report::ReportRun(*model, Pipelines, Functions, Devices, Options).pages();
}

std::vector<std::string> TReportFunctionRun::Texts(const std::string& templateText) {
  std::vector<std::string> texts;
  for (const report::Page& page : Pages(templateText))
    for (const report::DrawItem& item : page.items)
      if (item.kind == report::ItemKind::Text) texts.push_back(item.text);
  return texts;
}

report::Table& TReportFunctionRun::Rows(int count) {
  auto table = std::make_unique<report::Table>();
  table->defineColumns({{"N", report::ColumnType::Integer, 0}});
  for (int i = 1; i <= count; ++i) table->append().set(0, report::Value::Integer(i)).post();
  // The table sits on the heap, so the returned reference stays valid when tables_ grows.
  tables_.push_back(std::move(table));
  return *tables_.back();
}

std::string TReportFunctionRun::Print(const std::string& expression, const std::string& code) {
  // A table the test has already added as ppDBRows is kept. The label prints once per row, so two
  // rows would answer "(2 texts)" instead of the value.
  if (!Pipelines.find("ppDBRows")) Pipelines.add("ppDBRows", "Rows", &Rows(1));
  std::vector<std::string> texts =
      Texts(CodeTemplate(code + (code.empty() ? "" : ";\n") + "Answer.Caption := " + expression));
  return texts.size() == 1 ? texts[0] : "(" + std::to_string(texts.size()) + " texts)";
}

std::string CodeTemplate(const std::string& code) {
  return R"(object Answers: Report
  DataPipeline = ppDBRows
  object Detail: DetailBand
    Height = 0.2
    object Answer: Label
      Bounds = [0, 0, 6, 0.2]
    end
  end
  object Code: Script
    Target = Detail.BeforePrint
    Text = <<END_CODE
)" + code +
         R"(
    END_CODE
  end
end
)";
}
