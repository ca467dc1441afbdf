// The shipped result-report templates run over their filled tables to PDF.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "importexport/rules/results/general_memo_exec.h"
#include "importexport/rules/results/specials_import_error_exec.h"
#include "ground/dbtesting/temp_folder.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/table.h"

namespace {

// Prints one template over the given rows and hands back the words of the finished PDF, so a test
// can search them as plain text. The table is bound by address under ppDBErrors and must stay
// alive until print() returns.
std::string PdfText(const std::string& templateName, report::Table& rows, const std::string& pdf) {
  report::PipelineSet pipelines;
  pipelines.add("ppDBErrors", "Errors", &rows);
  report::FunctionRegistry functions;
  report::AddBuiltinFunctions(functions);
  auto model = report::ReportModel::loadFile(TAX_SOURCE_DIR "/resources/reports/other/" + templateName);
  report::ReportRunOptions options;
  options.device = report::PdfDeviceName;
  options.fileName = pdf;
  report::ReportRun(*model, pipelines, functions, report::DeviceRegistry::withFileDevices(), options).print();
  std::string text;
  // The final "-" sends the text to standard output, where the pipe picks it up. If the pipe
  // cannot be opened the result stays empty, and the callers' searches then fail with their own
  // messages.
  if (FILE* pipe = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r")) {
    char buffer[4096];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, read);
    pclose(pipe);
  }
  return text;
}

TEST(ResultReportsPdfTest, TheShippedTemplatesPrintTheirRecords) {
  db::testing::TempFolder folder;
  TVNSQVGeneralMemoExec memo("GeneralMemo.rtm");
  std::string lines;
  for (int i = 1; i <= 10; ++i) lines += "Result line " + std::to_string(i) + "\r\n";
  memo.SaveErrors(MemoLines(lines));
  const std::string memoText = PdfText("GeneralMemo.rtm", memo.Rows(), folder.Path() + "/memo.pdf");
  for (int i = 1; i <= 10; ++i)
    EXPECT_NE(memoText.find("Result line " + std::to_string(i) + "\n"), std::string::npos) << i << "\n" << memoText;

  TVNSJXSpecialsImportErrorExec findings("ETIFAError.rtm");
  findings.Totals = {3, 1, 0, 2, 1, 7};
  findings.SaveErrors("",
                      {{"12-345-1", "DDA", "125.50", "Parcel not in tax roll", "N", "4"},
                       {"12-345-1", "DDA", "125.50", "Amount is not valid", "N", "4"}},
                      false);
  const std::string findingsText = PdfText("ETIFAError.rtm", findings.Rows(), folder.Path() + "/findings.pdf");
  // The amount went in as the text 125.50 and is looked for as $125.50, so this also covers the
  // currency format applied on the way to the page.
  for (const char* expected : {"12-345-1", "$125.50", "Parcel not in tax roll", "Amount is not valid", "TIFA"})
    EXPECT_NE(findingsText.find(expected), std::string::npos) << expected << "\n" << findingsText;
}

}  // namespace
