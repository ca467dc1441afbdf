/*
 * Drives the tax bill statistics graph frame as a user would: pick a period and a summary, press
 * Calc Graph, then read the rows, chart, lists and printed PDF back. The fixture fills a test
 * database with bills and receipts and opens the program's global storage on it, so the frame must
 * be built after SetUp and be gone before TearDown. Dialogs are answered by replacing process-wide
 * hooks or by queueing answers, in both cases ahead of the click that needs them. Each replaced
 * hook has to be put back, since it would outlive the test's locals.
 */
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/text_basics.h"
#include "platform/report/table.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/screens/print_by_file_form.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reports/screens/jx_tax_bill_stats_graph_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/report_run_fixture.h"
#include "support/reports/rules/report_forms_fixture.h"

namespace {

// The worked example's W24 bills with their receipts and authorities, the
// shipped templates, and the program's storage open on the database.
class TaxBillGraphTest : public ReportFormsTest {
 protected:
  // The base fixture comes first because Commit and DatabasePath work on the database it sets up.
  // The rows go in through the fixture's own connection; the global storage is opened on the same
  // database only once they are all there.
  void SetUp() override {
    ReportFormsTest::SetUp();
    for (const char* values :
         {"'CNTY', 'County', 1", "'DRAIN', 'Drain', 2", "'SCHOOL', 'School', 3", "'TWP', 'Township', 4"})
      Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + values +
             ")");
    PostFiveReceipts();
    // There is no where clause, so each row of TAXES gets its own code as its title.
    Commit("update TAXES set REPORTTITLE = UITAXCODE");
    AddParcelsOfTheBills();
    StartStorageUnit();
    // The storage's database has to be pointed at the test database before Open.
    db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
    Storage()->Open();
  }
  // Undoes SetUp in reverse: the global storage closes and its unit ends before the base fixture
  // takes down what lies under it.
  void TearDown() override {
    Storage()->Close();
    EndStorageUnit();
    ReportFormsTest::TearDown();
  }

  // Texts of a list's first column in display order, top-level rows only. Duplicates are kept, so
  // callers can notice a code listed twice.
  static std::vector<std::string> Column0(QTreeWidget* list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      texts.push_back(list->topLevelItem(row)->text(0).toStdString());
    return texts;
  }
};

// W24 by authority and current levy: a bar per authority with its levy in
// the legend; pie redraws at once; by detail, calculated twice, each tax
// code is listed once.
// The run's progress windows, with the captions they were given when shown.
class TCaptionsOfProgress : public TScriptedReportRunUi {
 public:
  class TProgress : public TReportProgress {
   public:
    // Holds a reference to the outer object's list, not a copy: the run owns and destroys its
    // progress windows, while the captions stay readable afterwards. The outer object must
    // therefore outlive the windows it creates.
    explicit TProgress(std::vector<std::string>& shown) : FShown(shown) {}

   protected:
    // Records one entry a refresh, as "caption / label", for example "Graph Progress / Preparing
    // graph, please wait...". The same text can appear several times.
    void Refresh() override { FShown.push_back(GetCaption() + " / " + GetLabelCaption()); }

   private:
    std::vector<std::string>& FShown;
  };
  std::unique_ptr<TReportProgress> CreateProgress() override { return std::make_unique<TProgress>(Shown); }
  std::vector<std::string> Shown;
};

TEST_F(TaxBillGraphTest, TheTaxBillGraphChartsTheLevyOfEachAuthorityAndListsEachTaxCodeOnce) {
  TCaptionsOfProgress progress;
  IReportRunUi* previousUi = SetReportRunUi(&progress);
  // Puts the previous run UI back even when an ASSERT leaves the test early. Declared after
  // progress and before the frame, it is destroyed between them: the frame goes first, then the
  // hook is restored, and only then does the recorder it pointed to disappear.
  struct Restore {
    IReportRunUi* ui;
    ~Restore() { SetReportRunUi(ui); }
  } restore{previousUi};
  TJXTaxBillStatsGraphFrame frame;
  frame.resize(1000, 640);
  frame.show();
  frame.InializeGraph();
  EXPECT_EQ(frame.NoDataText(), "Select a summary category and a tax period for graph reporting");
  EXPECT_EQ(frame.cmbGraphValues->currentText().toStdString(), "Current Tax Levy");
  // Guards the next step: on a combo that is not editable, setCurrentText with an unknown text
  // changes nothing.
  ASSERT_GE(frame.cbTaxPeriod->findText("W24"), 0);
  frame.cbTaxPeriod->setCurrentText("W24");
  EXPECT_EQ(frame.NoDataText(), "Select a summary category for graph reporting");
  // Choosing the period alone already writes the filter line; no calculation is needed for it.
  EXPECT_EQ(frame.FilterLines.Text(), TStringList({"CBTAXPERIOD=W24"}).Text());
  frame.cmbSummary->setCurrentText("Authority");
  // The button's caption tells the state: "Refresh Graph" once a summary is chosen but not yet
  // computed, "Calc Graph" again after the run.
  EXPECT_EQ(frame.JvButton1->text().toStdString(), "Refresh Graph");
  frame.chkShowLegend->click();
  frame.JvButton1->click();
  EXPECT_EQ(frame.JvButton1->text().toStdString(), "Calc Graph");
  EXPECT_NE(std::find(progress.Shown.begin(), progress.Shown.end(), "Graph Progress / Preparing graph, please wait..."),
            progress.Shown.end());
  // rfind with position 0 tests for a prefix, so this counts the entries that do not start with
  // "Graph Progress".
  EXPECT_EQ(std::count_if(progress.Shown.begin(), progress.Shown.end(),
                          [](const std::string& shown) { return shown.rfind("Graph Progress", 0) != 0; }),
            0)
      << "every window of the graph's run is captioned Graph Progress";
  ASSERT_NE(frame.Rows(), nullptr);
  std::vector<std::string> legends;
  for (size_t row = 0; row < frame.Rows()->size(); ++row) legends.push_back(frame.LegendText(row));
  // The four amounts add up to 5,647.80, which is four times 1,411.95.
  EXPECT_EQ(legends, (std::vector<std::string>{"County: $1,502.00", "Drain: $180.00", "School: $3,595.04",
                                               "Township: $370.76"}));
  // The pointer is kept for the pie check below, which relies on the frame redrawing into this
  // same chart and replacing its series.
  QChart* chart = frame.chtData->chart();
  ASSERT_EQ(chart->series().size(), 1);
  auto* bars = qobject_cast<QAbstractBarSeries*>(chart->series()[0]);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->count(), 4);
  auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->categories(), QStringList({"County", "Drain", "School", "Township"}));
  QStringList marks;
  // The marks are looked for among the chart's direct children, as plain text items; marks nested
  // deeper would not be found.
  for (QGraphicsItem* item : chart->childItems())
    if (auto* mark = dynamic_cast<QGraphicsSimpleTextItem*>(item)) marks << mark->text();
  // Child order is not part of the check. The sort is by character, not by amount: the comma comes
  // before the digits, so "$1,502.00" precedes "$180.00".
  marks.sort();
  EXPECT_EQ(marks, QStringList({"$1,502.00", "$180.00", "$3,595.04", "$370.76"})) << "marks in \"$#,##0.00\"";
  EXPECT_EQ(chart->title().toStdString(), "Tax Bill Statistics<br>Selection for: Authority, by Current Tax Levy");
  EXPECT_EQ(Column0(frame.grdData), (std::vector<std::string>{"County", "Drain", "School", "Township"}));
  EXPECT_EQ(frame.grdData->topLevelItem(0)->text(1).toStdString(), "$1,502.00");
  EXPECT_FALSE(frame.chtData->isHidden());
  // The graph's tab must be in front and pending layout and paint events handled before the
  // picture is taken.
  frame.pcGraph->setCurrentWidget(frame.tbsGraph);
  QApplication::processEvents();
  SaveScreenshot(&frame, "tax_bill_graph_authority");
  frame.rdoPie->click();
  ASSERT_EQ(chart->series().size(), 1);
  EXPECT_NE(qobject_cast<QPieSeries*>(chart->series()[0]), nullptr);

  frame.cmbSummary->setCurrentText("Detail");
  EXPECT_EQ(frame.ComputedSummary, "Authority") << "choosing a summary changes only the button";
  // The second run is the point: if it added to the first one's list instead of replacing it, ten
  // codes would come back rather than five.
  frame.JvButton1->click();
  frame.JvButton1->click();
  std::vector<std::string> codes = Column0(frame.lvDetailData);
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"CNTY", "DRAIN", "FEE", "SCHOP", "TWP"}));
  // The detail summary swaps the tabs: its own list shows and the authority grid's page is hidden.
  EXPECT_TRUE(frame.pcGraph->isTabVisible(frame.pcGraph->indexOf(frame.tbsDetailData)));
  EXPECT_FALSE(frame.pcGraph->isTabVisible(frame.pcGraph->indexOf(frame.tbsData)));

  // Every visit asks for a summary again.
  frame.InializeGraph();
  EXPECT_EQ(frame.NoDataText(), "Select a summary category and a tax period for graph reporting");
}

// Print: the built-in report with the chart, the authorities' rows to the
// cent, the notation asked once and the filter criteria; by detail the tax
// codes; nothing without a chart.
TEST_F(TaxBillGraphTest, PrintingTheTaxBillGraphPrintsTheChartTheRowsAndTheCriteria) {
  TJXTaxBillStatsGraphFrame frame;
  frame.resize(1000, 640);
  frame.InializeGraph();
  frame.JvButton2->click();
  EXPECT_TRUE(Capture->Files.empty()) << "nothing charted, nothing printed";
  frame.cbTaxPeriod->setCurrentText("W24");
  frame.cmbSummary->setCurrentText("Authority");
  frame.JvButton1->click();
  // Queued before the click, because the notation box is answered while the click is still being
  // handled.
  Dialogs.QueueInputBoxAnswer(mrOk, "FOR THE BOARD");
  frame.JvButton2->click();
  ASSERT_EQ(Capture->Files.size(), 1u);
  EXPECT_EQ(Dialogs.InputBoxes().size(), 1u);
  EXPECT_EQ(Dialogs.InputBoxes().front().Caption, "Report Notation");
  std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* shown : {"Sample County", "FOR THE BOARD", "Tax Bill Statistics", "County", "$1,502.00", "Drain",
                            "$180.00", "School", "$3,595.04", "Township", "$370.76", "Report Filter Criteria"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // An empty result means the text matches the reference. The print time is taken out first, as it
  // differs from run to run.
  EXPECT_EQ(CompareWithReference("fixtures/reports/references/tax_bill_graph_authority", WithoutPrintTime(text)), "");
  KeepFirstPagePicture(Capture->Files.back(), "tax_bill_graph_print");

  // Switched off for the second print only; the last check of the test looks for the missing
  // criteria heading.
  frame.ckbShowFilterCriteria->setChecked(false);
  frame.cmbSummary->setCurrentText("Detail");
  frame.JvButton1->click();
  Dialogs.QueueInputBoxAnswer(mrOk, "");
  frame.JvButton2->click();
  ASSERT_EQ(Capture->Files.size(), 2u);
  text = PdfPages(Capture->Files.back()).at(0);
  for (const char* shown : {"SCHOP", "CNTY", "$3,595.04"}) EXPECT_NE(text.find(shown), std::string::npos) << shown;
  EXPECT_EQ(CompareWithReference("fixtures/reports/references/tax_bill_graph_detail", WithoutPrintTime(text)), "");
  EXPECT_EQ(text.find("Report Filter Criteria"), std::string::npos) << text;
}

// Advanced: OK takes the dialog's period and lines without CBTAXYEAR and
// shows its readable filter; Cancel keeps the lines the frame had.
TEST_F(TaxBillGraphTest, AdvancedTakesTheDialogsLinesOnOkAndKeepsTheFramesOnCancel) {
  TJXTaxBillStatsGraphFrame frame;
  frame.InializeGraph();
  frame.cbTaxPeriod->setCurrentText("W24");
  // A reference to the program-wide entry, so assigning to it replaces the dialog for everyone.
  // The copy below is what allows it to be put back.
  auto& entry = ReportFilterDialogs().ShowTaxReportsFilterForm;
  const auto previous = entry;
  bool accept = true;
  entry = [&accept](TStringList& criteria, TTaxReportFilterOptions& options) {
    // Checked on both openings. At the second one the frame already holds two lines, yet the
    // dialog must still start from none.
    EXPECT_EQ(criteria.Count(), 0) << "the dialog opens on emptied lines";
    EXPECT_TRUE(options.HideTaxYear);
    criteria.Add("CBTAXPERIOD=S24");
    criteria.Add("CBTAXYEAR=2024");
    criteria.Add("EDTBEGINPARCELNBR=12-345-1");
    options.EnglishSQL = "Tax Period = S24";
    return accept;
  };
  frame.btnAdvanced->click();
  EXPECT_EQ(frame.cbTaxPeriod->currentText().toStdString(), "S24");
  EXPECT_EQ(frame.FilterLines.Text(), TStringList({"CBTAXPERIOD=S24", "EDTBEGINPARCELNBR=12-345-1"}).Text());
  EXPECT_EQ(frame.memParcels->toPlainText().toStdString(), "Tax Period = S24");
  EXPECT_TRUE(frame.NeedsRecalculation);
  accept = false;
  frame.btnAdvanced->click();
  EXPECT_EQ(frame.FilterLines.Text(), TStringList({"CBTAXPERIOD=S24", "EDTBEGINPARCELNBR=12-345-1"}).Text());
  // The replaced entry refers to the local flag and must not stay installed after the test
  // returns.
  entry = previous;
}

// Parcels read from a file on the Advanced dialog's Print By page, into the
// key list the graph hands it: the graph totals only their bills.
TEST_F(TaxBillGraphTest, AParcelListFromAFileOnTheAdvancedDialogLimitsTheGraph) {
  const std::string list = Program->Root() + "parcels.txt";
  // The unnamed stream is destroyed at the end of this statement, so the file is written and
  // closed before anything reads it. Binary mode keeps the line end exactly as given.
  std::ofstream(list, std::ios::binary) << "12-345-1\r\n";
  TJXTaxBillStatsGraphFrame frame;
  frame.resize(1000, 640);
  frame.InializeGraph();
  auto& entry = ReportFilterDialogs().ShowTaxReportsFilterForm;
  const auto previous = entry;
  entry = [&](TStringList& criteria, TTaxReportFilterOptions& options) {
    EXPECT_NE(options.KeyList, nullptr) << "the Print By lists need the key list";
    TQVReportPrintByFrame printBy;
    // The frame needs the key list before the box is clicked, as the parcels read from the file go
    // into it.
    printBy.SetTempData(options.KeyList);
    // Registered before the click below, which opens the file form modally and would otherwise
    // wait for a user. The cast is unchecked and relies on the next modal window being that form.
    OnNextModal([&](QWidget* dialog) {
      auto& form = *static_cast<TVNSPrintByFileForm*>(dialog);
      form.edtFileName->setText(QString::fromStdString(list));
      form.btnOK->click();
    });
    printBy.ckbEditList->click();
    EXPECT_TRUE(printBy.ckbEditList->isChecked());
    // The assignment replaces all lines, so it has to come before the print-by values are written;
    // the other way round it would wipe them.
    criteria = TStringList{"CBTAXPERIOD=W24"};
    printBy.GetSpecificControlsValues(criteria);
    options.EnglishSQL = "from the file";
    return true;
  };
  frame.btnAdvanced->click();
  // Restored right after the click, ahead of the ASSERTs that could leave the test early.
  entry = previous;
  EXPECT_FALSE(Trim(frame.FilterLines.Values("PRINTFROMFILE2")).empty()) << frame.FilterLines.Text();
  frame.cmbSummary->setCurrentText("Authority");
  frame.JvButton1->click();
  ASSERT_NE(frame.Rows(), nullptr);
  std::vector<std::string> legends;
  for (size_t row = 0; row < frame.Rows()->size(); ++row) legends.push_back(frame.LegendText(row));
  // Without this an empty graph would pass the next check, which only looks for something absent.
  ASSERT_FALSE(legends.empty());
  // 3,595.04 is the School levy of the whole period in the unfiltered graph, so finding it here
  // would mean the parcel list was ignored.
  EXPECT_EQ(std::find(legends.begin(), legends.end(), "School: $3,595.04"), legends.end())
      << "one bill's levies, not the period's: " << ::testing::PrintToString(legends);
}

// Without the statistics template the chart's place names the missing file
// and Calc Graph computes nothing.
TEST_F(TaxBillGraphTest, WithoutTheStatisticsTemplateTheGraphNamesTheMissingReport) {
  // Removed before the frame is built, so neither its setup nor Calc Graph can find the template.
  std::filesystem::remove(Report("standard/taxbills/tbtotals/TBillSts.rtm"));
  TJXTaxBillStatsGraphFrame frame;
  frame.InializeGraph();
  frame.cbTaxPeriod->setCurrentText("W24");
  frame.cmbSummary->setCurrentText("Authority");
  frame.JvButton1->click();
  EXPECT_EQ(frame.NoDataText(), "Unable to locate report " + frame.TemplateFileName);
  // The message above is compared with the frame's own file name; this check makes sure that name
  // is the statistics template and not an empty text.
  EXPECT_NE(frame.TemplateFileName.find("TBillSts.rtm"), std::string::npos);
  EXPECT_EQ(frame.lblNoData->text().toStdString(), frame.NoDataText());
  // Rows stays null when nothing was computed, so callers must test it before reading rows or
  // legends.
  EXPECT_EQ(frame.Rows(), nullptr);
}

}  // namespace
