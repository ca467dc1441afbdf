// File > Export's wizards walked in QV as a clerk: "GL Transactions Export"
// through its trial, final step and Finish; "Export Tax Rolls" through its
// results.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <filesystem>

#include "ground/dbtesting/temp_folder.h"
#include "importexport/screens/export_tax_rolls_form.h"
#include "importexport/screens/gl_export_wizard_form.h"
#include "importexport/screens/list_box_filter_frame.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"

namespace {

// The worked example's bills (12-345-2 in unit 020), the first paid in full
// on 02/10/2025 (receipt E0001041); ledger accounts on unit 010's control row
// and the levies.
class QVExportWizardsWalkTest : public QVMainFormTest {
 protected:
  // Two bills in two units, their accounts, a receipt, the clerk.
  void PrepareDatabase() override {
    // The worked example goes in first, because the statements below change or copy its rows. Unit
    // 020 gets its control row as a copy of record 1 with the account numbers blank, so only unit
    // 010 has ledger accounts there. Levy accounts are built from the tax id: 101 gives '70' || 1
    // || '-000', or 701-000, and ids from 900 up are left alone. The receipt gets one detail for
    // each line of bill 1, paying its full levy; the header's 1411.95 is a literal and does not
    // follow if those levies change.
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 2); });
    Execute({"update TAXBILLS set TAXUNIT = '020' where TAXBILLID = 2",
             "insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'ALDEN TOWNSHIP')",
             "insert into TAXUNITS (TAXUNIT, UNITNAME) values ('020', 'BIRCH TOWNSHIP')",
             "insert into TAXUNITCONTROL (RECORDID, TAXUNIT, TAXPERIOD, ADMINFEERATE, MINADMINFEE, BEGININTERESTDATE, "
             "BEGINPENALTYDATE, INTERESTRATE, PENALTYRATE, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2, "
             "SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, "
             "ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, "
             "ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) select 2, '020', TAXPERIOD, ADMINFEERATE, "
             "MINADMINFEE, BEGININTERESTDATE, BEGINPENALTYDATE, INTERESTRATE, PENALTYRATE, ADMINFEETAXID, '', '', '', "
             "'', CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, '', '', '', '', '', '', '', "
             "COLLECTAUTHDATE from TAXUNITCONTROL where RECORDID = 1",
             "update TAXUNITCONTROL set CASHDEBITACCOUNTNBR = '101-000-001', ADMINTAXACCOUNTNBR = '101-000-402' "
             "where RECORDID = 1",
             "update TAXES set TAXACCOUNTNBR = '70' || (TAXID - 100) || '-000' where TAXID < 900",
             "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, PARCELNBR, TAXPERIOD, TAXUNIT, "
             "ACCOUNTINGDATE, PAYOFFDATE, AMOUNTRECEIVED, PAYMENTMETHODID, LASTEDITDATE, LASTEDITUSER) values "
             "(1041, 'E0001041', 'R', '12-345-1', 'W24', '010', date '2025-02-10', date '2025-02-10', 1411.95, 1, "
             "current_timestamp, 'TEST')",
             "insert into QV_TAXRECEIPTDETAILS (RECORDID, TAXRECEIPTID, TAXID, UITAXCODE, PAYMENT, LASTEDITDATE, "
             "LASTEDITUSER) select d.TAXID, 1041, d.TAXID, t.UITAXCODE, d.LEVY_CURRENT, current_timestamp, 'TEST' "
             "from TAXBILLDETAILS d join TAXES t on t.TAXID = d.TAXID where d.TAXBILLID = 1"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  // The base SetUp has to run first, as Main is used right after it.
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
  }
  // A test that stops early can leave a dialog handler armed whose captures refer to locals that
  // are gone, so leftovers are dropped first. The main window then goes before the base class
  // takes down what it was built on.
  void TearDown() override {
    DropPendingModals();
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // GoogleTest builds a new fixture for each test, so each has its own folder and a file found
  // there was written by that test.
  db::testing::TempFolder Folder;
};

TEST_F(QVExportWizardsWalkTest, TheReceiptsOfTheMonthGoToTheLedgerFileAndAreMarkedExported) {
  ASSERT_TRUE(OpenAs("CLERK"));
  ASSERT_TRUE(Enabled("QVFileGLTransactionsExportAction"));
  std::vector<std::string> pages;
  std::string balance;
  // An ASSERT inside the handler leaves only the handler, not the test. What was gathered is
  // therefore compared again after Trigger returns, where empty pages or an empty balance fail.
  OnNextModal([&](QWidget* dialog) {
    auto* wizard = dynamic_cast<TVNSGLExportWizForm*>(dialog);
    ASSERT_NE(wizard, nullptr);
    wizard->edtFolder->setText(QString::fromStdString(Folder.Path()));
    wizard->cbExportType->SetKeyValue("2");
    // The range takes in the receipt's accounting date, 02/10/2025.
    wizard->edtBeginDate->setText("02/01/2025");
    wizard->edtEndDate->setText("02/28/2025");
    wizard->frmPayMethods->SetInitialStates();
    // Qt ignores click() on a disabled button, so the wizard's update is run by hand once the
    // fields are filled, before Next is pressed.
    wizard->FormUpdateUIAction();
    SaveScreenshot(wizard, "qv_gl_export_selection");
    wizard->NextButton->click();
    // Each page is noted right after the click that led to it, and the balance is read while the
    // trial page is still current. The order in pages thus shows that the trial came before the
    // results.
    pages.push_back(wizard->PageControl->currentWidget()->objectName().toStdString());
    balance = wizard->lblBalance->text().toStdString();
    SaveScreenshot(wizard, "qv_gl_export_trial");
    wizard->NextButton->click();
    pages.push_back(wizard->PageControl->currentWidget()->objectName().toStdString());
    wizard->SaveButton->click();
  });
  Trigger("QVFileGLTransactionsExportAction");
  ProcessEvents();
  EXPECT_EQ(pages, (std::vector<std::string>{"tabTrial", "tabResults"}));
  EXPECT_EQ(balance, "Debits and Credits are in balance");
  EXPECT_TRUE(std::filesystem::exists(Folder.Path() + "/GLTrans.CSV"));
  // The setup holds one receipt, so one row is expected; its changed status is what marks it as
  // exported.
  EXPECT_EQ(Column("select GLEXPORTSTATUS from QV_JXTAXRECEIPTS"), std::vector<std::string>{"9"});
  // False means no handler was left waiting, so the wizard really did open.
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVExportWizardsWalkTest, TheRollOfTwoUnitsIsPackedAndListed) {
  ASSERT_TRUE(OpenAs("CLERK"));
  ASSERT_TRUE(Enabled("QVFileExportTaxRollsAction"));
  std::string results;
  std::vector<std::string> included;
  OnNextModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TJXExportTaxRollsForm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->cbTaxPeriod->SetKeyValue("W24");
    form->edtFolder->setText(QString::fromStdString(Folder.Path()));
    // Both units start on the excluded side; selecting all of them and pressing Include moves them
    // over together.
    form->lbExclude->selectAll();
    form->btnInclude->click();
    SaveScreenshot(form, "qv_export_tax_rolls_setup");
    // The captions are copied while the form is open, for comparison after it has closed.
    for (int i = 0; i < form->lbInclude->count(); ++i)
      included.push_back(form->lbInclude->item(i)->text().toStdString());
    // The completion message comes up during the click on Next, so its answer must be queued
    // beforehand.
    Dialogs.QueueMessageAnswer(mrOk);
    form->NextButton->click();
    results = form->memResults->toPlainText().toStdString();
    SaveScreenshot(form, "qv_export_tax_rolls_results");
    form->FinishButton->click();
  });
  Trigger("QVFileExportTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(included, (std::vector<std::string>{"010 - ALDEN TOWNSHIP", "020 - BIRCH TOWNSHIP"}));
  // This must be an ASSERT, since calling back() on an empty list is undefined.
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message, "The file export process has completed successfully.");
  // The results name the zip on the first line and the packed file, indented by one space, on the
  // second, followed by a blank line. Period W24 appears in both names, and the two units share a
  // single roll file.
  EXPECT_EQ(results, Folder.Path() + "/ROLL-W24.zip\n TAXROLL.W24\n\n");
  EXPECT_TRUE(std::filesystem::exists(Folder.Path() + "/ROLL-W24.zip"));
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

}  // namespace
