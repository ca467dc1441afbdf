/*
 * Drives the general ledger export wizard from record selection through the trial balance to the
 * results, and checks the frame that picks payment methods. Progress is followed through the
 * receipts' export status: a trial marks the chosen receipts, the final step turns the marks into
 * exported ones, and Cancel puts back what was there. Dialog answers come from a queue filled
 * before the click that asks, exceptions are collected as texts, and mail links are caught instead
 * of opened.
 */
#include "importexport/screens/gl_export_wizard_form.h"
#include "ui/controls/currency_edits.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/exception_handlers.h"
#include "ground/dbtesting/temp_folder.h"
#include "importexport/screens/list_box_filter_frame.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/report/table.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/importexport/rules/gl_export_fixture.h"
#include "support/reportframework/rules/recording_form_prints.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"

namespace {

// An empty result stands for all methods, not for none. Setting keys switches the frame to its
// selected list and adds to the selection there, so 1 after 3 and 5 gives 1,3,5 in list order.
TEST(ListBoxFilterFrameTest, TheSelectedKeysComeBackQuotedOrPlainAndRestoreTheSelection) {
  TQorListBoxFilterFrame frame;
  for (const char* key : {"1", "3", "5"}) frame.AddItemValuePair(std::string("Method ") + key, key);
  frame.SetInitialStates();
  EXPECT_FALSE(frame.lbItems->isEnabled());
  EXPECT_EQ(frame.GetSelectedKeyValues(), "") << "all methods";
  frame.SetSelectedKeyValues("'3','5'");
  EXPECT_TRUE(frame.rbSelected->isChecked());
  EXPECT_TRUE(frame.lbItems->isEnabled());
  EXPECT_EQ(frame.GetSelectedKeyValues(), "'3','5'");
  frame.QuoteKeys = false;
  EXPECT_EQ(frame.GetSelectedKeyValues(), "3,5");
  frame.SetSelectedKeyValues("1");
  EXPECT_EQ(frame.GetSelectedKeyValues(), "1,3,5") << "a restore never deselects";
  // Going back to all also drops the selection: setting 3,5 afterwards returns just those two,
  // without the earlier 1.
  frame.rbSelAll->setChecked(true);
  EXPECT_EQ(frame.GetSelectedKeyValues(), "");
  frame.SetSelectedKeyValues("3,5");
  EXPECT_EQ(frame.GetSelectedKeyValues(), "3,5");
  frame.SetSelectedKeyValues(" ");
  EXPECT_TRUE(frame.rbSelAll->isChecked());
}

// Supplies the worked ledger receipts and helpers to fill the wizard, click and read the marks. In
// these tests 0 is unmarked, 1 is on trial, 2 is on trial after an earlier export and 9 is
// exported.
class GLExportWizardTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    AddGLWorkedReceipts(Store(), Db());
    // A fixed day just after the February range keeps the store's date the same on each run.
    Store().SetTestDate(EncodeDate(2025, 3, 3));
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    FPreviousOpener = SetMailLinkOpener([this](const std::string& link) { MailLinks.push_back(link); });
  }
  // The opener and the handler capture this fixture and the service is its member, so the previous
  // ones go back before the fixture ends.
  void TearDown() override {
    SetMailLinkOpener(FPreviousOpener);
    SetApplicationExceptionHandler(FPreviousHandler);
    SetDialogService(FPreviousDialogs);
    TaxRulesDatabaseTest::TearDown();
  }
  // Writes the selection anew, so a test can call it again to repair a field it blanked. Key 1
  // replaces the default export type, under which Next is disabled.
  void Fill(TVNSGLExportWizForm& wizard) {
    wizard.edtFolder->setText(QString::fromStdString(Folder.Path()));
    wizard.cbExportType->SetKeyValue("1");
    wizard.edtBeginDate->setText("02/01/2025");
    wizard.edtEndDate->setText("02/28/2025");
    wizard.edtFiscalPeriod->setText("3");
    wizard.edtFiscalYear->setText("2025");
    wizard.edtJENbr->setText("77");
    wizard.edtJEDate->setText("02/28/2025");
    wizard.frmPayMethods->SetInitialStates();
  }
  // An exception from the click reaches the installed handler and ends up in Errors. Running the
  // pending events lets the wizard catch up before the test looks at it.
  void Click(QPushButton* button) {
    RunHandlingErrors([button] { button->click(); });
    QApplication::processEvents();
  }
  // One text for the receipts in number order, such as E0001041=1,E0001042=0. A null status reads
  // as 0, so a receipt never marked and one reset look alike.
  std::string Marks() {
    return Lookup(
               "select list(UIRECEIPTNBR || '=' || coalesce(GLEXPORTSTATUS, 0), ',') from "
               "(select UIRECEIPTNBR, GLEXPORTSTATUS from QV_JXTAXRECEIPTS order by 1)")
        .value_or("");
  }

  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;
  std::vector<std::string> MailLinks;
  db::testing::TempFolder Folder;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FPreviousHandler;
  TMailLinkOpener FPreviousOpener;
};

TEST_F(GLExportWizardTest, TheTrialBalancesAndTheFinalStepMarksTheReceiptsExported) {
  TVNSGLExportWizForm wizard;
  ShowActive(&wizard);
  EXPECT_EQ(wizard.windowTitle().toStdString(), "General Ledger Export - Record Selection");
  EXPECT_FALSE(wizard.NextButton->isEnabled()) << "the default type SPRINGBROOK names no entry";
  Fill(wizard);
  // A missing entry number does not disable Next; the click reports it and puts the focus on the
  // empty box.
  wizard.edtJENbr->clear();
  wizard.FormUpdateUIAction();
  ASSERT_TRUE(wizard.NextButton->isEnabled());
  EXPECT_TRUE(wizard.pnlJournal->isVisible());
  Click(wizard.NextButton);
  EXPECT_EQ(Errors, std::vector<std::string>{"Journal Entry Information incomplete; please complete"});
  EXPECT_EQ(wizard.focusWidget(), wizard.edtJENbr);
  Fill(wizard);
  SaveScreenshot(&wizard, "gl_export_selection");

  Errors.clear();
  Click(wizard.NextButton);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.tabTrial);
  EXPECT_EQ(wizard.lblBalance->text().toStdString(), "Debits and Credits are in balance");
  EXPECT_EQ(wizard.lblTotalDebits->text().toStdString(), "$3,323.90");
  EXPECT_EQ(wizard.lblTotalCredits->text().toStdString(), "$3,323.90");
  ASSERT_EQ(wizard.lvTrial->topLevelItemCount(), 16);
  EXPECT_EQ(wizard.lvTrial->topLevelItem(0)->text(1).toStdString(), "$1,911.95");
  // The trial already writes to the database: the receipts carry 1 until the final step or a
  // cancel.
  EXPECT_EQ(Marks(), "E0001041=1,E0001042=1,E0001043=1");
  EXPECT_TRUE(wizard.NextButton->isEnabled());
  SaveScreenshot(&wizard, "gl_export_trial");

  Click(wizard.NextButton);
  ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.tabResults);
  // The second Next turns each 1 into 9. Cancel and Back are disabled from then on, so the export
  // cannot be undone from this page.
  EXPECT_EQ(Marks(), "E0001041=9,E0001042=9,E0001043=9");
  EXPECT_EQ(wizard.edtFileName->text().toStdString(), Folder.Path() + "/GLTrans.CSV");
  EXPECT_FALSE(wizard.CancelButton->isEnabled());
  EXPECT_FALSE(wizard.BackButton->isEnabled());
  SaveScreenshot(&wizard, "gl_export_results");
  wizard.chkEmail->setChecked(true);
  wizard.edtEmail->setText("ledger@example.org");
  Click(wizard.SaveButton);
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  ASSERT_EQ(MailLinks.size(), 1u);
  EXPECT_NE(MailLinks[0].find("to=ledger%40example.org"), std::string::npos) << MailLinks[0];
  EXPECT_NE(MailLinks[0].find("GLTrans.CSV"), std::string::npos) << MailLinks[0];
}

TEST_F(GLExportWizardTest, CancelPutsEachMarkBackWhereItWasAndAFailingCancelKeepsTheWizardOpen) {
  // One receipt starts out exported and the option below brings it into the run. It gets 2 where
  // the others get 1, which tells Cancel to return it to 9 and them to 0.
  Commit("update QV_JXTAXRECEIPTS set GLEXPORTSTATUS = 9 where UIRECEIPTNBR = 'E0001041'");
  TVNSGLExportWizForm wizard;
  ShowActive(&wizard);
  Fill(wizard);
  wizard.rbIncludeExported->setChecked(true);
  Click(wizard.NextButton);
  ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.tabTrial);
  EXPECT_EQ(Marks(), "E0001041=2,E0001042=1,E0001043=1");

  // A cancel whose marking call fails keeps the wizard open with its marks.
  Store().Close();
  // The closed store makes the marking call fail: one error, the wizard still open and no mark
  // changed, so Cancel can be tried again.
  Click(wizard.CancelButton);
  Store().Open();
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(wizard.isVisible());
  EXPECT_EQ(Marks(), "E0001041=2,E0001042=1,E0001043=1");

  Errors.clear();
  Click(wizard.CancelButton);
  EXPECT_TRUE(Errors.empty());
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(wizard.result(), QDialog::Rejected);
  EXPECT_EQ(Marks(), "E0001041=9,E0001042=0,E0001043=0") << "the re-exported receipt stays exported";
}

// "&Reports" prints the trial list; with the reserved fiscal period 99 typed
// before the trial it opens the same template in the report designer.
TEST_F(GLExportWizardTest, ReportsPrintsTheTrialOrOpensItsTemplateInTheDesignerUnderPeriod99) {
  TRecordingFormPrints prints;
  TVNSGLExportWizForm wizard;
  ShowActive(&wizard);
  Fill(wizard);
  Click(wizard.NextButton);
  ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.tabTrial);
  Click(wizard.btnReports);
  Click(wizard.BackButton);
  ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.tabSelection);
  wizard.edtFiscalPeriod->setFocus();
  // Selected first so that 99 replaces the 3 from Fill instead of joining it.
  wizard.edtFiscalPeriod->selectAll();
  QTest::keyClicks(wizard.edtFiscalPeriod, QStringLiteral("99"));
  // The first trial's GLTrans.CSV is overwritten: the pre-check and the export both ask.
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrYes);
  Click(wizard.NextButton);
  ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.tabTrial);
  Click(wizard.btnReports);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  std::vector<std::string> runs;
  // Only the last folder and the file name are kept, so the path on the machine does not matter.
  for (const TRecordingFormPrints::TRun& run : prints.Runs) {
    const std::filesystem::path path(run.TemplatePath);
    runs.push_back(path.parent_path().filename().string() + "/" + path.filename().string() + " " + run.Mode + " " +
                   run.Tables.at(0));
  }
  EXPECT_EQ(runs, (std::vector<std::string>{"other/GLDisburse.rtm VIEW ppDBErrors:16",
                                            "other/GLDisburse.rtm EDIT ppDBErrors:16"}));
}

TEST_F(GLExportWizardTest, TheSelectionIsRefusedWithItsMessages) {
  TVNSGLExportWizForm wizard;
  ShowActive(&wizard);
  Fill(wizard);
  wizard.edtFolder->setText(QString::fromStdString(Folder.Path() + "/missing"));
  Dialogs.QueueMessageAnswer(mrNo);
  Click(wizard.NextButton);
  wizard.cbExportType->setCurrentIndex(-1);
  wizard.edtFolder->setText(QString::fromStdString(Folder.Path()));
  EXPECT_FALSE(wizard.NextButton->isEnabled()) << "no type chosen";
  // A click on a disabled button does nothing, so the page change is called directly to reach the
  // check behind it. Errors is not cleared in between, hence both messages in order.
  RunHandlingErrors([&] { wizard.ChangePage(1); });
  EXPECT_EQ(Errors, (std::vector<std::string>{"Unable to continue, directory not created.",
                                              "Please select a valid Export Type"}));
  EXPECT_EQ(wizard.PageControl->currentWidget(), wizard.tabSelection);
  EXPECT_EQ(Marks(), "E0001041=0,E0001042=0,E0001043=0");
}

// The export choice and the payment-method choice are two groups: picking in
// one with the keys leaves the other's choice, and Tab reaches the second at
// its chosen button.
TEST_F(GLExportWizardTest, TheExportAndPaymentMethodChoicesAreTwoGroups) {
  TVNSGLExportWizForm wizard;
  ShowActive(&wizard);
  Fill(wizard);
  wizard.frmPayMethods->rbSelAll->setChecked(true);
  wizard.rbNeverExported->setFocus(Qt::TabFocusReason);
  // An arrow key moves the choice within one exclusive group; if the two choices shared a group,
  // the payment button would lose its check here.
  QTest::keyClick(wizard.rbNeverExported, Qt::Key_Down);
  EXPECT_TRUE(wizard.rbIncludeExported->isChecked());
  EXPECT_TRUE(wizard.frmPayMethods->rbSelAll->isChecked()) << "the payment-method choice kept";
  // On through the journal entry's boxes.
  for (int tab = 0; tab < 8 && !wizard.frmPayMethods->isAncestorOf(QApplication::focusWidget()); ++tab)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // The loop gives up after eight Tabs, so a broken tab order fails here instead of running on.
  EXPECT_EQ(QApplication::focusWidget(), wizard.frmPayMethods->rbSelAll);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_TRUE(wizard.frmPayMethods->rbSelected->isChecked());
  EXPECT_TRUE(wizard.rbIncludeExported->isChecked()) << "the export choice kept";
  EXPECT_TRUE(Errors.empty());
}

}  // namespace
