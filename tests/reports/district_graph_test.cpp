/*
 * Drives the district statistics graph through its widgets against a test database, then prints it
 * and opens it from the parcel screen. The fixture commits its rows first and opens the storage on
 * the same database afterwards. Each test picks a category and a year, presses the calculate
 * button, and compares the frame's elements with what the chart, the grid or the captured PDF
 * shows.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QPieSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "parcels/master_file_frame.h"
#include "foundation/dialogs/scripted_dialog_service.h"
#include "platform/db/testing/test_database.h"
#include "reports/pdf_print_capture.h"
#include "platform/ui/framework/ui_test_support.h"
#include "reports/support/parcel_report_fixture.h"
#include "reports/ui/install_tax_reports_ui.h"
#include "reports/ui/jx_district_statistics_graph_frame.h"
#include "reports/ui/jx_tax_bill_stats_graph_frame.h"
#include "storage/storage.h"
#include "storage/storage_access.h"

namespace {

// The parcel fixture with unit 010 named ALPHA TOWNSHIP, 2024 an official
// assessment year, and the program's storage open on it.
class DistrictGraphTest : public ParcelReportTest {
 protected:
  void SetUp() override {
    ParcelReportTest::SetUp();
    Commit("update TAXUNITS set UNITNAME = 'ALPHA TOWNSHIP' where TAXUNIT = '010'");
    Commit(
        "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
        "(2024, '010', 'R', 'TEST', '2024-03-01')");
    // The storage unit must be started before `Storage()` is used, and the test database assigned
    // before `Open`. `TearDown` undoes this in reverse, closing the storage before its unit ends.
    StartStorageUnit();
    db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
    Storage()->Open();
  }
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
  // `isHidden` reads the widget's own flag, so the answer does not depend on which tab page is in
  // front.
  EXPECT_FALSE(frame.lblNoData->isHidden());
  EXPECT_TRUE(frame.chtData->isHidden());
  frame.cmbSummary->setCurrentText("Unit");
  frame.cbTaxYear->setCurrentText("2024");
  // Changing the criteria turns the caption to "Refresh Graph"; the click that calculates turns it
  // back to "Calc Graph".
  EXPECT_EQ(frame.JvButton1->text().toStdString(), "Refresh Graph");
  frame.chkShowLegend->click();
  frame.JvButton1->click();
  EXPECT_EQ(frame.JvButton1->text().toStdString(), "Calc Graph");
  ASSERT_EQ(frame.Elements.size(), 2u);
  // The stored name ALPHA TOWNSHIP is proper-cased and its last word shortened to "Twp".
  EXPECT_EQ(frame.Elements[0].Caption, "Alpha Twp");
  EXPECT_EQ(frame.LegendText(frame.Elements[0]), "Alpha Twp: $256,434.00");
  QChart* chart = frame.chtData->chart();
  ASSERT_EQ(chart->series().size(), 1);
  auto* bars = qobject_cast<QBarSeries*>(chart->series()[0]);
  // The cast gives null for any other series type, so the test must stop here before `bars` is
  // used.
  ASSERT_NE(bars, nullptr);
  // Counts the bar sets of the one series: one set for each element, not one series for each.
  EXPECT_EQ(bars->count(), 2);
  EXPECT_EQ(chart->title().toStdString(), "District Statistics<br>Selection for: Unit, by Taxable");
  EXPECT_EQ(frame.grdData->topLevelItemCount(), 2);
  EXPECT_FALSE(frame.chtData->isHidden());
  EXPECT_TRUE(frame.lblNoData->isHidden());
  frame.pcGraph->setCurrentWidget(frame.tbsGraph);
  // Lets Qt carry out the pending layout and painting of the newly chosen tab before the picture
  // is taken.
  QApplication::processEvents();
  SaveScreenshot(&frame, "district_graph_units");

  frame.rdoPie->click();
  // The chart object stays the same while its series is replaced. A count of 1 shows that the bars
  // were removed and not drawn over.
  ASSERT_EQ(chart->series().size(), 1);
  EXPECT_NE(qobject_cast<QPieSeries*>(chart->series()[0]), nullptr);

  frame.cmbSummary->setCurrentText("Village");
  // Unlike the switch to pie, a new category needs a fresh calculation before `Elements` follows
  // it.
  frame.JvButton1->click();
  ASSERT_EQ(frame.Elements.size(), 1u);
  EXPECT_EQ(frame.Elements[0].Caption, "City Of Alpha Twp Of Beta");
  SaveScreenshot(&frame, "district_graph_villages");

  // A second call clears the category, but the criteria text still names value year 2024.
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
  frame.cmbSummary->setCurrentText("Unit");
  frame.cbTaxYear->setCurrentText("2024");
  frame.JvButton1->click();
  // Queued before the click, since the input box opens while the print handler runs.
  Dialogs.QueueInputBoxAnswer(mrOk, "UNITS 2024");
  frame.JvButton2->click();
  ASSERT_EQ(Capture->Files.size(), 1u);
  EXPECT_EQ(Dialogs.InputBoxes().size(), 1u);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  // "$256,434" is the total that the legend in the test above shows as $256,434.00, and "UNITS
  // 2024" is the notation answered in the input box.
  for (const char* shown : {"District Statistics", "UNITS 2024", "District Name", "$256,434", "$305,000",
                            "Report Filter Criteria"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  KeepFirstPagePicture(Capture->Files.back(), "district_graph_print");
}

// The parcel screen's page 6 takes the registered frame on first use.
TEST_F(DistrictGraphTest, TheParcelScreenCreatesTheRegisteredGraphOnItsPage) {
  // The frames have to be registered before the screen is asked for one, because the screen
  // creates them from that registration.
  InstallTaxReportsUI();
  TQVMasterFileFrame screen;
  screen.pcMasterFile->setCurrentIndex(TQVMasterFileFrame::DistrictGraph);
  QWidget* graph = screen.GetDistrictStatisticsGraphFrame();
  ASSERT_NE(graph, nullptr);
  // The screen hands out a plain `QWidget`, so the cast is what proves that the registered class
  // was created.
  EXPECT_NE(dynamic_cast<TJXDistrictStatisticsGraphFrame*>(graph), nullptr);
  EXPECT_EQ(screen.GetDistrictStatisticsGraphFrame(), graph) << "created once";
  screen.pcMasterFile->setCurrentIndex(TQVMasterFileFrame::TaxBillGraph);
  EXPECT_NE(dynamic_cast<TJXTaxBillStatsGraphFrame*>(screen.GetTaxBillStatsGraphFrame()), nullptr);
}

}  // namespace
