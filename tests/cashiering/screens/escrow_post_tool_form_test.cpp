/*
 * Walks the posting wizard from the choice of agent and batch (page 0) through the review of bills
 * and messages (page 1) to the receipts (page 2), checking the database at each end. A batch is
 * imported through the rules before the wizard chooses its agent; btnNextClick loads it into the
 * pay list, PayBills posts it, and the receipts page leads to the return file and the reports. The
 * wizard works on the global ProgramPayList, or lends its own when there is none, so several tests
 * reset that global first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_report_tool_form.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_lists.h"
#include "reportframework/rules/report_files.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/alt_letters.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/recording_form_prints.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"

namespace {

class EscrowPostToolFormTest : public PayListTest {
 protected:
  // The base fixture comes first, since the statements below need its database. Agent 7 is the one
  // that the imports name and ChooseAgent picks; the three bills are those the payment file is
  // matched against.
  void SetUp() override {
    PayListTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    for (int bill : {1, 2, 3}) Commit(WorkedExampleParcelSql(bill));
    Commit(
        "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
        "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('7', 'FIRST BANK', 'PO BOX 9', '', '', '', 4, 3, 'Y')");
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }
  // Brings the wizard to the point where Next can be pressed. The period is set before the agent.
  void ChooseAgent(TQVPostEscrowToolForm& form) {
    // The worked example's bills are of W24, which the period list may lack.
    TQORTestCustomComboBox* periods = form.frameAgent->cbTaxPeriod;
    // Added only when absent, so the period never appears twice.
    if (periods->findText(QStringLiteral("W24")) < 0) periods->AddItemValuePair("W24", "W24");
    periods->setCurrentIndex(periods->findText(QStringLiteral("W24")));
    form.frameAgent->cbEscrowAgent->setCurrentIndex(0);
    // Called by hand, as setting an index from code does not emit the combo's signal for a choice
    // made by the user.
    form.frameAgent->cbEscrowAgentSelect();
  }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

// Follows one batch the whole way: listed, reviewed, posted, exported, then opened again as a
// posted batch.
TEST_F(EscrowPostToolFormTest, ABatchIsReviewedPostedAndReturnedToTheAgent) {
  TEPaymentsBusinessRules rules;
  rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24", "7", 2);
  TQVPostEscrowToolForm form;
  ChooseAgent(form);
  ASSERT_EQ(form.frameBatch->lvBatches->topLevelItemCount(), 1);
  EXPECT_TRUE(form.btnNext->isEnabled());
  EXPECT_EQ(form.btnNext->text().toStdString(), "Post Ba&tch");
  form.show();
  SaveScreenshot(&form, "escrow_post_choose");

  form.btnNextClick();
  ASSERT_EQ(form.pcWizard->currentIndex(), 1);
  EXPECT_TRUE(form.frameAgent->isEnabled() && form.frameBatch->isEnabled() && form.btnCancel->isEnabled())
      << "enabled again after the load";
  EXPECT_EQ(form.windowTitle().toStdString(), "Post Collection Batch - Pay List");
  EXPECT_EQ(form.pcPayList->currentIndex(), 1) << "the messages come first";
  ASSERT_GE(form.lvMessages->topLevelItemCount(), 2);
  // A line with a bad parcel number is reported but does not stop the batch: the other lines still
  // give the two receipts counted below.
  EXPECT_EQ(form.lvMessages->topLevelItem(1)->text(1).toStdString(), "ERROR:Not a valid parcel number.");
  SaveScreenshot(&form, "escrow_post_review");
  // Each page of the pay list gives every Alt letter to one control.
  for (int page : {0, 1}) {
    form.pcPayList->setCurrentIndex(page);
    EXPECT_EQ(SharedAltLetters(&form), std::vector<std::string>{}) << "page " << page;
  }
  form.pcPayList->setCurrentIndex(1);

  form.PayBills();
  ASSERT_EQ(form.pcWizard->currentIndex(), 2);
  EXPECT_EQ(Lookup("select BATCHSTATUS from QV_EPAYMENTBATCH"), "P");
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
  EXPECT_EQ(form.frameConfirmations->Label1->text().toStdString(), "Receipts have been created successfully");
  SaveScreenshot(&form, "escrow_post_receipts");

  const std::string returnFile = ::testing::TempDir() + "escrow_return.txt";
  // A successful export also ends in a message, so an answer must be waiting for it.
  Dialogs.QueueMessageAnswer(mrOk);
  form.ExportReturnFile(returnFile);
  EXPECT_EQ(Dialogs.Messages().back().Message, "The export is done.");
  // Binary, so that the \r of the line end survives on every platform; getline removes just the
  // \n, and the \r is checked and then taken off before the fields are split.
  std::ifstream file(returnFile, std::ios::binary);
  std::string first;
  std::getline(file, first);
  ASSERT_EQ(first.back(), '\r');
  first.pop_back();
  // A CSV agent reads its fields between commas, in the fixed-width order.
  EXPECT_EQ(std::count(first.begin(), first.end(), ','), 33) << first;
  TStringList fields;
  SplitCSV(first, fields);
  ASSERT_GE(fields.Count(), 28) << first;
  EXPECT_EQ(fields[0], "12-345-1");
  // Expected values are read from the database, since bill and receipt numbers are assigned there;
  // value_or("-") makes a missing row fail as a mismatch.
  EXPECT_EQ(fields[1],
            Lookup("select coalesce(TAXBILLNBR, 0) from TAXBILLS where PARCELNBR = '12-345-1'").value_or("-"));
  EXPECT_EQ(fields[16], "W24");
  EXPECT_EQ(fields[27], Lookup("select UIRECEIPTNBR from QV_JXTAXRECEIPTS where PARCELNBR = '12-345-1'").value_or("-"));
  EXPECT_EQ(fields[29],
            Lookup("select first 1 COMMENT_PAYMENT from EPAYMENTS where PARCELNBR = '12-345-1' order by RECORDID")
                .value_or("-"))
      << "the comment whole";
  std::remove(returnFile.c_str());

  form.frameConfirmations->btnClose->click();
  EXPECT_EQ(form.pcWizard->currentIndex(), 0);
  // The batch is posted by now, so the view is widened to include it.
  form.frameBatch->cbViewTypes->setCurrentIndex(0);  // "All"
  form.frameBatch->LoadBatch();
  // The caption follows the chosen batch: "Post Ba&tch" while it is unposted, "View Receip&ts"
  // afterwards. The same button then goes from page 0 straight to page 2, skipping the review, and
  // the label names the batch instead of announcing new receipts.
  form.UpdateButtons();
  EXPECT_EQ(form.btnNext->text().toStdString(), "View Receip&ts");
  form.btnNextClick();
  EXPECT_EQ(form.pcWizard->currentIndex(), 2);
  EXPECT_EQ(form.frameConfirmations->Label1->text().toStdString(), "Receipts created for batch number 1");
}

TEST_F(EscrowPostToolFormTest, TheWizardOpensOnTheAgentChoice) {
  TQVPostEscrowToolForm form;
  ChooseAgent(form);
  // Focus is put on the period on purpose, so the check shows that opening the wizard moves it to
  // the agent.
  form.frameAgent->cbTaxPeriod->setFocus();
  form.show();
  QWidget* focused = form.focusWidget();
  ASSERT_NE(focused, nullptr);
  // An editable combo box may pass the focus to its inner line edit, so a child of the box counts
  // as well.
  EXPECT_TRUE(focused == form.frameAgent->cbEscrowAgent || form.frameAgent->cbEscrowAgent->isAncestorOf(focused))
      << focused->objectName().toStdString();
}

TEST_F(EscrowPostToolFormTest, TheToolPaysAsOfNowAndAccountsTodayWhateverTheListKept) {
  ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
  ProgramPayList()->SetPayoffDate(EncodeDate(2024, 6, 3));
  // The accounting date set on the next line asks for confirmation, and the answer has to be
  // queued before that call.
  Dialogs.QueueMessageAnswer(mrYes);  // months before today: the clerk confirmed it
  ProgramPayList()->SetAccountingDate(EncodeDate(2024, 6, 3));
  {
    // Building the wizard is enough to reset both dates. The payoff date may carry a time of day
    // and is compared by its date part; the accounting date must equal today exactly.
    TQVPostEscrowToolForm form;
    EXPECT_EQ(DateOf(ProgramPayList()->GetPayoffDate()), DateOf(Storage()->CurrentDate()));
    EXPECT_EQ(ProgramPayList()->GetAccountingDate(), Storage()->CurrentDate());
  }
  // The list is global and would otherwise carry over into the next test.
  ProgramPayList().reset();
}

TEST_F(EscrowPostToolFormTest, AFailedExportSaysSoAndLeavesNoFile) {
  TQVPostEscrowToolForm form;
  ChooseAgent(form);
  Dialogs.QueueMessageAnswer(mrOk);
  // The parent folder does not exist, so the file cannot be opened for writing. The wording of the
  // failure is left open; what counts is that the success message is not shown and no file
  // appears.
  const std::string missingFolder = ::testing::TempDir() + "no_such_folder/return.txt";
  form.ExportReturnFile(missingFolder);
  EXPECT_NE(Dialogs.Messages().back().Message, "The export is done.");
  EXPECT_FALSE(std::ifstream(missingFolder).good());
}

// The date typed into the batch's "Payment Date:" pays its lines without a
// date of their own; a line dated by the agent keeps its date.
TEST_F(EscrowPostToolFormTest, ANewPaymentDateReloadsTheBatchAsOfThatDate) {
  TEPaymentsBusinessRules rules;
  rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24", "7", 2);
  TQVPostEscrowToolForm form;
  ChooseAgent(form);
  form.show();
  form.btnNextClick();
  ASSERT_EQ(form.pcWizard->currentIndex(), 1);
  EXPECT_EQ(DateOf(form.framePayList->PayList()->GetPayoffDate()), EncodeDate(2025, 2, 10)) << "today";
  form.pcPayList->setCurrentIndex(0);
  ShowActive(&form);
  TQORCalendarEdit* date = form.framePayList->edtPayoffDate;
  // The date takes effect when the field is left, so it needs real focus first, and the events are
  // processed before typing and again after the focus moves to the list.
  date->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  date->selectAll();
  QTest::keyClick(date, Qt::Key_Backspace);
  QTest::keyClicks(date, QStringLiteral("02/20/2025"));
  form.framePayList->lvTaxBillBatchListView->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  TTaxReceiptPayments& list = *form.framePayList->PayList();
  EXPECT_EQ(list.GetPayoffDate(), EncodeDate(2025, 2, 20));
  ASSERT_EQ(list.GetCount(), 2);
  // The typed 02/20/2025 reaches only the line without a date. The first line stays at 02/10/2025
  // and free of penalty, while the second is ten days later and has one.
  EXPECT_EQ(list.GetPayments(0)->GetPayoffDate(), EncodeDate(2025, 2, 10)) << "12-345-1, dated 02/10/2025";
  EXPECT_EQ(list.GetPayments(1)->GetPayoffDate(), EncodeDate(2025, 2, 20)) << "12-345-3, undated";
  EXPECT_TRUE(list.GetPayments(0)->Totalpenalty.IsZero());
  EXPECT_GT(list.GetPayments(1)->Totalpenalty, Currency()) << "late as of the typed date";
  // The warning may stand in any row, so all messages are searched. It cannot arise while the
  // batch date is also 02/10/2025, which makes it proof that the lines were checked again.
  bool dateWarning = false;
  for (int i = 0; i < form.lvMessages->topLevelItemCount(); ++i)
    dateWarning |= form.lvMessages->topLevelItem(i)->text(1) ==
                   QStringLiteral("WARNING:Bill paid as of its own payment date (02/10/2025), not the batch's.");
  EXPECT_TRUE(dateWarning) << "the batch reloaded: the row dated 02/10/2025 now differs from it";
}

TEST_F(EscrowPostToolFormTest, LeavingTheAgentWithUnknownTextIsRefused) {
  TQVPostEscrowToolForm form;
  ChooseAgent(form);
  form.frameAgent->cbEscrowAgent->setEditText(QStringLiteral("NO SUCH BANK"));
  // Caught by hand instead of with EXPECT_THROW because the text of the message is checked too;
  // ADD_FAILURE covers the case where nothing is thrown.
  try {
    form.EscrowAgentExit();
    ADD_FAILURE() << "accepted";
  } catch (const EValidationException& error) {
    EXPECT_STREQ(error.what(),
                 "This is not a valid escrow agent code. Please enter a valid record from the drop down or add a new "
                 "one with the new agent button.");
  }
  // The refused text leaves no agent behind, and without an agent there is no batch to go on with,
  // so Next is disabled.
  EXPECT_EQ(form.frameAgent->GetEscrowAgent(), "");
  EXPECT_FALSE(form.btnNext->isEnabled());
}

// Without a FormPrints the two print buttons differ: the error report is disabled at once, while
// the receipts page still opens the report dialog.
TEST_F(EscrowPostToolFormTest, TheBatchReportsOpenWithTheBatchCriteriaAndTheErrorsWaitForPrints) {
  TEPaymentsBusinessRules rules;
  rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24", "7", 2);
  TQVPostEscrowToolForm form;
  EXPECT_FALSE(form.btnPrintErrors->isEnabled());
  EXPECT_EQ(form.btnPrintErrors->toolTip().toStdString(), "Report printing is not available yet.");
  ChooseAgent(form);
  form.btnNextClick();
  form.PayBills();
  ASSERT_EQ(form.pcWizard->currentIndex(), 2);
  EXPECT_TRUE(form.frameConfirmations->btnPrint->isVisibleTo(&form));
  ASSERT_TRUE(form.frameConfirmations->btnPrint->isEnabled()) << "the dialog lists the reports; its entries wait";

  TStringList criteria;
  std::string listed;
  // Set up before the click, which blocks until the dialog closes. The handler copies the criteria
  // and reads the receipt list while the dialog is open, then closes it so that the click returns.
  OnNextModal([&](QWidget* dialog) {
    auto* reports = dynamic_cast<TQVPostEscrowReportToolForm*>(dialog);
    if (reports) criteria = reports->Criteria;
    // The criterion holds the key of a list in SY_TEMP_DATA and not the receipt numbers
    // themselves. Both this query and the one it is compared with sort their rows, so the two
    // lists can be compared as text.
    listed = Lookup("select list(KEYVALUE) from (select KEYVALUE from SY_TEMP_DATA where TEMPDATAID = " +
                    criteria.Values("TaxReceiptIDList_In") + " order by 1)")
                 .value_or("-");
    dialog->close();
  });
  form.frameConfirmations->btnPrint->click();
  // The five batch values checked below and TaxReceiptIDList_In.
  ASSERT_EQ(criteria.Count(), 6);
  EXPECT_EQ(listed, Lookup("select list(TAXRECEIPTID) from (select TAXRECEIPTID from QV_JXTAXRECEIPTS order by 1)"))
      << "the batch's receipts, listed for its reports";
  EXPECT_EQ(criteria[0], "CBTAXPERIOD=W24");
  EXPECT_EQ(criteria[1], "CBESCROWAGENT=7");
  EXPECT_EQ(criteria[2], "EDTBATCHNUMBER=1");
  EXPECT_EQ(criteria[3], "ACCNTDATE=" + DateToString(Storage()->CurrentDate()));
  EXPECT_EQ(criteria[4], "REGULARPAY=Y");
}

TEST_F(EscrowPostToolFormTest, PrintErrorsHandsTheMessagesToTheErrorTemplate) {
  // Declared before the wizard, so that printing is available when the wizard is built and the
  // button is enabled.
  TRecordingFormPrints prints;
  TEPaymentsBusinessRules rules;
  rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24", "7", 2);
  TQVPostEscrowToolForm form;
  ChooseAgent(form);
  form.btnNextClick();
  ASSERT_EQ(form.pcWizard->currentIndex(), 1);
  ASSERT_TRUE(form.btnPrintErrors->isEnabled());
  form.btnPrintErrors->click();
  ASSERT_EQ(prints.Runs.size(), 1u);
  EXPECT_EQ(prints.Runs[0].TemplatePath, GetReportFilesPath() + "other/EPayError.rtm");
  EXPECT_EQ(prints.Runs[0].Mode, "VIEW");
  // The recorder notes a table as its name and row count, so the report must receive as many rows
  // as the message list shows.
  EXPECT_EQ(prints.Runs[0].Tables,
            std::vector<std::string>{"ppDBErrors:" + std::to_string(form.lvMessages->topLevelItemCount())});
}

TEST_F(EscrowPostToolFormTest, WithoutAProgramPayListTheWizardLendsItsOwnWhileItIsOpen) {
  TRecordingFormPrints prints;
  // Forces the case where the wizard has to provide the pay list itself.
  ProgramPayList().reset();
  TEPaymentsBusinessRules rules;
  // The inner block ends the wizard's life before the last check, which looks at the global after
  // the wizard is destroyed.
  rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24", "7", 2);
  {
    TQVPostEscrowToolForm form;
    ChooseAgent(form);
    form.btnNextClick();
    ASSERT_EQ(form.pcWizard->currentIndex(), 1);
    ASSERT_NE(ProgramPayList(), nullptr);
    EXPECT_EQ(form.framePayList->PayList(), ProgramPayList().get()) << "the report prints the bills shown";
    ASSERT_GT(ProgramPayList()->GetCount(), 0);

    const std::string report = GetReportFilesPath() + "other/PayList.rtm";
    // The message is checked only where the template is absent; with it present the button would
    // find its report and show no such message.
    if (!std::filesystem::exists(report)) {
      Dialogs.QueueMessageAnswer(mrOk);
      form.framePayList->btnPrintRctBatchRpt->click();
      ASSERT_FALSE(Dialogs.Messages().empty());
      EXPECT_EQ(Dialogs.Messages().back().Message, "Unable to locate report " + report);
    }
    EXPECT_TRUE(form.btnEditRTM->isHidden());
    // click() works on a hidden button as long as it is enabled, so the edit path can be run
    // although the clerk does not see it. It must open the same template as printing does, in mode
    // EDIT.
    form.btnEditRTM->click();
    ASSERT_FALSE(prints.Runs.empty());
    EXPECT_EQ(prints.Runs.back().TemplatePath, report);
    EXPECT_EQ(prints.Runs.back().Mode, "EDIT");
  }
  EXPECT_EQ(ProgramPayList(), nullptr) << "given back on closing";
}

}  // namespace

namespace {

// A period made on the screens carries a description, which the period list
// shows beside its code; the wizard hands on the code (the reports' and the
// procedures' period has three characters).
TEST_F(EscrowPostToolFormTest, APeriodListedWithItsDescriptionIsHandedOnByItsCode) {
  // Updates the period if the fixture already has it and inserts it otherwise, so the description
  // is there either way. It must be committed before the wizard is built and reads its list.
  Commit(
      "update or insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W24', '2024 Winter Tax Period', "
      "2024) matching (TAXPERIOD)");
  TQVPostEscrowToolForm form;
  TQORTestCustomComboBox* periods = form.frameAgent->cbTaxPeriod;
  // The entry begins with the code and goes on with the description, so an exact search for W24
  // would not find it.
  const int index = periods->findText(QStringLiteral("W24"), Qt::MatchStartsWith);
  ASSERT_GE(index, 0);
  EXPECT_NE(periods->itemText(index).toStdString().find("2024 Winter Tax Period"), std::string::npos);
  periods->setCurrentIndex(index);
  EXPECT_EQ(form.frameAgent->GetTaxperiod(), "W24");
}

}  // namespace

namespace {

// Both pages of the pay list, "P&ayments" and "&Errors", offer "&Cancel"
// beside "&Back": it closes the wizard, posts nothing and gives the lent pay
// list back.
TEST_F(EscrowPostToolFormTest, EachPageOfThePayListCancelsTheWizard) {
  TEPaymentsBusinessRules rules;
  rules.ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24", "7", 2);
  // The batch is imported once, outside the loop: the second round can open it only because
  // cancelling the first left it unposted.
  for (const int page : {0, 1}) {
    ProgramPayList().reset();
    TQVPostEscrowToolForm form;
    ChooseAgent(form);
    ShowActive(&form);
    form.btnNextClick();
    ASSERT_EQ(form.pcWizard->currentIndex(), 1);
    ShowActive(&form);
    form.pcPayList->setCurrentIndex(page);
    QPushButton* cancel = page == 0 ? form.btnCancelPayments : form.btnCancelErrors;
    EXPECT_EQ(cancel->text().toStdString(), "&Cancel");
    EXPECT_EQ(cancel->parentWidget(), form.pcPayList->widget(page)) << "on the page itself";
    ASSERT_TRUE(cancel->isVisible()) << page;
    cancel->setFocus();
    // Space presses the focused button, so the cancel is reached by keyboard as a clerk would do
    // it.
    QTest::keyClick(cancel, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible()) << page;
    EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0");
    EXPECT_NE(Lookup("select BATCHSTATUS from QV_EPAYMENTBATCH"), "P") << "the batch waits, unposted";
  }
}

}  // namespace
