#include <gtest/gtest.h>

#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <fstream>
#include <string>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Today is 02/10/2025 and the bills' tax roll 12/01/2024. The worked
// example's bill owes 1,411.95 on time; as of 12/17/2026, a typo two years
// ahead, 22 months of interest (310.64) and the county's fee (56.48)
// besides: 1,779.07.
class EPaymentBatchDatesTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    for (int bill : {1, 2, 3}) Commit(WorkedExampleParcelSql(bill));
    // "CSV 3 Column" agents, one refunding per bill, one paid as one amount.
    for (const char* agent : {"'R', 'REFUND BANK', 4, 3, 'Y'", "'B', 'BATCH BANK', 4, 3, 'N'"})
      Commit(std::string("insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, "
                         "REFUNDPERBILL) values (") +
             agent + ")");
  }
  void TearDown() override {
    Counter.reset();
    ProgramPayList().reset();
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }

  // The lines imported as a new batch of the agent, the clerk answering the
  // question about their dates with `answer` (mrNone: none is asked).
  void Import(const std::string& lines, const char* agent, TModalResult answer) {
    const std::string file = ::testing::TempDir() + "dated_batch_" + std::to_string(getpid()) + ".csv";
    std::ofstream(file, std::ios::binary) << lines;
    const size_t asked = Dialogs.Messages().size();
    if (answer != mrNone) Dialogs.QueueMessageAnswer(answer);
    TEPaymentsBusinessRules rules;
    rules.ImportFileAsNewBatch(file, "W24", agent, 2);
    std::remove(file.c_str());
    ASSERT_EQ(Dialogs.Messages().size(), asked + (answer != mrNone ? 1 : 0));
  }
  // The wizard on the agent's newest batch, its pay list shown.
  std::unique_ptr<TQVPostEscrowToolForm> ReviewNewestBatch(const char* agent) {
    auto form = std::make_unique<TQVPostEscrowToolForm>();
    TQORTestCustomComboBox* periods = form->frameAgent->cbTaxPeriod;
    if (periods->findText(QStringLiteral("W24")) < 0) periods->AddItemValuePair("W24", "W24");
    periods->setCurrentIndex(periods->findText(QStringLiteral("W24")));
    form->frameAgent->cbEscrowAgent->SetKeyValue(agent);
    form->frameAgent->cbEscrowAgentSelect();
    form->show();
    form->btnNextClick();
    EXPECT_EQ(form->pcWizard->currentIndex(), 1);
    form->pcPayList->setCurrentIndex(0);
    ShowActive(form.get());
    return form;
  }
  // Types the text into a date box and leaves it by the Tab key.
  static void TypeAndLeave(TQORCalendarEdit* box, const char* text, QWidget* next) {
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::fromLatin1(text));
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  // "&Batch Summary", then "P&ost Payment" on the summary of the first bill.
  void PostFromTheSummary(TQVPostEscrowToolForm& form) {
    // A payment date after today, taken at the import, is asked about again at the post.
    const TTaxReceiptPayments& list = *form.framePayList->PayList();
    for (int i = 0; i < list.GetCount(); ++i)
      if (list.GetPayments(i)->GetSelected() &&
          DateOf(list.GetPayments(i)->GetPayoffDate()) > EncodeDate(2025, 2, 10)) {
        Dialogs.QueueMessageAnswer(mrYes);
        break;
      }
    OnNextModalOf<TQVTaxBillPaymentDistributionForm>(
        [](TQVTaxBillPaymentDistributionForm* summary) { summary->btnPrintReceipt->click(); });
    form.btnSummary->click();
    ASSERT_EQ(form.pcWizard->currentIndex(), 2) << "posted";
  }
  // What the bill's receipt and its e-payment line keep: interest, the
  // county's fee, the date paid as of; "none" without a receipt.
  std::string Stored(int bill) {
    return Lookup(
               "select R.INTERESTPAID || '|' || R.COLLECTFEEPAID || '|' || cast(R.PAYOFFDATE as date) || '|' || "
               "E.INTEREST from QV_JXTAXRECEIPTS R join TAXRECEIPTINFO I on I.TAXRECEIPTID = R.TAXRECEIPTID "
               "join EPAYMENTS E on E.RECORDID = I.EPAYMENTRECORDID where R.TAXBILLID = " +
               std::to_string(bill))
        .value_or("none");
  }

  TScriptedDialogService Dialogs;
  std::unique_ptr<TQVTaxReceiptBatchForm> Counter;

 private:
  IDialogService* FPrevious = nullptr;
};

// A batch left unposted lends the counter nothing of its dates: opened
// afterwards (from the task list, F9) the counter's list is as of today and
// an on-time bill comes onto it at 1,411.95. Each case starts as QV opening
// the database does, with a pay list of its own.
TEST_F(EPaymentBatchDatesTest, TheCounterOpenedAfterAnUnpostedBatchIsAsOfToday) {
  const struct {
    const char* what;
    const char* line;
    TModalResult answer;
    const char* fault;  // what the counter showed when it kept the batch's date
  } cases[] = {
      {"a line two years ahead, taken", "12-345-1,12/17/2026,1779.07", mrYes, "$1,779.07"},
      {"a line before the roll, taken", "12-345-1,11/15/2024,1411.95", mrYes, "refused: before the taxroll date"},
      {"a line of last week", "12-345-1,02/03/2025,1411.95", mrNone, "paid as of 02/03/2025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
    ProgramPayList()->SetMode(pay_list_mode::Cashier);
    Import(std::string("Parcel,Date,Amount\r\n") + c.line + "\r\n", "R", c.answer);
    {
      auto wizard = ReviewNewestBatch("R");
      // The clerk also gives the batch an accounting date of its own.
      TypeAndLeave(wizard->framePayList->edtAccountingDate, "02/12/2025", wizard->framePayList->lvTaxBillBatchListView);
      ASSERT_EQ(DateOf(wizard->framePayList->PayList()->GetAccountingDate()), EncodeDate(2025, 2, 12));
    }  // closed without posting

    Counter = std::make_unique<TQVTaxReceiptBatchForm>();
    Counter->show();
    EXPECT_EQ(Counter->framePayList->edtPayoffDate->text().toStdString(), "02/10/2025");
    EXPECT_EQ(Counter->framePayList->edtAccountingDate->text().toStdString(), "02/10/2025");
    EXPECT_EQ(ProgramPayList()->GetMode(), pay_list_mode::Cashier);
    OnNextModal([](QWidget* prompt) { prompt->findChild<QAbstractButton*>("OkButton")->click(); });
    Counter->edtParcelNumber->setText(QStringLiteral("12-345-1"));
    Counter->ParcelNumberEntered();
    QTreeWidget* rows = Counter->framePayList->lvTaxBillBatchListView;
    ASSERT_EQ(rows->topLevelItemCount(), 1) << "not " << c.fault;
    EXPECT_EQ(rows->topLevelItem(0)->text(3).toStdString(), "$1,411.95") << "not " << c.fault;
    Counter.reset();
    ProgramPayList().reset();
  }
}

// The counter holds a bill of the clerk's when the wizard opens over it: the
// wizard's batch, left or posted, neither takes nor changes the counter's
// list. It lost its bill (the wizard cleared the one list both used) while
// still showing it, or showed the batch's bill in its place.
TEST_F(EPaymentBatchDatesTest, TheWizardLeavesTheCountersBillsAsTheyWere) {
  for (const bool post : {false, true}) {
    SCOPED_TRACE(post ? "batch posted" : "batch left unposted");
    ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
    ProgramPayList()->SetMode(pay_list_mode::Cashier);
    Counter = std::make_unique<TQVTaxReceiptBatchForm>();
    Counter->show();
    OnNextModal([](QWidget* prompt) { prompt->findChild<QAbstractButton*>("OkButton")->click(); });
    Counter->edtParcelNumber->setText(QStringLiteral("12-345-1"));
    Counter->ParcelNumberEntered();
    TTaxReceiptPayments* const counterList = ProgramPayList().get();

    Import(post ? "Parcel,Date,Amount\r\n12-345-3,12/17/2026,1779.07\r\n"
                : "Parcel,Date,Amount\r\n12-345-2,12/17/2026,1779.07\r\n",
           "R", mrYes);
    {
      auto wizard = ReviewNewestBatch("R");
      if (post) PostFromTheSummary(*wizard);
    }

    ASSERT_EQ(ProgramPayList().get(), counterList);
    ASSERT_EQ(counterList->GetCount(), 1);
    EXPECT_EQ(counterList->GetPayments(0)->GetBillID(), 1);
    EXPECT_EQ(DateOf(counterList->GetPayoffDate()), EncodeDate(2025, 2, 10));
    EXPECT_EQ(counterList->GetMode(), pay_list_mode::Cashier);
    QTreeWidget* rows = Counter->framePayList->lvTaxBillBatchListView;
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->topLevelItem(0)->text(3).toStdString(), "$1,411.95");
    EXPECT_EQ(Stored(1), "none") << "the counter's bill is the clerk's to post";
    EXPECT_EQ(Stored(3), post ? "310.6400|56.4800|2026-12-17|310.6400" : "none");
    Counter.reset();
    ProgramPayList().reset();
  }
}

class EPaymentBatchLineDatesTest : public EPaymentBatchDatesTest, public ::testing::WithParamInterface<const char*> {};

// A file of two lines, the second's date questioned: each line is paid as of
// its own date, for either kind of agent. Taking the date charges that line
// alone (the other, dated today, was charged 310.64 and 56.48 when one date
// paid the batch); a line before its roll is refused alone; paying the
// questioned line as of today charges neither. The receipt's date (the
// listings' "Paid On") is the line's.
TEST_P(EPaymentBatchLineDatesTest, EachLineIsChargedAsOfItsOwnDate) {
  const char* const agent = GetParam();
  const struct {
    const char* what;
    const char* questioned;  // the second line after its parcel
    TModalResult answer;
    const char* questionedLine;  // interest|fee|paid as of|the line's stored interest
    const char* datedLine;       // the first line's, dated today
  } cases[] = {
      {"two years ahead, taken", ",12/17/2026,1779.07", mrYes, "310.6400|56.4800|2026-12-17|310.6400",
       "0.0000|0.0000|2025-02-10|0.0000"},
      {"two years ahead, paid as of today", ",12/17/2026,1779.07", mrNo, "0.0000|0.0000|2025-02-10|0.0000",
       "0.0000|0.0000|2025-02-10|0.0000"},
      {"before the roll, taken", ",11/15/2024,1411.95", mrYes, "none", "0.0000|0.0000|2025-02-10|0.0000"},
  };
  // Two bills of their own for each case: the first line's, then the
  // questioned line's.
  Commit(WorkedExampleBillsSql(4, 3));
  for (int bill = 4; bill <= 6; ++bill) Commit(WorkedExampleParcelSql(bill));
  int dated = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int questioned = dated + 1;
    ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
    Import("Parcel,Date,Amount\r\n" + Parcel(dated) + ",02/10/2025,1411.95\r\n" + Parcel(questioned) + c.questioned +
               "\r\n",
           agent, c.answer);
    auto wizard = ReviewNewestBatch(agent);
    EXPECT_EQ(wizard->framePayList->edtPayoffDate->text().toStdString(), "02/10/2025") << "the batch's date: today";
    PostFromTheSummary(*wizard);
    EXPECT_EQ(Stored(questioned), c.questionedLine);
    EXPECT_EQ(Stored(dated), c.datedLine);
    wizard.reset();
    ProgramPayList().reset();
    dated += 2;
  }
}

// A parcel the file pays on two lines of two dates (or one line undated) is
// paid whole on one receipt, as of its earliest line's date, whichever comes
// first in the file: the second line's money was dropped, its line left
// unposted and the bill due, when the two dates could not share a receipt.
TEST_P(EPaymentBatchLineDatesTest, AParcelPaidOnTwoLinesIsPaidWholeAsOfItsEarliestLine) {
  const char* const agent = GetParam();
  const struct {
    int bill;
    const char* first;
    const char* second;
    const char* paidAsOf;
  } cases[] = {{1, ",02/03/2025,700.00", ",02/05/2025,711.95", "2025-02-03"},
               {2, ",02/05/2025,711.95", ",02/03/2025,700.00", "2025-02-03"},
               {3, ",02/03/2025,700.00", ",,711.95", "2025-02-03"}};
  std::string lines = "Parcel,Date,Amount\r\n";
  for (const auto& c : cases) lines += Parcel(c.bill) + c.first + "\r\n" + Parcel(c.bill) + c.second + "\r\n";
  ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
  Import(lines, agent, mrNone);
  PostFromTheSummary(*ReviewNewestBatch(agent));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bill);
    const std::string bill = std::to_string(c.bill);
    EXPECT_EQ(Lookup("select sum(LEVY_CURRENT - PAID_CURRENT) from TAXBILLDETAILS where TAXBILLID = " + bill), "0");
    EXPECT_EQ(Lookup("select list(cast(PAYOFFDATE as date)) || '|' || sum(TAXBILLPAID) from QV_JXTAXRECEIPTS "
                     "where TAXBILLID = " +
                     bill),
              std::string(c.paidAsOf) + "|1411.9500");
    EXPECT_EQ(Lookup("select count(*) from EPAYMENTS where TAXBILLID = " + bill + " and AFTERSTATUS is null"), "0")
        << "every line of the parcel posted";
  }
  ProgramPayList().reset();
}

INSTANTIATE_TEST_SUITE_P(AgentKinds, EPaymentBatchLineDatesTest, ::testing::Values("R", "B"),
                         [](const auto& info) { return std::string(info.param) == "R" ? "PerBill" : "AgainstBatch"; });

}  // namespace
