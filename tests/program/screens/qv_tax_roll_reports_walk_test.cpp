/*
 * Runs tax roll, exemption and ledger reports from the Reports menu as a clerk and looks for known
 * texts in the result. Three tests go through Print, which answers the report's own dialog and
 * returns the pages of a PDF. The two ledger trial tests drive the selection tree themselves,
 * because the outcome there is a preview window or a message. In both ways the answers to dialogs
 * are queued before the menu action is triggered, since a modal dialog holds up the trigger until
 * it is closed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <functional>

#include "platform/report/page.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "reports/screens/qv_cert_exemptions_filter_form.h"
#include "reports/screens/qv_tax_roll_general_filter_form.h"
#include "reports/screens/qv_tax_roll_levy_filter_form.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/report/preview_window.h"

namespace {

// QV on the worked example's W24 set-up, opened by a clerk; the shipped
// templates beside the program.
class QVTaxRollReportsWalkTest : public QVMainFormTest {
 protected:
  // The worked example's bill in unit 010, the county's name, the clerk.
  void PrepareDatabase() override {
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    // The option is written with "matching", so a row already there is overwritten and not
    // doubled. The township name is the one the Tax Roll Settings test looks for on its page.
    Execute(
        {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
         "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)",
         "insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Sample Township')"});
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
    // The window is destroyed first, so it no longer exists while the base fixture is torn down.
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // Reports > entry, the report chosen in the selection tree and, when the
  // report asks, its dialog answered; printed to a PDF, whose pages come back.
  template <class Dialog>
  std::vector<std::string> Print(const char* entry, const char* report, const std::function<void(Dialog*)>& answer) {
    // An ASSERT cannot be used in a function that returns a value, so a failed login is recorded
    // here and the print is still tried.
    EXPECT_TRUE(OpenAs("CLERK"));
    return PrintFromReportsMenu<Dialog>(entry, report, answer);
  }
};

TEST_F(QVTaxRollReportsWalkTest, AClerkPrintsTheTaxRollByLevyOfAPeriod) {
  // The dialog type must be named: the compiler cannot deduce it from a lambda passed as a
  // std::function. The printer box is ticked because the pages are read back from a print, not
  // from the preview.
  const auto pages = Print<TQVTaxRollLevyFilterForm>("Tax Bills", "Tax Roll by Levy", [](auto* dialog) {
    dialog->cbTaxPeriod->SetText("W24");
    dialog->ckbToPrinter->setChecked(true);
    dialog->OKButton->click();
  });
  ExpectHolds(pages, {"Tax Roll by Levy", "W24", "4.5123", "18.0000"});
}

TEST_F(QVTaxRollReportsWalkTest, AClerkPrintsTheTaxRollSettingsOfAPeriod) {
  const auto pages = Print<TQVTaxRollGeneralFilterForm>("Tax Bills", "Tax Roll Settings", [](auto* dialog) {
    dialog->cbTaxPeriod->SetText("W24");
    dialog->ckbToPrinter->setChecked(true);
    dialog->btnOK->click();
  });
  ExpectHolds(pages, {"Tax Roll Settings", "Sample Township", "02/15/2025", "03/01/2025"});
}

TEST_F(QVTaxRollReportsWalkTest, AClerkPrintsTheCertifiedExemptionsNotValidForAValueYear) {
  // The rows form one chain: roll type IFT requires a certificate, class 251 belongs to IFT, and
  // parcel 20-100-1 has class 251 both in its own row and in its 2024 values. No certificate is
  // inserted for it, which is why the report should list it with "No certificate". Breaking any
  // link, such as changing the class in one row only, changes what the test proves.
  Execute(
      {"update or insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, CERTIFICATEREQUIRED) values ('IFT', "
       "'Industrial Facilities', 'Y') matching (TAXROLLCODE)",
       "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN, TAXROLLCODE) values ('251', "
       "'IFT Industrial', 'P', 'N', 'IFT')",
       "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
       " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
       " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
       " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('20-100-1', '01', '02N',"
       " '03W', '', '251', '251', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', 'PLANT ONE', 'MILL RD',"
       " 2.5, '1899-12-30', 0, '1899-12-30', 0, '', '1899-12-30', '', '', '2000-01-01')",
       "insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED,"
       " TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT,"
       " DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
       " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('20-100-1', 2024, '2024-03-01', 1, 0,"
       " 700, 700, 700, 0, 0, 0, '', '251', '', '', '', 0, 'Y', 0, '1899-12-30', '1899-12-30', 0, '')",
       // The value year is one of the list's.
       "update or insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE)"
       " values (2024, '010', 'R', 'CLERK', '2024-03-01') matching (ASSESSMENTYEAR, TAXUNIT)"});
  const auto pages = Print<TQVCertExemptionsFilterForm>("Parcels", "Certified Exemptions Not Valid", [](auto* dialog) {
    dialog->cbValueYear->SetText("2024");
    dialog->ckbToPrinter->setChecked(true);
    dialog->OKButton->click();
  });
  ExpectHolds(pages, {"Certified Exemptions Not Valid", "2024", "20-100-1", "No certificate"});
}

// The trial has no dialog: it shows in the preview.
TEST_F(QVTaxRollReportsWalkTest, AClerkPreviewsTheGeneralLedgerExportTrial) {
  // Sets up one balanced receipt. The tax's account is built from its id, so tax 101 gets
  // 701-101-000. Receipt 7 takes in 100 and its single detail pays 100 to tax 101 with no penalty
  // or interest, so the cash debit on 101-000-001 equals the credit. Changing one of the two
  // amounts alone would upset the balance line expected below.
  Execute({"update TAXUNITCONTROL set CASHDEBITACCOUNTNBR = '101-000-001'",
           "update TAXES set TAXACCOUNTNBR = '701-' || TAXID || '-000'",
           "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXPERIOD, TAXUNIT, ACCOUNTINGDATE, "
           "AMOUNTRECEIVED, GLEXPORTSTATUS) values (7, 'E0000007', 'R', 'W24', '010', '2025-02-10', 100, 1)",
           "insert into QV_TAXRECEIPTDETAILS (RECORDID, TAXRECEIPTID, TAXID, PAYMENT, PENALTY, INTEREST) values "
           "(70, 7, 101, 100, 0, 0)"});
  ASSERT_TRUE(OpenAs("CLERK"));
  // No printer is passed, as the output is read from the preview. The named local lasts to the end
  // of the test, beyond the trigger.
  const TQvReportPrintingForTest printing;
  QAction* action = ReportsEntry("Tax Receipts");
  ASSERT_NE(action, nullptr);
  // Queued first because the selection tree opens before the preview.
  OnNextModalOf<TQVReportSelectionForm>([](TQVReportSelectionForm* selection) {
    const auto found =
        selection->tvReports->findItems("General Ledger Export Trial", Qt::MatchExactly | Qt::MatchRecursive);
    // This leaves only the lambda, not the test, so the checks after the trigger still run.
    ASSERT_FALSE(found.isEmpty());
    selection->tvReports->setCurrentItem(found.front());
    selection->btnOK->click();
  });
  std::string texts;
  OnNextModalOf<report::PreviewWindow>([&](report::PreviewWindow* preview) {
    // Only the first page is read. Without pages the text stays empty and the searches below fail
    // with a message, instead of page 0 being asked for.
    if (preview->pages().size() > 0)
      for (const report::DrawItem& item : preview->pages().page(0).items) texts += item.text + "\n";
    // Closes the preview so that the trigger can return.
    preview->reject();
  });
  action->trigger();
  ProcessEvents();
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  // Items are joined by line breaks, so each expected text has to stand within a single drawn
  // item.
  for (const char* expected : {"101-000-001", "701-101-000", "$100.00", "Debits and Credits are in balance"})
    EXPECT_NE(texts.find(expected), std::string::npos) << expected << "\n" << texts;
}

// Before the export's trial has marked receipts the trial lists nothing, and
// the clerk is told where receipts are marked.
TEST_F(QVTaxRollReportsWalkTest, TheGeneralLedgerExportTrialOfNothingMarkedSaysWhereReceiptsAreMarked) {
  // No receipt is added here, unlike in the test above, so the trial has nothing to list.
  ASSERT_TRUE(OpenAs("CLERK"));
  const TQvReportPrintingForTest printing;
  QAction* action = ReportsEntry("Tax Receipts");
  ASSERT_NE(action, nullptr);
  OnNextModalOf<TQVReportSelectionForm>([](TQVReportSelectionForm* selection) {
    const auto found =
        selection->tvReports->findItems("General Ledger Export Trial", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    selection->tvReports->setCurrentItem(found.front());
    selection->btnOK->click();
  });
  // The answer must be waiting before the trigger, as this run ends in a message box and not in a
  // preview.
  Dialogs.QueueMessageAnswer(mrOk);
  action->trigger();
  ProcessEvents();
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  // Stops the test here if no message came, since back() on an empty list is undefined.
  ASSERT_FALSE(Dialogs.Messages().empty());
  const std::string message = Dialogs.Messages().back().Message;
  // The general "no records" text comes first, then a blank line, then the hint that names the
  // menu path.
  EXPECT_TRUE(message.starts_with(std::string(NoReportRecordsMessage) + "\n\n")) << message;
  EXPECT_NE(message.find("File > Export > GL Transactions Export"), std::string::npos) << message;
}

}  // namespace
