/*
 * Checks the money rules of a payment entry: how a typed total is spread over levy, administration
 * fee and penalty, which amounts are refused, and how a gap between the amount due and the amount
 * received is classed. The list tests start a list with NewList, take a bill with Add, change the
 * entry through its setters and read back the totals that follow. Refusals arrive as exceptions,
 * which AmountRefusal turns into text so that accepted and refused input compare alike. The
 * PaymentDetailsTest cases need no list and work on the levy lines alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "ground/values/assertion_failed.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

using PayAmountsTest = PayListTest;

// Gives the message of the exception the action throws, or "accepted" when it returns normally. An
// exception not derived from std::exception is not caught here and fails the calling test.
std::string AmountRefusal(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "accepted";
}

// As of 02/20 the bill owes 1,411.95 and a late penalty of 41.95, so 1,453.90 is the most it can
// take. The 500.00 is spread over all three parts: 480.93 + 4.65 + 14.42.
TEST_F(PayAmountsTest, APartialPaymentAndItsMaximum) {
  NewList(EncodeDate(2025, 2, 20));
  TQVTaxReceiptPayment& entry = Add(1);
  entry.SetTotalpayment(Money("500.00"));
  EXPECT_EQ(entry.Totaltaxpayment, Money("480.93"));
  EXPECT_EQ(entry.Totaladminfee, Money("4.65"));
  EXPECT_EQ(entry.Totalpenalty, Money("14.42"));
  // What is yet due counts levy and fee but no penalty: 1,411.95 - 480.93 - 4.65 = 926.37.
  EXPECT_EQ(entry.Taxyetdue, Money("926.37"));
  EXPECT_EQ(entry.GetAmountReceived(), Money("500.00"));
  // One cent above the maximum is already refused, and a refused total must leave the earlier
  // 500.00 in place.
  EXPECT_EQ(AmountRefusal([&] { entry.SetTotalpayment(Money("1453.91")); }), "Total payment cannot exceed $1,453.90");
  EXPECT_EQ(AmountRefusal([&] { entry.SetTotalpayment(Money("-1")); }), "Please enter a non-negative value.");
  EXPECT_EQ(entry.Totalpayment, Money("500.00"));
}

// The half cent brings the levy to 1,411.955, so the due is rounded up to 1,411.96 and the two
// payments, 100.00 and 1,311.96, add up to that rounded figure.
TEST_F(PayAmountsTest, ABillHoldingAHalfCentIsPaidDownAndOffInWholeCents) {
  // A levy line stored with a half cent before rolls were held to whole cents.
  Commit("update TAXBILLDETAILS set LEVY_CURRENT = 375.505 where TAXBILLID = 1 and TAXID = 101");
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& partial = Add(1);
  EXPECT_EQ(partial.Totalpayment, Money("1411.96")) << "the due rounded to the cent";
  partial.SetTotalpayment(Money("100.00"));
  EXPECT_EQ(partial.Taxyetdue, Money("1311.96"));
  List->CommitPayments();

  // The bill is taken again on a new list after the first commit, so that its due is read with the
  // 100.00 already posted: 1,411.96 - 100.00.
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& last = Add(1);
  EXPECT_EQ(last.Totalpayment, Money("1311.96"));
  List->CommitPayments();
  EXPECT_EQ(Lookup("select list(PAYERSTATUS || '=' || cast(COMPUTATIONPAYMENT as numeric(18,2)) || '/' || "
                   "cast(TAXYETDUE as numeric(18,2))) from (select * from QV_JXTAXRECEIPTS order by TAXRECEIPTID)"),
            "PARTIAL=100.00/1311.96,PAID=1311.96/0.00");
  EXPECT_EQ(Lookup("select sum(PAID_CURRENT) || '/' || sum(LEVY_CURRENT) from TAXBILLDETAILS where TAXBILLID = 1"),
            "1411.9600/1411.9550")
      << "the last payment takes the half cent's rounded cent";
  // The paid sum now exceeds the levy by half a cent; the payoff procedure must answer zero for
  // it, not a negative rest.
  EXPECT_EQ(Lookup("select TOTALPAYMENT from JX_TAXPAY_PAYINFULL_EXEC(1, '2025-02-10', 'N')"), "0")
      << "nothing is left to pay";
}

TEST_F(PayAmountsTest, AmountsWithAFractionOfACentAreRefusedAtTheCounter) {
  NewList(EncodeDate(2025, 2, 20));
  TQVTaxReceiptPayment& entry = Add(1);
  entry.SetTotalpayment(Money("500.00"));
  // The cases run in turn on one entry, so each refusal has to leave the total and the amount
  // received at 500.00 for the next case as well.
  const std::pair<const char*, std::function<void()>> entries[] = {
      {"payment", [&] { entry.SetTotalpayment(Money("500.005")); }},
      {"amount received", [&] { entry.SetAmountreceived(Money("500.0001")); }},
      {"cash", [&] { entry.SetCashAmount(Money("100.005")); }},
      {"checks", [&] { entry.SetCheckAmount(Money("100.005")); }},
      {"other payment", [&] { entry.SetOtherPayment(Money("0.005")); }},
      {"a hand-set levy amount",
       [&] {
         // Lines are changed directly and folded into the totals by RecomputeFromBase, so this
         // case needs both steps to reach the whole-cent check.
         entry.Details().GetTaxReceiptPaymentDetail(1)->ThisPay = Money("129.135");
         entry.RecomputeFromBase();
       }},
  };
  for (const auto& [what, enter] : entries) {
    EXPECT_EQ(AmountRefusal(enter), "Please enter an amount in whole cents.") << what;
    EXPECT_EQ(entry.Totalpayment, Money("500.00")) << what;
    EXPECT_EQ(entry.GetAmountReceived(), Money("500.00")) << what;
  }
}

TEST_F(PayAmountsTest, HandSetLevyAmounts) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  for (int i = 0; i < entry.Details().Count(); ++i) {
    TTaxReceiptPaymentDetail& line = *entry.Details().GetTaxReceiptPaymentDetail(i);
    if (line.TaxID != 103 && line.TaxID != 104) line.ThisPay = Currency();
  }
  entry.RecomputeFromBase();
  EXPECT_EQ(entry.Totalpayment, Money("124.95"));
  EXPECT_EQ(entry.Totaladminfee, Money("0.79"));
  EXPECT_EQ(entry.Taxyetdue, Money("1287.00"));
  EXPECT_TRUE(entry.GetDistributionsModified());

  for (int i = 0; i < entry.Details().Count(); ++i) {
    TTaxReceiptPaymentDetail& line = *entry.Details().GetTaxReceiptPaymentDetail(i);
    // LoadedPay keeps the amount the line was loaded with, so putting it back on each line also
    // clears the mark of a modified distribution.
    line.ThisPay = line.LoadedPay;
  }
  entry.RecomputeFromBase();
  EXPECT_EQ(entry.Totalpayment, Money("1411.95")) << "every line at its loaded amount is the full payment";
  EXPECT_FALSE(entry.GetDistributionsModified());
}

TEST_F(PayAmountsTest, OverAndUnderPaymentOfTheAmountReceived) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  const auto A = TPayDifferentialType::dtAdjustment;
  const auto C = TPayDifferentialType::dtChangeReturned;
  const auto R = TPayDifferentialType::dtRefundDue;
  // The due is 1,411.95, and the adjustment is the received amount less that. Small gaps leave
  // more choices: 1.30 over may be any of the three types, 3.05 over may no longer be an
  // adjustment, and 88.05 over can only be a refund.
  struct Case {
    const char* received;
    const char* adjustment;
    TPayDifferentialType type;
    const char* valid;  // A, C, R as Y or N
  } cases[] = {
      {"1411.50", "-0.45", A, "YNN"},
      {"1413.25", "1.30", C, "YYY"},
      {"1415.00", "3.05", C, "NYY"},
      {"1500.00", "88.05", R, "NNY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    entry.SetAmountreceived(Money(c.received));
    EXPECT_EQ(entry.GetAdjustment(), Money(c.adjustment));
    EXPECT_EQ(entry.GetAdjustmentType(), c.type);
    const TPayDifferentialTypes valid = entry.GetValidAdjustmentTypes();
    std::string flags;
    for (auto t : {A, C, R}) flags += valid.Contains(t) ? "Y" : "N";
    EXPECT_EQ(flags, c.valid);
  }
  // The loop ends with 1,500.00 received, so 88.05 is still open here. GetSPAdjustment gives the
  // over payment with its sign turned.
  entry.SetAdjustmentType(A);
  EXPECT_EQ(entry.GetSPAdjustment(), Money("-88.05"));

  // This is 1.45 under, past the 1.00 limit. The refusal resets the amount received to the due,
  // which leaves no difference, and so the type change after it is refused as well.
  EXPECT_EQ(AmountRefusal([&] { entry.SetAmountreceived(Money("1410.50")); }),
            "Under adjustments of more than $1.00 are not allowed. Please change the Amount Received to be within "
            "$1.00 of the Total Bill Pay.");
  EXPECT_EQ(entry.GetAmountReceived(), Money("1411.95")) << "the refusal puts the amount due back";
  EXPECT_EQ(entry.GetAdjustment(), Money("0"));
  EXPECT_EQ(AmountRefusal([&] { entry.SetAdjustmentType(C); }), "There is no over/under payment amount to define.");

  // Both the bill's fee flag and its fee line are cleared before the bill is added, since the
  // entry takes its amounts when it joins the list.
  Commit("update TAXBILLS set ADMINFEEYN = 'N' where TAXBILLID = 2");
  Commit("update TAXBILLDETAILS set LEVY_CURRENT = 0 where TAXBILLID = 2 and TAXID = 900");
  TQVTaxReceiptPayment& noFee = Add(2);
  ASSERT_TRUE(noFee.Totaladminfee.IsZero());
  // The same 0.45 was accepted on bill 1, so the missing fee alone decides here.
  EXPECT_EQ(AmountRefusal([&] { noFee.SetAmountreceived(noFee.Totalpayment - Money("0.45")); }),
            "Under adjustments are not allowed for tax bills without an administration fee.");
}

// The penalty may move by 2.00 at most: from 41.95, 43.95 passes and 43.96 does not. An accepted
// change raises the total and the amount received together, 1,453.90 + 2.00 = 1,455.90.
TEST_F(PayAmountsTest, PenaltyChangesWithinTheLimitSpreadToTheCent) {
  NewList(EncodeDate(2025, 2, 20));
  TQVTaxReceiptPayment& entry = Add(1);
  ASSERT_EQ(entry.Totalpenalty, Money("41.95"));
  EXPECT_EQ(AmountRefusal([&] { entry.SetTotalpenalty(Money("43.96")); }), "Adjustment cannot be greater than $2.00.");
  EXPECT_EQ(entry.Totalpenalty, Money("41.95"));
  entry.SetTotalpenalty(Money("43.95"));
  EXPECT_EQ(entry.Totalpayment, Money("1455.90"));
  EXPECT_EQ(entry.GetAmountReceived(), Money("1455.90"));
  EXPECT_TRUE(entry.GetCustomTotals());
  EXPECT_EQ(entry.GetTotalPIAAdjustments(), Money("2.00"));
  Currency spread;
  // The shares on the lines must add up to the whole change, with no cent lost to rounding.
  for (int i = 0; i < entry.Details().Count(); ++i)
    spread += entry.Details().GetTaxReceiptPaymentDetail(i)->CustomPenalty;
  EXPECT_EQ(spread, Money("2.00"));
  EXPECT_TRUE(entry.Details().ItemForTaxId(900)->CustomPenalty.IsZero()) << "the fee line takes no penalty";
  entry.SetTotalcollectfee(Money("25.00"));
  EXPECT_EQ(entry.Totalcollectfee, Money("25.00")) << "the collection fee has no limit";
  // The reset drops the changed penalty and the typed 25.00 collection fee together, back to
  // 1,453.90.
  entry.ResetCustomTotals();
  EXPECT_EQ(entry.Totalpayment, Money("1453.90"));
  EXPECT_FALSE(entry.GetCustomTotals());
}

// A spread of 1.00 over three equal lines gives 0.33 each, and the cent left over goes to the last
// line. In the text form each line reads id=payment=penalty=interest between slashes.
TEST(PaymentDetailsTest, ACentHandOutEndsWhenNoLineCanTakeOne) {
  TTaxReceiptPaymentDetails three;
  for (int id : {1, 2, 3}) three.AddToList(id, Currency::Parse("10.00"), Currency(), Currency());
  three.SetCustomPenaltyInterest(false, false, Currency::Parse("1.00"), Currency());
  std::string shares;
  for (int i = 0; i < 3; ++i) shares += three.GetTaxReceiptPaymentDetail(i)->CustomPenalty.ToFixed(2) + " ";
  EXPECT_EQ(shares, "0.33 0.33 0.34 ");
  EXPECT_EQ(three.GetPaymentDetailsText(), "/1=10.00=0.33=0.00/2=10.00=0.33=0.00/3=10.00=0.34=0.00/");

  // Fee lines bear interest through the interest flag, but no penalty
  // without the penalty flag: a penalty with no line to bear it is refused,
  // and the shares of the last accepted spread stay.
  TTaxReceiptPaymentDetails feeLines;
  for (int id : {901, 902, 903}) feeLines.AddToList(id, Currency::Parse("10.00"), Currency(), Currency());
  for (int i = 0; i < 3; ++i) feeLines.GetTaxReceiptPaymentDetail(i)->CalculationMethod = "A";
  feeLines.SetCustomPenaltyInterest(true, false, Currency(), Currency::Parse("0.60"));
  const std::string accepted = feeLines.GetPaymentDetailsText();
  EXPECT_EQ(accepted, "/901=10.00=0.00=0.20/902=10.00=0.00=0.20/903=10.00=0.00=0.20/");
  try {
    // The interest of 0.30 could be shared as 0.10 a line, but the 0.99 penalty finds no line. The
    // text must still show 0.20, so neither half of a refused request is applied.
    feeLines.SetCustomPenaltyInterest(true, false, Currency::Parse("0.99"), Currency::Parse("0.30"));
    ADD_FAILURE() << "spread";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The payment penalty and interest cannot be adjusted to the requested values.");
  }
  EXPECT_EQ(feeLines.GetPaymentDetailsText(), accepted);
}

// The text needs a leading slash and four fields a line; breaking either is an assertion failure.
// An amount that cannot be read, here with a comma, is reported as another exception naming the
// line. None of the failed loads may leave a line behind.
TEST(PaymentDetailsTest, MalformedLevyLineTexts) {
  TTaxReceiptPaymentDetails details;
  EXPECT_THROW(details.LoadFromText("101=1.00=0.00=0.00/", "W24"), EAssertionFailed);
  EXPECT_THROW(details.LoadFromText("/101=1.00=0.00/", "W24"), EAssertionFailed);
  try {
    details.LoadFromText("/101=1,00=0.00=0.00/", "W24");
    ADD_FAILURE();
  } catch (const EAssertionFailed&) {
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("Error loading details for line \"101=1,00=0.00=0.00\"#13"), 0u) << e.what();
  }
  EXPECT_EQ(details.Count(), 0);
}

TEST_F(PayAmountsTest, UnderPaymentOfAHandChangedSpreadByMode) {
  struct Case {
    const char* what;
    int mode;
    bool pilt;
    const char* shortBy;
    std::string result;
  } cases[] = {
      {"cashier 0.05", 1, false, "0.05", "accepted"},
      {"cashier 0.06", 1, false, "0.06", "Under adjustments are not allowed for partial payments."},
      {"PILT list 0.45", 2, true, "0.45", "accepted"},
      {"escrow batch", 3, false, "0.01", "Under adjustments are not allowed for escrow batches."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewList(EncodeDate(2025, 2, 10), c.mode);
    List->SetPILTPayList(c.pilt);
    TQVTaxReceiptPayment& entry = Add(1);
    entry.Details().ItemForTaxId(101)->ThisPay = Money("300.00");
    entry.RecomputeFromBase();
    // In a batch mode the money is entered on the list as a whole, so the shortfall is tried there
    // and not on the entry.
    if (pay_list_mode::IsBatch(static_cast<uint8_t>(c.mode)))
      EXPECT_EQ(AmountRefusal([&] { List->SetTotalAmountReceived(List->GetTotalDuePay() - Money(c.shortBy)); }),
                c.result);
    else
      EXPECT_EQ(AmountRefusal([&] { entry.SetAmountreceived(entry.Totalpayment - Money(c.shortBy)); }), c.result);
  }
  // An escrow batch does take an over payment: 1,500.00 - 1,411.95 = 88.05 is held by the header
  // entry as a refund due.
  NewList(EncodeDate(2025, 2, 10), 3);
  Add(1);
  List->SetTotalAmountReceived(Money("1500.00"));
  EXPECT_EQ(List->GetBatchPayReceipt()->GetAdjustment(), Money("88.05"));
  EXPECT_EQ(List->GetBatchPayReceipt()->GetAdjustmentType(), TPayDifferentialType::dtRefundDue);
}

}  // namespace
