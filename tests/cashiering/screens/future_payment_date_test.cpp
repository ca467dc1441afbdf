/*
 * Checks that a pay list asks the clerk before it posts receipts dated after the fixture's today,
 * 02/10/2025. The fixture swaps in a scripted dialog service and a host that ignores messages, so
 * answers are queued ahead and questions are read back from the recorded messages. One test types
 * the date at the counter screen and posts twice from the same list; the other commits lists
 * directly. Receipt counts taken around a commit tell a declined post from a completed one.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/pay_list_host.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/mask_edit.h"

namespace {

class TFutureDateHost : public IQVPayListHost {
 public:
  void PostMainWindowMessage(int, int) override {}
};

// Today is 02/10/2025 (the fixture's server date).
const char* const SixMonthsAheadQuestion =
    "The payment date 08/11/2025 is after today (02/10/2025), and a payment date sets the interest charged.\n"
    "Post the receipts with this date?";

class FuturePaymentDateTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    // Both setters return what was installed before. It is kept so that TearDown can put it back,
    // since these registrations outlast the test.
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousHost = SetPayListHost(&FHost);
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    for (int bill : {1, 2, 3}) Commit(WorkedExampleParcelSql(bill));
  }
  void TearDown() override {
    // The list is program-wide and would otherwise carry its bills into the next test. It goes
    // while the scripted dialogs and the host are still installed.
    ProgramPayList().reset();
    SetPayListHost(FPreviousHost);
    SetDialogService(FPreviousDialogs);
    PayListTest::TearDown();
  }

  int Receipts() { return std::stoi(Lookup("select count(*) from QV_JXTAXRECEIPTS").value_or("0")); }

  // The questions asked since `from`.
  std::vector<std::string> Questions(size_t from) const {
    // Messages pile up over the whole test, so a caller notes their number before an action and
    // passes it as `from`. Boxes other than warnings are left out.
    std::vector<std::string> asked;
    for (size_t i = from; i < Dialogs.Messages().size(); ++i)
      if (Dialogs.Messages()[i].DialogType == mtWarning) asked.push_back(Dialogs.Messages()[i].Message);
    return asked;
  }

  TScriptedDialogService Dialogs;

 private:
  TFutureDateHost FHost;
  IQVPayListHost* FPreviousHost = nullptr;
  IDialogService* FPreviousDialogs = nullptr;
};

// The counter, as a clerk works it: a bill added, the payment date typed six
// months ahead into the pay list's date box and left by Tab, then the post.
// The pay list's rules ask before anything is posted, as the e-payment
// import does: No posts nothing, Yes posts with that date.
TEST_F(FuturePaymentDateTest, TheCounterAsksBeforePostingAPaymentDatedAfterToday) {
  ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
  ProgramPayList()->SetMode(1);
  TQVTaxReceiptBatchForm counter;
  ShowActive(&counter);
  // ParcelNumberEntered blocks in the period prompt, so the handler that answers it has to be
  // registered first.
  OnNextModal([](QWidget* prompt) { prompt->findChild<QAbstractButton*>("OkButton")->click(); });
  counter.edtParcelNumber->setText(QStringLiteral("12-345-2"));
  counter.ParcelNumberEntered();
  ASSERT_EQ(counter.framePayList->lvTaxBillBatchListView->topLevelItemCount(), 1);
  // A tender never shown brings a question of its own, which could take the one answer queued for
  // the date question.
  ProgramPayList()->GetPayments(0)->MarkTenderShown();
  // The prompt took the activation; the counter needs it back before keystrokes and focus changes
  // reach the date box.
  ShowActive(&counter);

  TQORCalendarEdit* box = counter.framePayList->edtPayoffDate;
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, QStringLiteral("08/11/2025"));
  QTest::keyClick(box, Qt::Key_Tab);
  QApplication::processEvents();
  // DateOf drops a time part, so just the day is compared. The text is month first: 08/11/2025 is
  // August 11.
  ASSERT_EQ(DateOf(ProgramPayList()->GetPayoffDate()), EncodeDate(2025, 8, 11));

  struct Case {
    TModalResult answer;
    int posted;
  };
  // No comes first because it leaves the bill on the list for the Yes round. The receipt count
  // moves by 0, then by 1.
  for (const Case c : {Case{mrNo, 0}, Case{mrYes, 1}}) {
    const size_t before = Dialogs.Messages().size();
    const int receipts = Receipts();
    Dialogs.QueueMessageAnswer(c.answer);
    OnNextModal([](QWidget* confirmation) { confirmation->close(); });
    counter.PayBills();
    // After No there is no confirmation to close, so its handler is still waiting and would catch
    // some later window.
    DropPendingModals();
    EXPECT_EQ(Questions(before), std::vector<std::string>{SixMonthsAheadQuestion}) << "asked once, before posting";
    EXPECT_EQ(Receipts() - receipts, c.posted);
  }
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS where PAYOFFDATE = '2025-08-11'"), "1");
}

// The rules alone, every road's pay list: today's date asks nothing; several
// bills, each paid as of its own date after today, are listed a line each.
TEST_F(FuturePaymentDateTest, ThePayListRulesAskAboutEveryDateAfterTodayAndOnlyThose) {
  NewList(EncodeDate(2025, 2, 10));
  Add(1);
  size_t before = Dialogs.Messages().size();
  List->CommitPayments(true);
  EXPECT_TRUE(Questions(before).empty()) << "today's date asks nothing";

  List = std::make_unique<TQVTaxReceiptPayments>();
  List->SetMode(1);
  bool again = false;
  // The payments carry different dates, so the question lists 03/01/2025 and 04/01/2025 by parcel
  // instead of naming one date.
  List->AddPayment(Parcel(2), "W24", again, EncodeDate(2025, 3, 1));
  List->AddPayment(Parcel(3), "W24", again, EncodeDate(2025, 4, 1));
  before = Dialogs.Messages().size();
  const int receipts = std::stoi(Lookup("select count(*) from QV_JXTAXRECEIPTS").value_or("0"));
  Dialogs.QueueMessageAnswer(mrNo);
  // A direct caller gets the refusal as an exception, while PayBills at the counter returns
  // normally after No.
  EXPECT_THROW(List->CommitPayments(true), EPostingDeclined);
  EXPECT_EQ(Questions(before),
            std::vector<std::string>{"These payment dates are after today (02/10/2025), and a payment date sets the "
                                     "interest charged:\nparcel 12-345-2: 03/01/2025\nparcel 12-345-3: 04/01/2025\n"
                                     "Post the receipts with these dates?"});
  EXPECT_EQ(std::stoi(Lookup("select count(*) from QV_JXTAXRECEIPTS").value_or("0")), receipts);
}

}  // namespace
