// The road a report takes: a procedure, its rows in a table, pipelines and a
// run to PDF.
#include <gtest/gtest.h>

#include <filesystem>

#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/reportdb/db_row_source.h"
#include "support/platform/report/report_fixture.h"

namespace {

class ReportEndToEnd : public db::testing::DatabaseTest {};

TEST_F(ReportEndToEnd, ProcedureRowsPrintThroughTheSampleToPdf) {
  report_testing::EnsureGuiApplication();
  // Two receipts of two payment rows each. The first adds up to 100.10 + 200.20 = 300.30, and 320
  // tendered leaves 19.70 change; the second adds up to 0.10 + 0.20 = 0.30. The codes 252 and 246
  // are ü and ö in the database's one-byte text.
  Db().ExecuteImmediate(
      "create procedure SAMPLE_RECEIPTS returns (TaxReceiptID integer, UIReceiptNbr varchar(10), "
      "OwnerName varchar(40), PayDtlAmount numeric(18,4), AmountTendered numeric(18,4)) as begin "
      "TaxReceiptID = 1; UIReceiptNbr = 'R-0001'; OwnerName = 'Smith, Ann'; AmountTendered = 320; "
      "PayDtlAmount = 100.10; suspend; PayDtlAmount = 200.20; suspend; "
      "TaxReceiptID = 2; UIReceiptNbr = 'R-0002'; OwnerName = 'M' || ascii_char(252) || 'ller, J' || "
      "ascii_char(246) || 'rg'; AmountTendered = 0.30; PayDtlAmount = 0.10; suspend; PayDtlAmount = 0.20; "
      "suspend; end");
  // The order keeps the rows of one receipt together, as the grouping on paper needs.
  db::Statement q(Db(), "select * from SAMPLE_RECEIPTS order by TaxReceiptID");
  report::DbRowSource source(q);
  report::Table parcels;
  ASSERT_EQ(parcels.fill(source, 100), report::FillResult::Completed);
  report::Table options = report_testing::LoadRows(report_testing::ReportFixture("sample_receipt/sys_options.rows"));

  report::PipelineSet pipelines;
  // The pipelines are given the addresses of the tables, so both tables must outlive the run.
  pipelines.add("ppDBParcels", "Parcels", &parcels);
  pipelines.add("ppDBSysOptions", "SysOptions", &options);
  report::FunctionRegistry functions;
  report::AddBuiltinFunctions(functions);
  auto model = report::ReportModel::loadFile(report_testing::ReportFixture("sample_receipt/sample_receipt.rtm"));
  std::string folder = report_testing::TestFolder("end_to_end");
  report::ReportRunOptions o;
  o.device = report::PdfDeviceName;
  o.fileName = folder + "/receipts.pdf";
  report::ReportRun(*model, pipelines, functions, report::DeviceRegistry::withFileDevices(), o).print();

  // With -layout, words printed side by side stay on one line of text, which lets "Change $19.70"
  // be found as one piece. The final "-" sends the text to standard output.
  std::string text = report_testing::CommandOutput("pdftotext -layout '" + o.fileName + "' -");
  for (const char* expected : {"SMITH, ANN", "$300.30", "Change $19.70", "MÜLLER, JÖRG", "$0.30", "Page 1 of 1"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
  // pdftotext ends each page with a form feed, so two of them mean one page for each receipt.
  // "Page 1 of 1" above fits this: the page count is per receipt, not for the whole file.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
  // The checks above do not leave the test when they fail, so the folder is removed in that case
  // too.
  std::filesystem::remove_all(folder);
}

}  // namespace
