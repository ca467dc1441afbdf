/*
 * Drives the main window as a clerk would, with keys, clicks and queued answers to dialogs,
 * against a test database, and checks the screens, messages, printed pages and tables that result.
 * The fixture lays down two bills and a clerk; its helpers open the pay list, type parcels and
 * post payments, and many tests work on the receipts these leave. A modal window blocks the call
 * that opens it, so its answer is queued first, and that of a nested window inside the outer
 * answer. Reports of the Reports menu come from a table of cases run through one parameterized
 * test.
 */
#include <gtest/gtest.h>

#include <QHeaderView>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/screens/epayment_import_tool_form.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_report_tool_form.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/tax_bill_list_view_form.h"
#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "cashiering/screens/tax_bill_quick_search_sql.h"
#include "cashiering/screens/tax_bill_view_form.h"
#include "cashiering/screens/tax_receipt_form.h"
#include "cashiering/screens/tax_receipt_frame.h"
#include "cashiering/screens/tax_receipt_quick_search_form.h"
#include "cashiering/screens/tax_receipt_void_form.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/metadata/ini_options_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/custom_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/list_view.h"
#include "framework/screens/qor_memo.h"
#include "ground/db/database_services.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "parcels/screens/master_file_form.h"
#include "parcels/screens/master_file_quick_search_form.h"
#include "platform/mail/smtp_mail.h"
#include "platform/report/device.h"
#include "platform/report/page.h"
#include "program/screens/qv_report_printing.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/report_email_settings.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_run_ui.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "reportframework/screens/detail_totals_both_form.h"
#include "reportframework/screens/mailing_label_frame.h"
#include "reportframework/screens/notes_filter_frame.h"
#include "reportframework/screens/report_email_dialog.h"
#include "reportframework/screens/report_function_windows.h"
#include "reportframework/screens/report_printing.h"
#include "reportframework/screens/report_run_ui.h"
#include "reports/screens/jx_delinquent_bills_filter_form.h"
#include "reports/screens/qv_epayments_filter_form.h"
#include "reports/screens/qv_parcels_filter_form.h"
#include "reports/screens/qv_receipt_filter_form.h"
#include "reports/screens/qv_report_receipt_frame.h"
#include "reports/screens/qv_report_tax_bill_options_frame.h"
#include "reports/screens/qv_report_values_frame.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "reports/screens/qv_top_rank_filter_form.h"
#include "support/data/procedures/denial_example.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "support/mail/smtp_test_sink.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reports/rules/parcel_rows.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/report/preview_window.h"
#include "ui/report/print_dialog.h"
#include "ui/report/printer_device.h"

namespace {

// QV on a database holding two bills of the worked example ("12-345-1" and
// "-2", W24), opened by a clerk of the staff on 2025-02-10.
class QVPayListEndToEndTest : public QVMainFormTest {
 protected:
  // The pay list is reached through ProgramPayList(), outside the fixture, so it outlives a single
  // test. It is dropped here and again in TearDown; otherwise entries typed in one test could
  // still stand in the list of the next.
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    ProgramPayList().reset();
  }
  // The bills, the clerk and the grants.
  void PrepareDatabase() override {
    // The count of 2 gives the parcels 12-345-1 and 12-345-2, which the tests type as the digits
    // 123451 and 123452. Each bill comes to $1,411.95, the amount the checks below rely on.
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 2); });
    GivenPayListTables();
    GivenParcelsOfTheBills();
    GivenUser("CLERK", "QV_ADMINS");
    // A second group for the same user: the clerk is set up with QV_ADMINS and gets QV_STAFF by a
    // row of its own.
    Execute({"insert into sy_ath_groups_users (group_code, user_code) values ('QV_STAFF', 'CLERK')"});
    GrantPrivileges();
  }
  // Runs in the reverse order of SetUp: the pay list goes first, while what the base fixture set
  // up still stands.
  void TearDown() override {
    ProgramPayList().reset();
    QVMainFormTest::TearDown();
  }

  // Every other connection ended, as a forced restore's gate ends them.
  void EndOtherAttachments() {
    // A connection of its own, so that it can outlive the ones it ends. The program is told
    // nothing: it still takes its connection for open until its next call to the database fails,
    // which is the moment the tests look at.
    db::Database gate;
    gate.SetDatabaseName(DatabasePath);
    gate.SetParam("user_name", "SYSDBA");
    gate.Connect();
    db::Transaction transaction(gate);
    transaction.Start();
    // Deleting a row of Firebird's MON$ATTACHMENTS ends that connection. The flag leaves out the
    // engine's own attachments, and current_connection spares the gate itself, which has yet to
    // commit.
    db::Statement end(gate,
                      "delete from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 and MON$ATTACHMENT_ID <> "
                      "current_connection",
                      &transaction);
    end.Execute();
    end.Close();
    transaction.Commit();
  }
  // F9 in the task list: the pay list hosted in the main window.
  TQVTaxReceiptBatchForm& OpenPayList() {
    // Order matters here: the window must be shown and active to take keys, the log-in opens the
    // database, the options and the date are then set, and F9 comes last so that the form is built
    // from them.
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
    EXPECT_TRUE(OpenAs("CLERK"));
    // The options as they are now, whatever the window read before.
    gCachedSysOptionsTable.SysOptionsTableChanged();
    // The program's day is pinned so that the period prompt's default, the receipts counted as
    // today's and the printed dates do not depend on when the test runs.
    Storage()->SetTestDate(EncodeDate(2025, 2, 10));
    // The clerk's pay list, made when the database opened, as on that day.
    ProgramPayList()->SetPayoffDate(EncodeDate(2025, 2, 10));
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F9);
    ProcessEvents();
    EXPECT_EQ(Main->HostedClassName(), "TQVTaxReceiptBatchForm");
    auto* form = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
    // A reference is returned, so there is no null to hand back, and the ASSERT macros work only
    // in functions returning void. The exception ends the test as failed instead.
    if (!form) throw std::runtime_error("the pay list is not hosted");
    return *form;
  }
  // Types the parcel's digits and Enter, answering the period prompt with OK:
  // its default (W24), or the season and the year digits of `period`.
  void TypeParcel(TQVTaxReceiptBatchForm& form, const char* digits, const std::string& period = "") {
    form.edtParcelNumber->setFocus();
    // Digits left from an earlier entry are selected so that typing replaces them; without this
    // the new digits would mix with the old.
    form.edtParcelNumber->selectAll();
    QTest::keyClicks(form.edtParcelNumber, digits);
    // Queued before Enter is pressed, because the prompt opens inside that key press, which does
    // not return until the prompt is closed. Queued later, the answer would come too late and the
    // test would hang.
    OnNextModal([period](QWidget* prompt) {
      if (!period.empty())
        for (auto [name, part] : {std::pair{"cbSeason", period.substr(0, 1)}, {"cbYear", period.substr(1)}}) {
          // A period such as "D22" is split into its first character, "D" for the season combo,
          // and the rest, "22" for the year combo. A text the combo lacks gives index -1, which
          // leaves the combo without a choice.
          auto* combo = prompt->findChild<QComboBox*>(name);
          combo->setCurrentIndex(combo->findText(QString::fromStdString(part)));
        }
      // With an empty period the two combos are left as the prompt proposes them and OK alone is
      // pressed.
      prompt->findChild<QPushButton*>("OkButton")->click();
    });
    QTest::keyClick(form.edtParcelNumber, Qt::Key_Return);
    ProcessEvents();
  }
  // One top-level row stands for one bill. The check box in column 0 says whether the bill is paid
  // now, and column 2 holds the owner's name.
  QTreeWidget* Rows(TQVTaxReceiptBatchForm& form) { return form.framePayList->lvTaxBillBatchListView; }
  // Both bills paid in full at the counter, one receipt each; the pay list closed.
  void PayBothBillsInFull() {
    // Goes through the list once per parcel rather than posting both together, so two receipts are
    // made, E0001041 and then E0001042. Posting empties the list, so the second round starts with
    // its own bill alone.
    TQVTaxReceiptBatchForm& payList = OpenPayList();
    for (const char* parcel : {"123451", "123452"}) {
      TypeParcel(payList, parcel);
      // The two dialogs nest: the receipt button in the payment details opens the confirmation, so
      // the answer to the confirmation is queued inside the answer to the details, before that
      // button is clicked.
      OnNextModal([](QWidget* details) {
        OnNextModal([](QWidget* confirmation) {
          static_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->btnClose->click();
        });
        static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
      });
      payList.btnContinueTaxBillPay->click();
    }
    // Leaves the pay list, after which the main window shows the Tax Bills screen; callers that
    // need another screen go there themselves.
    payList.btnCancelTaxBillPay->click();
    ProcessEvents();
  }
  // The count comes back as text, so tests compare it with "0", "1" or "2". A void adds a
  // reversing receipt and deletes nothing, so the count goes up after one.
  std::string Receipts() const { return Column("select count(*) from QV_JXTAXRECEIPTS").front(); }
  // The county's name, which the reports print in their headings.
  void GivenCountyName() {
    Execute(
        {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
         "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)"});
  }
  // QV shown at 1280x720 with the clerk logged in.
  void OpenAsClerk() {
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
    // A failed ASSERT leaves this helper only; the calling test goes on and fails at its next
    // check.
    ASSERT_TRUE(OpenAs("CLERK"));
  }
  // Both bills paid in full with QV's report printing installed, the
  // receipts printed as they are posted going to a PDF nobody reads.
  void PayBothBillsPrintingReceipts() {
    // A named local, so that it stands until both payments are through. It ends with this
    // function, before the report a caller asks for is printed.
    const TQvPdfPrintingForTest printing;
    PayBothBillsInFull();
  }
  // Both bills paid, then Reports > menu > report printed to a PDF through
  // its filter dialog of class Dialog; the PDF's pages.
  template <class Dialog>
  std::vector<std::string> PayAndPrintFromReportsMenu(const char* menu, const char* report,
                                                      const std::function<void(Dialog*)>& answer) {
    // Written before the payments open the database and refresh the cached options, so that the
    // heading finds the name when the report is printed.
    GivenCountyName();
    PayBothBillsPrintingReceipts();
    return PrintFromReportsMenu<Dialog>(menu, report, answer);
  }
};

// Types an amount into the edit and leaves it with Tab.
void TypeAmount(TQORCurrencyEdit* edit, const char* amount) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, amount);
  // Leaving the edit is what makes the form check the amount, so a refusal is shown during this
  // key press. Its answer must be queued before this function is called.
  QTest::keyClick(edit, Qt::Key_Tab);
}

// Follows one payment from the typed parcel to the posted receipt. Two bills are listed but one is
// unchecked, so the test also shows that posting takes the checked bill alone and that adjusting a
// payment posts nothing.
TEST_F(QVPayListEndToEndTest, AClerkTypesAParcelTakesCashPostsAndSeesTheReceiptNumber) {
  TQVTaxReceiptBatchForm& form = OpenPayList();
  // The search stands beside the list as a form of its own, and the pay list hands it out through
  // QuickSearchForm().
  EXPECT_NE(form.QuickSearchForm(), nullptr) << "the tax-bill quick search stands beside the pay list";

  // A parcel without a bill is refused with its number and period; nothing is added.
  TypeParcel(form, "999999");
  // The typed digits 999999 come back in the parcel mask, 99-999-9, with the period the prompt
  // proposed. An exact comparison also shows that the refusal was reported once.
  ASSERT_EQ(HandledErrors, std::vector<std::string>{"Parcel # 99-999-9 has no tax bill for W24."});
  EXPECT_EQ(Rows(form)->topLevelItemCount(), 0);

  TypeParcel(form, "123451");
  TypeParcel(form, "123452");
  // back() has something to return here, because the parcel refused above left one error in the
  // list.
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 2) << HandledErrors.back();
  EXPECT_EQ(Main->focusWidget(), form.edtParcelNumber) << "ready for the next parcel";
  EXPECT_TRUE(form.edtParcelNumber->IsBlank());
  QApplication::processEvents();
  SaveScreenshot(Main.get(), "qv_pay_list_two_entries");
  // Only the first bill is paid now.
  Rows(form)->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  // The adjust button works on the current row, so the checked bill is made current; the check
  // mark alone does not choose it.
  Rows(form)->setCurrentItem(Rows(form)->topLevelItem(0));

  // "Rece&ipt Details": both pages; an amount short of the bill is refused and
  // put back, the bill's cash saves.
  std::vector<std::string> refusals;
  // Runs while the adjust button's click is still waiting for the dialog. The refusal text is
  // carried out through the captured vector and compared once the dialog has closed.
  OnNextModal([this, &refusals](QWidget* dialog) {
    auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
    SaveScreenshot(details, "qv_pay_list_distribution_summary");
    details->btnEdit->click();
    QApplication::processEvents();
    SaveScreenshot(details, "qv_pay_list_distribution_levies");
    // Cancel leaves the levies page and not the dialog: the amount on the summary page is edited
    // next.
    details->btnCancel->click();

    // The refusal box opens as the amount is left, inside TypeAmount, so its answer has to be
    // waiting already.
    Dialogs.QueueMessageAnswer(mrOk);
    TypeAmount(details->edtAmountRcvd, "100");
    refusals.push_back(Dialogs.Messages().back().Message);
    // $100 is $1,311.95 short of the bill's $1,411.95, far beyond the $1.00 allowed, so the form
    // puts the old amount back. The next click therefore saves the full bill.
    EXPECT_EQ(details->edtAmountRcvd->GetCurrencyValue(), Currency::Parse("1411.95"));
    details->btnPrintReceipt->click();
  });
  // Returns when the dialog has closed, so what the answer collected can be compared right after
  // it.
  form.framePayList->btnAdjustThisPay->click();
  EXPECT_EQ(refusals, std::vector<std::string>{"Under adjustments of more than $1.00 are not allowed. Please change "
                                               "the Amount Received to be within $1.00 of the Total Bill Pay."});
  // Saving an adjusted payment changes the entry in the list; no receipt exists until the payments
  // are posted.
  EXPECT_EQ(Receipts(), "0");

  // "&Prepare Receipts", "P&ost Payment", and the receipt made.
  std::vector<std::string> listed;
  OnNextModal([&listed](QWidget* details) {
    OnNextModal([&listed](QWidget* dialog) {
      auto* confirmation = static_cast<TQVTaxReceiptConfirmationForm*>(dialog);
      SaveScreenshot(confirmation, "qv_pay_list_receipts_created");
      QTreeWidget* receipts = confirmation->frameConfirmations->lvTaxDetail;
      // Reads the confirmation's rows before it is closed, as they go with the dialog. Column 2 is
      // the receipt number and column 3 the amount, joined to "E0001041 $1,411.95".
      for (int i = 0; i < receipts->topLevelItemCount(); ++i)
        listed.push_back(receipts->topLevelItem(i)->text(2).toStdString() + " " +
                         receipts->topLevelItem(i)->text(3).toStdString());
      confirmation->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  form.btnContinueTaxBillPay->click();
  // A single line shows that the unchecked second bill was left out of the posting.
  EXPECT_EQ(listed, std::vector<std::string>{"E0001041 $1,411.95"});
  // One string covers both tables: the type and cycle, the payer's status and the amount. The join
  // gives a row only if the receipt has its information row, and the cast fixes the amount at two
  // decimals.
  EXPECT_EQ(Column("select r.RECEIPTTYPE || '/' || i.CREATEDFORCYCLE || '/' || r.PAYERSTATUS || '/' || "
                   "cast(r.AMOUNTRECEIVED as numeric(18,2)) from QV_JXTAXRECEIPTS r join TAXRECEIPTINFO i on "
                   "i.TAXRECEIPTID = r.TAXRECEIPTID"),
            std::vector<std::string>{"R/S/PAID/1411.95"});
  // The whole list goes, the unchecked bill's row included, although that bill was not paid.
  EXPECT_EQ(Rows(form)->topLevelItemCount(), 0) << "the list is emptied after posting";
  // The one error is still the refused parcel's, so nothing from the dialogs or the posting was
  // added to it.
  EXPECT_EQ(HandledErrors.size(), 1u) << HandledErrors.back();
}

// The database is shut down under the clerk at the pay list (for a restore):
// the next Enter tells the clerk in words and closes the database, the
// program goes on, and the clerk logs in again once it is back on line.
TEST_F(QVPayListEndToEndTest, ADatabaseShutDownUnderTheClerkIsToldAndClosedAndOpensAgainOnceBack) {
  TQVTaxReceiptBatchForm& form = OpenPayList();
  TypeParcel(form, "123451");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 1);
  db::DatabaseServices services{db::ServiceLogin{}};
  // The forced mode does not wait for the clerk to leave: his connection ends while the program
  // still believes in it.
  services.Shutdown(DatabasePath, 0, db::ShutdownMode::Forced);
  // Marks where the new messages begin, so that NewMessages() leaves out whatever was shown while
  // logging in and opening the list.
  FirstMessage = Dialogs.Messages().size();
  Dialogs.QueueMessageAnswer(mrOk);
  form.edtParcelNumber->setFocus();
  // Typed by hand and not through TypeParcel, which would queue an answer to the period prompt. No
  // prompt is expected on a lost connection, and the unused answer would wait for a later window.
  QTest::keyClicks(form.edtParcelNumber, "123452");
  QTest::keyClick(form.edtParcelNumber, Qt::Key_Return);
  ProcessEvents();
  // Exactly one message, the program's own wording: the loss is not told twice, nor is the
  // engine's text shown beside it.
  EXPECT_EQ(NewMessages(), std::vector<std::string>{ConnectionLostMessage});
  EXPECT_FALSE(Main->DatabaseConnected());
  // The error must not reach the general error handler as well, or the clerk would meet it a
  // second time.
  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
  // The database refuses connections while it is shut down, so it has to be on line again before
  // the log-in is tried.
  services.BringOnline(DatabasePath);
  EXPECT_TRUE(OpenAs("CLERK"));
}

// A forced restore's gate ends the clerk's connection while he works in the
// pay list: the first "Add to List" after it tells him so in words, not in the
// engine's, and closes the database, though the pay list's rules put the
// engine's error into words of their own.
TEST_F(QVPayListEndToEndTest, AClerkShutOutByARestoreIsToldSoAtTheFirstAddToList) {
  TQVTaxReceiptBatchForm& form = OpenPayList();
  ASSERT_GT(form.lvParcels->topLevelItemCount(), 0);
  // The row is chosen before the connection is cut, so that the click on "Add to List" is the
  // first thing to need the database.
  form.lvParcels->setCurrentItem(form.lvParcels->topLevelItem(0));
  EndOtherAttachments();
  FirstMessage = Dialogs.Messages().size();
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::mouseClick(form.btnAddToList, Qt::LeftButton);
  ProcessEvents();
  EXPECT_EQ(NewMessages(), std::vector<std::string>{ConnectionLostMessage});
  EXPECT_FALSE(Main->DatabaseConnected());
  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
  // Nothing has to be brought back on line here, unlike after a shutdown: the clerk's connection
  // was ended but the database itself stayed open to new ones.
  EXPECT_TRUE(OpenAs("CLERK"));
}

// Screens of every kind whose handlers catch errors themselves: the clerk
// is shut out by a restore's gate while at the screen, and its first call
// tells him so in words, never the engine's, and closes the database.
TEST_F(QVPayListEndToEndTest, AClerkShutOutAtAnyScreenIsToldSoAtItsFirstCall) {
  // The agent's row gives the e-payment tool an entry to choose at index 0. It goes in before the
  // clerk opens the database, as the connection is lost again and again further on.
  Execute(
      {"insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
       "INHERENTYN, PAYMENTCATEGORYID) values (3, 'EPAY', 'E-payment', 'N', 'N', 1)",
       "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
       "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('7', 'FIRST BANK', 'PO BOX 9', '', '', '', 2, 3, 'Y')"});
  db::testing::TempFolder folder;
  const std::string file = folder.Path() + "/bank.csv";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the import reads it.
  std::ofstream(file, std::ios::binary) << "12-345-1,02/10/2025,100.00\r\n";
  const TQvReportPrintingForTest printing;
  // Every other connection ended, as a forced restore's gate ends them; the
  // clerk's answer to the box that follows queued.
  const auto shutOut = [this] {
    // The connection goes first and the message count is taken after it, so that NewMessages()
    // holds what the loss itself brings up. Each case calls this when its screen is filled in and
    // ready, just before the click under test.
    EndOtherAttachments();
    FirstMessage = Dialogs.Messages().size();
    Dialogs.QueueMessageAnswer(mrOk);
  };
  // The Post E-Payments tool of Tax Receipts on W24 and the bank, with work
  // done inside it; closed after.
  const auto inPostEPayments = [this](const std::function<void(TQVPostEscrowToolForm*)>& work) {
    // F4 brings up Tax Receipts first, because the tool is offered among the related items of that
    // screen and is looked up there by its caption.
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F4);
    ProcessEvents();
    OnNextModalOf<TQVPostEscrowToolForm>([&work](TQVPostEscrowToolForm* post) {
      TQORTestCustomComboBox* periods = post->frameAgent->cbTaxPeriod;
      // The period is added when the combo does not offer it, so that the following findText
      // cannot come back with -1.
      if (periods->findText(QStringLiteral("W24")) < 0) periods->AddItemValuePair("W24", "W24");
      periods->setCurrentIndex(periods->findText(QStringLiteral("W24")));
      post->frameAgent->cbEscrowAgent->setCurrentIndex(0);
      // Setting the index from code does not send Qt's activated signal, so the form's handler for
      // a chosen agent is called by hand.
      post->frameAgent->cbEscrowAgentSelect();
      work(post);
      // Closes the tool whatever the work inside it met; left open, it would keep ToolClick below
      // from returning.
      post->reject();
    });
    // Blocks until the tool is closed, which is why the captured reference to work stays valid
    // while the answer runs.
    Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Post E-Payments"));
    ProcessEvents();
  };
  // Each case brings up its screen, cuts the connection at the right moment and makes the one call
  // that finds out. An ASSERT inside leaves the case's function only, and the shared checks in the
  // loop still run.
  const struct {
    const char* screen;
    std::function<void()> firstCall;
  } cases[] = {
      {"Tax Receipts' search",
       [&] {
         Main->lbTasks->setFocus();
         QTest::keyClick(Main->lbTasks, Qt::Key_F4);
         ProcessEvents();
         auto* receipts = dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm());
         ASSERT_NE(receipts, nullptr) << Main->HostedClassName();
         auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(receipts->QuickSearchForm());
         ASSERT_NE(search, nullptr);
         search->edtBeginReceiptNbr->setText("E1041");
         // Cut after the form is open and the receipt number is filled in; an earlier cut would be
         // noticed while opening the screen and not by the search.
         shutOut();
         QTest::mouseClick(search->btnSearch, Qt::LeftButton);
         ProcessEvents();
       }},
      {"a new collection agent's OK",
       [&] {
         inPostEPayments([&](TQVPostEscrowToolForm* post) {
           OnNextModalOf<TQVNewEscrowAgentForm>([&](TQVNewEscrowAgentForm* agent) {
             agent->memName->setPlainText(QStringLiteral("LAKE BANK\nPO BOX 7"));
             agent->cbPaymentMethod->setCurrentIndex(0);
             agent->cbFileType->setCurrentIndex(1);
             shutOut();
             QTest::mouseClick(agent->OkButton, Qt::LeftButton);
             ProcessEvents();
             // The dialog may stay open after the loss. It is closed here so that its modal loop
             // ends and the tool behind it can close too.
             if (agent->isVisible()) agent->reject();
           });
           post->frameAgent->btnNewAgent->click();
         });
       }},
      {"the e-payment file import",
       [&] {
         inPostEPayments([&](TQVPostEscrowToolForm* post) {
           OnNextModalOf<TQVEPaymentImportToolForm>([&](TQVEPaymentImportToolForm* import) {
             import->edtFileName->setText(QString::fromStdString(file));
             shutOut();
             QTest::mouseClick(import->OkButton, Qt::LeftButton);
             ProcessEvents();
             // Closed only if the import left it open, as for the agent's dialog above.
             if (import->isVisible()) import->reject();
           });
           post->frameBatch->btnNewImport->click();
         });
       }},
      {"the receipt report's filter",
       [&] {
         ChooseFromReportsMenu("Tax Receipts", "Receipt Listing", [&](QWidget* window) {
           auto* dialog = dynamic_cast<TQVReceiptFilterForm*>(window);
           ASSERT_NE(dialog, nullptr);
           dialog->cbTaxPeriod->SetText("W24");
           // Sent to the printer so that no preview window would open and wait for an answer.
           dialog->ckbToPrinter->setChecked(true);
           shutOut();
           QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
           ProcessEvents();
           // The filter dialog may survive the loss of the database; closing it lets the menu's
           // call return.
           if (dialog->isVisible()) dialog->reject();
         });
       }},
  };
  OpenAsClerk();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // The first round finds the clerk logged in; each later one finds the database closed by the
    // round before, so he logs in again. This also shows that a loss leaves the program fit for a
    // new log-in.
    ASSERT_TRUE(Main->DatabaseConnected() || OpenAs("CLERK"));
    c.firstCall();
    ProcessEvents();
    EXPECT_EQ(NewMessages(), std::vector<std::string>{ConnectionLostMessage});
    EXPECT_FALSE(Main->DatabaseConnected());
    EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
    // Cleared so that an error in one case is not counted against the next.
    HandledErrors.clear();
  }
  // What the closed database's screens met after it was only logged; a
  // log-in refused after the loss is shown again.
  const std::string junk = folder.Path() + "/junk.fdb";
  std::ofstream(junk, std::ios::binary) << "not a database";
  TStringList notADatabase = LogIn("CLERK");
  notADatabase.SetValue("DATABASENAME", junk);
  // Puts a log-in that names the junk file in line for the window, to be used when the open action
  // asks for one.
  Main->LogIns.push_back(notADatabase);
  Trigger("FileOpenAction");
  EXPECT_FALSE(Main->DatabaseConnected());
  // One error shown, not none: the silence after a lost connection ends there and does not swallow
  // a failure that comes from a new log-in.
  EXPECT_EQ(HandledErrors.size(), 1u);
  HandledErrors.clear();
  EXPECT_TRUE(OpenAs("CLERK"));
}

// The clerk prints the receipt just posted, from the confirmation, on a
// printer that writes PDF, with the shipped receipt form of the report folder
// beside the program; then previews it, and prints it again from Tax Receipts.
TEST_F(QVPayListEndToEndTest, AClerkPrintsTheReceiptJustPostedFromTheConfirmation) {
  db::testing::TempFolder output;
  // The two options must be in place before printing: the county's name stands in the heading, and
  // a count of 2 makes the printer produce two copies, hence the two pages expected below.
  Execute(
      {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)",
       "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('JX.RECEIPT.NUMBER', '2', 'Receipt copies') matching (OPTIONNAME)"});
  const std::string pdf = output.Path() + "/receipt.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  // Holds a pointer to the printer, so the printer is declared first and goes last.
  const TQvReportPrintingForTest printing(&printer);
  GrantPrivileges();

  TQVTaxReceiptBatchForm& form = OpenPayList();
  // TRUE sends the report straight to the printer; FALSE, set near the end of the test, opens the
  // preview from the same button.
  UserINIOptionsService->GetINI().WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "TRUE");
  TypeParcel(form, "123451");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 1) << HandledErrors.back();
  OnNextModal([](QWidget* details) {
    // Print comes before Close in this answer: the confirmation stays open after printing and has
    // to be closed for the posting to return.
    OnNextModal([](QWidget* dialog) {
      auto* confirmation = static_cast<TQVTaxReceiptConfirmationForm*>(dialog);
      EXPECT_TRUE(confirmation->frameConfirmations->btnPrintDirect->isEnabled());
      confirmation->frameConfirmations->btnPrintDirect->click();
      confirmation->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  form.btnContinueTaxBillPay->click();

  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
  const std::vector<std::string> pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 2u) << "two copies of the one form";
  // Two copies of one receipt, so the text of both pages must match exactly; the checks after this
  // need to read one page only.
  EXPECT_EQ(pages[0], pages[1]);
  // An empty string means the page agrees with the stored reference; otherwise the text returned
  // shows the failure.
  EXPECT_EQ(CompareWithReference("program/screens/references/qv_receipt_e0001041", pages[0]), "");
  // Each search starts behind the last find, so the loop checks the order on the page too. The
  // five amounts add up to the total: 13.53 + 375.50 + 45.00 + 898.76 + 79.16 = 1,411.95.
  size_t at = 0;
  for (const char* expected : {"Sample County", "E0001041", "02/10/2025", "12-345-1", "$13.53", "$375.50", "$45.00",
                               "$898.76", "$79.16", "Total:", "$1,411.95", "Cash:", "$1,411.95"}) {
    const size_t found = pages[0].find(expected, at);
    ASSERT_NE(found, std::string::npos) << expected << " in its place\n" << pages[0];
    // One past the start of the find, so a repeated text must be found again further down:
    // $1,411.95 is looked for once after "Total:" and once after "Cash:".
    at = found + 1;
  }
  // Printing leaves no working rows behind in the temporary table.
  EXPECT_EQ(Column("select count(*) from SY_TEMP_DATA"), std::vector<std::string>{"0"});

  // The same receipt from the Tax Receipts screen prints the same form.
  std::filesystem::remove(pdf);
  // The PDF of the first printing has just been removed, so a file found later can only come from
  // the Tax Receipts screen.
  form.btnCancelTaxBillPay->click();
  ProcessEvents();
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F4);
  ProcessEvents();
  auto* receipts = dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm());
  ASSERT_NE(receipts, nullptr) << Main->HostedClassName();
  ASSERT_EQ(receipts->ListView()->topLevelItemCount(), 1);
  // The print button follows the selected receipt, so a row is made current before the button is
  // checked and clicked.
  receipts->ListView()->setCurrentItem(receipts->ListView()->topLevelItem(0));
  ProcessEvents();
  ASSERT_TRUE(receipts->btnPrint->isEnabled());
  receipts->btnPrint->click();
  const std::vector<std::string> again = PdfPages(pdf);
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again[0], pages[0]);

  // Without the printer flag the form previews; its print dialog proposes
  // the receipt's copies, 1 when the option says 0.
  UserINIOptionsService->GetINI().WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "FALSE");
  // Two rounds: the option "2" must be proposed as 2, while "0" must come out as 1, since a print
  // of no copies makes no sense.
  for (const auto& [option, proposed] : {std::pair{"2", 2}, std::pair{"0", 1}}) {
    Execute({std::string("update QV_SYSOPTIONS set OPTIONVALUE = '") + option +
             "' where OPTIONNAME = 'JX.RECEIPT.NUMBER'"});
    // The option was changed by SQL behind the program's back, so the cached table is told to read
    // it again; otherwise the second round would still propose 2.
    gCachedSysOptionsTable.SysOptionsTableChanged();
    // Starts at a value no copies box proposes, so a print dialog that did not open shows up as -1
    // in the comparison.
    int shown = -1;
    // The option is copied into the answer as a string of its own; in C++17 a name from a
    // structured binding cannot be captured directly.
    OnNextModal([&shown, option = std::string(option)](QWidget* preview) {
      if (option == "2") SaveScreenshot(preview, "qv_receipt_preview");
      OnNextModal([&shown](QWidget* dialog) {
        shown = static_cast<report::PrintDialog*>(dialog)->copiesBox()->value();
        // Both windows are rejected, the print dialog here and the preview after it, so nothing is
        // printed while the proposals are read.
        static_cast<QDialog*>(dialog)->reject();
      });
      preview->findChild<QAction*>("printAction")->trigger();
      static_cast<QDialog*>(preview)->reject();
    });
    receipts->btnPrint->click();
    EXPECT_EQ(shown, proposed) << "JX.RECEIPT.NUMBER " << option;
  }
  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
}

// The clerk posts a payment, previews the receipt from the confirmation and
// e-mails it with Email: it goes through the mail server of the clerk's
// report mail settings (a local sink over TLS), from the clerk's account.
TEST_F(QVPayListEndToEndTest, AClerkEmailsTheReceiptFromItsPreviewThroughTheMailServer) {
  Execute(
      {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)"});
  const TQvReportPrintingForTest printing;
  // Keeps the dialog that was installed before, to be put back at the end. The e-mail action of
  // the preview reaches the dialog through this setting.
  const TReportEmailDialog dialog = SetReportEmailDialog(ShowReportEmailDialog);
  const TSmtpTestSink sink;
  // The sink speaks TLS, so its authority file is named for the mail code, and the earlier setting
  // is kept to be restored.
  const std::string authority = SetSmtpAuthorityFileForTests(TSmtpTestSink::AuthorityFile());
  GrantPrivileges();

  TQVTaxReceiptBatchForm& form = OpenPayList();
  UserINIOptionsService->GetINI().WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "FALSE");
  // The mail settings live in the suite's user options, not in the program's, which hold the
  // printing preference set just above.
  TCustomIniFile& mailSettings = SuiteUserINIOptionsService->GetINI();
  mailSettings.WriteString(ReportEmailSection, "HostServer", "127.0.0.1");
  // Taken from the running sink, so the test does not count on a fixed port being free.
  mailSettings.WriteInteger(ReportEmailSection, "PortNumber", sink.Port());
  mailSettings.WriteString(ReportEmailSection, "Username", "clerk@example.test");
  TypeParcel(form, "123451");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 1) << HandledErrors.back();
  bool previewed = false;
  OnNextModal([this, &previewed](QWidget* details) {
    OnNextModal([this, &previewed](QWidget* dialog) {
      auto* confirmation = static_cast<TQVTaxReceiptConfirmationForm*>(dialog);
      // Bound to the preview's class, unlike the plain form of the call, so that another window
      // opening first does not take this answer.
      OnNextModalOf<report::PreviewWindow>([this, &previewed](report::PreviewWindow* preview) {
        previewed = true;
        OnNextModal([](QWidget* dialog) {
          auto* email = dynamic_cast<TQorEmailDialogForm*>(dialog);
          ASSERT_NE(email, nullptr);
          SaveScreenshot(email, "qv_receipt_email_dialog");
          EXPECT_EQ(email->edtSubject->text(), "Tax Receipt");
          email->edtTo->setText("owner@example.test");
          email->actSend->trigger();
        });
        // Answers the box that reports the sending, which opens while the action below is still
        // running.
        Dialogs.QueueMessageAnswer(mrOk);
        preview->findChild<QAction*>("emailAction")->trigger();
        preview->reject();
      });
      // The same button as for direct printing; with the preference at FALSE it opens the preview,
      // whose answer runs within this click.
      confirmation->frameConfirmations->btnPrintDirect->click();
      confirmation->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  form.btnContinueTaxBillPay->click();
  // Both settings are put back as soon as the dialogs are done and before the checks, because a
  // failing ASSERT would leave the test and skip anything placed after it.
  SetSmtpAuthorityFileForTests(authority);
  SetReportEmailDialog(dialog);

  EXPECT_TRUE(previewed);
  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message, "The email has been sent.");
  const std::vector<TSinkMail> mails = sink.Mails();
  ASSERT_EQ(mails.size(), 1u);
  // The sender is the user name from the mail settings, while the recipient is the one typed in
  // the dialog.
  EXPECT_EQ(mails[0].From, "clerk@example.test");
  EXPECT_EQ(mails[0].Recipients, std::vector<std::string>{"owner@example.test"});
  for (const char* part : {"Subject: Tax Receipt\n", "The report is attached to this email.", ".pdf\"", "JVBERi"})
    EXPECT_NE(mails[0].Data.find(part), std::string::npos) << part << "\n" << mails[0].Data;
}

// "Print Repor&t" on the counter's pay list previews the pay-list report of
// the bills in the list.
TEST_F(QVPayListEndToEndTest, ThePayListReportPreviewsTheBillsInTheList) {
  Execute(
      {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)"});
  const TQvReportPrintingForTest printing;
  TQVTaxReceiptBatchForm& form = OpenPayList();
  TypeParcel(form, "123451");
  TypeParcel(form, "123452");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 2) << (HandledErrors.empty() ? "" : HandledErrors.back());
  // Stays false if no window opens, so the check after the click can tell a missing preview from
  // one that was shown and closed.
  bool previewed = false;
  OnNextModal([&previewed](QWidget* preview) {
    previewed = true;
    SaveScreenshot(preview, "qv_pay_list_report_preview");
    static_cast<QDialog*>(preview)->reject();
  });
  form.framePayList->btnPrintRctBatchRpt->click();
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
}

// The counter's screens at a laptop's and a desk screen's size: nothing
// clipped, off the window or over another control; screenshots for review.
TEST_F(QVPayListEndToEndTest, TheCounterScreensFitTheClerksScreen) {
  const auto expectFits = [](QWidget* window, const std::string& shot) {
    // Lets pending layout and paint work finish first; measured too early, controls could still
    // have their old places and sizes.
    QApplication::processEvents();
    SaveScreenshot(window, shot);
    const std::vector<std::string> faults = LayoutFaults(window);
    // Puts the faults into one message, so that a failure shows the whole list for that picture
    // and not just the first.
    std::string listed;
    for (const std::string& fault : faults) listed += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << shot << ":" << listed;
  };
  // Opens the database and sets the day; the form it returns is not kept, because each round below
  // fetches the hosted form anew.
  OpenPayList();
  for (const QSize size : {QSize(1280, 720), QSize(1600, 1000)}) {
    // Gives each picture a name by size, for example "_1280x720", so that the second round does
    // not overwrite the first.
    const std::string suffix = "_" + std::to_string(size.width()) + "x" + std::to_string(size.height());
    Main->resize(size);
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F9);
    ProcessEvents();
    auto* form = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
    ASSERT_NE(form, nullptr);
    // The entry outlasts a visit to other screens, so it is typed in the first round alone. Typing
    // it again at the second size would not leave the single row checked next.
    if (Rows(*form)->topLevelItemCount() == 0) TypeParcel(*form, "123451");
    ASSERT_EQ(Rows(*form)->topLevelItemCount(), 1);
    expectFits(Main.get(), "qv_fit_pay_list" + suffix);

    Rows(*form)->setCurrentItem(Rows(*form)->topLevelItem(0));
    OnNextModal([&](QWidget* details) {
      expectFits(details, "qv_fit_distribution" + suffix);
      // Closed without saving: the dialog is there to be measured, and the entry must stand for
      // the next size.
      details->close();
    });
    form->framePayList->btnAdjustThisPay->click();

    // Takes the season and the year apart, "W" and "24", whereas the call for the receipts further
    // down takes "W24" as one text.
    Main->SwitchToTaxBillViewFormWithPeriod("12-345-1", "W", "24");
    ProcessEvents();
    ASSERT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
    expectFits(Main.get(), "qv_fit_tax_bills" + suffix);
    auto* bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
    ASSERT_NE(bills, nullptr);
    // Calls the list's double-click handler directly to turn from the list to the detail of the
    // bill.
    bills->ListDblClick();
    ProcessEvents();
    expectFits(Main.get(), "qv_fit_tax_bill_detail" + suffix);

    Main->SwitchToReceiptViewForm("12-345-1", "W24");
    ProcessEvents();
    ASSERT_EQ(Main->HostedClassName(), "TQVTaxReceiptForm");
    expectFits(Main.get(), "qv_fit_tax_receipts" + suffix);
  }
}

// A desktop whose own font is a fifth larger than the test platform's, as the
// program starts there: the main window and every screen are made with it.
class QVCounterAtALargerFontTest : public QVPayListEndToEndTest {
 protected:
  // The font is changed before the base SetUp, since the windows made there take the application's
  // font as it is at that moment. A standard size of 10 points, for instance, becomes 12.
  void SetUp() override {
    FStandardFont = QApplication::font();
    QFont larger = FStandardFont;
    larger.setPointSizeF(FStandardFont.pointSizeF() * 1.2);
    QApplication::setFont(larger);
    QVPayListEndToEndTest::SetUp();
  }
  // The windows are taken down first and the font is put back after them.
  void TearDown() override {
    QVPayListEndToEndTest::TearDown();
    QApplication::setFont(FStandardFont);
  }

 private:
  // The application's font is shared by the whole test process; without this copy, tests that run
  // later would be laid out at the larger size.
  QFont FStandardFont;
};

// Uses the smaller of the two window sizes together with the larger font, the tightest fit of
// those tried. The list of found bills must have rows, or its width would prove nothing.
TEST_F(QVCounterAtALargerFontTest, ThePayListAndTaxReceiptsFitAt1280x720) {
  Main->resize(1280, 720);
  TQVTaxReceiptBatchForm& form = OpenPayList();
  TypeParcel(form, "123451");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 1);
  ASSERT_GT(form.lvParcels->topLevelItemCount(), 0) << "the found bills";
  const auto expectFits = [](QWidget* window, const std::string& shot) {
    QApplication::processEvents();
    SaveScreenshot(window, shot);
    std::string listed;
    for (const std::string& fault : LayoutFaults(window)) listed += "\n  " + fault;
    EXPECT_TRUE(listed.empty()) << shot << ":" << listed;
  };
  expectFits(Main.get(), "qv_fit_pay_list_larger_font");
  // A maximum of 0 means the scroll bar has nowhere to go, so the columns fit the width of the
  // list.
  EXPECT_EQ(form.lvParcels->horizontalScrollBar()->maximum(), 0) << "the found bills fit without scrolling sideways";
  Main->SwitchToReceiptViewForm("12-345-1", "W24");
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxReceiptForm");
  expectFits(Main.get(), "qv_fit_tax_receipts_larger_font");
}

// One long walk in which each screen starts from what the last one left: the paid bill leads to
// its receipt, the receipt to its void. It checks the links between the screens more than the
// screens themselves.
TEST_F(QVPayListEndToEndTest, AClerkWalksFromTaxBillsToItsViewsTaxReceiptsAVoidAndPostEPayments) {
  // A receipt to work with: the first bill paid in full at the counter.
  TQVTaxReceiptBatchForm& payList = OpenPayList();
  TypeParcel(payList, "123451");
  OnNextModal([](QWidget* details) {
    OnNextModal([](QWidget* confirmation) {
      static_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  payList.btnContinueTaxBillPay->click();
  ASSERT_EQ(Receipts(), "1");
  payList.btnCancelTaxBillPay->click();
  ProcessEvents();
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm") << "closing the pay list shows the Tax Bills";

  // Tax Bills from the task list, by its key, with the paid bill found.
  QTest::keyClick(Main->lbTasks, Qt::Key_F2);
  ProcessEvents();
  // Closing the pay list already showed Tax Bills, so the walk goes to another screen first; only
  // then does F3 prove that the key brings Tax Bills up.
  ASSERT_EQ(Main->HostedClassName(), "TVNSOverviewForm");
  QTest::keyClick(Main->lbTasks, Qt::Key_F3);
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  auto* bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(bills->QuickSearchForm());
  ASSERT_NE(search, nullptr);
  search->SetParcelNbr("12-345-1");
  // The bill is paid by now, so the filter is set to show bills whatever their status.
  const int allBills = bills->cbFilter->findText("All Bills");
  bills->cbFilter->setCurrentIndex(allBills);
  // The index set from code does not send this signal, which Qt keeps for a choice made by the
  // user, so it is sent by hand to make the list load.
  emit bills->cbFilter->activated(allBills);
  ProcessEvents();
  ASSERT_GT(bills->ListView()->topLevelItemCount(), 0) << (HandledErrors.empty() ? "" : HandledErrors.back());
  SaveScreenshot(Main.get(), "qv_walk_tax_bills");

  // Looks a step up by its caption among the related items of the current screen, so the items are
  // read anew at each call. A missing caption gives a negative index and is not clicked.
  const auto step = [this](const char* caption) {
    const int index = IndexOfCaption(Main->RelatedItems().Steps, caption);
    ASSERT_GE(index, 0) << caption;
    Main->ViewClick(index);
    ProcessEvents();
  };
  step("Levy Detail");
  EXPECT_EQ(bills->pgcTaxBills->currentIndex(), 1);
  SaveScreenshot(Main.get(), "qv_walk_tax_bills_levy_detail");

  // The bill's receipts: the Tax Receipts screen on its parcel and period.
  step("Receipts");
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxReceiptForm");
  auto* receipts = dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm());
  ASSERT_NE(receipts, nullptr);
  // The link hands over parcel and period, so the bill's one receipt is listed without a search.
  ASSERT_EQ(receipts->ListView()->topLevelItemCount(), 1);
  SaveScreenshot(Main.get(), "qv_walk_bill_receipts");

  // Void it from its detail.
  step("Receipt Detail");
  // Visible and enabled are checked apart: a button that is shown but disabled would swallow the
  // click and leave the queued answers unused.
  ASSERT_TRUE(receipts->btnVoid->isVisible());
  ASSERT_TRUE(receipts->btnVoid->isEnabled());
  OnNextModal([](QWidget* dialog) {
    SaveScreenshot(dialog, "qv_walk_void_receipt");
    // Confirms by calling the dialog's handler; the message box that tells the new number follows,
    // with its answer queued below.
    static_cast<TQVTaxReceiptVoidForm*>(dialog)->VoidClick();
  });
  Dialogs.QueueMessageAnswer(mrOk);  // the reversing receipt's number told
  receipts->btnVoid->click();
  ProcessEvents();
  EXPECT_EQ(Receipts(), "2") << "the void is a reversing receipt";
  // The reversing receipt takes the next number after the one it voids, 1042 after 1041.
  EXPECT_EQ(Dialogs.Messages().back().Message, "Receipt E0001041 is voided by reversing receipt E0001042.");
  SaveScreenshot(Main.get(), "qv_walk_receipt_voided");

  // Tax Receipts from the task list, and Post E-Payments from its tools.
  QTest::keyClick(Main->lbTasks, Qt::Key_F4);
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxReceiptForm");
  SaveScreenshot(Main.get(), "qv_walk_tax_receipts");
  const int tool = IndexOfCaption(Main->RelatedItems().Tools, "Post E-Payments");
  ASSERT_GE(tool, 0);
  bool posted = false;
  OnNextModal([&posted](QWidget* dialog) {
    // The flag tells that the right tool opened; no payment is posted, since the tool is rejected
    // at once.
    posted = dynamic_cast<TQVPostEscrowToolForm*>(dialog) != nullptr;
    SaveScreenshot(dialog, "qv_walk_post_epayments");
    static_cast<QDialog*>(dialog)->reject();
  });
  Main->ToolClick(tool);
  ProcessEvents();
  EXPECT_TRUE(posted);
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxReceiptForm");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// "Ad&vanced" on the Tax Receipts' quick search opens the receipt reports
// dialog as its filter; its answer filters the list.
TEST_F(QVPayListEndToEndTest, AClerkFiltersTheTaxReceiptsThroughTheReceiptDialog) {
  // The filter is the dialog of the receipt reports, so the report printing stands for the whole
  // test although nothing is printed from it.
  const TQvReportPrintingForTest printing;
  PayBothBillsInFull();
  ASSERT_EQ(Receipts(), "2");
  QTest::keyClick(Main->lbTasks, Qt::Key_F4);
  ProcessEvents();
  auto* receipts = dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm());
  ASSERT_NE(receipts, nullptr) << Main->HostedClassName();
  auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(receipts->QuickSearchForm());
  ASSERT_NE(search, nullptr);
  // A disabled button would ignore the click, and the answer queued for the dialog would be left
  // over.
  ASSERT_TRUE(search->btnAdvanced->isEnabled());

  std::string caption;
  OnNextModal([&caption](QWidget* widget) {
    auto* dialog = dynamic_cast<TQVReceiptFilterForm*>(widget);
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle().toStdString();
    dialog->cbTaxPeriod->SetText("W24");
    // The short form typed here is read as E0001042. With no end number given, the list starts
    // there and leaves out E0001041, the other receipt of the day.
    dialog->framePrintBy->edtBeginReceiptNbr->setText("E1042");
    SaveScreenshot(dialog, "qv_receipt_advanced_filter");
    dialog->OKButton->click();
  });
  search->btnAdvanced->click();
  ProcessEvents();
  EXPECT_EQ(caption, "Filter");
  ASSERT_EQ(receipts->ListView()->topLevelItemCount(), 1);
  EXPECT_NE(receipts->ListView()->topLevelItem(0)->text(0).toStdString().find("E0001042"), std::string::npos);
  // The filter's number is written back to the quick search in its full form, so the search box
  // and the list agree.
  EXPECT_EQ(search->edtBeginReceiptNbr->text().toStdString(), "E0001042");
  SaveScreenshot(Main.get(), "qv_receipts_advanced_filtered");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Reports > Tax Bills > Tax Bill Export: the period, then the file the
// export writes; a CSV record per bill.
TEST_F(QVPayListEndToEndTest, AClerkExportsTheTaxBillsOfThePeriodToAFileFromTheTaxBillsMenu) {
  db::testing::TempFolder output;
  const std::string csv = output.Path() + "/bills.csv";
  // The pages returned are not used, as this report writes a file and not a print; the checks read
  // the file.
  PayAndPrintFromReportsMenu<TQVTaxReportsSetupForm>("Tax Bills", "Tax Bill Export",
                                                     [&](TQVTaxReportsSetupForm* dialog) {
                                                       dialog->cbTaxPeriod->SetText("W24");
                                                       // The file dialog opens from the filter's OK, so its
                                                       // answer is queued before that button is clicked.
                                                       OnNextModal([&](QWidget* widget) {
                                                         auto* files = dynamic_cast<QFileDialog*>(widget);
                                                         ASSERT_NE(files, nullptr);
                                                         SaveScreenshot(files, "qv_tax_bill_export_file");
                                                         files->selectFile(QString::fromStdString(csv));
                                                         // QFileDialog keeps accept() protected, so it is
                                                         // called through QDialog, where it is public.
                                                         static_cast<QDialog*>(files)->accept();
                                                       });
                                                       dialog->OKButton->click();
                                                     });
  // Opened as binary so that the carriage returns reach the check; getline takes off the line feed
  // alone.
  std::ifstream in(csv, std::ios::binary);
  std::vector<std::string> records;
  for (std::string line; std::getline(in, line);) records.push_back(line);
  ASSERT_EQ(records.size(), 2u);
  // The order of the records is left open, so the first bill may stand on either line.
  EXPECT_TRUE(records[0].rfind("12-345-1,W24,", 0) == 0 || records[1].rfind("12-345-1,W24,", 0) == 0) << records[0];
  // The last character of each record is what remains of the line end once getline has removed the
  // line feed.
  for (const std::string& record : records) EXPECT_EQ(record.back(), '\r') << "CR LF";
}

// Post E-Payments posts an agent's batch; its "Print" lists the four batch
// reports, and each prints the batch through its filter dialog, preset with
// the batch.
TEST_F(QVPayListEndToEndTest, AClerkPostsAnEPaymentBatchAndPrintsEachBatchReport) {
  // The agent's code "7" is the one the import names further down, so its row has to exist before
  // the batch is made.
  Execute(
      {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)",
       "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
       "INHERENTYN, PAYMENTCATEGORYID) values (3, 'EPAY', 'E-payment', 'N', 'N', 1)",
       "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
       "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('7', 'FIRST BANK', 'PO BOX 9', '', '', '', 2, 3, 'Y')"});
  db::testing::TempFolder output;
  const std::string pdf = output.Path() + "/batch.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  const TQvReportPrintingForTest printing(&printer);
  TQVTaxReceiptBatchForm& payList = OpenPayList();
  // The batch is made through the rules directly, without the import dialog. It needs an open
  // database, which is why the pay list was opened first.
  TEPaymentsBusinessRules().ImportFileAsNewBatch(std::string(TAX_FIXTURES_DIR) + "/epayments/escrow_review.csv", "W24",
                                                 "7", 2);
  payList.btnCancelTaxBillPay->click();
  ProcessEvents();
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F4);
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxReceiptForm");
  auto* receipts = dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm());
  ASSERT_NE(receipts, nullptr);
  // An empty list at the start makes the receipt found at the end the batch's own.
  ASSERT_EQ(receipts->ListView()->topLevelItemCount(), 0) << "no receipt yet today";
  const int tool = IndexOfCaption(Main->RelatedItems().Tools, "Post E-Payments");
  ASSERT_GE(tool, 0);

  std::vector<std::string> captions;
  std::vector<std::string> printed;
  std::vector<std::string> dialogs;
  OnNextModalOf<TQVPostEscrowToolForm>([&](TQVPostEscrowToolForm* post) {
    TQORTestCustomComboBox* periods = post->frameAgent->cbTaxPeriod;
    if (periods->findText(QStringLiteral("W24")) < 0) periods->AddItemValuePair("W24", "W24");
    periods->setCurrentIndex(periods->findText(QStringLiteral("W24")));
    post->frameAgent->cbEscrowAgent->setCurrentIndex(0);
    post->frameAgent->cbEscrowAgentSelect();
    // Moves the wizard from the choice of agent and batch to the bills, which PayBills then posts.
    post->btnNextClick();
    post->PayBills();
    // Index 2 is the page with the confirmations. If posting does not get there, the reports are
    // skipped and the tool is closed, so the test fails on the number of captions and does not
    // hang.
    if (post->pcWizard->currentIndex() == 2) {
      OnNextModalOf<TQVPostEscrowReportToolForm>([&](TQVPostEscrowReportToolForm* reports) {
        SaveScreenshot(reports, "qv_epayment_batch_reports");
        for (std::size_t row = 0; row < reports->Reports.size(); ++row) {
          captions.push_back(reports->Reports[row].Caption);
          // The reports share one file name, so the last PDF is removed first; a file found
          // afterwards was written by this report.
          std::filesystem::remove(pdf);
          // The reports use two kinds of filter dialog. The answer takes whichever comes and notes
          // it, and the order of the notes is compared after the tool is closed.
          OnNextModal([&dialogs](QWidget* filter) {
            if (auto* receipts = dynamic_cast<TQVReceiptFilterForm*>(filter)) {
              dialogs.push_back("receipts");
              receipts->ckbToPrinter->setChecked(true);
              receipts->OKButton->click();
            } else if (auto* batch = dynamic_cast<TQVEPaymentsReportFilterForm*>(filter)) {
              dialogs.push_back("e-payments");
              batch->ckbToPrinter->setChecked(true);
              batch->btnOK->click();
            } else {
              // An unknown dialog is noted by its class name and closed, so that the run goes on
              // and the comparison names the stranger.
              dialogs.push_back(filter->metaObject()->className());
              filter->close();
            }
          });
          reports->RunReport(static_cast<int>(row));
          ProcessEvents();
          // A report that printed nothing adds an empty text, which keeps this list in step with
          // the captions by index.
          printed.push_back(std::filesystem::exists(pdf) ? PdfPages(pdf).front() : std::string());
        }
        reports->close();
      });
      post->frameConfirmations->btnPrint->click();
    }
    post->close();
  });
  Main->ToolClick(tool);
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  // The same form object is still hosted, so the pointer taken before the tool ran may be used for
  // the list.
  ASSERT_EQ(Main->HostedForm(), receipts);
  ASSERT_EQ(receipts->ListView()->topLevelItemCount(), 1) << "the batch's receipt shows without a search";
  EXPECT_EQ(receipts->ListView()->topLevelItem(0)->text(1).toStdString(), "12-345-1");
  ASSERT_EQ(captions.size(), 4u);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"receipts", "e-payments", "e-payments", "receipts"}));
  EXPECT_EQ(captions, (std::vector<std::string>{"E-Payment Receipts", "Posted E-Payments", "E-Payment Batch",
                                                "E-Payment Collections by Levy"}));
  // Each report prints the posted batch: the one bill paid with its tendered amount.
  const std::vector<std::string> expected{
      "Other Received:                   $1,411.96", "12-345-1        OWNER 1        $1,411.96    $1,398.42",
      "Batch Totals                   $1,616.96   $1,411.95   $1,398.42", "Total Collected"};
  // The tendered $1,411.96 is one cent above the bill's $1,411.95, and the $1,398.42 beside them
  // is the bill less $13.53, the first amount on its receipt. The row number picks both the page
  // and its expected text.
  for (std::size_t row = 0; row < printed.size(); ++row)
    EXPECT_NE(printed[row].find(expected[row]), std::string::npos) << captions[row] << "\n" << printed[row];
  EXPECT_NE(printed[3].find("$1,411.95"), std::string::npos);
}

// The clerk's day at Tax Receipts: Post E-Payments imports a CSV file as a new
// batch, goes back to the batch list, deletes the batch and is cancelled;
// every read and write of that tool frees the storage's models, those of the
// receipt list too. The next tool window (Edit > Adjust System Preferences)
// and the list after it still work on the receipts of the day.
TEST_F(QVPayListEndToEndTest, TaxReceiptsStandThroughAnEPaymentBatchDeletedAndTheNextToolWindow) {
  Execute(
      {"insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
       "INHERENTYN, PAYMENTCATEGORYID) values (3, 'EPAY', 'E-payment', 'N', 'N', 1)",
       "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, NAME_LINE2, NAME_LINE3, NAME_LINE4, PHONENUMBER, "
       "PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values ('7', 'FIRST BANK', 'PO BOX 9', '', '', '', 3, 3, 'Y')"});
  PayBothBillsInFull();
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F4);
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxReceiptForm");
  auto* receipts = dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm());
  ASSERT_NE(receipts, nullptr);
  ASSERT_EQ(receipts->ListView()->topLevelItemCount(), 2) << "the day's receipts";
  // The second row is made current on purpose: the check near the end wants this row still chosen,
  // not the first one a fresh list might start on.
  receipts->ListView()->setCurrentItem(receipts->ListView()->topLevelItem(1));

  db::testing::TempFolder folder;
  const std::string file = folder.Path() + "/bank.csv";
  std::ofstream(file, std::ios::binary) << "12-345-1,02/10/2025,100.00\r\n";
  bool deleted = false;
  // The answer walks the whole life of a batch: import, back to the list, delete, cancel. An
  // ASSERT in it leaves the answer only, and deleted then stays false.
  OnNextModalOf<TQVPostEscrowToolForm>([&](TQVPostEscrowToolForm* post) {
    TQORTestCustomComboBox* periods = post->frameAgent->cbTaxPeriod;
    if (periods->findText(QStringLiteral("W24")) < 0) periods->AddItemValuePair("W24", "W24");
    periods->setCurrentIndex(periods->findText(QStringLiteral("W24")));
    post->frameAgent->cbEscrowAgent->setCurrentIndex(0);
    post->frameAgent->cbEscrowAgentSelect();
    OnNextModalOf<TQVEPaymentImportToolForm>([&](TQVEPaymentImportToolForm* import) {
      import->edtFileName->setText(QString::fromStdString(file));
      import->OkClick();
    });
    // Returns after the import dialog has closed; a successful import turns the wizard to the page
    // of the new batch.
    post->frameBatch->btnNewImport->click();
    ProcessEvents();
    EXPECT_EQ(post->pcWizard->currentIndex(), 1) << "the new batch loaded";
    post->findChild<QPushButton*>("btnBack")->click();
    ASSERT_EQ(post->frameBatch->lvBatches->topLevelItemCount(), 1);
    post->frameBatch->lvBatches->setCurrentItem(post->frameBatch->lvBatches->topLevelItem(0));
    // Answers the question that the delete button asks before it removes the batch.
    Dialogs.QueueMessageAnswer(mrYes);
    post->frameBatch->btnDelete->click();
    deleted = post->frameBatch->lvBatches->topLevelItemCount() == 0;
    post->btnCancel->click();
  });
  Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Post E-Payments"));
  ProcessEvents();
  EXPECT_TRUE(deleted);
  // The table is asked too, as an empty list on the screen would not prove that the batch is gone
  // from the database.
  EXPECT_EQ(Column("select count(*) from QV_EPAYMENTBATCH").front(), "0");

  bool preferences = false;
  OnNextModal([&preferences](QWidget* dialog) {
    preferences = true;
    static_cast<QDialog*>(dialog)->reject();
  });
  // Opens a second tool window over the same receipt list, to see that the list still stands after
  // the models were freed.
  Trigger("QVEditSystemPreferencesAction");
  ProcessEvents();
  EXPECT_TRUE(preferences);
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxReceiptForm");
  ASSERT_EQ(receipts->ListView()->topLevelItemCount(), 2);
  EXPECT_EQ(receipts->ListView()->currentItem(), receipts->ListView()->topLevelItem(1)) << "the row kept";
  receipts->ListView()->setCurrentItem(receipts->ListView()->topLevelItem(0));
  // Opening the other row makes the form load a receipt anew; the number in the detail must be the
  // one in the row, not that of the row selected before.
  receipts->ListDblClick();
  ProcessEvents();
  EXPECT_EQ(receipts->frameReceipt->edtReceiptNbr->text(), receipts->ListView()->topLevelItem(0)->text(0));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  SaveScreenshot(Main.get(), "qv_receipts_after_batch_deleted");
}

// A denial bill paid on the pay list: "&Print" on the confirmation prints
// its receipt as the denial receipt, with the denied period under it.
TEST_F(QVPayListEndToEndTest, AClerkPaysADenialBillAndPrintsItsDenialReceipt) {
  db::testing::TempFolder output;
  // The statements run in this order: the parcel goes in ahead of the procedure that makes its D22
  // bill. W20, named in the procedure's argument, is the denied period looked for on the printed
  // page.
  Execute({DenialExampleSetupSql(),
           "insert into DENIALINTERESTSHARES (DENIEDBY, COUNTYSHARE, STATESHARE) values ('S', 0, 50)",
           "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
           " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
           " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
           " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('55-000-1', '01', '02N',"
           " '03W', '', '401', '401', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', 'DENIED OWNER',"
           " 'MAIN ST', 1, '1899-12-30', 0, '1899-12-30', 550001, '', '1899-12-30', '', '', '2000-01-01')",
           "execute procedure WG_TBILLDENIAL_NEW_EXEC('55-000-1', '2022-06-10', 'D22', 'D', 'S', 'N', 'Y', 'N', '',"
           " 'N', '1899-12-30', '', 0, '', 'N', '/W20=0/', 18.00, 'N')",
           "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
           "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)"});
  const std::string pdf = output.Path() + "/denial.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  // The printer is handed over by its address and has to outlive this object, so it is declared
  // above.
  const TQvReportPrintingForTest printing(&printer);
  GrantPrivileges();

  TQVTaxReceiptBatchForm& form = OpenPayList();
  // Makes the confirmation's print button write to the PDF at once; with the preview no file would
  // be there to read.
  UserINIOptionsService->GetINI().WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "TRUE");
  // The clerk types the parcel and answers the period prompt with D22.
  TypeParcel(form, "550001", "D22");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 1) << (HandledErrors.empty() ? "" : HandledErrors.back());
  OnNextModal([](QWidget* details) {
    OnNextModal([](QWidget* dialog) {
      auto* confirmation = static_cast<TQVTaxReceiptConfirmationForm*>(dialog);
      confirmation->frameConfirmations->btnPrintDirect->click();
      confirmation->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  form.btnContinueTaxBillPay->click();

  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  const std::vector<std::string> pages = PdfPages(pdf);
  // No fixed number of pages is asked for, as the copies option is not set here; the first page
  // has to carry the denial's texts.
  ASSERT_FALSE(pages.empty());
  for (const char* expected : {"Denial Receipt", "55-000-1", "D22", "Denied Periods", "W20", "$1,800.00"})
    EXPECT_NE(pages[0].find(expected), std::string::npos) << expected << "\n" << pages[0];
}

// The contact gives the name both in parts and as a ready sort name without a comma. The expected
// text has the comma after the last name, so it must have been put together from the parts with
// the county's separator.
TEST_F(QVPayListEndToEndTest, TheOwnersNameFollowsTheSeparatorTheCountyChose) {
  // The separator is stored before the database is opened, so the list is built with it from the
  // start.
  Execute(
      {"insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, MIDDLENAME, SORTNAME, ISSECUREYN) values "
       "(9500, 'SMITH', 'JOHN', 'Q', 'SMITH JOHN Q', 'N')",
       "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values "
       "(0, '12-345-1', 'OWNER', 9500, '')",
       "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('VNS.NAME_SEPARATOR', ',') "
       "matching (OPTIONNAME)"});
  TQVTaxReceiptBatchForm& form = OpenPayList();
  TypeParcel(form, "123451");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 1);
  EXPECT_EQ(Rows(form)->headerItem()->text(2).toStdString(), "Owner Name");
  EXPECT_EQ(Rows(form)->topLevelItem(0)->text(2).toStdString(), "SMITH, JOHN Q");
}

// An office's own template calls the report-language functions: Reports >
// Tax Receipts runs it over the pay list, and it asks for its notation once
// however often it prints it.
TEST_F(QVPayListEndToEndTest, AReportOfTheOfficeAsksForItsNotationOnceAndPrintsIt) {
  const TQvReportPrintingForTest printing;
  InstallReportFunctions();  // as QV's start-up does
  db::testing::TempFolder reports;
  // Points the program at a report folder of the test's own, so that the template below is found
  // there.
  AppOptionsFile->WriteString("Paths", "Reports", reports.Path());
  std::filesystem::create_directories(reports.Path() + "/standard/receipts");
  // The template calls the function once in the header and once in each detail row. With two
  // parcels that makes three uses, for which a single question must be enough.
  std::ofstream(reports.Path() + "/standard/receipts/Notation.rtm", std::ios::binary) << R"(object Notation: Report
  ArchiveFileName = 'Counter Notation'
  DataPipeline = ppDBPayTotals
  object Binding: Label
    UserName = 'RTMDMNAME'
    Caption = 'JXPARCELDM&JX_RPT_PAYLIST_EXEC'
  end
  object Head: HeaderBand
    Height = 0.3
    object Note: Expression
      Bounds = [0, 0, 4, 0.2]
      Expression = 'AssignReportNotation'
    end
  end
  object Detail: DetailBand
    Height = 0.2
    object Parcel: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'ParcelNbr'
    end
    object Again: Expression
      Bounds = [2, 0, 3, 0.2]
      Expression = '"- " + AssignReportNotation'
    end
  end
end
)";
  TQVTaxReceiptBatchForm& form = OpenPayList();
  TypeParcel(form, "123451");
  TypeParcel(form, "123452");
  QAction* receipts = nullptr;
  // The menu is searched by its text, so the test does not depend on the position of the entry.
  for (QAction* action : Main->ReportsMenu->actions())
    if (action->text() == "Tax Receipts") receipts = action;
  ASSERT_NE(receipts, nullptr);

  // One answer is queued and no more, in keeping with the single question expected.
  Dialogs.QueueInputBoxAnswer(mrOk, "Counter copy");
  OnNextModal([](QWidget* dialog) {
    auto* selection = dynamic_cast<TQVReportSelectionForm*>(dialog);
    ASSERT_NE(selection, nullptr);
    // The match is exact and recursive because the reports stand below their groups in the tree,
    // not at its top level.
    const QList<QTreeWidgetItem*> found =
        selection->tvReports->findItems("Counter Notation", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    selection->tvReports->setCurrentItem(found[0]);
    selection->btnOK->click();
  });
  std::vector<std::string> printed;
  OnNextModal([&printed](QWidget* window) {
    auto* preview = dynamic_cast<report::PreviewWindow*>(window);
    ASSERT_NE(preview, nullptr);
    // Takes the texts of the first page in the order they are drawn, which lets the comparison
    // below check their sequence as well.
    for (const report::DrawItem& item : preview->pages().page(0).items) printed.push_back(item.text);
    SaveScreenshot(preview, "qv_report_notation_preview");
    preview->reject();
  });
  receipts->trigger();
  ProcessEvents();
  ASSERT_EQ(Dialogs.InputBoxes().size(), 1u);
  EXPECT_EQ(Dialogs.InputBoxes()[0].Caption, "Report Notation");
  // The notation stands once for the header, then once behind each of the two parcels, with the
  // text typed a single time.
  EXPECT_EQ(printed,
            (std::vector<std::string>{"Counter copy", "12-345-1", "- Counter copy", "12-345-2", "- Counter copy"}));
  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
}

// The parcel screen's "&Print": the parcel data form of the selected parcel
// with its districts, TIFA district and its W24 bill.
TEST_F(QVPayListEndToEndTest, AClerkPrintsTheParcelDataFormFromTheParcelScreen) {
  Execute(ParcelFixtureSql());
  Execute(
      {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)"});
  Main->resize(1280, 720);
  Main->show();
  ShowActive(Main.get());
  ASSERT_TRUE(OpenAs("CLERK"));
  const TQvReportPrintingForTest printing;
  Main->TaskClick(IndexOfCaption(Main->Tasks(), "Parcels"));
  ProcessEvents();
  auto* screen = dynamic_cast<TQVMasterFileForm*>(Main->HostedForm());
  ASSERT_NE(screen, nullptr);
  // Finds the parcel by its owner, which also makes it the selected one; the print button works on
  // the selection.
  screen->ParcelQuickSearch()->edtOwnerName->setText("OWNER 2");
  QTest::mouseClick(screen->ParcelQuickSearch()->btnSearch, Qt::LeftButton);
  ProcessEvents();
  ASSERT_EQ(screen->GetSelectedParcel(), "12-345-2");
  ASSERT_TRUE(screen->btnPrint->isEnabled());
  EXPECT_EQ(screen->btnPrint->text().toStdString(), "&Print");

  std::string text;
  // Takes the preview's text into the variable and closes the loop for the click below, which
  // would otherwise wait in the preview.
  OnNextPreview(text, "qv_parcel_data_preview");
  QTest::mouseClick(screen->btnPrint, Qt::LeftButton);
  ProcessEvents();
  // False means no queued answer was left over, so the preview did open and was dealt with.
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  for (const char* expected : {"Parcel Data", "12-345-2", "District 01", "District 02", "T1", "W24", "$1,411.95"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// A report a clerk prints from the Reports menu: the report chosen, how its
// dialog is answered (over the day the bills were paid), what the first
// page shows and does not, and the pages the PDF has (more allowed when
// morePages; a preview shows its first page only).
struct TMenuPrint {
  // The table of cases fills these fields by position. A new field belongs at the end, behind the
  // ones with defaults; put in between, it would shift the values of the entries already written.
  const char* report;
  // Runs while the dialog is open and has to close it. The day passed in is 0 for cases that start
  // without payments, so those answers must not use it.
  std::function<void(QWidget* dialog, TDateTime paidOn)> answer;
  std::vector<const char*> shown;
  // Looked for on the first page as well, like the expected texts; a text on a later page goes
  // unnoticed.
  std::vector<const char*> absent = {};
  size_t pages = 1;
  bool morePages = false;
  // The dialog asks whether to go on without the right to tentative values.
  bool asksTentative = false;
  // The preview's picture, "<name>_preview".
  const char* picture = "";
};

// What the database holds before the clerk opens the menu.
enum class TMenuGiven {
  PaidBills,        // both bills of the worked example paid at the counter
  Parcels,          // the parcel roll of the parcel reports
  ParcelsAndZones,  // the parcel roll and its renaissance zones
};

// Reports > menu: the prints of one case on one database, after the given
// and the case's own rows.
struct TMenuCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold letters,
  // digits and underscores only.
  const char* name;
  const char* menu;
  TMenuGiven given;
  // Run once the database is open and the payments or parcels are in, so the rows may refer to
  // them.
  std::vector<std::string> sql;
  bool preview;
  std::vector<TMenuPrint> prints;
};

// The dialog as its class, filled and confirmed by fill.
template <class Dialog>
std::function<void(QWidget*, TDateTime)> Answer(std::function<void(Dialog&, TDateTime)> fill) {
  // The fill function is copied into the answer, because the answer is stored in the table and
  // runs long after this call has returned.
  return [fill](QWidget* shown, TDateTime paidOn) {
    auto* dialog = dynamic_cast<Dialog*>(shown);
    if (!dialog) {
      // A wrong dialog is reported and closed. Returning without closing it would leave the
      // report's call waiting for good.
      ADD_FAILURE() << "not the expected dialog: " << shown->windowTitle().toStdString();
      shown->close();
      return;
    }
    fill(*dialog, paidOn);
    // The button is named OKButton in the dialogs used with this helper. A dialog whose button has
    // another name needs an answer of its own, as the listing with the detail and totals question
    // has.
    dialog->OKButton->click();
  };
}

// The tax reports dialog on W24, printed straight to the printer.
std::function<void(QWidget*, TDateTime)> PeriodW24ToPrinter() {
  return Answer<TQVTaxReportsSetupForm>([](TQVTaxReportsSetupForm& dialog, TDateTime) {
    dialog.cbTaxPeriod->SetText("W24");
    // Without this check mark the report would go to a preview instead of the PDF that the
    // printing helper reads.
    dialog.ckbToPrinter->setChecked(true);
  });
}

// The receipt dialog on W24, printed straight to the printer.
std::function<void(QWidget*, TDateTime)> ReceiptsOfW24ToPrinter() {
  return Answer<TQVReceiptFilterForm>([](TQVReceiptFilterForm& dialog, TDateTime) {
    dialog.cbTaxPeriod->SetText("W24");
    dialog.ckbToPrinter->setChecked(true);
  });
}

// The tax reports dialog as fill leaves it, its picture "<picture>_filter".
std::function<void(QWidget*, TDateTime)> TaxReportsDialog(const char* picture,
                                                          std::function<void(TQVTaxReportsSetupForm&)> fill) {
  // Keeps the pointer to the picture's name and not a copy of the text, so callers pass string
  // literals.
  return Answer<TQVTaxReportsSetupForm>([picture, fill](TQVTaxReportsSetupForm& dialog, TDateTime) {
    fill(dialog);
    // Taken after the dialog is filled and before Answer confirms it, so the picture shows the
    // choices the report was run with.
    SaveScreenshot(&dialog, std::string(picture) + "_filter");
  });
}

// W24 and the March Board of Review values of 2024.
void MarchValuesOf2024(TQVTaxReportsSetupForm& dialog) {
  // Sets both the period and the value year, as these reports join the parcel's values with the
  // bills of the period.
  dialog.cbTaxPeriod->SetText("W24");
  dialog.cbTaxYear->SetText("2024");
  dialog.frameValues->rbMarchBOR->setChecked(true);
}

const TMenuCase MenuCases[] = {
    {"ReceiptStatisticsOfThePeriod",
     "Tax Receipts",
     TMenuGiven::PaidBills,
     {},
     false,
     {{"Receipt Statistics",
       ReceiptsOfW24ToPrinter(),
       {"Receipt Statistics", "W24", "$27.06", "$751.00", "$1,797.52", "$2,823.90"}}}},
    {"ReceiptListingOfThePeriod",
     "Tax Receipts",
     TMenuGiven::PaidBills,
     {},
     false,
     {{"Receipt Listing",
       ReceiptsOfW24ToPrinter(),
       {"Receipt Listing", "Totals by Tax Period", "12-345-1", "12-345-2", "2 receipts", "$2,823.90"}}}},
    // The delinquent bills dialog asks for the accounting dates: the day's two receipts.
    {"DepositSlipOfTheDaysReceipts",
     "Tax Receipts",
     TMenuGiven::PaidBills,
     {},
     false,
     {{"Deposit Slip",
       Answer<TJXDeliquentBillsFilterForm>([](TJXDeliquentBillsFilterForm& dialog, TDateTime paidOn) {
         // The tax year is emptied so that the accounting dates set next decide which receipts are
         // listed.
         dialog.edtEndTaxYear->clear();
         dialog.framePrintBy->edtBeginAcntDate->SetDate(paidOn);
         // Begin and end are the same day, the one on which the receipts were posted, so both
         // receipts fall inside the range.
         dialog.framePrintBy->edtEndAcntDate->SetDate(paidOn);
         dialog.ckbToPrinter->setChecked(true);
       }),
       {"Deposit Slip", "12-345-1", "12-345-2", "$2,823.90"}}}},
    {"TaxSummaryOfThePeriod",
     "Tax Bills",
     TMenuGiven::PaidBills,
     {},
     false,
     {{"Tax Summary", PeriodW24ToPrinter(), {"Tax Summary", "W24", "12-345-1", "12-345-2", "2 bills", "$2,823.90"}}}},
    {"TaxBillStatisticsAndTaxesByAuthority",
     "Tax Bills",
     TMenuGiven::PaidBills,
     {"insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('CNTY', 'County', 1)",
      "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('SCHOOL', 'School', 2)"},
     false,
     {{"Tax Bill Statistics",
       PeriodW24ToPrinter(),
       {"Tax Bill Statistics", "W24", "CNTY", "$751.00", "$1,797.52", "$2,823.90"}},
      {"Taxes by Authority",
       PeriodW24ToPrinter(),
       {"Taxes by Authority", "County", "School", "12-345-1", "$751.00", "$1,797.52", "$2,823.90"}}}},
    // The detail/totals question first ("both"), then the tax reports dialog.
    {"TaxBillListingWithItsBalance",
     "Tax Bills",
     TMenuGiven::PaidBills,
     {},
     false,
     {{"Tax Bill Listing",
       [](QWidget* shown, TDateTime paidOn) {
         auto* question = dynamic_cast<TVNSDetailTotalsBothForm*>(shown);
         ASSERT_NE(question, nullptr);
         EXPECT_EQ(question->lblInstr1->text().toStdString(), "You have selected to print the Tax Bill Listing.");
         // The filter dialog opens from the OK of the question, so its answer is queued before
         // that click. The day is captured by value, since this function's arguments may be gone
         // by then.
         OnNextModal([paidOn](QWidget* filter) { PeriodW24ToPrinter()(filter, paidOn); });
         question->rbBoth->setChecked(true);
         question->btnOK->click();
       },
       {"Tax Bill Listing", "W24", "12-345-1", "12-345-2", "2 bills", "Excess of Roll"}}}},
    // The tax reports dialog with its mailing-label frame: the owner of 12-345-1 gets a label.
    {"MailingLabelsOfTheTaxBills",
     "Tax Bills",
     TMenuGiven::PaidBills,
     {"insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, LABELLINE1, LABELLINE2, LABELLINE3, LASTEDITDATE,"
      " LASTEDITUSER) values (801, 'LABEL OWNER', 'OWNER', 'LABEL OWNER', '12 MAIN ST', 'SAMPLE MI 49001',"
      " current_timestamp, 'TEST')",
      "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, LASTEDITDATE, LASTEDITUSER,"
      " ISFROMCATEGORYCODE) values (801, '12-345-1', 'OWNER', 801, current_timestamp, 'TEST', '')"},
     false,
     {{"Mailing Labels 3 Across",
       Answer<TQVTaxReportsSetupForm>([](TQVTaxReportsSetupForm& dialog, TDateTime) {
         dialog.cbTaxPeriod->SetText("W24");
         TQVReportMailingLabelFrame* labels = dialog.frameMailingLabel;
         // The codes and the rows of the list box run in parallel, so the index of the code OWNER
         // is also the row to select.
         for (int row = 0; row < labels->shcategory.Count(); ++row)
           if (labels->shcategory[row] == "OWNER") labels->lbCategory->item(row)->setSelected(true);
         dialog.ckbToPrinter->setChecked(true);
         SaveScreenshot(&dialog, "qv_tax_bill_labels_filter");
       }),
       {"LABEL OWNER", "12 MAIN ST", "SAMPLE MI 49001"}}}},
    // The value year and a payoff date: a page per parcel (its values of
    // 2024 match the dialog's classes) with its bill of 2024.
    {"CombinedTaxBillOfAYear",
     "Tax Bills",
     TMenuGiven::PaidBills,
     {"insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED,"
      " TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT,"
      " DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
      " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) select PARCELNBR, 2024, '2024-03-01', 1, 0, 700, 700,"
      " 700, 0, 0, 0, '', PROPERTYCLASS, '', '', '', 0, 'Y', 0, '1899-12-30', '1899-12-30', 0, '' from PARCELS"
      " where PARCELNBR starting with '12-345-'",
      "update or insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE)"
      " values (2024, '010', 'R', 'CLERK', '2024-03-01') matching (ASSESSMENTYEAR, TAXUNIT)"},
     false,
     {{"Combined Tax Bill",
       Answer<TQVTaxReportsSetupForm>([](TQVTaxReportsSetupForm& dialog, TDateTime) {
         dialog.cbTaxYear->SetText("2024");
         // This date must show on the page as typed. Day zero of TDateTime, which an empty date
         // would print as, is listed among the texts that must be absent.
         dialog.frameTaxBillOptions->edtPayoffDate1->SetDate(EncodeDate(2025, 2, 20));
         dialog.ckbToPrinter->setChecked(true);
         SaveScreenshot(&dialog, "qv_combined_tax_bill_filter");
       }),
       {"Combined Tax Bill", "12-345-1", "W24", "02/20/2025"},
       {"12/30/1899"},
       2,
       true}}},
    // The five parcels of classes still in use (retired classes are left
    // out by default) and their totals.
    {"ParcelListingOfAYear",
     "Parcels",
     TMenuGiven::Parcels,
     {"update or insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE)"
      " values (2024, '010', 'R', 'CLERK', '2024-03-01') matching (ASSESSMENTYEAR, TAXUNIT)"},
     true,
     {{"Parcel Listing",
       TaxReportsDialog("qv_parcel_listing", MarchValuesOf2024),
       {"Parcel Listing", "2024", "12-345-1", "20-100-1", "5", "266,434", "315,000", "14.25",
        "Certified Value for Tax Year", "Exclude Retired Classes"},
       {},
       1,
       false,
       true,
       "qv_parcel_listing"}}},
    // District Totals through the tax reports dialog, Top Taxpayers through its own.
    {"DistrictTotalsAndTopTaxpayers",
     "Parcels",
     TMenuGiven::ParcelsAndZones,
     {"update or insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE)"
      " values (2024, '010', 'R', 'CLERK', '2024-03-01') matching (ASSESSMENTYEAR, TAXUNIT)"},
     true,
     {{"District Totals",
       TaxReportsDialog("qv_district_totals", MarchValuesOf2024),
       {"District Totals", "Unit:", "010", "02 x 1.5", "218,934", "Retired", "RZ1"},
       {},
       1,
       false,
       true,
       "qv_district_totals"},
      {"Top Taxpayers",
       Answer<TQVTopRankReportFilterForm>([](TQVTopRankReportFilterForm& dialog, TDateTime) {
         // Three owners are asked for, and three are expected by name on the page, set against the
         // 6 that the report counts in full.
         dialog.edtNbrofOwners->SetIntegerValue(3);
         dialog.cbRankBy->SetText("Taxable Value");
         dialog.cbTaxYear->SetText("2024");
         dialog.rbMarchBOR->setChecked(true);
         SaveScreenshot(&dialog, "qv_top_rank_filter");
       }),
       {"Top Taxpayers", "OWNER 1", "OWNER 2", "83,217", "OWNER 12-345-3", "50,000", "Rank By: Taxable Value",
        "Use: March BOR Value", "owners of", "6"},
       {},
       1,
       false,
       true,
       "qv_top_rank"}}},
    // The notes with the word "lien" through the notes page, then the names 12-345-1 has had.
    {"ParcelNotesAndContactHistory",
     "Parcels",
     TMenuGiven::Parcels,
     {"update or insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE)"
      " values (2024, '010', 'R', 'CLERK', '2024-03-01') matching (ASSESSMENTYEAR, TAXUNIT)"},
     true,
     {{"Parcel Notes",
       TaxReportsDialog("qv_parcel_notes",
                        [](TQVTaxReportsSetupForm& dialog) {
                          dialog.cbTaxPeriod->SetText("W24");
                          dialog.cbTaxYear->SetText("2024");
                          // Typed in small letters while the expected note begins with a capital,
                          // so the search has to ignore case. The page must leave out 12-345-2.
                          dialog.frameNotes->edtNote[0]->setText("lien");
                        }),
       {"Parcel Notes", "12-345-1", "Lien filed", "NEW OWNER"},
       {"12-345-2"},
       1,
       false,
       true,
       "qv_parcel_notes"},
      {"Parcel Contact History",
       TaxReportsDialog("qv_parcel_contact_history",
                        [](TQVTaxReportsSetupForm& dialog) {
                          // The clerk picks every name category on its page.
                          QListWidget* categories = dialog.frameMailingLabel->lbCategory;
                          for (int i = 0; i < categories->count(); ++i) categories->item(i)->setSelected(true);
                        }),
       {"Parcel Contact History", "12-345-1", "OWNER 1", "NEW OWNER", "05/01/2024"},
       {},
       1,
       false,
       true,
       "qv_parcel_contact_history"}}},
};

// Adds nothing but the parameter, so each entry of the table runs on a fresh fixture with its own
// database content.
class QVMenuReportTest : public QVPayListEndToEndTest, public ::testing::WithParamInterface<TMenuCase> {};

// A clerk prints a report from the Reports menu through its filter dialog:
// to the printer (a PDF here) or to the preview.
TEST_P(QVMenuReportTest, AClerkPrintsFromTheReportsMenu) {
  const TMenuCase& c = GetParam();
  GivenCountyName();
  // Stays 0 unless the case has payments; the parcel cases do not look at it.
  TDateTime paidOn = 0;
  if (c.given == TMenuGiven::PaidBills) {
    PayBothBillsPrintingReceipts();
    // The day is read back from the receipts and not assumed, so the deposit slip's range fits
    // whatever date the posting used.
    const std::string day = Column("select max(ACCOUNTINGDATE) from QV_JXTAXRECEIPTS").front();
    ASSERT_GE(day.size(), 10u) << day;
    // Cuts year, month and day out of text laid out as YYYY-MM-DD, from positions 0, 5 and 8. The
    // length check above makes sure those ten characters exist.
    paidOn = EncodeDate(std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)), std::stoi(day.substr(8, 2)));
  } else {
    Execute(ParcelFixtureSql());
    if (c.given == TMenuGiven::ParcelsAndZones) Execute(RenaissanceZoneFixtureSql());
    // The parcel rows go in first and the clerk logs in after them; in the branch above, paying
    // the bills has already opened the database.
    OpenAsClerk();
  }
  if (!c.sql.empty()) Execute(c.sql);
  for (const TMenuPrint& print : c.prints) {
    SCOPED_TRACE(print.report);
    // Queued for each such print, as the question comes again whenever one of these reports is
    // run.
    if (print.asksTentative) Dialogs.QueueMessageAnswer(mrYes);  // no right to tentative values: go on
    const auto answer = [&print, paidOn](QWidget* dialog) { print.answer(dialog, paidOn); };
    // A preview gives the text of its first page as a single entry, so preview cases must expect
    // exactly one page. A print gives an entry for each page of the PDF.
    const std::vector<std::string> pages =
        c.preview ? std::vector<std::string>{PreviewFromReportsMenuWith(c.menu, print.report, answer, print.picture)}
                  : PrintFromReportsMenuWith(c.menu, print.report, answer);
    ASSERT_FALSE(pages.empty());
    // With morePages set the number is a lower bound; otherwise it has to match exactly.
    if (print.morePages) {
      EXPECT_GE(pages.size(), print.pages);
    } else {
      EXPECT_EQ(pages.size(), print.pages);
    }
    for (const char* expected : print.shown)
      EXPECT_NE(pages[0].find(expected), std::string::npos) << expected << "\n" << pages[0];
    for (const char* unexpected : print.absent)
      EXPECT_EQ(pages[0].find(unexpected), std::string::npos) << unexpected << "\n" << pages[0];
  }
}

// Uses the name of the case as the test's name, so a single report can be picked out with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Menus, QVMenuReportTest, ::testing::ValuesIn(MenuCases),
                         [](const ::testing::TestParamInfo<TMenuCase>& info) { return info.param.name; });

// Tax Bills' quick search "Ad&vanced": the advanced filter lists the period's
// deferred bill alone.
TEST_F(QVPayListEndToEndTest, AClerkListsTheDeferredBillsThroughTheAdvancedFilter) {
  const TQvReportPrintingForTest printing;
  // Marks one of the two bills before the database is opened, so the filter has one bill to find
  // and one to leave out.
  Execute({"update TAXBILLS set DEFERREDYN = 'Y' where PARCELNBR = '12-345-2'"});
  Main->resize(1280, 720);
  Main->show();
  ShowActive(Main.get());
  ASSERT_TRUE(OpenAs("CLERK"));
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F3);
  ProcessEvents();
  auto* bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr) << Main->HostedClassName();
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(bills->QuickSearchForm());
  ASSERT_NE(search, nullptr);
  // The quick search is set to bills of every status first, so that the bill is not hidden for a
  // reason other than the filter.
  search->SetShowStatus(TaxBillStatusAll);
  ASSERT_TRUE(search->btnAdvanced->isEnabled());

  std::string caption;
  OnNextModal([&caption](QWidget* widget) {
    auto* dialog = dynamic_cast<TQVParcelsFilterForm*>(widget);
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle().toStdString();
    dialog->cbTaxPeriod->SetText("W24");
    // The check box stands on another page of the dialog, which is brought to the front so that
    // the picture shows it.
    dialog->FilterPageControl->setCurrentWidget(dialog->tbsSelection);
    dialog->ckbDeferredOnly->setChecked(true);
    SaveScreenshot(dialog, "qv_tax_bills_advanced_filter");
    dialog->OKButton->click();
  });
  search->btnAdvanced->click();
  ProcessEvents();
  EXPECT_EQ(caption, "Filter");
  ASSERT_EQ(bills->ListView()->topLevelItemCount(), 1);
  QTreeWidgetItem* row = bills->ListView()->topLevelItem(0);
  std::string shown;
  // Joins the columns of the row into one text, so the check does not depend on which column holds
  // the parcel.
  for (int column = 0; column < row->columnCount(); ++column) shown += row->text(column).toStdString() + "|";
  EXPECT_NE(shown.find("12-345-2"), std::string::npos) << shown;
  // The filter's period is carried back to the quick search, so that a later search from there
  // stays on it.
  EXPECT_EQ(search->GetTaxPeriod(), "W24");
  // The condition for deferred bills is kept in the search itself, apart from the one for the
  // status, so changing the status does not lose it.
  EXPECT_NE(search->WhereWithoutStatus().find("DeferredYN = 'Y'"), std::string::npos);
  SaveScreenshot(Main.get(), "qv_tax_bills_advanced_filtered");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Tax Bills > "Print" previews the selected bill on the shipped tax bill form
// instead of the missing-report message.
TEST_F(QVPayListEndToEndTest, TheTaxBillsPrintPreviewsTheSelectedBillOnTheTaxBillForm) {
  // Called for what it does on the way: it opens the database as the clerk and sets the day. The
  // pay list itself is not used here.
  OpenPayList();
  Execute(
      {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
       "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)"});
  db::testing::TempFolder output;
  const std::string pdf = output.Path() + "/bill.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  const TQvReportPrintingForTest printing(&printer);
  // The preview's pages go to the same PDF.
  ReportDevices().add({"Screen", "", "", [&printer] { return std::make_unique<report::PrinterDevice>(&printer); }});
  Main->SwitchToTaxBillViewFormWithPeriod("12-345-1", "W", "24");
  ProcessEvents();
  auto* bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  // The print button needs a selected bill. The switch to the screen by parcel and period has to
  // leave it selected, with no click on the list.
  ASSERT_NE(bills->GetSelectedTaxBill(), nullptr);
  bills->BillListForm()->btnPrint->click();
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  const std::vector<std::string> pages = PdfPages(pdf);
  // One page for the one selected bill; the second bill of the database must not be printed along
  // with it.
  ASSERT_EQ(pages.size(), 1u);
  for (const char* expected : {"Tax Bill", "12-345-1", "Total Tax", "$1,411.95"})
    EXPECT_NE(pages[0].find(expected), std::string::npos) << expected << "\n" << pages[0];
}

}  // namespace
