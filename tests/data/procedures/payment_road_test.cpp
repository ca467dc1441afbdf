/*
 * Follows a tax payment from the computed amount to the posted receipt and its void, on a small
 * set of worked-example bills. PayInFull asks what a bill owes on a date, FullPosting turns that
 * row into a TPosting, and Post sends it to the posting procedure; nothing is final until the
 * TProcedureWork around it is applied. Committed then reads the result over a second connection,
 * so it shows what was really stored. Tests of refusals change one detail of a valid posting and
 * check both the exception and that the bill is untouched.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/work_guards.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "procedure_test_fixture.h"
#include "support/data/procedures/worked_example.h"

namespace {

Currency Money(const char* text) {
  return Currency::Parse(text);
}

// One item per line of the bill: id=tax=penalty=interest, with 900 as the admin fee line. The four
// levy lines add up to 1398.42 and the fee brings the total to 1411.95.
const std::string kFullList =
    "/900=13.53=0.00=0.00/101=375.50=0.00=0.00/104=45.00=0.00=0.00/102=898.76=0.00=0.00/103=79.16=0.00=0.00/";

// What the pay list sends to post one entry, filled from a pay-in-full row.
struct TPosting {
  // Stamp stays 0 until it is filled in, and posting with 0 is refused as a changed bill. The
  // default cycle suits payments before the return.
  int32_t TaxBillId = 1;
  std::string Cycle = "S";
  TDateTime PayoffDate = 0;
  Currency Tax, AdminFee, Penalty, Interest, CollectFee, YetDue, Other;
  std::string DetailList;
  std::string CheckList = "=0/";
  TDateTime Stamp = 0;
  std::optional<TDateTime> AccountingDate;  // none: the payoff date

  // Leaves out Other, which Post adds on top, and YetDue, which is a remaining balance and not
  // money paid.
  Currency Payment() const { return Tax + AdminFee + Penalty + Interest + CollectFee; }
};

class PaymentRoadTest : public ProcedureDatabaseTest {
 protected:
  // The base SetUp runs first, before Db() is used. Three bills are added because one test posts
  // to three of them in a single work.
  void SetUp() override {
    ProcedureDatabaseTest::SetUp();
    AddWorkedExample(Db(), 3);
  }

  // Reads the bill's last edit time, which the posting procedure compares to detect a bill changed
  // in the meantime. The bill must exist, since the first row is read without a check.
  TDateTime Stamp(int32_t bill = 1) {
    TJxTaxpayIdentityExecResultSet* rows = Store().JxTaxpayIdentityExec("W24", "12-345-" + std::to_string(bill));
    return rows->GetItem(0)->LASTEDITDATE;
  }

  // Returns a reference to the single row of the result set. The date decides whether penalty,
  // interest or the collection fee is charged.
  TJxTaxpayPayinfullExecResult& PayInFull(TDateTime date, int32_t bill = 1) {
    TJxTaxpayPayinfullExecResultSet* rows = Store().JxTaxpayPayinfullExec(bill, date, "N");
    EXPECT_EQ(rows->Count(), 1);
    return *rows->GetItem(0);
  }

  // Gives a posting that the procedure accepts as it stands. It has to be built after the last
  // change to the bill, because it takes both the amounts and the stamp from the current state.
  TPosting FullPosting(TDateTime date, int32_t bill = 1) {
    const TJxTaxpayPayinfullExecResult& full = PayInFull(date, bill);
    TPosting posting;
    posting.TaxBillId = bill;
    posting.PayoffDate = date;
    posting.Tax = full.TOTALTAXPAYMENT;
    posting.AdminFee = full.TOTALADMINFEE;
    posting.Penalty = full.TOTALPENALTY;
    posting.Interest = full.TOTALINTEREST;
    posting.CollectFee = full.TOTALCOLLECTFEE;
    posting.YetDue = full.TAXYETDUE;
    posting.DetailList = full.TAXDETAIL_LIST;
    posting.Stamp = Stamp(bill);
    return posting;
  }

  // Sends the posting without applying it, so the caller must hold a TProcedureWork. The totals
  // are derived from the parts here; a test that alters one part therefore changes the total too,
  // and the detail list is what no longer agrees.
  TJxTaxpayPostpaymentExecUiResult& Post(const TPosting& p) {
    const Currency payment = p.Payment();
    TJxTaxpayPostpaymentExecUiResultSet* rows = Store().JxTaxpayPostpaymentExecUi(
        p.TaxBillId, "R", "12-345-" + std::to_string(p.TaxBillId), "W24", p.Cycle,
        p.AccountingDate.value_or(p.PayoffDate), p.PayoffDate, "OWNER", "", "", "", "", payment, p.Tax, p.AdminFee,
        p.Penalty, p.Interest, payment, p.Other, payment + p.Other, p.YetDue, payment + p.Other, Currency(), Currency(),
        Currency(), payment + p.Other, Currency(), p.DetailList, p.CheckList, p.Stamp, 1, 0, p.CollectFee);
    EXPECT_EQ(rows->Count(), 1);
    return *rows->GetItem(0);
  }

  // Committed state, read on the second connection: receipts, and per
  // line of bill 1 "TAXID=paid".
  std::string Committed() {
    db::Statement q(Db(),
                    "select (select count(*) from QV_JXTAXRECEIPTS) || ':' || list(TAXID || '=' || "
                    "cast(PAID_CURRENT as numeric(18,2)), ',') from (select TAXID, PAID_CURRENT from "
                    "TAXBILLDETAILS where TAXBILLID = 1 order by TAXID)");
    q.Execute();
    std::string state = q.Fields(0).AsString();
    q.Close();
    // Ends the read transaction, so the next call begins a new one and can see what has been
    // applied since.
    Db().DefaultTransaction().Commit();
    return state;
  }

  // Both the call and Apply are inside the try, so a refusal at either point is reported. A
  // posting that goes through returns "posted", which contains no exception name and makes the
  // caller's search fail with a readable text.
  std::string Refusal(const TPosting& posting) {
    TProcedureWork work(Store(), true);
    try {
      Post(posting);
      work.Apply();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "posted";
  }
};

// The text of Committed() before any payment: no receipts, and nothing paid on the five lines of
// bill 1.
const char* const kUnpaid = "0:101=0.00,102=0.00,103=0.00,104=0.00,900=0.00";

// The name of the exception the call raised ("none" when it returned). A call
// still running after a few seconds spins: the test program stops at once.
std::string RaisedWithin(const std::function<void()>& call) {
  // The async policy is needed: a deferred call would not start on its own, and the wait below
  // would take it for one that hangs. Exceptions other than EDatabaseError are rethrown by get().
  auto running = std::async(std::launch::async, [&]() -> std::string {
    try {
      call();
    } catch (const db::EDatabaseError& error) {
      return error.ExceptionName();
    }
    return "none";
  });
  if (running.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    std::fprintf(stderr, "A procedure call did not return within 5 seconds.\n");
    // Returning or throwing here would destroy the future, whose destructor waits for the running
    // call, so the program would hang after all. _Exit leaves without running destructors.
    std::_Exit(1);
  }
  return running.get();
}

TEST_F(PaymentRoadTest, PayingInFullBeforeAnyChargeThenPostingIt) {
  const TDateTime feb10 = EncodeDate(2025, 2, 10);
  const TJxTaxpayPayinfullExecResult& full = PayInFull(feb10);
  EXPECT_EQ(full.TOTALTAXPAYMENT, Money("1398.42"));
  EXPECT_EQ(full.TOTALADMINFEE, Money("13.53"));
  EXPECT_EQ(full.TOTALPAYMENT, Money("1411.95"));
  EXPECT_EQ(full.TAXDETAIL_LIST, kFullList);

  TProcedureWork work(Store());
  // FullPosting asks for the amounts again inside the work. The receipt number is the prefix and
  // the sequence padded to seven digits: E and 1041 give E0001041. Five inserts match the five
  // items of the list.
  TJxTaxpayPostpaymentExecUiResult& receipt = Post(FullPosting(feb10));
  EXPECT_EQ(receipt.UIRECEIPTNBR, "E0001041");
  EXPECT_EQ(receipt.RECEIPTSEQUENCENBR, 1041);
  EXPECT_EQ(receipt.RECEIPTPREFIX, "E");
  EXPECT_EQ(receipt.INSERTCOUNT, 5);
  EXPECT_EQ(receipt.INSERTAMOUNT, Money("1411.95"));
  const int32_t receiptId = receipt.TAXRECEIPTID;
  work.Apply();

  // The paid amounts equal the tax parts of kFullList, now sorted by id.
  EXPECT_EQ(Committed(), "1:101=375.50,102=898.76,103=79.16,104=45.00,900=13.53");
  db::Statement q(Db(),
                  "select r.PAYERSTATUS || '/' || i.CREATEDFORCYCLE || '/' || b.LASTRECEIPTNBR from "
                  "QV_JXTAXRECEIPTS r join TAXRECEIPTINFO i on i.TAXRECEIPTID = r.TAXRECEIPTID "
                  "join TAXBILLS b on b.TAXBILLID = r.TAXBILLID where r.TAXRECEIPTID = :ID");
  q.ParamByName("ID").SetInt32(receiptId);
  q.Execute();
  EXPECT_EQ(q.Fields(0).AsString(), "PAID/S/E0001041");
  q.Close();

  TQvRcptGetdetailResultSet* lines = Store().QvRcptGetdetail(1, receiptId);
  ASSERT_EQ(lines->Count(), 5);
  // The admin fee line comes first on the receipt, followed by levy 101.
  EXPECT_EQ(lines->GetItem(0)->PAYDTLUITAXCODE, "FEE");
  EXPECT_EQ(lines->GetItem(1)->PAYDTLPAYMENT, Money("375.50"));

  // A receipt line keeps its levy line as the payment left it.
  db::Statement detail(Db(),
                       "select d.UITAXCODE || '/' || d.DESCRIPTION || '/' || cast(d.LEVY_CURRENT as numeric(18,2)) "
                       "|| '/' || cast(d.PAID_CURRENT as numeric(18,2)) || '/' || cast(d.LASTPAID as "
                       "numeric(18,2)) || '/' || d.LASTPAIDDATE from QV_TAXRECEIPTDETAILS d where "
                       "d.TAXRECEIPTID = :ID and d.TAXID = 101");
  detail.ParamByName("ID").SetInt32(receiptId);
  detail.Execute();
  EXPECT_EQ(detail.Fields(0).AsString().substr(0, 4), "CNTY");
  // Only the tax code and the part from the first "/375.50" on are compared, which leaves the
  // description between them free. The tail holds levy, paid, last paid and its date.
  EXPECT_EQ(detail.Fields(0).AsString().substr(detail.Fields(0).AsString().find("/375.50")),
            "/375.50/375.50/375.50/2025-02-10");
  detail.Close();
}

TEST_F(PaymentRoadTest, PenaltyBeforeTheReturnAndInterestWithTheCollectionFeeAfterIt) {
  const TJxTaxpayPayinfullExecResult& penalty = PayInFull(EncodeDate(2025, 2, 20));
  // The penalty works out at 3 percent per levy line, each rounded to cents: 375.50 gives 11.27,
  // 45.00 gives 1.35, 898.76 gives 26.96 and 79.16 gives 2.37, together 41.95. The admin fee line
  // carries none.
  EXPECT_EQ(penalty.TOTALPENALTY, Money("41.95"));
  EXPECT_EQ(penalty.TOTALPAYMENT, Money("1453.90"));
  EXPECT_EQ(
      penalty.TAXDETAIL_LIST,
      "/900=13.53=0.00=0.00/101=375.50=11.27=0.00/104=45.00=1.35=0.00/102=898.76=26.96=0.00/103=79.16=2.37=0.00/");

  const TDateTime mar5 = EncodeDate(2025, 3, 5);
  const TJxTaxpayPayinfullExecResult& returned = PayInFull(mar5);
  // After the return the penalty is gone. Interest is 1 percent per line, this time on the admin
  // fee as well (0.14 of 13.53), and adds up to 14.13. The collection fee is 4 percent of 1411.95,
  // or 56.48, so the total is 1411.95 + 14.13 + 56.48 = 1482.56.
  EXPECT_EQ(returned.TOTALPENALTY, Money("0"));
  EXPECT_EQ(returned.TOTALINTEREST, Money("14.13"));
  EXPECT_EQ(returned.TOTALCOLLECTFEE, Money("56.48"));
  EXPECT_EQ(returned.TOTALPAYMENT, Money("1482.56"));
  EXPECT_NE(returned.TAXDETAIL_LIST.find("/900=13.53=0.00=0.14/"), std::string::npos) << returned.TAXDETAIL_LIST;

  TPosting posting = FullPosting(mar5);
  // FullPosting leaves the cycle at "S"; a payment after the return is posted with "P", and the
  // receipt information must record it.
  posting.Cycle = "P";
  TProcedureWork work(Store());
  const int32_t receiptId = Post(posting).TAXRECEIPTID;
  work.Apply();
  db::Statement q(Db(),
                  "select i.CREATEDFORCYCLE || '/' || cast(r.COLLECTFEEPAID as numeric(18,2)) from "
                  "QV_JXTAXRECEIPTS r join TAXRECEIPTINFO i on i.TAXRECEIPTID = r.TAXRECEIPTID "
                  "where r.TAXRECEIPTID = :ID");
  q.ParamByName("ID").SetInt32(receiptId);
  q.Execute();
  EXPECT_EQ(q.Fields(0).AsString(), "P/56.48");
}

TEST_F(PaymentRoadTest, APartialPaymentSpreadsPerLineAndHandsOutTheCents) {
  TJxTaxpayPartialpayExecResultSet* rows =
      Store().JxTaxpayPartialpayExec(1, EncodeDate(2025, 2, 20), Money("500.00"), "N", "");
  ASSERT_EQ(rows->Count(), 1);
  const TJxTaxpayPartialpayExecResult& r = *rows->GetItem(0);
  // 500.00 is about 34.4 percent of the 1453.90 owed, and each line takes roughly that share of
  // its tax and penalty. Rounding alone need not meet the amount, so single cents are shifted
  // until the items add up to exactly 500.00. What is still due, 1411.95 - 480.93 - 4.65 = 926.37,
  // counts tax and admin fee but no penalty.
  EXPECT_EQ(r.TOTALTAXPAYMENT, Money("480.93"));
  EXPECT_EQ(r.TOTALADMINFEE, Money("4.65"));
  EXPECT_EQ(r.TOTALPENALTY, Money("14.42"));
  EXPECT_EQ(r.TOTALPAYMENT, Money("500.00"));
  EXPECT_EQ(r.TAXYETDUE, Money("926.37"));
  EXPECT_EQ(r.TAXDETAIL_LIST,
            "/900=4.65=0.00=0.00/101=129.13=3.87=0.00/104=15.48=0.46=0.00/102=309.09=9.27=0.00/103=27.23=0.82=0.00/");

  const Currency largest = Currency::Max();
  // The same total as paying in full on this date, so an amount above the debt is cut down to it.
  EXPECT_EQ(Store().JxTaxpayPartialpayExec(1, EncodeDate(2025, 2, 20), largest, "N", "")->GetItem(0)->TOTALPAYMENT,
            Money("1453.90"))
      << "the largest money value asks for the full payment";
  EXPECT_EQ(Store().JxTaxpayPartialpayExec(1, EncodeDate(2025, 2, 20), largest, "C", "")->GetItem(0)->TOTALPAYMENT,
            Money("1411.95"))
      << "trace C leaves penalty and interest out";
}

TEST_F(PaymentRoadTest, ALevyListReplacesTheStoredAmountsForTheComputationOnly) {
  const TDateTime feb10 = EncodeDate(2025, 2, 10);
  const Currency largest = Currency::Max();
  struct Case {
    const char* levyList;
    const char* full;
  };
  // An item is id=levy=paid. Marking 101 as paid takes 375.50 off 1411.95 and leaves 1036.45;
  // raising its levy to 400.00 adds 24.50 and gives 1436.45. With a leading "!" the total stays
  // that of the stored amounts.
  const std::vector<Case> cases{
      {"/101=375.50=375.50/", "1036.45"},
      {"/101=400.00=0.00/", "1436.45"},
      {"!/101=375.50=375.50/", "1411.95"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Store().JxTaxpayPartialpayExec(1, feb10, largest, "N", c.levyList)->GetItem(0)->TOTALPAYMENT,
              Money(c.full))
        << c.levyList;
  // Refused are an item with a part missing, a list that does not start with a slash, and a levy
  // the bill does not have.
  for (const char* refused : {"/101=375.50/", "101=375.50=0.00/", "/999=1.00=0.00/"})
    EXPECT_THROW(Store().JxTaxpayPartialpayExec(1, feb10, largest, "N", refused), std::exception) << refused;
  EXPECT_EQ(Committed(), kUnpaid);
}

TEST_F(PaymentRoadTest, ADeferredBillIsChargedNothingUntilItsDefermentEnds) {
  db::Statement sql(Db());
  sql.ExecuteText("update TAXUNITCONTROL set DEFERMENTEXPIRESDATE = date '2025-03-10'");
  sql.ExecuteText("update TAXBILLS set DEFERREDYN = 'Y' where TAXBILLID = 2");
  // The changes are made on the second connection and must be committed before the procedures
  // called through Store() can see them.
  Db().DefaultTransaction().Commit();
  struct Case {
    int32_t bill;
    std::string deferred;
    const char* payment;  // every base as of 2025-03-05
  };
  // The date lies before the deferment ends on 03-10. Deferred, the bill owes 1411.95 + 56.48 =
  // 1468.43; otherwise 14.13 interest is added. An explicit Y or N overrides the flag stored on
  // the bill, as the last case shows for the deferred bill 2.
  const std::vector<Case> cases{
      {1, "Y", "1468.43"},                   // no interest, the collection fee still
      {1, "N", "1482.56"},                   // interest from the return
      {1, std::string(1, '\0'), "1482.56"},  // the null sentinel: the bill's own flag
      {2, std::string(1, '\0'), "1468.43"},
      {2, "N", "1482.56"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Store()
                  .JxTaxpayParbasepayExec(c.bill, EncodeDate(2025, 3, 5), Money("1398.42"), "N", "/", "", c.deferred)
                  ->GetItem(0)
                  ->TOTALPAYMENT,
              Money(c.payment))
        << c.bill << " " << c.deferred;
}

TEST_F(PaymentRoadTest, HandSetBasesCarryTheirShareOfTheAdminFee) {
  TJxTaxpayParbasepayExecResultSet* rows = Store().JxTaxpayParbasepayExec(
      1, EncodeDate(2025, 2, 10), Money("124.16"), "N", "/103=79.16/104=45.00/", "", std::string(1, '\0'));
  ASSERT_EQ(rows->Count(), 1);
  // The fee is 1 percent of the base on 103, 0.79 of 79.16, while 104 adds nothing to it. This
  // agrees with the whole bill, where 13.53 is 1 percent of 1398.42 - 45.00. Still due is 1411.95
  // - 124.95 = 1287.00.
  EXPECT_EQ(rows->GetItem(0)->TOTALADMINFEE, Money("0.79"));
  EXPECT_EQ(rows->GetItem(0)->TOTALPAYMENT, Money("124.95"));
  EXPECT_EQ(rows->GetItem(0)->TAXYETDUE, Money("1287.00"));
  // The amount 125.00 equals the sum of the two bases, so only the 80.00 on a line that owes 79.16
  // can be the reason for the refusal.
  EXPECT_THROW(
      Store().JxTaxpayParbasepayExec(1, EncodeDate(2025, 2, 10), Money("125.00"), "N", "/103=80.00/104=45.00/", "", ""),
      std::exception)
      << "a base above the line's balance";
}

TEST_F(PaymentRoadTest, AVoidReversesTheReceiptOnceAndGivesThePaymentBack) {
  const TDateTime feb10 = EncodeDate(2025, 2, 10);
  int32_t receiptId = 0;
  {
    TProcedureWork work(Store());
    receiptId = Post(FullPosting(feb10)).TAXRECEIPTID;
    work.Apply();
  }
  {
    TProcedureWork work(Store());
    // The void writes a receipt of its own under the next number. The TAXRECEIPTID in the result
    // is still that of the voided receipt.
    TJxReceiptVoidExecResult* v = Store().JxReceiptVoidExec(receiptId, "N", EncodeDate(2025, 2, 12), "", "E");
    EXPECT_EQ(v->VOIDEDUIRECEIPTNBR, "E0001041");
    EXPECT_EQ(v->UIRECEIPTNBR, "E0001042");
    EXPECT_EQ(v->TAXRECEIPTID, receiptId);
    work.Apply();
  }
  EXPECT_EQ(Committed(), "2:101=0.00,102=0.00,103=0.00,104=0.00,900=0.00");
  db::Statement q(Db(),
                  "select cast(r.TAXPAID as numeric(18,2)) || '/' || cast(r.ADMINFEEPAID as numeric(18,2)) || "
                  "'/' || cast(r.AMOUNTRECEIVED as numeric(18,2)) || '/' || r.COMMENTS || '/' || "
                  "(select count(*) from QV_JXTAXRECEIPTS where HASBEENVOIDEDYN = 'Y') || '/' || "
                  "coalesce(b.LASTRECEIPTNBR, 'none') from QV_JXTAXRECEIPTS r join TAXBILLS b on "
                  "b.TAXBILLID = r.TAXBILLID where r.UIRECEIPTNBR = 'E0001042'");
  q.Execute();
  // The reversing receipt repeats the amounts with a minus sign and names the receipt it cancels.
  // Both count as voided, and the bill no longer has a last receipt number.
  EXPECT_EQ(q.Fields(0).AsString(), "-1398.42/-13.53/-1411.95/Reversing receipt: E0001041/2/none");
  q.Close();
  Db().DefaultTransaction().Commit();
  EXPECT_EQ(PayInFull(feb10).TOTALPAYMENT, Money("1411.95")) << "due again";

  db::Statement adjustment(Db());
  // A receipt that is not a payment, used below to show that its type is checked. It also raises
  // the receipt count from two to three.
  adjustment.ExecuteText(
      "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, RECEIPTTYPE, TAXBILLID, HASBEENVOIDEDYN, "
      "LASTEDITDATE, LASTEDITUSER) values (5000, 'M', 1, 'N', current_timestamp, 'T')");
  Db().DefaultTransaction().Commit();
  struct Case {
    int32_t receipt;
    const char* override;
    const char* exception;
  };
  // The override does not help against a second void, and the reversing receipt, which took the
  // next id, cannot be voided either. Id 0 stands for a receipt that does not exist.
  for (const Case& c : {Case{receiptId, "N", "E_RECEIPT_VOIDED"}, Case{receiptId, "Y", "E_RECEIPT_VOIDED"},
                        Case{receiptId + 1, "N", "E_RECEIPT_VOIDED"}, Case{5000, "N", "E_RECEIPT_NOT_PAYMENT"},
                        Case{0, "N", "E_RECEIPT_NOT_FOUND"}}) {
    TProcedureWork work(Store());
    try {
      Store().JxReceiptVoidExec(c.receipt, c.override, EncodeDate(2025, 2, 12), "", "E");
      ADD_FAILURE() << c.receipt << " was voided";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.exception), std::string::npos) << c.receipt << ": " << e.what();
    }
  }
  EXPECT_EQ(Committed(), "3:101=0.00,102=0.00,103=0.00,104=0.00,900=0.00");
}

TEST_F(PaymentRoadTest, APostingThatDoesNotFitTheBillIsRefusedAndChangesNothing) {
  const TDateTime feb10 = EncodeDate(2025, 2, 10);
  struct Case {
    const char* what;
    void (*alter)(TPosting&);
    const char* exception;
  };
  const std::vector<Case> cases{
      {"a stale stamp", [](TPosting& p) { p.Stamp += 1.0 / 86400; }, "E_BILL_CHANGED"},
      {"no stamp", [](TPosting& p) { p.Stamp = 0; }, "E_BILL_CHANGED"},
      {"the pre-levy cycle", [](TPosting& p) { p.Cycle = "O"; }, "E_PRE_LEVY"},
      {"a cent off", [](TPosting& p) { p.Tax += Currency::Parse("0.01"); }, "E_POSTING_AMOUNTS"},
      {"the admin fee sent as tax",
       [](TPosting& p) {
         p.Tax += p.AdminFee;
         p.AdminFee = Currency();
       },
       "E_POSTING_AMOUNTS"},
      {"a penalty on a line that the sums leave out",
       [](TPosting& p) { p.DetailList.replace(p.DetailList.find("101=375.50=0.00"), 15, "101=375.50=0.01"); },
       "E_POSTING_AMOUNTS"},
      {"an unknown levy", [](TPosting& p) { p.DetailList += "999=0.00=0.00=0.00/"; }, "E_TAXID_NOT_ON_BILL"},
      {"tax above the balance",
       [](TPosting& p) {
         // One cent moves from 103 to 101. The tax total stays 1398.42, so only a check of each
         // line against its own balance finds it.
         p.DetailList =
             "/900=13.53=0.00=0.00/101=375.51=0.00=0.00/104=45.00=0.00=0.00/102=898.76=0.00=0.00/"
             "103=79.15=0.00=0.00/";
       },
       "E_TAX_ABOVE_BALANCE"},
      {"an item of three parts", [](TPosting& p) { p.DetailList = "/12=100.00=2.50/"; }, "12=100.00=2.50/"},
      {"a levy listed twice", [](TPosting& p) { p.DetailList += "101=0.00=0.00=0.00/"; }, "E_LIST_FORMAT"},
      {"a list without its leading slash", [](TPosting& p) { p.DetailList.erase(0, 1); }, "E_LIST_FORMAT"},
      {"an amount with a comma", [](TPosting& p) { p.DetailList.replace(5, 1, ","); }, "E_LIST_FORMAT"},
      {"a check amount with a comma", [](TPosting& p) { p.CheckList = "101=1411,95/"; }, "E_LIST_FORMAT"},
  };
  for (const Case& c : cases) {
    // A fresh valid posting for each case, so exactly one thing is wrong with it. This works
    // because no earlier case left a change on the bill.
    TPosting posting = FullPosting(feb10);
    c.alter(posting);
    const std::string refusal = Refusal(posting);
    EXPECT_NE(refusal.find(c.exception), std::string::npos) << c.what << ": " << refusal;
    EXPECT_EQ(Committed(), kUnpaid) << c.what;
  }
}

// Whatever road calls them, the procedures that write an accounting date
// refuse one no receipt may carry: none (0 is 12/30/1899), one before 1900
// and one more than ten years after the server's date. The e-payment batch
// checks it when marked posted, and an unposted one's when it is given one
// (0 is its "none" until posted).
TEST_F(PaymentRoadTest, AnAccountingDateNoReceiptMayCarryIsRefusedWhereverItIsWritten) {
  const TDateTime feb10 = EncodeDate(2025, 2, 10);
  int32_t receipt = 0;
  std::string number;
  {
    TProcedureWork work(Store());
    // Bill 2 gets the receipt to be voided, which leaves bill 1 unpaid for the payment cases. The
    // batch starts as unposted, with no accounting date.
    const auto& posted = Post(FullPosting(feb10, 2));
    receipt = posted.TAXRECEIPTID;
    number = posted.UIRECEIPTNBR;
    Store().EpaymentbatchIu(1, "EPayments", "U", "W24", "AG1", Currency(), 0, Currency(), Currency(), Currency(),
                            Currency(), "", feb10, "CLERK", 0, 0, 0, "file.txt");
    work.Apply();
  }
  // The limit comes from the server's clock, the one the rule is measured against, and not from
  // the machine running the test. The text reads YYYY-MM-DD, hence the cuts at 0, 5 and 8.
  const std::string limitText = Text("select dateadd(10 year to current_date) from RDB$DATABASE");
  const TDateTime limit =
      EncodeDate(std::stoi(limitText.substr(0, 4)), std::stoi(limitText.substr(5, 2)), std::stoi(limitText.substr(8)));
  const std::string beyond = DateToString(limit + 1);
  const struct {
    TDateTime date;
    std::string refusal;  // empty: stored
  } dates[] = {
      {0, "The accounting date 12/30/1899 cannot be stored on a receipt."},
      {EncodeDate(1899, 12, 31), "The accounting date 12/31/1899 cannot be stored on a receipt."},
      {EncodeDate(1, 1, 1), "The accounting date 01/01/0001 cannot be stored on a receipt."},
      {EncodeDate(9999, 12, 31), "The accounting date 12/31/9999 cannot be stored on a receipt."},
      {limit + 1, "The accounting date " + beyond + " cannot be stored on a receipt."},
      {EncodeDate(1900, 1, 1), ""},
      {limit, ""},
  };
  const struct {
    const char* what;
    std::function<void(TDateTime)> write;
    bool noneStored = false;
  } procedures[] = {
      {"a payment",
       [&](TDateTime date) {
         TPosting posting = FullPosting(feb10);
         posting.AccountingDate = date;
         Post(posting);
       }},
      {"a void", [&](TDateTime date) { Store().JxReceiptVoidExec(receipt, "N", date, "", "E"); }},
      {"an e-payment batch marked posted",
       [&](TDateTime date) {
         Store().EpaymentbatchU(1, "EPayments", "P", "W24", "AG1", Currency(), 0, Currency(), Currency(), Currency(),
                                Currency(), "", feb10, "CLERK", feb10, date, feb10, "file.txt");
       }},
      {"an e-payment batch left unposted",
       [&](TDateTime date) {
         Store().EpaymentbatchU(1, "EPayments", "U", "W24", "AG1", Currency(), 0, Currency(), Currency(), Currency(),
                                Currency(), "", feb10, "CLERK", 0, date, 0, "file.txt");
       },
       true},
  };
  for (const auto& procedure : procedures)
    for (const auto& c : dates) {
      SCOPED_TRACE(std::string(procedure.what) + " dated " + DateToString(c.date));
      // Never applied, so each combination of procedure and date meets the same unpaid bill,
      // unvoided receipt and unposted batch.
      TProcedureWork work(Store());
      // A date the receipts hold, but before the receipt a void reverses.
      const bool voidBefore = std::string(procedure.what) == "a void" && c.date == EncodeDate(1900, 1, 1);
      std::string refusal;
      try {
        procedure.write(c.date);
      } catch (const db::EDatabaseError& error) {
        EXPECT_TRUE(error.IsException(voidBefore ? "E_VOID_BEFORE_RECEIPT" : "E_ACCOUNTING_DATE")) << error.what();
        refusal = Trim(error.ExceptionMessage());
      }
      // The expected text is chosen in order: the message for a void before its receipt, then
      // nothing for date 0 on an unposted batch, else the text of the date itself. An empty text
      // means that no exception was raised.
      EXPECT_EQ(refusal, voidBefore ? "Receipt " + number +
                                          " is dated 02/10/2025: its void cannot be dated 01/01/1900, "
                                          "before it."
                         : procedure.noneStored && c.date == 0 ? ""
                                                               : c.refusal);
    }
  // The one receipt is the payment on bill 2. "Y" sorts after "N", so max would show a void on any
  // receipt.
  EXPECT_EQ(Text("select count(*) || '/' || max(HASBEENVOIDEDYN) from QV_JXTAXRECEIPTS"), "1/N")
      << "nothing was applied";
}

TEST_F(PaymentRoadTest, ThreePostingsFailingOnTheThirdLeaveNoReceipt) {
  const TDateTime feb10 = EncodeDate(2025, 2, 10);
  std::vector<TPosting> postings{FullPosting(feb10, 1), FullPosting(feb10, 2), FullPosting(feb10, 3)};
  // Off by one second, the third stamp no longer matches, so that posting fails after two good
  // ones in the same work.
  postings[2].Stamp += 1.0 / 86400;
  std::vector<std::string> numbers;
  try {
    TProcedureWork work(Store(), true);
    for (const TPosting& posting : postings) numbers.push_back(Post(posting).UIRECEIPTNBR);
    work.Apply();
    ADD_FAILURE() << "the third posting must fail";
  } catch (const std::exception&) {
  }
  // The two numbers prove that the first postings had gone through before the failure; the receipt
  // count of 0 then shows they were taken back with it.
  EXPECT_EQ(numbers, (std::vector<std::string>{"E0001041", "E0001042"}));
  EXPECT_EQ(Committed(), kUnpaid);
}

TEST_F(PaymentRoadTest, ListsAreReadWhateverTheirLength) {
  std::string list = "/";
  // The items are 7 to 10 characters long, 38,893 in all, plus the leading slash. The list goes in
  // as a parameter, not as part of the SQL text.
  for (int item = 1; item <= 4000; ++item) list += std::to_string(item) + "=1.00/";
  ASSERT_GT(list.size(), 32000u) << "longer than any text variable of the engine";
  db::Statement count(Db(), "select count(*), max(P1) from TAX_PAY.LIST_ITEMS(:LIST, true, 2, 'The list')");
  count.ParamByName("LIST").SetString(list);
  count.Execute();
  EXPECT_EQ(count.Fields(0).AsInteger(), 4000);
  count.Close();
}

TEST_F(PaymentRoadTest, TheIdentityNamesTheOwnerFromTheContactsLabel) {
  db::Statement sql(Db());
  sql.ExecuteText(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1, LABELLINE2, LASTEDITDATE, LASTEDITUSER) "
      "values (77, 'DOE JANE', 'JANE DOE', '12 MAIN ST', current_timestamp, 'T')");
  sql.ExecuteText("update TAXBILLS set OWNERCONTACTID = 77 where TAXBILLID = 2");
  Db().DefaultTransaction().Commit();
  // Bill 2 now has an owner contact, so its name lines come from that contact's label. Bill 1 is
  // left without this change and still shows "OWNER 1". An unknown period gives an empty set, not
  // an exception.
  const TJxTaxpayIdentityExecResult& owner = *Store().JxTaxpayIdentityExec("W24", "12-345-2")->GetItem(0);
  EXPECT_EQ(owner.NAMELINE1, "JANE DOE");
  EXPECT_EQ(owner.NAMELINE2, "12 MAIN ST");
  EXPECT_EQ(owner.TAXBILLID, 2);
  EXPECT_EQ(owner.DUE_CURRENT, Money("1411.95"));
  EXPECT_EQ(Store().JxTaxpayIdentityExec("W24", "12-345-1")->GetItem(0)->NAMELINE1, "OWNER 1");
  EXPECT_EQ(Store().JxTaxpayIdentityExec("S25", "12-345-1")->Count(), 0) << "no bill in the period";
}

// All three classes have property type P. Only the leased-land flag and the IFT roll code tell the
// last two from plain personal property.
TEST_F(PaymentRoadTest, TheCollectionFeeFollowsTheOneTransferabilityRule) {
  for (const char* values : {"'301', 'Personal', 'P', 'N', ''", "'251', 'Leased land', 'P', 'Y', ''",
                             "'351', 'Certificate', 'P', 'N', 'IFT'"})
    Sql(std::string("insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, BUILDINGSONLEASEDLANDYN, "
                    "TAXROLLCODE) values (") +
        values + ")");
  struct Case {
    const char* propertyClass;
    const char* includePersonal;
    const char* includeLeasedLand;
    const char* includeCertificates;
    const char* fee;  // as of 2025-03-05, after the return
  };
  // The zero cases switch on the two options that do not apply. Class 251 gets no fee with the
  // personal property option on, so its leased-land mark outweighs its type P, and 351 behaves
  // likewise.
  const std::vector<Case> cases{
      {"201", "N", "N", "N", "56.48"},  // real property always
      {"301", "Y", "N", "N", "56.48"}, {"301", "N", "Y", "Y", "0"},
      {"251", "N", "Y", "N", "56.48"}, {"251", "Y", "N", "Y", "0"},  // leased land: its own option only
      {"351", "N", "N", "Y", "56.48"}, {"351", "Y", "Y", "N", "0"},  // IFT/CFT: its own option only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.propertyClass) + " PP=" + c.includePersonal + " BLL=" + c.includeLeasedLand +
                 " ICFT=" + c.includeCertificates);
    Sql(std::string("update TAXBILLS set PROPERTYCLASS = '") + c.propertyClass + "' where TAXBILLID = 1");
    const std::pair<const char*, const char*> options[] = {{"WG.TRANSF.INCLPP", c.includePersonal},
                                                           {"WG.TRANSF.INCLBLL", c.includeLeasedLand},
                                                           {"WG.TRANSF.INCLICFT", c.includeCertificates}};
    // All three options are written for each case, inserted the first time and updated later, so
    // no value from the case before remains in force.
    for (const auto& [name, value] : options)
      Sql(std::string("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('") + name + "', '" +
          value + "') matching (OPTIONNAME)");
    const Currency fee = PayInFull(EncodeDate(2025, 3, 5)).TOTALCOLLECTFEE;
    EXPECT_EQ(fee, Money(c.fee));
    // Derives the expected answer from the fee just computed, which ties the two procedures
    // together even if the fee in the table were changed.
    EXPECT_EQ(Store().WgIstransferrablebill(1)->ISTRANSFERRABLE, fee.IsZero() ? "N" : "Y")
        << "the transferable-bill procedure says what the payment charges";
  }
}

TEST_F(PaymentRoadTest, AnAmountWithAFractionOfACentIsRefusedByName) {
  const TDateTime feb20 = EncodeDate(2025, 2, 20);
  // The calls run through RaisedWithin because sharing out an amount that whole cents can never
  // reach might loop without end. 5000.0001 is far above the debt and would be cut down to it, so
  // the check has to look at the amount asked for. In the list case the total 79.16 is in whole
  // cents and only the item is not.
  const std::vector<std::pair<const char*, std::function<void()>>> calls{
      {"partial payment", [&] { Store().JxTaxpayPartialpayExec(1, feb20, Money("500.005"), "N", ""); }},
      {"partial payment above the full amount",
       [&] { Store().JxTaxpayPartialpayExec(1, feb20, Money("5000.0001"), "N", ""); }},
      {"base payment", [&] { Store().JxTaxpayParbasepayExec(1, feb20, Money("100.005"), "N", "/", "", ""); }},
      {"base-payment list",
       [&] { Store().JxTaxpayParbasepayExec(1, feb20, Money("79.16"), "N", "/103=79.165/", "", ""); }},
      {"hand-out",
       [&] {
         db::Statement handOut(Db(), "execute procedure TAX_PAY.HAND_OUT(0.005, true)");
         handOut.Execute();
       }},
  };
  for (const auto& [what, call] : calls) EXPECT_EQ(RaisedWithin(call), "E_AMOUNT_NOT_CENTS") << what;
  // The counter-check: an amount in whole cents is accepted, so the refusals above are due to the
  // fraction.
  EXPECT_EQ(RaisedWithin([&] { Store().JxTaxpayPartialpayExec(1, feb20, Money("500.01"), "N", ""); }), "none");
  EXPECT_EQ(Committed(), kUnpaid);
}

// Two workstations void one receipt: the one whose snapshot predates the
// other's void is refused, so the money is given back once. A void on the
// receipt's own day stands at any hour; the day before, at any hour, not.
TEST_F(PaymentRoadTest, AReceiptIsReversedOnceAndNeverBeforeItsOwnDay) {
  const TDateTime feb10 = EncodeDate(2025, 2, 10);
  int32_t receipt = 0;
  {
    TProcedureWork work(Store());
    receipt = Post(FullPosting(feb10)).TAXRECEIPTID;
    work.Apply();
  }
  const std::string call = "select VOIDINGTAXRECEIPTID from JX_RECEIPT_VOID_EXEC(" + std::to_string(receipt) +
                           ", 'N', '2025-02-10 12:00', null, 'E')";
  // Must start before the void below is applied; started later, it would see the receipt as voided
  // already and test nothing new.
  db::Transaction late(Db());
  late.Start();
  {
    TProcedureWork work(Store());
    Store().JxReceiptVoidExec(receipt, "N", feb10, "", "E");
    work.Apply();
  }
  EXPECT_THROW(
      {
        db::Statement second(Db(), call, &late);
        second.Execute();
      },
      db::EDatabaseError);
  // Ends the losing transaction before the committed state is read.
  late.Rollback();
  EXPECT_EQ(Committed(), "2:101=0.00,102=0.00,103=0.00,104=0.00,900=0.00");
  // Exactly one receipt information row points back to the receipt, so the second attempt left no
  // reversal behind.
  EXPECT_EQ(Text("select count(*) from TAXRECEIPTINFO where REVERSESTAXRECEIPTID = " + std::to_string(receipt)), "1");

  int32_t again = 0;
  {
    TProcedureWork work(Store());
    // The void made the bill due again, so it can be paid in full once more. FullPosting picks up
    // the new stamp.
    again = Post(FullPosting(feb10)).TAXRECEIPTID;
    work.Apply();
  }
  const struct {
    const char* what;
    TDateTime date;
    bool stands;
  } dates[] = {{"02/09 23:59", EncodeDate(2025, 2, 9) + (23 * 60 + 59) / 1440.0, false},
               {"02/10 00:00", feb10, true},
               {"02/10 23:59", feb10 + (23 * 60 + 59) / 1440.0, true}};
  for (const auto& c : dates) {
    SCOPED_TRACE(c.what);
    // Left without Apply, so the receipt is still unvoided when the next date is tried.
    TProcedureWork work(Store());
    std::string raised = "none";
    try {
      Store().JxReceiptVoidExec(again, "N", c.date, "", "E");
    } catch (const db::EDatabaseError& error) {
      raised = error.ExceptionName();
    }
    EXPECT_EQ(raised, c.stands ? "none" : "E_VOID_BEFORE_RECEIPT");
  }
}

}  // namespace
