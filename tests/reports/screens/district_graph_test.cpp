/*
 * Exercises the district statistics graph from the refresh button through chart, print and
 * advanced filter to its place on the parcel screen. InializeGraph sets up a visit, the summary
 * and year boxes choose what is totalled, and JvButton1 calculates the Elements that chart, grid
 * and print draw on. The advanced filter reaches the frame through a replaceable function in
 * ReportFilterDialogs, which the tests swap for their own and put back. The fixture opens the
 * program's storage on the test database, so the totals are calculated from real rows.
 */
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/dbtesting/test_database.h"
#include "parcels/screens/master_file_frame.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/screens/print_by_file_form.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reportframework/screens/report_progress_form.h"
#include "reports/screens/install_tax_reports_ui.h"
#include "reports/screens/jx_district_statistics_graph_frame.h"
#include "reports/screens/jx_tax_bill_stats_graph_frame.h"
#include "reports/screens/qor_graph_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reports/rules/parcel_report_fixture.h"

namespace {

// A graph whose refresh notes the refreshing flag and whose grid may fail.
class TProbeGraphFrame : public TQorGraphFrame {
 public:
  // Notes the flag from inside a refresh, the one moment a caller outside could not look at it.
  void RefreshData() override { SeenRefreshing.push_back(Refreshing()); }
  // Throws on request, to break a refresh off halfway.
  void RefreshGrid() override {
    if (FailGrid) throw std::runtime_error("no rows");
  }
  bool FailGrid = false;
  std::vector<bool> SeenRefreshing;
};

// Clicks twice, once cleanly and once with a failing grid. A flag left set after the failure would
// make the frame look busy for good.
TEST(GraphFrame, TheRefreshingFlagHoldsOnlyWhileARefreshRuns) {
  TProbeGraphFrame frame;
  EXPECT_FALSE(frame.Refreshing());
  frame.JvButton1Click();
  EXPECT_FALSE(frame.Refreshing());
  frame.FailGrid = true;
  EXPECT_THROW(frame.JvButton1Click(), std::runtime_error);
  EXPECT_FALSE(frame.Refreshing()) << "cleared also when a step fails";
  // The second entry comes from the click that failed, which shows that the data step runs before
  // the grid step.
  EXPECT_EQ(frame.SeenRefreshing, (std::vector<bool>{true, true}));
}

// The bottom axis' labels of a bar chart.
std::vector<std::string> AxisLabels(QChart* chart) {
  // Only category axes have labels to read, so a chart without one, such as a pie, gives an empty
  // list.
  std::vector<std::string> labels;
  for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
      for (const QString& label : categories->categories()) labels.push_back(label.toStdString());
  return labels;
}

// The marks shown over the bars.
std::vector<std::string> Marks(QChart* chart) {
  // The marks are text items placed directly on the chart. Hidden ones are skipped, so switching
  // the labels off shows up as an empty list. The result is sorted and says nothing about the
  // order of the bars.
  std::vector<std::string> marks;
  for (QGraphicsItem* item : chart->childItems())
    if (auto* mark = dynamic_cast<QGraphicsSimpleTextItem*>(item); mark != nullptr && mark->isVisible())
      marks.push_back(mark->text().toStdString());
  std::sort(marks.begin(), marks.end());
  return marks;
}

// The parcel fixture with unit 010 named ALPHA TOWNSHIP, 2024 an official
// assessment year, and the program's storage open on it.
class DistrictGraphTest : public ParcelReportTest {
 protected:
  // The base fixture comes first because it provides the database. The rows are committed before
  // the storage opens, and the storage has to be started before it can be pointed at the test
  // database.
  void SetUp() override {
    ParcelReportTest::SetUp();
    Commit("update TAXUNITS set UNITNAME = 'ALPHA TOWNSHIP' where TAXUNIT = '010'");
    Commit(
        "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
        "(2024, '010', 'R', 'TEST', '2024-03-01')");
    StartStorageUnit();
    db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
    Storage()->Open();
  }
  // Takes the steps of SetUp back in reverse, closing the storage before the base fixture is torn
  // down.
  void TearDown() override {
    Storage()->Close();
    EndStorageUnit();
    ParcelReportTest::TearDown();
  }
};

// By unit and taxable value: a bar per unit captioned by its name, the
// legend with the value; by village the name proper-cased; every visit asks
// for a summary again; pie draws the same totals at once.
TEST_F(DistrictGraphTest, TheDistrictGraphChartsTheTotalsOfTheSummary) {
  TJXDistrictStatisticsGraphFrame frame;
  frame.resize(1000, 640);
  frame.show();
  frame.InializeGraph();
  EXPECT_EQ(frame.NoDataText(), "Select a summary category for graph reporting");
  // isHidden tells whether the widget itself was hidden, whichever tab page is in front; isVisible
  // would also depend on its parents.
  EXPECT_FALSE(frame.lblNoData->isHidden());
  EXPECT_TRUE(frame.chtData->isHidden());
  frame.cmbSummary->setCurrentText("Unit");
  frame.cbTaxYear->setCurrentText("2024");
  // Changing a choice does not calculate. The caption turns to Refresh Graph while the choices are
  // newer than the chart and goes back to Calc Graph after the click.
  EXPECT_EQ(frame.JvButton1->text().toStdString(), "Refresh Graph");
  frame.JvButton1->click();
  EXPECT_EQ(frame.JvButton1->text().toStdString(), "Calc Graph");
  ASSERT_EQ(frame.Elements.size(), 2u);
  // The stored name is ALPHA TOWNSHIP: it is proper-cased and Township is shortened to Twp.
  EXPECT_EQ(frame.Elements[0].Caption, "Alpha Twp");
  EXPECT_EQ(frame.LegendText(frame.Elements[0]), "Alpha Twp: $256,434.00");
  QChart* chart = frame.chtData->chart();
  ASSERT_EQ(chart->series().size(), 1);
  auto* bars = qobject_cast<QAbstractBarSeries*>(chart->series()[0]);
  ASSERT_NE(bars, nullptr);
  // count gives the number of bar sets, so every total is a set of its own; that is what gives it
  // a colour and a legend entry.
  EXPECT_EQ(bars->count(), 2) << "a bar, colour and legend entry per total";
  // With the legend off the bars still name their totals and show the value.
  const std::vector<std::string> axis = AxisLabels(chart);
  ASSERT_EQ(axis.size(), 2u);
  // The caption is broken at the space, so long names stack under their bars.
  EXPECT_EQ(axis[0], "Alpha<br>Twp");
  EXPECT_EQ(Marks(chart).size(), 2u);
  EXPECT_NE(std::find(Marks(chart).begin(), Marks(chart).end(), "$256,434.00"), Marks(chart).end());
  // Switching the value redraws the chart without another click on the button. Counts are shown as
  // digits and commas, with no dollar sign.
  frame.cmbGraphValues->setCurrentText("Count");
  for (const std::string& mark : Marks(chart)) EXPECT_EQ(mark.find_first_not_of("0123456789,"), std::string::npos);
  frame.cmbGraphValues->setCurrentText("Taxable");
  // Off and on again: the marks go away with the first click and are back before the legend is
  // checked.
  frame.chkShowLabels->click();
  EXPECT_TRUE(Marks(chart).empty());
  frame.chkShowLabels->click();
  frame.chkShowLegend->click();
  EXPECT_TRUE(chart->legend()->isVisible());
  EXPECT_EQ(chart->title().toStdString(), "District Statistics<br>Selection for: Unit, by Taxable");
  EXPECT_EQ(frame.grdData->topLevelItemCount(), 2);
  EXPECT_FALSE(frame.chtData->isHidden());
  EXPECT_TRUE(frame.lblNoData->isHidden());
  frame.pcGraph->setCurrentWidget(frame.tbsGraph);
  QApplication::processEvents();
  SaveScreenshot(&frame, "district_graph_units");

  // The pie replaces the bars, so the chart still holds one series. The button is not clicked, so
  // the totals are those already calculated.
  frame.rdoPie->click();
  ASSERT_EQ(chart->series().size(), 1);
  EXPECT_NE(qobject_cast<QPieSeries*>(chart->series()[0]), nullptr);

  frame.cmbSummary->setCurrentText("Village");
  frame.JvButton1->click();
  ASSERT_EQ(frame.Elements.size(), 1u);
  EXPECT_EQ(frame.Elements[0].Caption, "City Of Alpha Twp Of Beta");
  SaveScreenshot(&frame, "district_graph_villages");

  // A second visit clears the summary and brings the prompt back, but the value year stays at
  // 2024.
  frame.InializeGraph();
  EXPECT_EQ(frame.cmbSummary->currentIndex(), -1);
  EXPECT_EQ(frame.NoDataText(), "Select a summary category for graph reporting");
  EXPECT_EQ(frame.memParcels->toPlainText().toStdString(), "Value Year: 2024");
}

// Print: the built-in report with the chart and the units' totals in whole
// dollars, the notation asked once.
TEST_F(DistrictGraphTest, PrintingTheDistrictGraphPrintsTheChartAndTheTotals) {
  TJXDistrictStatisticsGraphFrame frame;
  frame.resize(1000, 640);
  frame.InializeGraph();
  // Nothing has been calculated yet, so the click must end before it asks for a notation or writes
  // a file.
  frame.JvButton2->click();
  EXPECT_TRUE(Capture->Files.empty()) << "nothing charted, nothing printed";
  EXPECT_TRUE(Dialogs.InputBoxes().empty());
  frame.cmbSummary->setCurrentText("Unit");
  frame.cbTaxYear->setCurrentText("2024");
  frame.JvButton1->click();
  // Queued before the click, since printing asks for the notation while it runs. The text typed
  // here must turn up on the page.
  Dialogs.QueueInputBoxAnswer(mrOk, "UNITS 2024");
  frame.JvButton2->click();
  ASSERT_EQ(Capture->Files.size(), 1u);
  EXPECT_EQ(Dialogs.InputBoxes().size(), 1u);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* shown :
       {"District Statistics", "UNITS 2024", "District Name", "$256,434", "$305,000", "Report Filter Criteria"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // An empty result means that the page matches the stored reference. The print time is taken out
  // first, as it differs on every run.
  EXPECT_EQ(CompareWithReference("fixtures/reports/references/district_graph", WithoutPrintTime(text)), "");
  KeepFirstPagePicture(Capture->Files.back(), "district_graph_print");
}

// Advanced: the dialog set up for parcels; OK takes its year and lines into
// the calculator's parameters, the filter page and the printed criteria, and
// the graph totals only the parcels chosen; Cancel changes nothing; a new
// value year drops the filter.
TEST_F(DistrictGraphTest, TheAdvancedFilterChoosesTheParcelsTheGraphTotals) {
  // A second official year next to the fixture's 2024, so that the year box has something to
  // change to.
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
      "(2023, '010', 'R', 'TEST', '2023-03-01')");
  TJXDistrictStatisticsGraphFrame frame;
  frame.resize(1000, 640);
  frame.InializeGraph();
  ASSERT_EQ(frame.cbTaxYear->currentText().toStdString(), "2024");
  // Moved away from 2024 so that taking the dialog's year is a real change. A year change by hand
  // drops the filter, as the end of this test shows, and the one made by OK must not.
  frame.cbTaxYear->setCurrentText("2023");
  auto& entry = ReportFilterDialogs().ShowTaxReportsFilterForm;
  // The entry belongs to the whole program, and the lambda below refers to locals of this test, so
  // the old function has to be put back before they go out of scope.
  const auto previous = entry;
  bool accept = true;
  // The lines an accepted dialog would write. Several are picked to be awkward: an empty file
  // name, an amount with a comma and a fractional acreage.
  TStringList answer = {"CBTAXYEAR=2024",
                        "Filter_TaxUnitList=010",
                        "PICKLIST2=7",
                        "PRINTFROMFILE2=",
                        "EDTBEGINPARCELNBR=12-345-1",
                        "RPT_NAMECATEGORY=OWNER",
                        "BEGINCURRENTTAXABLE=1,000",
                        "ENDCURRENTTAXABLE=900000",
                        "ENDACREAGE=12.5",
                        "FILTER_GETMBOR=N",
                        "Filter_Districts_AnyYN=Y"};
  // Stands in for the dialog: it checks the options the frame passes in, then writes the answer.
  // Because accept and answer are captured by reference, later steps change the outcome by
  // assigning to them.
  entry = [&](TStringList& criteria, TTaxReportFilterOptions& options) {
    EXPECT_FALSE(options.ShowAuthorityTab || options.ShowOrderTab || options.ShowTaxBillOptionsTab ||
                 options.ShowPrintAllZero || options.ShowToPrinter);
    EXPECT_TRUE(options.HideTaxPeriod && !options.HideTaxYear && options.ExcludeRetiredClasses &&
                options.ShowResQualAg && !options.HideSwampCode && options.ParcelReportMode);
    EXPECT_EQ(options.DefaultRollTypes, "ADV&IFT");
    EXPECT_NE(options.KeyList, nullptr);
    criteria = answer;
    // Criteria and text are written on Cancel too, so the frame has to look at the return value to
    // leave its filter alone.
    options.EnglishSQL = accept ? "Value Year = 2024 and Tax Units = 010" : "cancelled";
    return accept;
  };
  frame.btnAdvanced->click();
  EXPECT_EQ(frame.cbTaxYear->currentText().toStdString(), "2024");
  EXPECT_TRUE(frame.NeedsRecalculation);
  const TJXRptDistrictExecParams& p = frame.ProcParams;
  EXPECT_EQ(p.Filter_TaxYear, 2024) << "taking the dialog's year keeps its filter";
  EXPECT_EQ(p.Filter_TaxUnit_List, "010");
  EXPECT_EQ(p.ParcelNbrList_In, "7");
  EXPECT_EQ(p.BeginParcelNbr_In, "12-345-1");
  EXPECT_EQ(p.NameRange_CatCode, "OWNER");
  // 1,000 is not read as a number because of its comma and the lower bound stays 0, while 900000,
  // written plainly, becomes the upper bound.
  EXPECT_EQ(p.Filter_Taxable_Lower, 0) << "not a number";
  EXPECT_EQ(p.Filter_Taxable_Upper, 900000);
  EXPECT_DOUBLE_EQ(p.Filter_DescribedAcres_Upper, 12.5);
  EXPECT_EQ(p.Filter_GetMbor, "N");
  EXPECT_EQ(p.Filter_Districts_AnyYN, "Y");
  // The answer has no lines for these two parameters, so they come out as N.
  EXPECT_EQ(p.GetNames_In, "N");
  EXPECT_EQ(p.Filter_PriorYearOnly, "N");
  EXPECT_EQ(frame.memParcels->toPlainText().toStdString(), "Value Year = 2024 and Tax Units = 010");
  std::vector<std::string> captions;
  // Caption and value sit in separate fields of a row; joined with a space they can be searched as
  // one text, for example "Tax Units: 010".
  for (size_t row = 0; row < frame.cdsFilterCriteria.size(); ++row)
    captions.push_back(frame.cdsFilterCriteria.value(row, "FieldNames").AsText() + " " +
                       frame.cdsFilterCriteria.value(row, "FieldValues").AsText());
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Tax Units: 010"), captions.end());

  // Cancel: the frame keeps the filter it had.
  accept = false;
  // Year and unit both differ from the filter in force, so taking over either one would show.
  answer = {"CBTAXYEAR=2023", "Filter_TaxUnitList=020"};
  frame.btnAdvanced->click();
  EXPECT_EQ(frame.cbTaxYear->currentText().toStdString(), "2024");
  EXPECT_EQ(frame.ProcParams.Filter_TaxUnit_List, "010");
  EXPECT_EQ(frame.memParcels->toPlainText().toStdString(), "Value Year = 2024 and Tax Units = 010");

  // Unit 010 alone, written as the dialog writes one code: one total, and
  // the print lists the unit's filter.
  accept = true;
  // A single code arrives in Filter_TaxUnit with the list left blank, whereas the first answer
  // used the list. Both forms have to restrict the totals to unit 010.
  answer = {"CBTAXYEAR=2024", "Filter_TaxUnit=010", "Filter_TaxUnitList="};
  frame.btnAdvanced->click();
  // Put back as soon as the last use of the dialog is over.
  entry = previous;
  frame.cmbSummary->setCurrentText("Unit");
  frame.JvButton1->click();
  ASSERT_EQ(frame.Elements.size(), 1u);
  EXPECT_EQ(frame.LegendText(frame.Elements[0]), "Alpha Twp: $256,434.00");
  frame.show();
  frame.pcGraph->setCurrentWidget(frame.tbsFilter);
  QApplication::processEvents();
  SaveScreenshot(&frame, "district_graph_advanced_filter");
  frame.ckbShowFilterCriteria->click();
  EXPECT_FALSE(frame.pcGraph->isTabVisible(frame.pcGraph->indexOf(frame.tbsFilter)));
  EXPECT_EQ(frame.pcGraph->currentWidget(), frame.tbsGraph) << "hiding the shown filter page brings the graph";
  // The page is brought back before printing, so the reference is compared with the filter
  // criteria switched on.
  frame.ckbShowFilterCriteria->click();
  // The notation is confirmed but left blank, which still prints.
  Dialogs.QueueInputBoxAnswer(mrOk, "");
  frame.JvButton2->click();
  ASSERT_EQ(Capture->Files.size(), 1u);
  EXPECT_EQ(CompareWithReference("fixtures/reports/references/district_graph_unit_010",
                                 WithoutPrintTime(PdfPages(Capture->Files.back()).at(0))),
            "");
  KeepFirstPagePicture(Capture->Files.back(), "district_graph_print_unit_010");

  // A visit keeps the filter; a new value year drops it.
  frame.InializeGraph();
  EXPECT_EQ(frame.ProcParams.Filter_TaxUnit_List, "010");
  // The same kind of change as the one made by OK, but coming from the box itself: parameters,
  // lines and text go back to the bare value year.
  frame.cbTaxYear->setCurrentText("2023");
  EXPECT_EQ(frame.ProcParams.Filter_TaxUnit_List, "");
  EXPECT_EQ(frame.ProcParams.Filter_TaxYear, 2023);
  EXPECT_EQ(frame.FilterLines.Count(), 0);
  EXPECT_EQ(frame.memParcels->toPlainText().toStdString(), "Value Year: 2023");
  // Stops here if the count is wrong, because the next checks read row 0.
  ASSERT_EQ(frame.cdsFilterCriteria.size(), 1u);
  EXPECT_EQ(frame.cdsFilterCriteria.value(0, "FieldNames").AsText(), "Value Year:");
  EXPECT_EQ(frame.cdsFilterCriteria.value(0, "FieldValues").AsText(), "2023");
}

// Parcels read from a file on the Advanced dialog's Print By page: the graph
// totals only them, and its captions name the file, from the lines the page
// writes.
TEST_F(DistrictGraphTest, AParcelListFromAFileIsNamedInTheCaptions) {
  const std::string list = Folder().File("parcels.txt");
  // Binary mode keeps the line end as the two characters written here on every platform.
  std::ofstream(list, std::ios::binary) << "12-345-1\r\n";
  TJXDistrictStatisticsGraphFrame frame;
  frame.resize(1000, 640);
  frame.InializeGraph();
  auto& entry = ReportFilterDialogs().ShowTaxReportsFilterForm;
  const auto previous = entry;
  entry = [&](TStringList& criteria, TTaxReportFilterOptions& options) {
    TQVReportPrintByFrame printBy;
    // The frame works on the key list passed in by the graph, so the parcels read from the file
    // end up where the graph looks for them.
    printBy.SetTempData(options.KeyList);
    // Registered before the click, because the click opens the file dialog modally and does not
    // return until it is closed.
    OnNextModal([&](QWidget* dialog) {
      auto& form = *static_cast<TVNSPrintByFileForm*>(dialog);
      form.edtFileName->setText(QString::fromStdString(list));
      form.btnOK->click();
    });
    printBy.ckbEditList->click();
    EXPECT_TRUE(printBy.ckbEditList->isChecked());
    // The year line is assigned first; assigning after the page had written its lines would throw
    // them away.
    criteria = TStringList{"CBTAXYEAR=2024"};
    printBy.GetSpecificControlsValues(criteria);
    options.EnglishSQL = "from the file";
    return true;
  };
  frame.btnAdvanced->click();
  entry = previous;
  // The file's parcels reach the calculation as a list reference, the parameter PICKLIST2 fills in
  // the test above.
  EXPECT_FALSE(frame.ProcParams.ParcelNbrList_In.empty()) << "the graph is restricted to the file's parcels";
  std::vector<std::string> captions;
  for (size_t row = 0; row < frame.cdsFilterCriteria.size(); ++row)
    captions.push_back(frame.cdsFilterCriteria.value(row, "FieldNames").AsText() + " " +
                       frame.cdsFilterCriteria.value(row, "FieldValues").AsText());
  EXPECT_NE(std::find(captions.begin(), captions.end(), "Parcel Range: From File: " + list), captions.end())
      << ::testing::PrintToString(captions);
}

// The progress window follows the calculation row by row, with Cancel
// disabled, and is hidden again afterwards.
TEST_F(DistrictGraphTest, TheProgressWindowFollowsTheCalculation) {
  TJXDistrictStatisticsGraphFrame frame;
  frame.resize(1000, 640);
  frame.show();
  frame.InializeGraph();
  frame.cmbSummary->setCurrentText("Unit");
  // The frame owns the window and has it from the start, so it can be watched before the first
  // calculation.
  TQorReportProgressForm* progress = frame.ProgressForm;
  EXPECT_EQ(progress->windowTitle().toStdString(), "Graph Progress");
  EXPECT_EQ(progress->GetLabelCaption(), "Preparing Graph....do not disturb");
  EXPECT_TRUE(progress->isHidden());
  std::vector<std::string> counts;
  // Starts as true so that the check below fails if the window was not seen at all.
  bool cancelEnabled = true;
  QTimer watch;
  // A timer of 0 fires whenever events are processed, so it sees the window only if the
  // calculation lets events through. Ticks before the count is visible are skipped.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (progress->isHidden() || !progress->lblCount->isVisible()) return;
    counts.push_back(progress->lblCount->text().toStdString());
    cancelEnabled = progress->CancelButton->isEnabled();
    // Clicking a disabled button does nothing in Qt; if Cancel were enabled, this would break the
    // calculation off and change the totals checked below.
    progress->CancelButton->click();
  });
  watch.start(0);
  frame.JvButton1->click();
  watch.stop();
  ASSERT_FALSE(counts.empty()) << "the window was never seen";
  // The text reads like "1 of 6". Only the part from " of " is compared, as the row caught by the
  // first tick may vary; 6 counts the rows worked through, not the 2 totals.
  EXPECT_EQ(counts.front().substr(counts.front().find(" of ")), " of 6");
  EXPECT_FALSE(cancelEnabled);
  EXPECT_EQ(frame.Elements.size(), 2u) << "Cancel is disabled: the calculation runs to its end";
  EXPECT_TRUE(progress->isHidden());
  EXPECT_FALSE(progress->LabelsVisible());
}

// The parcel screen's page 6 takes the registered frame on first use.
TEST_F(DistrictGraphTest, TheParcelScreenCreatesTheRegisteredGraphOnItsPage) {
  // Has to come first: the parcel screen makes its graph pages from what is registered here.
  InstallTaxReportsUI();
  TQVMasterFileFrame screen;
  screen.pcMasterFile->setCurrentIndex(TQVMasterFileFrame::DistrictGraph);
  QWidget* graph = screen.GetDistrictStatisticsGraphFrame();
  ASSERT_NE(graph, nullptr);
  EXPECT_NE(dynamic_cast<TJXDistrictStatisticsGraphFrame*>(graph), nullptr);
  // The same pointer on the second call shows that a later visit gets the existing frame with its
  // state, not a new one.
  EXPECT_EQ(screen.GetDistrictStatisticsGraphFrame(), graph) << "created once";
  screen.pcMasterFile->setCurrentIndex(TQVMasterFileFrame::TaxBillGraph);
  EXPECT_NE(dynamic_cast<TJXTaxBillStatsGraphFrame*>(screen.GetTaxBillStatsGraphFrame()), nullptr);
}

}  // namespace
