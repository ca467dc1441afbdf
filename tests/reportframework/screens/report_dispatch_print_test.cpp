/*
 * Takes a receipt template from the dispatch call to a finished PDF and reads the printed text
 * back with pdftotext. The stored procedure, the registered report class and the template file
 * must all be in place before EditViewExistingReport is called. The dispatch then builds the class
 * through the registered factory, and its ViewReport prints the procedure's rows.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_dispatch.h"
#include "support/reportframework/rules/report_dispatch_fixture.h"

namespace {

// A receipt report class of the test over a two-row procedure, written to
// the PDF file the test names.
class TPdfTestReport : public TVNSQVRptMainCommonExec, public TReportFilterHooks {
 public:
  TPdfTestReport(const std::string& templateFile, std::string pdfFile)
      : TVNSQVRptMainCommonExec(templateFile), pdfFile_(std::move(pdfFile)) {
    ProcedureName = "TEST_DISPATCH_EXEC";
  }
  TReportKinds ReportKinds() const override { return {TReportKind::TaxReceipt, TReportKind::ReceiptReport}; }
  void ViewReport() override {
    // The file name goes into the run options just before the base class prints; set afterwards it
    // would come too late for this run.
    ReportDM->RunOptions().fileName = pdfFile_;
    TVNSQVRptMainCommonExec::ViewReport();
  }

 private:
  std::string pdfFile_;
};

// Returns what pdftotext writes, read in blocks until the pipe is empty; -layout keeps the columns
// of a row side by side. If the pipe cannot be opened the text is empty, and the searches in the
// test then fail.
std::string PdfText(const std::string& path) {
  std::string text;
  FILE* pipe = popen(("pdftotext -layout '" + path + "' -").c_str(), "r");
  if (!pipe) return text;
  std::array<char, 4096> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) text.append(buffer.data(), n);
  pclose(pipe);
  return text;
}

using DispatchPrintTest = ReportDispatchTest;

TEST_F(DispatchPrintTest, AReceiptTemplateWithoutDialogPrintsItsRowsToPDF) {
  Commit(
      "create procedure TEST_DISPATCH_EXEC returns (PARCELNBR varchar(20), AMOUNT numeric(15,2)) as begin"
      " PARCELNBR = '10-001-01'; AMOUNT = 12.50; suspend;"
      " PARCELNBR = '10-002-02'; AMOUNT = 7.25; suspend; end");
  const std::string pdf = Folder.File("receipt.pdf");
  // The factory holds pdf by reference. As pdf is declared first, it is destroyed after the
  // registration and stays valid for every report built here.
  const TReportClassRegistration registration("TVNSQVRptReceiptExecUnit",
                                              [&](const TReportConstruction& args) -> std::unique_ptr<TVNSQVReport> {
                                                return std::make_unique<TPdfTestReport>(args.TemplateFile, pdf);
                                              });
  const std::string path = Folder.File("receipt.rtm");
  // The DataField names must match the procedure's output columns, PARCELNBR and AMOUNT. The
  // display format gives two decimals, hence 12.50 and 7.25 in the text. The temporary stream
  // closes here, before the dispatch opens the file.
  std::ofstream(path, std::ios::binary)
      << "object Receipt: Report\n  Tag = 0\n  DataPipeline = ppDBParcels\n  PaperName = 'Letter'\n"
         "  Margins = [0.5, 0.5, 0.5, 0.5]\n"
         "  object Binding: Label\n    UserName = 'RTMDMNAME'\n"
         "    Caption = 'JXPARCELDM&JX_RPT_TAX_RECEIPT_EXEC&PRINTTOPDF'\n  end\n"
         "  object Detail: DetailBand\n    Height = 0.3\n"
         "    object Parcel: Field\n      Bounds = [0, 0, 2, 0.2]\n      DataField = 'PARCELNBR'\n    end\n"
         "    object Amount: Field\n      Bounds = [3, 0, 2, 0.2]\n      DataField = 'AMOUNT'\n"
         "      DisplayFormat = '#,0.00'\n    end\n  end\nend\n";
  TStringList criteria{"TaxReceiptIDList_In=1"};
  // Not to the printer, without a dialog and without a key list; the PDF comes from the report
  // class alone.
  EditViewExistingReport(path, "VIEW", &criteria, false, true, nullptr);
  EXPECT_TRUE(DialogsShown.empty());
  // Stops here when there is no file, as the text checks would only repeat that failure.
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("10-001-01"), std::string::npos) << text;
  EXPECT_NE(text.find("12.50"), std::string::npos) << text;
  EXPECT_NE(text.find("10-002-02"), std::string::npos) << text;
  EXPECT_NE(text.find("7.25"), std::string::npos) << text;
}

}  // namespace
