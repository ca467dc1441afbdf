#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "ground/dbtesting/temp_folder.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/tax_reports_filter_form.h"
#include "reports/rules/parcels/vns_rpt_parcel_exec.h"
#include "reports/screens/jx_ds4410_report_filter_form.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "reports/screens/vns_select_renzone_form.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reports/rules/parcel_rows.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// QV on the worked example's four W24 bills with the parcel fixture and
// zone RZ1, opened by a clerk; the shipped templates beside the program.
class QVStateFormWalkTest : public QVMainFormTest {
 protected:
  // The worked example's bills, the parcels, zones and exemptions, the clerk.
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 4); });
    Execute(
        {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
         "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)"});
    Execute(ParcelFixtureSql());
    Execute(RenaissanceZoneFixtureSql());
    Execute(NonZoneExemptionFixtureSql());
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // Reports > Parcels, the report chosen in the selection tree, its dialogs
  // answered; printed to a PDF whose pages come back.
  std::vector<std::string> Print(const char* report, const std::function<void(QWidget*)>& answer) {
    db::testing::TempFolder output;
    const std::string pdf = output.Path() + "/report.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const TQvReportPrintingForTest printing(&printer);
    // Another walk may have taken the framework report away.
    RegisterFrameworkReport(VNSDataModuleWord, [](const std::string& file) -> std::unique_ptr<TQorRTMProductExec> {
      return std::make_unique<TVNSRptParcelExec>(file);
    });
    EXPECT_TRUE(OpenAs("CLERK"));
    QAction* action = ReportsEntry("Parcels");
    if (!action) {
      ADD_FAILURE() << "no Reports entry Parcels";
      return {};
    }
    OnNextModalOf<TQVReportSelectionForm>([&](TQVReportSelectionForm* selection) {
      const auto found = selection->tvReports->findItems(report, Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_FALSE(found.isEmpty()) << report;
      selection->tvReports->setCurrentItem(found.front());
      OnNextModal(answer);
      selection->btnOK->click();
    });
    action->trigger();
    ProcessEvents();
    EXPECT_FALSE(DropPendingModals());
    EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
    return PdfPages(pdf);
  }
};

// The DS4410 form asks with its own dialog, then for the TIFAs to total.
TEST_F(QVStateFormWalkTest, AClerkPrintsStateFormDS4410WithItsTIFATotals) {
  bool tifasAsked = false;
  const auto pages = Print("State Form DS4410", [&](QWidget* shown) {
    auto* dialog = dynamic_cast<TJXDS4410ReportFilterFOrm*>(shown);
    ASSERT_NE(dialog, nullptr) << shown->windowTitle().toStdString();
    dialog->cbTabulateFrom->setCurrentIndex(1);
    dialog->cbTaxPeriod->setCurrentIndex(dialog->cbTaxPeriod->IndexOfText("W24"));
    dialog->ckbToPrinter->setChecked(true);
    SaveScreenshot(dialog, "qv_ds4410_filter");
    OnNextModalOf<TQVReportTIFAandDistrictForm>([&](TQVReportTIFAandDistrictForm* tifas) {
      tifasAsked = true;
      tifas->frameTIFAs->SetSelectedKeyValues("T1");
      SaveScreenshot(tifas, "qv_ds4410_tifas");
      tifas->btnOK->click();
    });
    dialog->OKButton->click();
  });
  EXPECT_TRUE(tifasAsked);
  ExpectHolds(pages, {"State Form DS4410", "Prior Tax Period - W24", "332,868", "86,434"});
}

// The zone report asks through the tax reports dialog, then the zone dialog.
TEST_F(QVStateFormWalkTest, AClerkPrintsTheRenaissanceZoneParcelsOfAYear) {
  // The value year is one of the list's.
  Execute(
      {"update or insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE)"
       " values (2024, '010', 'R', 'CLERK', '2024-03-01') matching (ASSESSMENTYEAR, TAXUNIT)"});
  bool zonesAsked = false;
  const auto pages = Print("Renaissance Zone Parcels", [&](QWidget* shown) {
    auto* dialog = dynamic_cast<TQVTaxReportsSetupForm*>(shown);
    ASSERT_NE(dialog, nullptr) << shown->windowTitle().toStdString();
    dialog->cbTaxYear->SetText("2024");
    dialog->ckbToPrinter->setChecked(true);
    Dialogs.QueueMessageAnswer(mrYes);  // no right to tentative values: go on
    OnNextModalOf<TVNSSelectRenzoneForm>([&](TVNSSelectRenzoneForm* zones) {
      zonesAsked = true;
      EXPECT_EQ(zones->ckbActive->text().toStdString(), "Active for 2024");
      zones->lbItems->item(0)->setSelected(true);
      zones->ckbInactive->setChecked(false);
      SaveScreenshot(zones, "qv_renzone_dialog");
      zones->btnOK->click();
    });
    dialog->OKButton->click();
  });
  EXPECT_TRUE(zonesAsked);
  ExpectHolds(pages, {"Renaissance Zone Parcels", "12-345-3", "RZ1", "75 %", "37,500", "12,500"});
}

// The tax-system parcel report asks through its own filter dialog.
TEST_F(QVStateFormWalkTest, AClerkPrintsTheParcelsWithTheirDistrictCounts) {
  const auto pages = Print("Parcels with District Counts", [&](QWidget* shown) {
    auto* dialog = dynamic_cast<TVNSTaxReportsFilterForm*>(shown);
    ASSERT_NE(dialog, nullptr) << shown->windowTitle().toStdString();
    dialog->ckbToPrinter->setChecked(true);
    SaveScreenshot(dialog, "qv_parcels_ts_filter");
    dialog->OKButton->click();
  });
  ExpectHolds(pages, {"Parcels with District Counts", "12-345-1", "20-100-2", "District 01"});
}

}  // namespace
