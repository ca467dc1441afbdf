// The parcel screen reached as a clerk reaches it: from the task list, from
// a tax bill's "Parcel" view, and back to the parcel's bills.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "cashiering/screens/tax_bill_view_form.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/list_view.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "parcels/screens/images/parcel_images_frame.h"
#include "parcels/screens/legal_description_view_frame.h"
#include "parcels/screens/master_file_form.h"
#include "parcels/screens/master_file_frame.h"
#include "parcels/screens/master_file_inq_assmt_frame.h"
#include "parcels/screens/master_file_names_frames.h"
#include "parcels/screens/master_file_quick_search_form.h"
#include "parcels/screens/parcel_levyx_edit_frame.h"
#include "parcels/screens/parcel_levyx_frame.h"
#include "parcels/screens/parcel_name_form.h"
#include "parcels/screens/parcel_notes_manage_form.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "parcels/screens/tifa_certs_frame.h"
#include "platform/report/table.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/prop_class_list_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reports/screens/jx_district_statistics_graph_frame.h"
#include "reports/screens/jx_tax_bill_stats_graph_frame.h"
#include "reports/screens/qv_parcels_filter_form.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "reports/screens/qv_report_values_frame.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "support/data/procedures/worked_example.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/parcel_rows.h"
#include "taxperiods/screens/denial_bills_form.h"
#include "taxperiods/screens/denial_bills_quick_search_form.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// Each listed parcel's 2024 value rows copied into `year`, dated as many years
// later, with `taxable` (a column or a number).
std::string ValueRowsOf2024Sql(int year, const std::string& taxable, const std::string& parcels) {
  // The dates move by `year` minus 2024: for 2025 the shift is 1 year, so a row dated 2024-03-01
  // is copied as 2025-03-01. The tests that update copied rows find them by these shifted dates.
  const std::string y = std::to_string(year);
  // The inserted columns and the selected ones pair up by position, so a column added to one list
  // has to be added at the same place in the other. `taxable` and `parcels` are pasted in as they
  // come: the column name TAXABLE keeps each row's own figure, 999999 replaces it, and the parcel
  // numbers must arrive already quoted and separated by commas.
  return "insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, TAXABLE,"
         " HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR, PROPERTYCLASS,"
         " SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
         " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) select PARCELNBR, dateadd(" +
         std::to_string(year - 2024) + " year to ASOFDATE), EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, " +
         taxable + ", HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, " + y +
         ", PROPERTYCLASS, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES,"
         " HOMESTEADDATE, TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE from PARCELVALUES where TAXYEAR = 2024"
         " and PARCELNBR in (" +
         parcels + ")";
}

// Unit 010's assessment year, official on `officialDate` (blank: tentative).
std::string AssessmentYearSql(int year, const std::string& officialDate) {
  // The matching clause makes a second call for the same year and unit replace the row instead of
  // adding one. A blank date is written as null without quotes, while a given date such as
  // 2024-03-01 gets its quotes here, so callers pass it bare.
  return "update or insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE)"
         " values (" +
         std::to_string(year) + ", '010', 'R', 'CLERK', " +
         (officialDate.empty() ? std::string("null") : "'" + officialDate + "'") +
         ") matching (ASSESSMENTYEAR, TAXUNIT)";
}

// Fixture for walks through the parcel screen. The main form hosts one form at a time, and a task
// or a step may put another one in its place, so the tests fetch the form again through Parcels()
// or HostedForm() after such a change instead of relying on an earlier pointer. The usual path is
// OpenParcelsOf, which logs in and searches, then Step, then checks on the page that came up.
class QVParcelsWalkTest : public QVMainFormTest {
 protected:
  void PrepareDatabase() override {
    // The worked example's bill of parcel 12-345-1 and the parcel itself.
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    // The parcel is selected out of TAXBILLS, so its number and tax unit agree with the bill by
    // construction, and one parcel arises for each bill found there. OWNERSORTNAME is SMITH JOHN,
    // which is what the owner search for SMITH finds.
    Execute(
        {"insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS,"
         " PREVIOUSCLASS, TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE,"
         " SWAMPCODE, PURCHASEDATE, OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE,"
         " SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE,"
         " CREATEDATE) select PARCELNBR, '01', '02N', '03W', '', '201', '201', TAXUNIT, '', '', '', '',"
         " '1899-12-30', '', '1899-12-30', 'SMITH JOHN', 'MAIN ST', 2.5, '1899-12-30', 0, '1899-12-30',"
         " TAXBILLID, '', '1899-12-30', '', '', '2000-01-01' from TAXBILLS"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    Main->resize(1280, 800);
    // Qt reports isVisible() as false for every child of a window that is not shown, so the tests
    // that look at button visibility need the main form really on screen.
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    // The hosted forms die with the main form, before the parser cache is freed and the base
    // fixture is taken down.
    Main.reset();
    FreeParserINICache();
    QVMainFormTest::TearDown();
  }
  // Clicks a step by its caption. The list is read anew on each call because its entries change
  // with the hosted form; the caption's position becomes the index, so "Names" in the parcel
  // screen's list gives ViewClick(3). A missing caption ends only this helper, as ASSERT_NE
  // returns from the function it stands in, and the calling test runs on; callers therefore check
  // the page or form they expected.
  void Step(const std::string& caption) {
    const std::vector<std::string> steps = Items("lbSteps");
    const auto found = std::find(steps.begin(), steps.end(), caption);
    ASSERT_NE(found, steps.end()) << caption;
    Main->ViewClick(static_cast<int>(found - steps.begin()));
    ProcessEvents();
  }
  // Gives null while another form, such as the tax bills, is hosted. The result is good for the
  // moment of the call and should be fetched again after a step that changes the form.
  TQVMasterFileForm* Parcels() const { return dynamic_cast<TQVMasterFileForm*>(Main->HostedForm()); }
  // Logs the user in, opens the Parcels task and searches the owner SMITH.
  TQVMasterFileForm* OpenParcelsOfSmith(const std::string& user = "CLERK") { return OpenParcelsOf("SMITH", user); }
  // Logs the user in, opens the Parcels task and searches the owner (blank:
  // every parcel).
  TQVMasterFileForm* OpenParcelsOf(const std::string& owner, const std::string& user = "CLERK") {
    // GoogleTest's ASSERT macros return without a value and so cannot be used in a function that
    // returns a pointer. The login is checked with EXPECT_TRUE, and a missing screen is reported
    // below with ADD_FAILURE and a null result, which the callers assert on.
    EXPECT_TRUE(OpenAs(user));
    Main->TaskClick(IndexOfCaption(Main->Tasks(), "Parcels"));
    ProcessEvents();
    TQVMasterFileForm* parcels = Parcels();
    if (!parcels) {
      ADD_FAILURE() << "no parcel screen";
      return nullptr;
    }
    parcels->ParcelQuickSearch()->edtOwnerName->setText(QString::fromStdString(owner));
    QTest::mouseClick(parcels->ParcelQuickSearch()->btnSearch, Qt::LeftButton);
    ProcessEvents();
    return parcels;
  }
};

// Follows one selection through two changes of the hosted form: the owner search selects the
// parcel, "Tax Bills" opens the bill screen with a bill selected, and "Parcel" has to come back to
// the same parcel without a new search.
TEST_F(QVParcelsWalkTest, TheTaskOpensTheScreenAndTheBillsAndParcelHandEachOtherTheParcel) {
  ASSERT_TRUE(OpenAs("CLERK"));
  const int task = IndexOfCaption(Main->Tasks(), "Parcels");
  ASSERT_GE(task, 0);
  Main->TaskClick(task);
  ProcessEvents();
  TQVMasterFileForm* parcels = Parcels();
  ASSERT_NE(parcels, nullptr);
  // The whole list is compared, order included, so a step that is added, renamed or moved shows up
  // here first.
  EXPECT_EQ(Items("lbSteps"),
            (std::vector<std::string>{"General", "Assessment", "Legal Description", "Names", "Images", "Tax Bills",
                                      "Denials", "District Statistics", "Tax Bill Statistics"}));
  TQVMasterFileQuickSearchForm* search = parcels->ParcelQuickSearch();
  ASSERT_NE(search, nullptr);
  search->edtOwnerName->setText("SMITH");
  QTest::mouseClick(search->btnSearch, Qt::LeftButton);
  ProcessEvents();
  EXPECT_EQ(parcels->GetSelectedParcel(), "12-345-1");

  Step("Tax Bills");
  auto* bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  ASSERT_NE(bills->GetSelectedTaxBill(), nullptr);

  Step("Parcel");
  // Fetched again because the bill screen was hosted in between; the earlier pointer says nothing
  // about the form shown now.
  parcels = Parcels();
  ASSERT_NE(parcels, nullptr);
  EXPECT_EQ(parcels->GetSelectedParcel(), "12-345-1");
  EXPECT_TRUE(parcels->Rollout->Collapsed()) << "the parcel's General page shows";
  EXPECT_EQ(parcels->frameMasterFile->pcMasterFile->currentIndex(), TQVMasterFileFrame::General);
  // Lets pending layout and paint events run, so that the screenshot shows the finished page.
  QApplication::processEvents();
  SaveScreenshot(Main.get(), "qv_parcel_from_bill");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVParcelsWalkTest, TheDenialsViewOfABillOpensTheDenialsOfItsParcelAndTheTaskListsThemAll) {
  // Both inserts run as one statement, with period D25 placed before the denial bill that names
  // it. Bill 300 takes its parcel number, unit and class from bill 1, so it belongs to the parcel
  // selected on the screen.
  Execute(
      {"execute block as begin "
       "insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('D25', 'Denial 2025', 2025); "
       "insert into TAXBILLS_DENIALS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, "
       "ADMINFEEYN, PROPERTYCLASS, DENIALDATE, ENDOFGRACE) select 300, PARCELNBR, 'D25', 'N', 'SMITH JOHN', "
       "TAXUNIT, 'N', PROPERTYCLASS, '2025-05-01', '2025-06-30' from TAXBILLS where TAXBILLID = 1; end",
       // The denial search's parcel box takes the county's format, the bills' shape.
       "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('JX.PARCEL.PARCEL_FORMAT', '>99-999-9;1; ', 'Parcel Number Format') matching (OPTIONNAME)"});
  ASSERT_TRUE(OpenAs("CLERK"));
  Main->TaskClick(IndexOfCaption(Main->Tasks(), "Parcels"));
  ProcessEvents();
  ASSERT_NE(Parcels(), nullptr);
  Parcels()->ParcelQuickSearch()->edtOwnerName->setText("SMITH");
  QTest::mouseClick(Parcels()->ParcelQuickSearch()->btnSearch, Qt::LeftButton);
  ProcessEvents();
  Step("Tax Bills");
  ASSERT_NE(dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm()), nullptr);

  Step("Denials");
  auto* denials = dynamic_cast<TVNSManagePAForm*>(Main->HostedForm());
  ASSERT_NE(denials, nullptr);
  // The steps are now those of the denial screen, so the "Parcel" clicked further down is this
  // form's way back and not the tax bill's.
  EXPECT_EQ(Items("lbSteps"),
            (std::vector<std::string>{"General Information", "Tax Period Summary", "Tax Bills", "Parcel", "Receipts"}));
  ASSERT_NE(denials->DenialQuickSearch(), nullptr);
  EXPECT_EQ(denials->DenialQuickSearch()->ParcelNbr(), "12-345-1") << "the parcel box shows it under its mask";
  ASSERT_EQ(denials->List().GetItemCount(), 1);
  // The year comes from period D25, which was entered with tax year 2025.
  EXPECT_EQ(denials->ListView()->topLevelItem(0)->text(1).toStdString(), "2025");
  QApplication::processEvents();
  SaveScreenshot(Main.get(), "qv_denials_from_bill");

  Step("Tax Period Summary");
  EXPECT_EQ(denials->pcPA->currentIndex(), TVNSManagePAForm::ViewSummary);
  Step("Parcel");
  ASSERT_NE(Parcels(), nullptr);
  EXPECT_EQ(Parcels()->GetSelectedParcel(), "12-345-1");

  // This time the screen is reached from the task list and not from a bill, so no step hands it a
  // parcel to start with.
  Main->TaskClick(IndexOfCaption(Main->Tasks(), "Denials"));
  ProcessEvents();
  // The parcel screen was hosted since `denials` was last set, so the pointer is taken again from
  // the main form.
  denials = dynamic_cast<TVNSManagePAForm*>(Main->HostedForm());
  ASSERT_NE(denials, nullptr);
  EXPECT_EQ(denials->List().GetItemCount(), 1) << "the task lists every denial bill";
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVParcelsWalkTest, TheAssessmentAndLegalDescriptionStepsShowTheirPagesForTheSelectedParcel) {
  Execute(
      {"insert into PARCELLEGALS (PARCELNBR, ASOFDATE, TEXT) values ('12-345-1', '2005-03-01', 'LOT 7 OF THE PLAT')"});
  TQVMasterFileForm* parcels = OpenParcelsOfSmith();
  ASSERT_NE(parcels, nullptr);
  ASSERT_EQ(parcels->GetSelectedParcel(), "12-345-1");

  Step("Assessment");
  // One reference serves both steps, because Assessment and Legal Description are pages of the
  // same frame and the parcel form stays hosted between them. A step that brings up another form
  // would need a new lookup.
  const TQVMasterFileFrame& frame = *Parcels()->frameMasterFile;
  EXPECT_EQ(frame.pcMasterFile->currentIndex(), TQVMasterFileFrame::Assessment);
  EXPECT_EQ(frame.frameInqAssmt->lvCurrentYear->topLevelItemCount(), 19);
  EXPECT_FALSE(frame.frameInqAssmt->lvCurrentYear->topLevelItem(0)->text(1).isEmpty()) << "the latest year";
  // The levy exemptions only show in QV: parcel edits are never granted.
  frame.pgcValues->setCurrentIndex(TQVMasterFileFrame::LevyExemptions);
  EXPECT_EQ(frame.frameLevyXs->ParcelNbr(), "12-345-1");
  EXPECT_FALSE(frame.frameLevyXs->btnAdd->isEnabled());
  // The grid is checked as well as the button, since a grid that allows appending would be a
  // second way to enter an exemption.
  EXPECT_FALSE(frame.frameLevyXs->frameParcelLevyXs->cxgLevyxs->Appending);
  // TIFAs only show in QV too.
  frame.pgcValues->setCurrentIndex(TQVMasterFileFrame::TIFAs);
  EXPECT_EQ(frame.frameTIFAs->ParcelNbr(), "12-345-1");
  EXPECT_FALSE(frame.frameTIFAs->btnNewTIFA->isEnabled());
  frame.pgcValues->setCurrentIndex(TQVMasterFileFrame::GeneralValues);

  Step("Legal Description");
  EXPECT_EQ(frame.pcMasterFile->currentIndex(), TQVMasterFileFrame::Legal);
  ASSERT_EQ(frame.frameLegalView->tlDates->count(), 1);
  // The entry combines two years: the legal dated 2005-03-01 is listed under 2006, the year after,
  // followed by its own date as month, day and year.
  EXPECT_EQ(frame.frameLegalView->tlDates->item(0)->text(), QStringLiteral("2006 - 03/01/2005"));
  EXPECT_EQ(frame.frameLegalView->redtLegalDescription->toPlainText(), QStringLiteral("LOT 7 OF THE PLAT"));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The District Statistics step shows the graph page: the registered frame,
// asked for a summary; by unit for 2024 it charts the parcel's unit.
TEST_F(QVParcelsWalkTest, TheDistrictStatisticsStepChartsTheUnitsOfAValueYear) {
  const TQvReportPrintingForTest printing;  // what QV's start-up installs, the graph frames among it
  Execute(ParcelFixtureSql());
  // Year 2024 is entered as official for unit 010 before the screen opens, because the graph below
  // is asked for that year.
  Execute({AssessmentYearSql(2024, "2024-03-01")});
  TQVMasterFileForm* parcels = OpenParcelsOfSmith();
  ASSERT_NE(parcels, nullptr);
  Step("District Statistics");
  TQVMasterFileFrame& frame = *Parcels()->frameMasterFile;
  EXPECT_EQ(frame.pcMasterFile->currentIndex(), TQVMasterFileFrame::DistrictGraph);
  // The getter's result is cast to the concrete frame, and null here means that the page holds no
  // frame of this kind. The `printing` object above has to exist before the step is taken, since
  // it installs the graph frames.
  auto* graph = dynamic_cast<TJXDistrictStatisticsGraphFrame*>(frame.GetDistrictStatisticsGraphFrame());
  ASSERT_NE(graph, nullptr);
  // An index of -1 is Qt's way of saying that nothing is chosen. The graph cannot be drawn in that
  // state, and its text has to ask for the missing category.
  EXPECT_EQ(graph->cmbSummary->currentIndex(), -1);
  EXPECT_NE(graph->NoDataText().find("Select a summary category"), std::string::npos) << graph->NoDataText();
  ASSERT_GT(graph->cbTaxYear->count(), 0);
  graph->cbTaxYear->setCurrentText("2024");
  graph->cmbSummary->setCurrentText("Unit");
  // Choosing a year and a summary does not fill the chart by itself; the test clicks this button
  // to have the figures worked out.
  graph->JvButton1->click();
  ProcessEvents();
  EXPECT_FALSE(graph->Elements.empty());
  EXPECT_EQ(graph->chtData->chart()->series().size(), 1);
  graph->pcGraph->setCurrentWidget(graph->tbsGraph);
  ProcessEvents();
  SaveScreenshot(Main.get(), "qv_parcel_district_graph");

  // Advanced: the tax report filter dialog narrows the graph to unit 010.
  OnNextModalOf<TQVTaxReportsSetupForm>([](TQVTaxReportsSetupForm* dialog) {
    // isHidden() tells whether the box itself was hidden, whatever its parents do, so the check
    // does not depend on which part of the dialog is in front.
    EXPECT_FALSE(dialog->cbTaxYear->isHidden());
    EXPECT_TRUE(dialog->cbTaxPeriod->isHidden());
    dialog->cbTaxYear->SetText("2024");
    dialog->framePrintBy->frameTaxUnits->SetSelectedKeyValues("010");
    SaveScreenshot(dialog, "qv_district_graph_advanced");
    dialog->OKButton->click();
  });
  graph->btnAdvanced->click();
  ProcessEvents();
  // The dialog's choices reach the graph as named filter lines. The year is stored under CBTAXYEAR
  // and the unit list under Filter_TaxUnitList, and both have to be there before the graph is
  // worked out again.
  EXPECT_EQ(graph->FilterLines.Values("CBTAXYEAR"), "2024");
  EXPECT_NE(graph->FilterLines.Values("Filter_TaxUnitList").find("010"), std::string::npos)
      << graph->FilterLines.Text();
  // OK only marks the figures as out of date. The click below recalculates, and without it
  // Elements would be read in its earlier state.
  EXPECT_TRUE(graph->NeedsRecalculation);
  graph->JvButton1->click();
  ProcessEvents();
  // This has to be an ASSERT, as the next line reads element 0. With the filter on unit 010, one
  // tally remains and it carries that code.
  ASSERT_EQ(graph->Elements.size(), 1u);
  EXPECT_EQ(graph->Elements[0].Total.TallyFor, "010");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The Tax Bill Statistics step shows page 8: the registered frame over the
// shipped statistics template charts the levies of W24 by authority.
TEST_F(QVParcelsWalkTest, TheTaxBillStatisticsStepChartsTheLeviesOfAPeriodByAuthority) {
  // Declared first, so it lasts until the test body ends and covers the whole use of the graph
  // frame.
  const TQvReportPrintingForTest printing;
  // Points the reports folder at the source tree, where the statistics template lies. It is set
  // before the screen opens, so the path is in place when the graph frame needs it.
  AppOptionsFile->WriteString("Paths", "Reports", std::string(TAX_SOURCE_DIR) + "/resources/reports");
  TQVMasterFileForm* parcels = OpenParcelsOfSmith();
  ASSERT_NE(parcels, nullptr);
  Step("Tax Bill Statistics");
  TQVMasterFileFrame& frame = *Parcels()->frameMasterFile;
  EXPECT_EQ(frame.pcMasterFile->currentIndex(), TQVMasterFileFrame::TaxBillGraph);
  auto* graph = dynamic_cast<TJXTaxBillStatsGraphFrame*>(frame.GetTaxBillStatsGraphFrame());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->NoDataText(), "Select a summary category and a tax period for graph reporting");
  // A combo box that is not editable ignores setCurrentText for a text it does not list. Without
  // this check a missing W24 would only show later, as an empty chart.
  ASSERT_GE(graph->cbTaxPeriod->findText("W24"), 0);
  graph->cbTaxPeriod->setCurrentText("W24");
  graph->cmbSummary->setCurrentText("Authority");
  graph->chkShowLegend->click();
  graph->JvButton1->click();
  ProcessEvents();
  ASSERT_NE(graph->Rows(), nullptr);
  EXPECT_GT(graph->Rows()->size(), 0u);
  EXPECT_EQ(graph->chtData->chart()->series().size(), 1);
  // The text that asked for a category and a period has to be gone once the chart has data.
  EXPECT_EQ(graph->NoDataText(), "");
  graph->pcGraph->setCurrentWidget(graph->tbsGraph);
  ProcessEvents();
  SaveScreenshot(Main.get(), "qv_parcel_tax_bill_graph");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVParcelsWalkTest, AStaffClerkAttachesAPictureOnTheImagesStep) {
  TempFolder folder;
  // The trailing slash matters: the stored file name is appended directly, both in the options and
  // in the check for the copied file.
  const std::string images = folder / "images/";
  const std::string picture = folder / "survey.jpg";
  // A real JPEG is written to disk, since the import has to load it for the preview checked
  // further down.
  QImage survey(90, 60, QImage::Format_RGB32);
  survey.fill(Qt::darkYellow);
  survey.save(QString::fromStdString(picture), "JPEG");
  // The image folders and the copy mode are set before OpenParcelsOfSmith logs in, so the session
  // starts with them.
  Execute({"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('SYS.IMAGE_PATH', '" + images +
               "') matching (OPTIONNAME)",
           "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('SYS.SECURED.IMAGE.PATH', '" +
               folder / "secured/" + "') matching (OPTIONNAME)",
           "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('SYS.IMAGE_COPYMODE', 'C')"
           " matching (OPTIONNAME)"});
  GivenUser("STAFF", "QV_STAFF");
  // Called a second time because the call in PrepareDatabase ran before STAFF existed.
  GrantPrivileges();
  TQVMasterFileForm* parcels = OpenParcelsOfSmith("STAFF");
  ASSERT_NE(parcels, nullptr);
  ASSERT_EQ(parcels->GetSelectedParcel(), "12-345-1");

  Step("Images");
  TQVMasterFileFrame& frame = *Parcels()->frameMasterFile;
  ASSERT_EQ(frame.pcMasterFile->currentIndex(), TQVMasterFileFrame::Images);
  EXPECT_FALSE(parcels->frameTaxPayerHeader->imgPaperClip->isVisible()) << "no image yet";
  ASSERT_TRUE(parcels->btnEdit->isVisible());
  // A disabled widget swallows a simulated click without an error, so the button's state is
  // asserted first. Otherwise the failure would surface only as a frame that is not in edit mode.
  ASSERT_TRUE(parcels->btnEdit->isEnabled());
  QTest::mouseClick(parcels->btnEdit, Qt::LeftButton);
  ProcessEvents();
  TVNSParcelImagesFrame& imageFrame = *frame.frameImages;
  ASSERT_TRUE(imageFrame.EditMode());
  EXPECT_TRUE(frame.btnSave->isEnabled());
  // Takes the place of the file chooser, which would otherwise wait for a user. The import gets
  // the path of the picture written above.
  imageFrame.OnChooseImportFile = [&] { return picture; };
  imageFrame.actImport->trigger();
  // The import leaves the focus on the new line, and that index addresses the cells filled below.
  // A negative value would mean that no line was added.
  const int line = imageFrame.FocusedLine();
  ASSERT_GE(line, 0);
  EXPECT_FALSE(imageFrame.PreviewPicture().isNull());
  imageFrame.SetCell(line, TQorImageFrame::colTitle, "Survey");
  imageFrame.SetCell(line, TQorImageFrame::colCaption, "Lot 7 survey");
  QTest::mouseClick(frame.btnSave, Qt::LeftButton);
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_FALSE(imageFrame.EditMode());
  // The picture ends up in a folder named after the parcel and is numbered, so survey.jpg becomes
  // parcels/12-345-1/1.jpg below the image root. The table stores the part after the root, which
  // is why both checks use the same relative path.
  EXPECT_TRUE(std::filesystem::exists(images + "parcels/12-345-1/1.jpg"));
  // The three fields are joined in SQL because Column returns a single column, and one string then
  // covers title, caption and file name together.
  EXPECT_EQ(Column("select IMAGETITLE || '|' || IMAGECAPTION || '|' || IMAGEFILENAME from PARCELIMAGES"
                   " where PARCELNBR = '12-345-1'"),
            std::vector<std::string>{"Survey|Lot 7 survey|parcels/12-345-1/1.jpg"});
  parcels = Parcels();
  ASSERT_NE(parcels, nullptr);
  EXPECT_TRUE(parcels->frameTaxPayerHeader->imgPaperClip->isVisible()) << "the header shows the paper clip";
  EXPECT_EQ(parcels->frameMasterFile->frameImages->LineCount(), 1);
  QApplication::processEvents();
  SaveScreenshot(Main.get(), "qv_parcel_images");
}

TEST_F(QVParcelsWalkTest, TheNamesStepListsTheParcelsCurrentNames) {
  // The link row ties contact 7001 to the parcel as OWNER. The contact must have its label line
  // filled, as that is the text the list shows.
  Execute(
      {"insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, LABELLINE1, ISSECUREYN)"
       " values (7001, 'SMITH', 'JOHN', 'SMITH JOHN', 'JOHN SMITH', 'N')",
       "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)"
       " values (0, '12-345-1', 'OWNER', 7001, '')"});
  TQVMasterFileForm* parcels = OpenParcelsOfSmith();
  ASSERT_NE(parcels, nullptr);
  Step("Names");
  const TQVMasterFileFrame& frame = *Parcels()->frameMasterFile;
  EXPECT_EQ(frame.pcMasterFile->currentIndex(), TQVMasterFileFrame::Names);
  ASSERT_FALSE(frame.frameAssocNames->Rows().empty());
  EXPECT_EQ(frame.frameAssocNames->Rows().front().Category, "OWNER");
  // The name comes from LABELLINE1, "JOHN SMITH", and not from the sort name "SMITH JOHN".
  EXPECT_EQ(frame.frameAssocNames->Rows().front().Name, "JOHN SMITH");
  // The member is called btnDelete, but on the OWNER row it is captioned as the ownership change.
  // The ampersand only marks the keyboard shortcut.
  EXPECT_EQ(frame.frameAssocNames->btnDelete->text(), QStringLiteral("Ow&nership Change"));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVParcelsWalkTest, AnOwnershipChangeOnTheNamesStepPutsTheFormerOwnerUnderHistoricNames) {
  // Both contacts exist, but only 7001 is linked to the parcel. 7002 is the new owner whom the
  // dialog has to find by name.
  Execute(
      {"insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, LABELLINE1, ISSECUREYN)"
       " values (7001, 'SMITH', 'JOHN', 'SMITH JOHN', 'JOHN SMITH', 'N')",
       "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, LABELLINE1, ISSECUREYN)"
       " values (7002, 'DOE', 'JANE', 'DOE JANE', 'JANE DOE', 'N')",
       "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)"
       " values (0, '12-345-1', 'OWNER', 7001, '')"});
  TQVMasterFileForm* parcels = OpenParcelsOfSmith();
  ASSERT_NE(parcels, nullptr);
  Step("Names");
  TQVMasterFileFrame& frame = *Parcels()->frameMasterFile;
  ASSERT_EQ(frame.frameAssocNames->btnDelete->text(), QStringLiteral("Ow&nership Change"));
  ASSERT_TRUE(frame.frameAssocNames->btnDelete->isEnabled());
  ASSERT_TRUE(frame.frameAssocNames->btnDelete->isVisible());
  bool shown = false;
  // Queued before the click, because the click opens the dialog and does not return until it is
  // closed.
  OnNextModalOf<TVNSParcelNameAddEditTransferForm>([&](TVNSParcelNameAddEditTransferForm* transfer) {
    shown = true;
    // LookupName selects the contact, and the transfer button then takes the selected one, so the
    // two calls cannot change places.
    transfer->LookupName("DOE", 0);
    QTest::mouseClick(transfer->btnTransferAdd, Qt::LeftButton);
  });
  QTest::mouseClick(frame.frameAssocNames->btnDelete, Qt::LeftButton);
  ProcessEvents();
  // An ASSERT, since the rows below make sense only after the transfer. Its message shows the
  // first handled error, the likeliest clue to why no dialog came.
  ASSERT_TRUE(shown) << (HandledErrors.empty() ? "" : HandledErrors.front());
  // The frame is fetched again after the transfer, so the rows are read from whatever form is
  // hosted now and not through the reference taken before.
  TQVMasterFileFrame& reloaded = *Parcels()->frameMasterFile;
  ASSERT_FALSE(reloaded.frameAssocNames->Rows().empty());
  EXPECT_EQ(reloaded.frameAssocNames->Rows().front().Name, "JANE DOE");
  reloaded.pcNames->setCurrentIndex(TQVMasterFileFrame::HistoricNames);
  ProcessEvents();
  const QTreeWidget& history = *reloaded.frameNamesHist->lvParcelContactsHistList;
  // One historic row is expected, with the category in column 0 and the name in column 1: John
  // Smith keeps the category OWNER but has moved out of the current list.
  ASSERT_EQ(history.topLevelItemCount(), 1);
  EXPECT_EQ(history.topLevelItem(0)->text(0), QStringLiteral("OWNER"));
  EXPECT_EQ(history.topLevelItem(0)->text(1), QStringLiteral("JOHN SMITH"));
  SaveScreenshot(Main.get(), "qv_parcel_former_owner");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVParcelsWalkTest, ManageNotesAddsAnAlertNoteAndTheHeaderShowsAlerts) {
  TQVMasterFileForm* parcels = OpenParcelsOfSmith();
  ASSERT_NE(parcels, nullptr);
  Step("General");
  ASSERT_TRUE(parcels->btnEdit2->isVisible());
  ASSERT_TRUE(parcels->btnEdit2->isEnabled());
  // Pins the state before the note is added. Without it, a label that always shows would satisfy
  // the last check.
  EXPECT_TRUE(parcels->frameTaxPayerHeader->lbAlerts->isHidden());

  bool shown = false;
  OnNextModalOf<TJXParcelNotesManageForm>([&](TJXParcelNotesManageForm* notes) {
    shown = true;
    QTest::mouseClick(notes->btnNew, Qt::LeftButton);
    notes->cbCategory->setEditText("GEN");
    notes->memNotes->setPlainText("see the treasurer");
    // This flag separates an alert from an ordinary note and is what the header's label depends
    // on.
    notes->ckbAlertOnAccess->setChecked(true);
    QTest::mouseClick(notes->btnSave, Qt::LeftButton);
    // Saving leaves the dialog open, so it has to be closed in a step of its own, or the click
    // that opened it would not return.
    QTest::mouseClick(notes->btnClose, Qt::LeftButton);
  });
  QTest::mouseClick(parcels->btnEdit2, Qt::LeftButton);
  ProcessEvents();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Parcels()->frameTaxPayerHeader->lbAlerts->isHidden()) << "Alerts !!";
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The parcel quick search's "Ad&vanced": the parcel filter over an owner
// range lists that owner's parcel alone.
TEST_F(QVParcelsWalkTest, AdvancedOpensTheParcelFilterAndOkFiltersTheList) {
  const TQvReportPrintingForTest printing;
  // Copies the fixture's parcel under the number 12-345-9 with JONES ANN as its owner. UNIQUEID is
  // raised by 100 so that the two parcels do not share it; everything else is equal, and only the
  // owner can tell them apart in the filter.
  Execute(
      {"insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS, TAXUNIT,"
       " VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE, OWNERSORTNAME,"
       " PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, UNIQUEID, ZONE,"
       " APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select '12-345-9', SECTION, TOWNSHIP, RANGE, PARENTPARCEL,"
       " PROPERTYCLASS, PREVIOUSCLASS, TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE,"
       " SWAMPCODE, PURCHASEDATE, 'JONES ANN', PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION,"
       " TRANSFERDATEFORCAPPED, UNIQUEID + 100, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE from PARCELS"
       " where PARCELNBR = '12-345-1'"});
  TQVMasterFileForm* parcels = OpenParcelsOf("");
  ASSERT_NE(parcels, nullptr);
  TQVMasterFileQuickSearchForm* search = parcels->ParcelQuickSearch();
  // Both parcels are listed at the start, so the later count of 1 is the work of the filter.
  ASSERT_EQ(parcels->GetListViewCount(), 2);
  ASSERT_TRUE(search->btnAdvanced->isEnabled());

  std::string caption;
  OnNextModalOf<TQVParcelsFilterForm>([&caption](TQVParcelsFilterForm* dialog) {
    caption = dialog->windowTitle().toStdString();
    EXPECT_TRUE(dialog->cbTaxPeriod->isHidden()) << "the value year takes the period's place";
    EXPECT_TRUE(dialog->PageShown(dialog->tbsNotes));
    dialog->framePrintBy->rbOwners->click();
    // Begin and end are the same text, and yet SMITH JOHN has to be found, although it sorts after
    // SMITH. The end of the range therefore covers names that begin with it, while JONES ANN falls
    // before the start.
    dialog->framePrintBy->edtBeginOwnerName->setText("SMITH");
    dialog->framePrintBy->edtEndOwnerName->setText("SMITH");
    SaveScreenshot(dialog, "qv_parcels_advanced_filter");
    dialog->OKButton->click();
  });
  QTest::mouseClick(search->btnAdvanced, Qt::LeftButton);
  ProcessEvents();
  // A callback still waiting here would mean that the dialog never opened. This check does the
  // work of the `shown` flag used in other tests.
  EXPECT_FALSE(DropPendingModals()) << "the filter showed";
  EXPECT_EQ(caption, "Filter");
  EXPECT_EQ(parcels->GetListViewCount(), 1);
  EXPECT_EQ(parcels->GetSelectedParcel(), "12-345-1");
  QApplication::processEvents();
  SaveScreenshot(Main.get(), "qv_parcels_advanced_filtered");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The Advanced filter over a year's values, as the county runs it with
// assessment years: each parcel is judged by its one value row of the
// chosen year, the first (certified) or the last (current/final), and a
// parcel without a row that year is left out. In 2025 12-345-1 was
// certified in retired class 402 and moved back to 201 later; 12-345-2's
// taxable was raised to 90,000 after its certification.
TEST_F(QVParcelsWalkTest, AdvancedFiltersByTheCertifiedOrTheFinalValueOfTheValueYear) {
  const TQvReportPrintingForTest printing;
  Execute(ParcelFixtureSql());
  // The order counts: the 2024 rows of two parcels are first copied to 2025, and the two updates
  // then change single copies by their new dates. 12-345-3 and 12-345-4 get no 2025 row, which is
  // why they drop out of each 2025 case.
  Execute({ValueRowsOf2024Sql(2025, "TAXABLE", "'12-345-1', '12-345-2'"),
           "update PARCELVALUES set PROPERTYCLASS = '402' where PARCELNBR = '12-345-1' and ASOFDATE = '2025-03-01'",
           "update PARCELVALUES set TAXABLE = 90000 where PARCELNBR = '12-345-2' and ASOFDATE = '2025-12-01'",
           AssessmentYearSql(2024, "2024-03-01"), AssessmentYearSql(2025, "2025-03-01")});
  TQVMasterFileForm* parcels = OpenParcelsOf("");
  ASSERT_NE(parcels, nullptr);
  TQVMasterFileQuickSearchForm* search = parcels->ParcelQuickSearch();

  // A blank Taxable or Acres sets no condition. Listed has to be in ascending order, because the
  // result is sorted before it is compared.
  struct TCase {
    const char* Year;
    bool Certified;
    bool NoRetired;       // "Exclude Retired Classes": the listed classes are the condition
    const char* Taxable;  // beginning taxable
    const char* Acres;    // beginning acreage
    std::vector<std::string> Listed;
  };
  // The 2025 cases show the difference. Certified and without retired classes, 12-345-1 counts as
  // 402 and only 12-345-2 is listed; by the final value it is 201 again and both appear. From
  // 85,000 taxable, the certified rows give nothing, while the final row of 12-345-2 holds 90,000
  // and passes.
  const std::vector<TCase> cases = {
      {"2024", false, true, "", "", {"12-345-1", "12-345-2", "12-345-3", "12-345-4", "20-100-1"}},
      {"2025", true, true, "", "", {"12-345-2"}},
      {"2025", false, true, "", "", {"12-345-1", "12-345-2"}},
      {"2024", true, false, "51000", "", {"12-345-1", "12-345-2"}},
      {"2024", false, false, "51000", "", {"12-345-1", "12-345-2", "12-345-3"}},
      {"2025", true, false, "85000", "", {}},
      {"2025", false, false, "85000", "", {"12-345-2"}},
      {"2024", false, false, "", "2.5", {"12-345-2", "12-345-4", "20-100-2"}},
  };
  for (const TCase& c : cases) {
    const std::string name = std::string(c.Year) + (c.Certified ? " certified" : " final") +
                             (c.NoRetired ? " without retired classes" : "") + " taxable " + c.Taxable + " acres " +
                             c.Acres;
    bool shown = false;
    // Each callback serves one dialog, so it is queued again in every round. It captures the case
    // by reference, which holds because the dialog closes within the same round.
    OnNextModalOf<TQVParcelsFilterForm>([&](TQVParcelsFilterForm* dialog) {
      shown = true;
      EXPECT_GE(dialog->cbTaxYear->IndexOfText("2025"), 0) << name;
      dialog->cbTaxYear->SetText(c.Year);
      // The values frame is enabled only when a year is given, and a click on a disabled button
      // does nothing. The events are processed so that the frame has followed the year before it
      // is used.
      ProcessEvents();
      (c.Certified ? dialog->frameValues->rbMarchBOR : dialog->frameValues->rbTBillValue)->click();
      QCheckBox* noRetired = dialog->frameSelectBy->frameClasses->ckExcludeRetired;
      // click() toggles, so it is used only when the box differs from the case. This gives the
      // right state whatever the dialog starts with.
      if (noRetired->isChecked() != c.NoRetired) noRetired->click();
      dialog->frameValues->edtBeginCurrentTaxable->setText(c.Taxable);
      dialog->frameValues->edtBeginAcreage->setText(c.Acres);
      dialog->OKButton->click();
    });
    QTest::mouseClick(search->btnAdvanced, Qt::LeftButton);
    ProcessEvents();
    EXPECT_TRUE(shown) << name;
    std::vector<std::string> listed;
    // The form reports only its selected parcel, so each row is selected in turn to read its
    // number. Sorting afterwards frees the comparison from the list's own order.
    for (int i = 0; i < parcels->GetListViewCount(); ++i) {
      parcels->SetListViewIndex(i);
      listed.push_back(parcels->GetSelectedParcel());
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.Listed) << name << "\n" << parcels->CurrentWhere();
    EXPECT_TRUE(HandledErrors.empty()) << name << ": " << (HandledErrors.empty() ? "" : HandledErrors.front());
    // Emptied so that an error in one case is not reported again for the ones after it.
    HandledErrors.clear();
  }
}

TEST_F(QVParcelsWalkTest, AdvancedValueConditionsNeedAListedValueYear) {
  const TQvReportPrintingForTest printing;
  Execute(ParcelFixtureSql());
  // A tentative 2028 row the clerk may not see puts 12-345-3 above 900,000.
  Execute({ValueRowsOf2024Sql(2028, "999999", "'12-345-3'"), AssessmentYearSql(2024, "2024-03-01"),
           AssessmentYearSql(2028, "")});
  TQVMasterFileForm* parcels = OpenParcelsOf("");
  ASSERT_NE(parcels, nullptr);
  TQVMasterFileQuickSearchForm* search = parcels->ParcelQuickSearch();

  struct TCase {
    const char* Year;     // typed into the value-year box
    bool Refused;         // OK tells the user and clears the box; a second OK goes on blank
    bool ValueCondition;  // the Where holds the values condition
  };
  // 2028 has a value row, but its assessment year has no official date, so the box does not offer
  // it and typing it is refused. A blank year is accepted and leaves the values out, and only 2024
  // brings them into the condition.
  const std::vector<TCase> cases = {
      {"", false, false},
      {"2028", true, false},
      {"2024", false, true},
  };
  for (const TCase& c : cases) {
    const std::string name = std::string("year '") + c.Year + "'";
    // A new service for each case, so Messages() holds only what this round's dialog said. The
    // scope puts it in place until the end of the round.
    TScriptedDialogService dialogs;
    const TDialogServiceScope scope(&dialogs);
    // An answer is queued only where a message is expected.
    if (c.Refused) dialogs.QueueMessageAnswer(mrOk);
    bool shown = false;
    OnNextModalOf<TQVParcelsFilterForm>([&](TQVParcelsFilterForm* dialog) {
      shown = true;
      EXPECT_EQ(dialog->cbTaxYear->IndexOfText("2028"), -1) << name;
      dialog->cbTaxYear->SetText(c.Year);
      ProcessEvents();
      // What is typed decides, not whether it is listed: for 2028 the frame is enabled at first
      // and goes off again once OK has cleared the box.
      EXPECT_EQ(dialog->frameValues->isEnabled(), std::string(c.Year) != "") << name;
      // Set even when the frame is disabled, as setText works there too. In the blank case this
      // shows that a figure left in the box adds nothing to the filter.
      dialog->frameValues->edtBeginCurrentTaxable->setText("900000");
      dialog->OKButton->click();
      ProcessEvents();
      EXPECT_EQ(dialog->isVisible(), c.Refused) << name;
      // In the accepted cases the dialog has already closed, and a second OK belongs only to the
      // refused one.
      if (!c.Refused) return;
      EXPECT_EQ(dialog->cbTaxYear->Text(), "") << name;
      EXPECT_FALSE(dialog->frameValues->isEnabled()) << name;
      // The year is blank now, so this OK goes through and closes the dialog.
      dialog->OKButton->click();
    });
    QTest::mouseClick(search->btnAdvanced, Qt::LeftButton);
    ProcessEvents();
    EXPECT_TRUE(shown) << name;
    std::vector<std::string> messages;
    for (const TMessageDialogRequest& request : dialogs.Messages()) messages.push_back(request.Message);
    // The refusal has to give exactly one message, and the accepted cases none.
    EXPECT_EQ(messages, c.Refused ? std::vector<std::string>{InvalidComboRecordMessage} : std::vector<std::string>{})
        << name;
    std::vector<std::string> listed;
    for (int i = 0; i < parcels->GetListViewCount(); ++i) {
      parcels->SetListViewIndex(i);
      listed.push_back(parcels->GetSelectedParcel());
    }
    const std::string where = parcels->CurrentWhere();
    EXPECT_EQ(where.find("asofyearmbor") != std::string::npos, c.ValueCondition) << name << "\n" << where;
    // A blank year must leave the condition out entirely and not turn into a comparison with null.
    EXPECT_EQ(where.find("null"), std::string::npos) << name << "\n" << where;
    // With 2024 no parcel reaches 900,000; without a year the values add nothing.
    EXPECT_EQ(listed.empty(), c.ValueCondition) << name << "\n" << where;
    EXPECT_TRUE(HandledErrors.empty()) << name << ": " << (HandledErrors.empty() ? "" : HandledErrors.front());
    HandledErrors.clear();
  }
}

}  // namespace

namespace {

// The Advanced filter's districts come from the codes union (districts "D",
// TIF areas "T"): 12-345-1, 12-345-2 and 20-100-2 lie in district 01,
// 12-345-2 and 12-345-3 in 02; 12-345-2 and 12-345-4 in TIF area T1.
TEST_F(QVParcelsWalkTest, AdvancedFiltersByTheChosenDistrictsAndTifAreas) {
  const TQvReportPrintingForTest printing;
  Execute(ParcelFixtureSql());
  TQVMasterFileForm* parcels = OpenParcelsOf("");
  ASSERT_NE(parcels, nullptr);
  TQVMasterFileQuickSearchForm* search = parcels->ParcelQuickSearch();

  // A code is the kind letter followed by the district's own code, so D01 is district 01 and TT1
  // is TIF area T1. "Any" joins the sets: D02 gives parcels 2 and 3, TT1 gives 2 and 4, together
  // 2, 3 and 4. "All" keeps what they share, which is 12-345-2 alone.
  const struct {
    bool All;
    std::vector<std::string> Codes;
    std::vector<std::string> Listed;
  } cases[] = {
      {false, {"D01"}, {"12-345-1", "12-345-2", "20-100-2"}},
      {false, {"D02", "TT1"}, {"12-345-2", "12-345-3", "12-345-4"}},
      {true, {"D01", "TT1"}, {"12-345-2"}},
      {true, {"D01", "D02", "TT1"}, {"12-345-2"}},
      {true, {"D02", "TT1"}, {"12-345-2"}},
  };
  for (const auto& c : cases) {
    std::string name = c.All ? "all of" : "any of";
    for (const auto& code : c.Codes) name += " " + code;
    int chosen = 0;
    OnNextModalOf<TQVParcelsFilterForm>([&](TQVParcelsFilterForm* dialog) {
      auto* frame = dialog->framePrintBy;
      (c.All ? frame->rbAllSelDistricts : frame->rbAnySelDistricts)->click();
      ProcessEvents();
      // Every item is set, to selected or to not selected, so a choice left over from an earlier
      // case cannot slip into this one.
      for (int i = 0; i < frame->lbDistricts->count(); ++i) {
        const std::string caption = frame->lbDistricts->item(i)->text().toStdString();
        // The caption must start with the code and a space. The space keeps a code from matching a
        // longer one that begins the same way.
        const bool wanted = std::any_of(c.Codes.begin(), c.Codes.end(),
                                        [&](const std::string& code) { return caption.rfind(code + " ", 0) == 0; });
        frame->lbDistricts->item(i)->setSelected(wanted);
        chosen += wanted ? 1 : 0;
      }
      dialog->OKButton->click();
    });
    QTest::mouseClick(search->btnAdvanced, Qt::LeftButton);
    ProcessEvents();
    // Shows that each wanted code was found in the list. Otherwise a missing district would
    // quietly run the filter with fewer codes, and the "all" cases could still give the expected
    // parcel.
    EXPECT_EQ(chosen, static_cast<int>(c.Codes.size())) << name;
    std::vector<std::string> listed;
    for (int i = 0; i < parcels->GetListViewCount(); ++i) {
      parcels->SetListViewIndex(i);
      listed.push_back(parcels->GetSelectedParcel());
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.Listed) << name << "\n" << parcels->CurrentWhere();
    EXPECT_TRUE(HandledErrors.empty()) << name << ": " << (HandledErrors.empty() ? "" : HandledErrors.front());
    HandledErrors.clear();
  }
}

}  // namespace
