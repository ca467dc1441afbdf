/*
 * Runs reports against a real test database while the screen, printer, dialogs and editor are
 * replaced by objects that count or note what reaches them. SetUp installs these globally and
 * clears the counters, and TearDown puts the former dialogs and run screen back. The template
 * writers produce report files whose fields match columns of the test procedure, and
 * ProcedureCalls tells how often that procedure ran.
 */
#include "report_run_fixture.h"

#include <fstream>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "report_test_procedure.h"
#include "reportframework/rules/report_engine.h"
#include "support/schema/tax_schema.h"

// The counters are static because the device factories capture nothing and so cannot reach a
// fixture object.
int ReportRunTest::ScreenPrints = 0;
int ReportRunTest::PrinterPrints = 0;
size_t ReportRunTest::PrintedPages = 0;

namespace {

// Counts the prints of one device name and the pages printed.
class TCountingDevice : public report::Device {
 public:
  TCountingDevice(int& prints, size_t& pages) : prints_(prints), pages_(pages) {}
  void begin(const report::DeviceJob&) override {}
  void page(const report::Page&) override { ++pages_; }
  // A job counts as a print when it ends, but its pages count as they arrive, so an aborted job
  // can leave pages counted and no print.
  void end() override { ++prints_; }
  void abort() override {}

 private:
  int& prints_;
  size_t& pages_;
};

}  // namespace

void TScriptedReportProgress::Refresh() {
  counts_.push_back(CountLabel());
  // The position may jump past the limit between refreshes, so >= is needed: with a limit of 5, a
  // step from 4 to 8 still cancels. The text is noted first, so the one showing at the cancel is
  // kept.
  if (cancelAtRows_ > 0 && !GetDisableCancel() && Position() >= cancelAtRows_) CancelButtonClick();
}

std::unique_ptr<TReportProgress> TScriptedReportRunUi::CreateProgress() {
  ++ProgressWindows;
  // The limit is copied when the window is made, but Counts is shared by reference, so the texts
  // of successive windows gather in one list.
  return std::make_unique<TScriptedReportProgress>(CancelAtRows, Counts);
}

void TScriptedReportRunUi::DesignReport(const std::string&, report::PipelineSet& pipelines,
                                        const report::ReportRunOptions&, bool saveAllowed, const std::string&) {
  ++Designs;
  DesignSaveAllowed = saveAllowed;
  report::Pipeline* parcels = pipelines.find("Parcels");
  // 0 stands for a missing pipeline or one without a table as well as for an empty table.
  DesignRows = parcels != nullptr && parcels->table() != nullptr ? parcels->table()->size() : 0;
}

db::testing::DatabaseTemplate* ReportRunTest::Template() {
  // The static object is made on the first call and shared by later ones. Its last argument
  // includes the procedure text, so editing the procedure changes it.
  static db::testing::DatabaseTemplate schema(
      "report_runs",
      [](db::Database& database) {
        RunTaxSchemaScripts(database);
        AddReportTestProcedure(database);
      },
      TaxSchemaFingerprint() + ReportTestProcedure);
  return &schema;
}

void ReportRunTest::SetUp() {
  ReportDbTest::SetUp();
  previousDialogs_ = SetDialogService(&Dialogs);
  previousUi_ = SetReportRunUi(&Ui);
  ScreenPrints = PrinterPrints = 0;
  PrintedPages = 0;
  ReportDevices().add(
      {report::ScreenDeviceName, "", "", [] { return std::make_unique<TCountingDevice>(ScreenPrints, PrintedPages); }});
  ReportDevices().add({report::PrinterDeviceName, "", "",
                       [] { return std::make_unique<TCountingDevice>(PrinterPrints, PrintedPages); }});
}

void ReportRunTest::TearDown() {
  // Ui and Dialogs are members of the fixture, so they must not stay installed once it is
  // destroyed.
  SetReportRunUi(previousUi_);
  SetDialogService(previousDialogs_);
  ReportDbTest::TearDown();
}

std::string ReportRunTest::WriteTemplate(const std::string& name, const std::vector<std::string>& fields,
                                         const std::vector<std::string>& moneyFields, bool withTotals,
                                         const std::string& mainPipeline) {
  std::string text =
      "object TestReport: Report\n"
      "  ArchiveFileName = 'Test Report'\n"
      "  DataPipeline = " +
      mainPipeline +
      "\n"
      "  PaperName = 'Letter'\n"
      "  Margins = [0.5, 0.5, 0.5, 0.5]\n"
      "  object PageHead: HeaderBand\n"
      "    Height = 0.4\n"
      "    object Title: Label\n"
      "      Caption = 'Test Report'\n"
      "      Bounds = [0, 0, 3, 0.2]\n"
      "    end\n";
  if (withTotals) {
    text +=
        "    object Lines: Field\n"
        "      Bounds = [5, 0, 2, 0.2]\n"
        "      DataPipeline = ppDBTotals\n"
        "      DataField = 'ParcelNbr'\n"
        "    end\n";
  }
  text +=
      "  end\n"
      "  object Detail: DetailBand\n"
      "    Height = 0.2\n";
  double left = 0;
  // Both loops below share left, so money fields follow the plain ones, 1.5 apart. The second
  // field has left = 1.5 and becomes F15 at "1.5"; the third has 3.0 and becomes F30 at "3". Names
  // stay distinct because left grows with each field.
  auto field = [&](const std::string& dataField, bool money) {
    text += "    object F" + std::to_string(static_cast<int>(left * 10)) + ": Field\n";
    text += "      Bounds = [" + std::to_string(static_cast<int>(left)) +
            (left - static_cast<int>(left) > 0 ? ".5" : "") + ", 0, 1.5, 0.2]\n";
    text += "      DataField = '" + dataField + "'\n";
    if (money) text += "      DisplayFormat = '$#,0.00;($#,0.00)'\n";
    text += "    end\n";
    left += 1.5;
  };
  for (const std::string& name : fields) field(name, false);
  for (const std::string& name : moneyFields) field(name, true);
  text += "  end\nend\n";
  const std::string path = Folder().Path() + "/" + name;
  // The unnamed stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string ReportRunTest::TestTemplate() {
  return WriteTemplate("test.rtm", {"ParcelNbr", "OwnerName"}, {"Levy_Current", "Paid_Current"}, true);
}

std::string ReportRunTest::FrameworkTemplate() {
  return WriteTemplate("framework.rtm", {"ParcelNbr", "OwnerName"}, {"Levy_Current"}, false, "ppDBReport");
}

int64_t ReportRunTest::ProcedureCalls() {
  // A step of 0 reads the sequence without moving it. Sequences stand outside transactions, so
  // calls whose work was rolled back count too.
  return std::stoll(Lookup("select gen_id(TEST_RPT_CALLS, 0) from RDB$DATABASE").value_or("0"));
}
