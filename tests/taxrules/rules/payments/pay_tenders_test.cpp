#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// Bill 1 is 1,411.95 due on 02/10/2025; its amount received starts as cash.
class PayTendersTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }
  static std::string Refusal(const std::function<void()>& action) {
    try {
      action();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "accepted";
  }
  static std::string Tenders(const TTaxReceiptPayment& entry) {
    return entry.GetCashAmount().ToString() + " cash, " + entry.GetCheckAmount().ToString() + " checks, " +
           entry.GetAmountReceived().ToString() + " received, " + entry.GetAdjustment().ToString() + " over";
  }
  int Receipts() { return std::stoi(Lookup("select count(*) from QV_JXTAXRECEIPTS").value_or("0")); }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

// Tenders typed in the order the clerk holds them: a typed tender stays as
// typed and the amount received follows; a tender not typed takes the rest,
// as before. A refused pair changes nothing.
TEST_F(PayTendersTest, ATypedTenderStaysAsTypedAndTheAmountReceivedFollows) {
  struct Step {
    const char* tender;
    const char* amount;
    const char* outcome;  // "accepted" or the refusal
    const char* after;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a check, then the cash over the bill",
       {{"check", "1000", "accepted", "411.95 cash, 1000 checks, 1411.95 received, 0 over"},
        {"cash", "600", "accepted", "600 cash, 1000 checks, 1600 received, 188.05 over"}}},
      {"a check, then the cash that makes up the bill",
       {{"check", "1000", "accepted", "411.95 cash, 1000 checks, 1411.95 received, 0 over"},
        {"cash", "411.95", "accepted", "411.95 cash, 1000 checks, 1411.95 received, 0 over"}}},
      {"cash, then a check short of the bill: refused, nothing moves",
       {{"cash", "400", "accepted", "400 cash, 1011.95 checks, 1411.95 received, 0 over"},
        {"check", "900",
         "Under adjustments of more than $1.00 are not allowed. Please change the Amount Received "
         "to be within $1.00 of the Total Bill Pay.",
         "400 cash, 1011.95 checks, 1411.95 received, 0 over"}}},
      {"cash alone above the amount received, as before",
       {{"cash", "1500", "The Total Cash may not be greater than the Amount Received.",
         "1411.95 cash, 0 checks, 1411.95 received, 0 over"}}},
  };
  for (const auto& c : cases) {
    NewList(EncodeDate(2025, 2, 10));
    TQVTaxReceiptPayment& entry = Add(1);
    for (const Step& step : c.steps) {
      const Currency amount = Money(step.amount);
      const std::string outcome = Refusal([&] {
        if (std::string(step.tender) == "cash")
          List->SetCashAmount(amount);
        else
          List->SetCheckAmount(amount);
      });
      EXPECT_EQ(outcome, step.outcome) << c.name << ": " << step.tender << " " << step.amount;
      EXPECT_EQ(Tenders(entry), step.after) << c.name << ": " << step.tender << " " << step.amount;
    }
    EXPECT_EQ(List->TakeTenderNotices(), "") << c.name << ": nothing the clerk typed was moved";
  }
}

// A change the clerk did not type that moves a typed tender says so, once:
// a new amount received, another method, a payment date that reads the bill
// again.
TEST_F(PayTendersTest, ARuleThatMovesATypedTenderTellsIt) {
  const struct {
    const char* name;
    std::function<void(TQVTaxReceiptPayments&, TTaxReceiptPayment&)> change;
    const char* notice;
    const char* after;
  } cases[] = {
      {"the amount received typed lower",
       [](TQVTaxReceiptPayments&, TTaxReceiptPayment& entry) { entry.SetAmountreceived(Currency::Parse("1411.95")); },
       "Parcel #12-345-1: the cash typed, $600.00, is now $411.95.",
       "411.95 cash, 1000 checks, 1411.95 received, 0 over"},
      {"a payment date: the bill read again",
       [](TQVTaxReceiptPayments& list, TTaxReceiptPayment&) { list.SetPayoffDate(EncodeDate(2025, 2, 20)); },
       "Parcel #12-345-1: the cash typed, $600.00, is now $453.90.",
       "453.9 cash, 1000 checks, 1453.9 received, 0 over"},
      {"a method without cash", [](TQVTaxReceiptPayments& list, TTaxReceiptPayment&) { list.SetPaymentMethodID(2); },
       "Parcel #12-345-1: the cash typed, $600.00, is now $0.00.\n"
       "Parcel #12-345-1: the check amount typed, $1,000.00, is now $1,600.00.",
       "0 cash, 1600 checks, 1600 received, 188.05 over"},
  };
  for (const auto& c : cases) {
    NewList(EncodeDate(2025, 2, 10));
    TQVTaxReceiptPayment& entry = Add(1);
    List->SetCheckAmount(Money("1000"));
    List->SetCashAmount(Money("600"));
    ASSERT_EQ(List->TakeTenderNotices(), "");
    c.change(*List, entry);
    EXPECT_EQ(List->TakeTenderNotices(), c.notice) << c.name;
    EXPECT_EQ(Tenders(entry), c.after) << c.name;
    EXPECT_EQ(List->TakeTenderNotices(), "") << c.name << ": told once";
  }
}

// A slipped decimal point: an over-payment larger than the bill is asked
// about before anything posts, naming the amount and the refund, No the
// default; an amount above what a receipt holds is refused outright.
TEST_F(PayTendersTest, AnAmountReceivedFarAboveTheBillIsAskedAboutBeforePosting) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  EXPECT_EQ(Refusal([&] { entry.SetAmountreceived(Money("100000000000000.00")); }),
            "The amount received $100,000,000,000,000.00 is more than a receipt can hold "
            "($99,999,999,999,999.99).");
  EXPECT_EQ(entry.GetAmountReceived(), Money("1411.95"));

  entry.SetAmountreceived(Money("141195"));
  ASSERT_EQ(entry.GetAdjustmentType(), TPayDifferentialType::dtRefundDue);
  const char* const question =
      "The amount received is more than twice the amount due:\n"
      "Parcel #12-345-1: $141,195.00 received on $1,411.95 due, $139,783.05 refund due\n"
      "Post this amount?";
  Dialogs.QueueMessageAnswer(mrNo);
  EXPECT_THROW(List->CommitPayments(), EPostingDeclined);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, question);
  EXPECT_EQ(Dialogs.Messages()[0].DefaultButton, mbNo);
  EXPECT_EQ(Receipts(), 0);
  EXPECT_EQ(List->GetCount(), 1) << "the list stays to be mended";

  Dialogs.QueueMessageAnswer(mrYes);
  List->CommitPayments();
  EXPECT_EQ(Receipts(), 1);
  EXPECT_EQ(Lookup("select OVERPAYMENT from QV_JXTAXRECEIPTS"), "139783.05");

  // Twice the bill exactly is posted unasked, a cent more is asked about;
  // a batch list's one amount alike.
  struct Case {
    int mode;
    int twice;  // cents above twice the amount due
    bool asked;
  };
  for (const Case c : {Case{1, 0, false}, Case{1, 1, true}, Case{3, 0, false}, Case{3, 1, true}}) {
    NewList(EncodeDate(2025, 2, 10), c.mode);
    TQVTaxReceiptPayment& bill = Add(2);
    const Currency received = bill.GetTotalBasePayPlusPIA() + bill.GetTotalBasePayPlusPIA() +
                              Currency::FromRaw(100 * static_cast<int64_t>(c.twice));
    if (c.mode == 1)
      bill.SetAmountreceived(received);
    else
      List->SetTotalAmountReceived(received);
    const size_t before = Dialogs.Messages().size();
    if (c.asked) Dialogs.QueueMessageAnswer(mrNo);
    if (c.asked)
      EXPECT_THROW(List->RequireLargeOverpaymentsConfirmed(), EPostingDeclined) << c.mode << " +" << c.twice;
    else
      List->RequireLargeOverpaymentsConfirmed();
    EXPECT_EQ(Dialogs.Messages().size() - before, c.asked ? 1u : 0u) << c.mode << " +" << c.twice;
  }
}

}  // namespace
