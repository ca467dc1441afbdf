/*
 * Follows one denial bill through the payment procedures of a real database: looking it up,
 * working out what is due, posting and voiding. SetUp loads the example data and creates the bill,
 * whose id in bill_ the tests use from then on. The amounts that the pay-in-full procedure returns
 * are what Post hands back to the posting procedure, so the two must agree. Committed turns the
 * bill's lines into one text that can be compared before and after each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/work_guards.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "procedure_test_fixture.h"
#include "support/data/procedures/denial_example.h"

namespace {

Currency DenialPayMoney(const char* text) {
  // Amounts are written as text, so that no expected value passes through a binary fraction.
  return Currency::Parse(text);
}

// The denial bill of the denial example (W20 denied whole, fee 18.00), paid
// on the payment road.
class DenialPaymentTest : public ProcedureDatabaseTest {
 protected:
  void SetUp() override {
    ProcedureDatabaseTest::SetUp();
    db::Statement(Db()).ExecuteText(DenialExampleSetupSql());
    // The example data is committed before the procedure that builds the bill from it gets its own
    // unit of work.
    Db().DefaultTransaction().Commit();
    TProcedureWork work(Store());
    bill_ = Store().WgTbilldenialNewExec("55-000-1", EncodeDate(2022, 6, 10), "D22", "D", "T", "N", "Y", "N", "", "N",
                                         0, "", 0, "", "N", "/W20=0/", DenialPayMoney("18.00"), "N");
    work.Apply();
  }

  // Per line of the denial bill "TAXID=paid/penalty/interest", and the bill's last receipt.
  std::string Committed() {
    return Text(
        "select list(TAXID || '=' || cast(PAID_CURRENT as numeric(18,2)) || '/' || "
        "cast(PENALTY_CURRENT as numeric(18,2)) || '/' || cast(INTEREST_CURRENT as numeric(18,2)), ' ') || "
        "' ' || (select coalesce(LASTRECEIPTNBR, 'none') from TAXBILLS_DENIALS where TAXBILLID = " +
        std::to_string(bill_) + ") from (select * from TAXBILLDETAILS where TAXBILLID = " + std::to_string(bill_) +
        " order by TAXID)");
  }

  TJxTaxpayPostpaymentExecUiResult& Post(const TJxTaxpayPayinfullExecResult& full, TDateTime date,
                                         const std::string& cycle, TDateTime stamp) {
    // The bill is paid exactly in full, so the one total serves for several of the amounts passed
    // on.
    const Currency payment = full.TOTALPAYMENT;
    TJxTaxpayPostpaymentExecUiResultSet* rows = Store().JxTaxpayPostpaymentExecUi(
        bill_, "R", "55-000-1", "D22", cycle, date, date, "OWNER", "", "", "", "", payment, full.TOTALTAXPAYMENT,
        full.TOTALADMINFEE, full.TOTALPENALTY, full.TOTALINTEREST, payment, Currency(), payment, Currency(), payment,
        Currency(), Currency(), Currency(), payment, Currency(), full.TAXDETAIL_LIST, "=0/", stamp, 1, 0,
        full.TOTALCOLLECTFEE);
    EXPECT_EQ(rows->Count(), 1);
    return *rows->GetItem(0);
  }

  int32_t bill_ = 0;
};

TEST_F(DenialPaymentTest, ADenialBillIsFoundAndPaidInFullWithItsOwnPenaltyAndInterest) {
  TJxTaxpayIdentityExecResultSet* found = Store().JxTaxpayIdentityExec("D22", "55-000-1");
  ASSERT_EQ(found->Count(), 1);
  EXPECT_EQ(found->GetItem(0)->TAXBILLID, bill_);
  // The tax of 1800.00 and the fee of 18.00; penalty and interest are not in this figure.
  EXPECT_EQ(found->GetItem(0)->DUE_CURRENT, DenialPayMoney("1818.00"));

  struct Case {
    TDateTime date;
    const char* interest;
    const char* total;
  };
  // 1.25 % of 1800.00 is 22.50 a month: 17 months make 382.50 and 19 make 427.50. With 18.00 fee
  // and 54.00 penalty the totals are 2254.50 and 2299.50.
  const std::vector<Case> cases{
      {EncodeDate(2022, 7, 1), "382.50", "2254.50"},   // inside the grace: 17 months
      {EncodeDate(2022, 9, 15), "427.50", "2299.50"},  // two months after it: 19 months
  };
  for (const Case& c : cases) {
    TJxTaxpayPayinfullExecResultSet* rows = Store().JxTaxpayPayinfullExec(bill_, c.date, "N");
    ASSERT_EQ(rows->Count(), 1);
    const TJxTaxpayPayinfullExecResult& full = *rows->GetItem(0);
    EXPECT_EQ(full.TOTALTAXPAYMENT, DenialPayMoney("1800.00"));
    EXPECT_EQ(full.TOTALADMINFEE, DenialPayMoney("18.00"));
    EXPECT_EQ(full.TOTALPENALTY, DenialPayMoney("54.00")) << "the original period's 3 %, the fee line none";
    EXPECT_EQ(full.TOTALINTEREST, DenialPayMoney(c.interest)) << "1.25 % a month, not the period's 1 %";
    EXPECT_EQ(full.TOTALCOLLECTFEE, Currency());
    EXPECT_EQ(full.TOTALPAYMENT, DenialPayMoney(c.total));
    EXPECT_EQ(full.TAXDETAIL_LIST, std::string("/290=18.00=0.00=0.00/201=1800.00=54.00=") + c.interest + "/");
  }

  // A partial payment and hand-set bases charge the same rates on what they pay.
  TJxTaxpayPartialpayExecResult& half =
      *Store().JxTaxpayPartialpayExec(bill_, EncodeDate(2022, 7, 1), DenialPayMoney("1127.25"), "N", "")->GetItem(0);
  // Half of the 2254.50 due on that date: 900.00 tax, 9.00 fee, 27.00 penalty and 191.25 interest.
  EXPECT_EQ(half.TOTALPAYMENT, DenialPayMoney("1127.25"));
  EXPECT_EQ(half.TOTALTAXPAYMENT + half.TOTALADMINFEE + half.TOTALPENALTY + half.TOTALINTEREST,
            DenialPayMoney("1127.25"));
  EXPECT_EQ(half.TOTALPENALTY, DenialPayMoney("27.00"));
  EXPECT_EQ(half.TOTALINTEREST, DenialPayMoney("191.25"));
  TJxTaxpayParbasepayExecResult& base =
      *Store()
           .JxTaxpayParbasepayExec(bill_, EncodeDate(2022, 7, 1), DenialPayMoney("1000.00"), "N", "/201=1000.00/", "",
                                   "N")
           ->GetItem(0);
  EXPECT_EQ(base.TOTALPENALTY, DenialPayMoney("30.00"));
  // 1.25 % of the 1000.00 base for 17 months. The fee follows the same share, 18.00 / 1800.00 of
  // 1000.00, which gives 10.00 and a total of 1252.50.
  EXPECT_EQ(base.TOTALINTEREST, DenialPayMoney("212.50"));
  EXPECT_EQ(base.TOTALADMINFEE, DenialPayMoney("10.00")) << "the fee's share of the levies subject to it";
  EXPECT_EQ(base.TOTALPAYMENT, DenialPayMoney("1252.50"));

  db::Statement(Db()).ExecuteText("update TAXBILLS_DENIALS set AMNESTY = 'A' where TAXBILLID = " +
                                  std::to_string(bill_));
  Db().DefaultTransaction().Commit();
  // The same date gave 2299.50 above; the amnesty takes off 54.00 penalty and 427.50 interest.
  EXPECT_EQ(Store().JxTaxpayPayinfullExec(bill_, EncodeDate(2022, 9, 15), "N")->GetItem(0)->TOTALPAYMENT,
            DenialPayMoney("1818.00"))
      << "an amnesty waives penalty and interest, never the tax";
}

TEST_F(DenialPaymentTest, ADenialPaymentIsPostedAndVoided) {
  const TDateTime jul1 = EncodeDate(2022, 7, 1);
  // Copied by value, so the amounts stay as they are while later calls run the same procedure
  // again.
  const TJxTaxpayPayinfullExecResult full = *Store().JxTaxpayPayinfullExec(bill_, jul1, "N")->GetItem(0);
  const TDateTime stamp = Store().JxTaxpayIdentityExec("D22", "55-000-1")->GetItem(0)->LASTEDITDATE;
  struct Refusal {
    const char* cycle;
    TDateTime stamp;
    const char* exception;
  };
  // Each case has one thing wrong: the first a stamp one second later than the bill's last edit,
  // the second a cycle that is refused although the stamp is right.
  for (const Refusal& r : {Refusal{"C", stamp + 1.0 / 86400, "E_BILL_CHANGED"}, Refusal{"O", stamp, "E_PRE_LEVY"}}) {
    TProcedureWork work(Store(), true);
    try {
      Post(full, jul1, r.cycle, r.stamp);
      // Reached when the posting was not refused; it records a failure and lets the loop go on to
      // the next case.
      ADD_FAILURE() << r.exception << " expected";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(r.exception), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Committed(), "201=0.00/0.00/0.00 290=0.00/0.00/0.00 none") << "a refused posting changes nothing";

  // Declared outside the block because the void further down needs the receipt after the posting's
  // work has ended.
  int32_t receipt = 0;
  {
    TProcedureWork work(Store());
    TJxTaxpayPostpaymentExecUiResult& posted = Post(full, jul1, "C", stamp);
    // Two entries, as many as the bill has lines: the tax and the fee.
    EXPECT_EQ(posted.INSERTCOUNT, 2);
    EXPECT_EQ(posted.INSERTAMOUNT, DenialPayMoney("2254.50"));
    receipt = posted.TAXRECEIPTID;
    work.Apply();
  }
  // Committed ends with the bill's last receipt number, not its id, so the number is looked up for
  // the comparison.
  const std::string number =
      Text("select UIRECEIPTNBR from QV_JXTAXRECEIPTS where TAXRECEIPTID = " + std::to_string(receipt));
  EXPECT_EQ(Committed(), "201=1800.00/54.00/382.50 290=18.00/0.00/0.00 " + number);
  // The payment was posted with cycle "C", yet the receipt must record "S".
  EXPECT_EQ(Text("select CREATEDFORCYCLE from TAXRECEIPTINFO where TAXRECEIPTID = " + std::to_string(receipt)), "S")
      << "a denial period has no roll of its own";
  EXPECT_EQ(Store().JxTaxpayPayinfullExec(bill_, jul1, "N")->GetItem(0)->TOTALPAYMENT, Currency()) << "nothing due";

  {
    TProcedureWork work(Store());
    Store().JxReceiptVoidExec(receipt, "N", jul1, "", "E");
    work.Apply();
  }
  // The void has to clear the last receipt number as well as the paid amounts, so the text is the
  // same as before the payment.
  EXPECT_EQ(Committed(), "201=0.00/0.00/0.00 290=0.00/0.00/0.00 none");
  EXPECT_EQ(Store().JxTaxpayPayinfullExec(bill_, jul1, "N")->GetItem(0)->TOTALPAYMENT, DenialPayMoney("2254.50"))
      << "due again";
}

}  // namespace
