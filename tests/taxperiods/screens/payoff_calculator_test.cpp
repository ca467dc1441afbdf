/*
 * Runs the payoff calculator on a bill selected in a fake hosted screen and compares its three
 * columns with worked figures. The fixture makes the host the main window, and creating the form
 * by class name picks the selected bill up from there, so screen and bill must be set before Open.
 * Each column turns a payoff date and a payment into a spread over tax, fee, penalty, interest and
 * collection fee, plus a balance. The last test checks the month and date arithmetic without any
 * form.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "data/models/prefixed_tables/qv_taxbill_parcel_owners.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/exception_handlers.h"
#include "payoff_calculator_fixture.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxperiods/rules/payoff_estimate.h"
#include "taxperiods/screens/payoff_calculator_form.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// The worked example's first W24 bill selected on a hosted screen, on the
// storage's test date 2025-02-10.
class PayoffCalculatorTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    Host.Hosted = &Screen;
    Screen.Bill = Store().TQvTaxbillParcelOwners_ByCreateFirstPage(1, "taxbillid = 1", "")->GetItem(0);
  }
  void TearDown() override {
    // The form goes first, while the storage and the hosted screen it was opened on still exist.
    Form.reset();
    PayListTest::TearDown();
  }
  // The factory returns a plain QDialog, so ownership is released and taken over under the
  // calculator's own type. The returned frame belongs to Form and lasts until Form is reset.
  TQVEstimateCalcToolFrame& Open() {
    std::unique_ptr<QDialog> form = CreateFormOfClass("TQVEstimateCalcToolForm");
    Form.reset(dynamic_cast<TQVEstimateCalcToolForm*>(form.release()));
    ShowActive(Form.get());
    return *Form->Frame;
  }
  // Tax, admin fee, penalty, months, rate, interest, collection fee, balance.
  std::string ColumnText(int index) const {
    // Date and payment come first, ahead of the amounts. The first two controls have types of
    // their own and are cast so that the list has a single element type.
    const TQVEstimateCalcToolFrame::TColumnControls& column = Form->Frame->Columns[index];
    std::string text;
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(column.edtPayoffDate), static_cast<QLineEdit*>(column.edtPayment),
          column.edtTaxAmountPaidValue, column.edtAdminFeePaidValue, column.edtPenaltyPaidValue, column.edtNbrMonths,
          column.edtInterestRate, column.edtInterestPaidValue, column.edtCountyCollectFee, column.edtTotalTaxBill})
      text += (text.empty() ? "" : " ") + edit->text().toStdString();
    return text;
  }

  TCalculatorHost Host;
  TSelectedBillScreen Screen;
  std::unique_ptr<TQVEstimateCalcToolForm> Form;
};

TEST_F(PayoffCalculatorTest, PaysOffAtThreeDatesAndSpreadsPaymentsWithoutStoringAnything) {
  const std::string before = CommittedState();
  // A pay list holding the same bill, as the clerk's may.
  NewList(EncodeDate(2025, 2, 10));
  Add(1);
  auto payList = [this] {
    return std::to_string(List->GetCount()) + " " + List->GetPayments(0)->GetTotalpayment().ToFixed(2) + " " +
           List->GetTotalDuePay().ToFixed(2);
  };
  const std::string listed = payList();
  TQVEstimateCalcToolFrame& frame = Open();
  EXPECT_EQ(Form->windowTitle().toStdString(), "Payoff Calculator");
  EXPECT_EQ(frame.edtParcelNumber->text().toStdString(), "12-345-1");
  EXPECT_EQ(frame.edtTaxPeriod->text().toStdString(), "W24");
  EXPECT_EQ(frame.edtTaxBillTotalTop->text().toStdString(), "$1,411.95");
  EXPECT_EQ(frame.edtYTDPaid->text().toStdString(), "$0.00");
  EXPECT_EQ(frame.edtTotalAmountDue->text().toStdString(), "$1,411.95");
  EXPECT_EQ(frame.lblPenalty->text().toStdString(), "Discount/Penalty:  +");
  EXPECT_EQ(frame.lblInterest->text().toStdString(), "# Interest Mos % $  +");
  EXPECT_EQ(ColumnText(0), "02/10/2025 $1,411.95 $1,398.42 $13.53 $0.00 0 1.00 $0.00 $0.00 $0.00");
  // The payment is the sum of the parts: 1,398.42 + 13.53 + 14.13 + 56.48 = 1,482.56. On March 1
  // there is interest for one month and a collection fee, but no penalty.
  EXPECT_EQ(ColumnText(1), "03/01/2025 $1,482.56 $1,398.42 $13.53 $0.00 1 1.00 $14.13 $56.48 $0.00");
  EXPECT_EQ(frame.Columns[2].edtPayoffDate->text().toStdString(), "04/01/2025");
  QApplication::processEvents();
  SaveScreenshot(Form.get(), "payoff_calculator");

  // Each column stands alone: the third moves before the second.
  frame.Columns[2].edtPayoffDate->SetText("02/20/2025");
  frame.PayoffDateExit(2);
  // Ten days after the first column's date a penalty of 41.95 applies, 3% of the 1,398.42 tax,
  // which brings the payment to 1,453.90.
  EXPECT_EQ(ColumnText(2), "02/20/2025 $1,453.90 $1,398.42 $13.53 $41.95 0 1.00 $0.00 $0.00 $0.00");
  const struct {
    const char* payment;
    const char* column;
  } payments[] = {
      {"500.00", "02/20/2025 $500.00 $480.93 $4.65 $14.42 0 1.00 $0.00 $0.00 $953.90"},
      {"1453.90", "02/20/2025 $1,453.90 $1,398.42 $13.53 $41.95 0 1.00 $0.00 $0.00 $0.00"},
      {"1500.00", "02/20/2025 $1,500.00 $1,398.42 $13.53 $41.95 0 1.00 $0.00 $0.00 ($46.10)"},
  };
  // Every payment is spread afresh over the full 1,453.90, not over what the one before left. So
  // 500.00 splits into 480.93 + 4.65 + 14.42 and leaves 953.90, and 1,500.00 leaves an overpayment
  // of 46.10, shown in parentheses.
  for (const auto& [payment, column] : payments) {
    frame.Columns[2].edtPayment->SetText(payment);
    frame.PaymentExit(2);
    EXPECT_EQ(ColumnText(2), column) << payment;
  }
  EXPECT_EQ(ColumnText(1), "03/01/2025 $1,482.56 $1,398.42 $13.53 $0.00 1 1.00 $14.13 $56.48 $0.00");
  EXPECT_EQ(CommittedState(), before) << "bills and receipts as before";
  EXPECT_EQ(payList(), listed) << "the pay list's entries as before";
}

TEST_F(PayoffCalculatorTest, TypingWaitsForAValidAmountAndThePause) {
  TQVEstimateCalcToolFrame& frame = Open();
  TQVEstimateCalcToolFrame::TColumnControls& column = frame.Columns[0];
  EXPECT_FALSE(column.tmPaymentChange->isActive()) << "the frame's own fill starts no timer";
  column.edtPayment->setText(QStringLiteral("5.1.2"));
  EXPECT_TRUE(column.tmPaymentChange->isActive());
  EXPECT_EQ(column.tmPaymentChange->interval(), 500);
  // Fires the handler by hand instead of waiting out the pause; text that is not an amount must
  // leave the earlier balance alone.
  frame.PaymentTimerFired(0);
  EXPECT_EQ(column.edtTotalTaxBill->text().toStdString(), "$0.00") << "no amount yet: nothing computed";
  column.edtPayment->setText(QStringLiteral("411.95"));
  // The real timer is awaited here, with ample room over its 500 ms: 1,411.95 - 411.95 = 1,000.00.
  ASSERT_TRUE(QTest::qWaitFor([&] { return column.edtTotalTaxBill->text() == QStringLiteral("$1,000.00"); }, 3000))
      << column.edtTotalTaxBill->text().toStdString();
  EXPECT_FALSE(column.tmPaymentChange->isActive());
}

// A payment typed as a clerk types it, left with Tab: one the spread or the
// box refuses is said in words, and the box shows the payment its column's
// balance was computed from, never the refused one beside it.
TEST_F(PayoffCalculatorTest, ARefusedPaymentLeavesTheColumnsPaymentAndBalanceTogether) {
  std::vector<std::string> errors;
  // A refusal may arrive as an exception or as a message box, so both are captured and their
  // counts added below.
  const TQorExceptionHandler previous =
      SetApplicationExceptionHandler([&errors](const std::exception& error) { errors.push_back(error.what()); });
  TScriptedDialogService dialogs;
  IDialogService* previousDialogs = SetDialogService(&dialogs);
  TQVEstimateCalcToolFrame& frame = Open();
  TQVEstimateCalcToolFrame::TColumnControls& column = frame.Columns[0];
  for (const char* typed : {"($12.50)", "-12.50", "12a34"}) {
    SCOPED_TRACE(typed);
    errors.clear();
    const std::size_t messages = dialogs.Messages().size();
    // An answer stays queued when the refusal came as an exception, so a new one is added only
    // when none is left.
    if (dialogs.PendingAnswers() == 0) dialogs.QueueMessageAnswer(mrOk);
    column.edtPayment->setFocus();
    column.edtPayment->selectAll();
    QTest::keyClicks(column.edtPayment, QString::fromLatin1(typed));
    QTest::keyClick(column.edtPayment, Qt::Key_Tab);
    // Longer than the 500 ms typing pause, so a timer still running after Tab would show up as a
    // second refusal.
    QTest::qWait(600);
    EXPECT_EQ(errors.size() + dialogs.Messages().size() - messages, 1u) << "refused in words, once";
    EXPECT_EQ(ColumnText(0), "02/10/2025 $1,411.95 $1,398.42 $13.53 $0.00 0 1.00 $0.00 $0.00 $0.00");
  }
  // Both globals refer to locals of this test and must be restored before those go out of scope.
  SetDialogService(previousDialogs);
  SetApplicationExceptionHandler(previous);
}

TEST_F(PayoffCalculatorTest, WithoutASelectedBillNoWindowOpens) {
  // No bill, no hosted screen, and a screen without the bill interface all have to end in the same
  // refusal; an empty text would mean the window opened.
  Screen.Bill = nullptr;
  EXPECT_EQ(CalculatorRefusal(), "Please select a tax bill to calculate payoff");
  Host.Hosted = nullptr;
  EXPECT_EQ(CalculatorRefusal(), "Please select a tax bill to calculate payoff");
  QWidget plainScreen;
  Host.Hosted = &plainScreen;
  EXPECT_EQ(CalculatorRefusal(), "Please select a tax bill to calculate payoff") << "a screen without bills";
}

// Counts the calendar months touched, both ends included, whatever the day: January 15 to March 1
// touches January, February and March, giving 3. A payoff in a month before the begin month gives
// 0, as does a begin date of 0.
TEST(PayoffMonths, CountsEachMonthOrFractionFromTheBeginInterestMonth) {
  const struct {
    TDateTime begin, payoff;
    int months;
  } cases[] = {
      {EncodeDate(2025, 1, 15), EncodeDate(2025, 3, 1), 3},  {EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 1), 1},
      {EncodeDate(2025, 3, 1), EncodeDate(2025, 3, 31), 1},  {EncodeDate(2025, 3, 1), EncodeDate(2025, 2, 28), 0},
      {EncodeDate(2024, 11, 30), EncodeDate(2025, 2, 1), 4}, {0, EncodeDate(2025, 2, 1), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MonthsBetweenEx(c.begin, c.payoff), c.months) << c.begin << " " << c.payoff;
  // The later dates are the first of the next two months, here carried over the year end.
  const auto dates = PayoffDatesFrom(EncodeDate(2024, 12, 15));
  EXPECT_EQ(dates[1], EncodeDate(2025, 1, 1));
  EXPECT_EQ(dates[2], EncodeDate(2025, 2, 1));
}

}  // namespace
