#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/data/procedures/worked_example.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

using PayListPostingTest = PayListTest;

std::string PostingError(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "accepted";
}

TEST_F(PayListPostingTest, SelectedEntriesPostInListOrderWithTheirChecks) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& first = Add(1);
  Add(2).SetSelected(false);
  Add(3);
  first.SetCheckNumber("101");
  first.SetCheckAmount(Money("12.50"));
  EXPECT_EQ(first.GetCashAmount(), Money("1399.45"));
  EXPECT_EQ(List->CountSelected(), 2);
  EXPECT_EQ(List->GetTotalDuePay(), Money("2823.90"));

  List->CommitPayments();
  const std::string ids = List->GetReceiptIDs();
  EXPECT_EQ(Lookup("select list(TAXRECEIPTID, ', ') from (select TAXRECEIPTID from QV_JXTAXRECEIPTS order by "
                   "TAXRECEIPTID)"),
            ids);
  EXPECT_EQ(Lookup("select list(UIRECEIPTNBR, ', ') from (select UIRECEIPTNBR from QV_JXTAXRECEIPTS order by "
                   "TAXRECEIPTID)"),
            List->GetReceiptNbrs());
  EXPECT_EQ(std::count(List->GetReceiptNbrs().begin(), List->GetReceiptNbrs().end(), ','), 1);
  EXPECT_EQ(Lookup("select list(TAXBILLID) from (select TAXBILLID from QV_JXTAXRECEIPTS order by TAXRECEIPTID)"),
            "1,3");
  EXPECT_EQ(Lookup("select CHECKNBR || '=' || cast(CHECKAMOUNT as numeric(18,2)) from TAXRECEIPTCHECKS"), "101=12.50");
  EXPECT_EQ(List->GetCount(), 0);
}

TEST_F(PayListPostingTest, APILTListPostsTheHeadersCheckNumberOnEveryEntry) {
  NewList(EncodeDate(2025, 2, 10), 2);
  List->SetPILTPayList(true);
  Add(1);
  TQVTaxReceiptPayment& second = Add(2);
  EXPECT_EQ(second.GetPaymentMethodID(), 3) << "the PILT method";
  List->SetTotalAmountReceived(List->GetTotalDuePay());
  List->SetCheckNumber("777");
  second.SetCheckNumber("5");
  EXPECT_EQ(List->GetCheckAmount(), Money("2823.90"));
  List->CommitPayments();
  EXPECT_EQ(Lookup("select list(distinct CHECKNBR) from TAXRECEIPTCHECKS"), "777");
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
}

TEST_F(PayListPostingTest, AFailedPostingLeavesNothingBehind) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"the second bill changed by another user",
       [&] {
         Commit(
             "update TAXBILLS set COMMENTS = 'changed' where "
             "TAXBILLID = 2");
       }},
      {"the commit refused",
       [&] {
         Commit("create exception E_TEST_COMMIT 'commit refused'");
         Commit(
             "create trigger TEST_REFUSE_COMMIT on transaction commit as begin if (exists (select 1 from "
             "QV_JXTAXRECEIPTS)) then exception E_TEST_COMMIT; end");
         // A connection takes the database's triggers as it attaches.
         Store().Close();
         Store().Open();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewList(EncodeDate(2025, 2, 10));
    for (int bill : {1, 2, 3}) Add(bill);
    c.spoil();
    const std::string before = CommittedState();
    EXPECT_NE(PostingError([&] { List->CommitPayments(); }), "accepted");
    EXPECT_EQ(CommittedState(), before);
    EXPECT_EQ(List->GetReceiptIDs(), "");
    EXPECT_EQ(List->GetReceiptNbrs(), "");
    EXPECT_EQ(List->GetCount(), 3);
  }
}

// The database's refusals of one bill of a list reach the clerk in the
// system's own words with the bill they concern, at the counter and in a
// batch posted inside its caller's transaction; nothing is posted.
TEST_F(PayListPostingTest, ARefusalOfTheDatabaseNamesItsBillInTheSystemsWords) {
  // Bill 2 of its own unit, whose control row can change alone.
  Commit(SecondUnitControlRowSql());
  Commit("update TAXBILLS set TAXUNIT = '020' where TAXBILLID = 2");
  struct Case {
    const char* what;
    const char* spoil;
    const char* refusal;
  } cases[] = {
      {"another workstation changed bill 2 since it was read",
       "update TAXBILLS set LASTEDITDATE = dateadd(1 minute to LASTEDITDATE) where TAXBILLID = 2",
       "Parcel #12-345-2 (W24): This tax bill was changed at another workstation; look it up again and retry."},
      {"bill 2's tax roll moved after the payoff date",
       "update TAXUNITCONTROL set TAXROLLDATE = '2025-03-01' where TAXUNIT = '020'",
       "Parcel #12-345-2 (W24): Tax bill cannot be paid during pre-levy cycle."},
  };
  for (bool ownTransaction : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (ownTransaction ? " at the counter" : " in a caller's transaction"));
      NewList(EncodeDate(2025, 2, 10));
      for (int bill : {1, 2, 3}) Add(bill);
      Commit(c.spoil);
      std::optional<TProcedureWork> callersWork;
      if (!ownTransaction) callersWork.emplace(Store());
      EXPECT_EQ(PostingError([&] { List->CommitPayments(ownTransaction); }), c.refusal);
      callersWork.reset();
      EXPECT_EQ(List->GetCount(), 3);
      EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0");
      EXPECT_EQ(Lookup("select sum(PAID_CURRENT) from TAXBILLDETAILS"), "0");
      Commit("update TAXUNITCONTROL set TAXROLLDATE = '2024-12-01' where TAXUNIT = '020'");
    }
  }
}

TEST_F(PayListPostingTest, LevyLinesTooLongToPostAreRefusedBeforeAnythingIsWritten) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  for (int id = 2000; entry.Details().GetPaymentDetailsText().size() <= 1024; ++id)
    entry.Details().AddToList(id, Currency(), Currency(), Currency());
  const std::string before = CommittedState();
  EXPECT_EQ(PostingError([&] { List->CommitPayments(); }),
            "Parcel #12-345-1. The levy lines of the payment are longer than 1024 characters and cannot be posted.");
  EXPECT_EQ(CommittedState(), before);
  EXPECT_EQ(List->GetCount(), 1);
}

TEST_F(PayListPostingTest, ThePayoffDateStaysTenYearsPastTheDefaultPeriod) {
  TQvUserOptions defaults;
  struct Case {
    const char* period;
    TDateTime maximum;
  } cases[] = {
      {"", EncodeDate(2035, 12, 14)},
      {"W40", EncodeDate(2050, 12, 31)},
      {"W41", EncodeDate(1951, 12, 31)},
      {"WXX", EncodeDate(2045, 12, 31)},
  };
  NewList(EncodeDate(2025, 2, 10));
  for (const Case& c : cases) {
    defaults.SetDefaultTaxPeriod(c.period);
    EXPECT_EQ(List->GetMaxPayoffDate(), c.maximum) << c.period;
  }
  defaults.SetDefaultTaxPeriod("W40");
  TQVTaxReceiptPayment& entry = Add(1);
  EXPECT_EQ(PostingError([&] { List->SetPayoffDate(EncodeDate(2050, 12, 31)); }),
            "The payoff date entered of 12/31/2050 may not be greater than 12/31/2050.");
  EXPECT_EQ(PostingError([&] { List->SetPayoffDate(0); }), "A payoff date must be specified.");
  entry.SetAmountreceived(Money("1413.25"));
  List->SetPayoffDate(EncodeDate(2025, 2, 20));
  EXPECT_EQ(entry.PayoffDate, EncodeDate(2025, 2, 20));
  EXPECT_EQ(entry.Totalpayment, Money("1453.90")) << "every entry is read again";
  EXPECT_EQ(entry.GetAmountReceived(), Money("1453.90"));
  List->SetPayoffDate(EncodeDate(2050, 12, 30));
  EXPECT_GT(entry.Totalpayment, Money("1453.90"));
}

TEST_F(PayListPostingTest, HeaderFieldsOfAnEntry) {
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& entry = Add(1);
  entry.SetPayerNameAddress("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix");
  EXPECT_EQ(entry.GetPayerNameAddress(), "one\r\nfour\r\nfive\r\nsix");
  entry.SetPayerNameAddress("solo");
  EXPECT_EQ(entry.GetPayerNameAddress(), "solo\r\n\r\n\r\n");

  entry.SetCheckNumber("1001");
  EXPECT_EQ(entry.GetCheckAmount(), Money("1411.95")) << "the first check number moves the cash to checks";
  entry.SetCashAmount(Money("100.00"));
  entry.SetCheckNumber("1002");
  EXPECT_EQ(entry.GetCheckAmount(), Money("1311.95")) << "a later number moves nothing";
  for (const char* number : {"10=5", "10/5"})
    EXPECT_EQ(PostingError([&] { entry.SetCheckNumber(number); }), "A check number may not contain \"=\" or \"/\".");
  EXPECT_EQ(entry.GetCheckNumber(), "1002");
  EXPECT_EQ(PostingError([&] { entry.SetCashAmount(Money("1411.96")); }),
            "The Total Cash may not be greater than the Amount Received.");
  EXPECT_EQ(PostingError([&] { entry.SetComments(std::string(257, 'x')); }), "Comments too long");
  EXPECT_EQ(PostingError([&] { entry.SetOtherPayment(Money("-1")); }), "Please enter a non-negative value.");
  entry.SetOtherPayment(Money("10.00"));
  EXPECT_EQ(entry.GetAmountReceived(), Money("1421.95"));
  EXPECT_EQ(PostingError([&] { List->GetSelectedPayment(1); }), "List index out of bounds (1)");
}

TEST_F(PayListPostingTest, AnEntryWithoutAStampSendsNoneRatherThanTheNullDate) {
  // A bill stamped with the null date itself would match it.
  Commit("update TAXBILLS set LASTEDITDATE = timestamp '0100-01-01 00:00:00' where TAXBILLID = 1");
  NewList(EncodeDate(2025, 2, 10));
  Add(1).LastEditDate = 0;
  const std::string before = CommittedState();
  EXPECT_EQ(PostingError([&] { List->CommitPayments(); }),
            "Parcel #12-345-1 (W24): This tax bill was changed at another workstation; look it up again and retry.");
  EXPECT_EQ(CommittedState(), before);
}

TEST_F(PayListPostingTest, ABillChangedAtAnotherWorkstationMeanwhileIsRefusedInWords) {
  NewList(EncodeDate(2025, 2, 10));
  for (int bill : {1, 2}) Add(bill);
  const std::string before = CommittedState();
  // Another workstation holds bill 2's lines changed and commits while this
  // posting waits for them.
  db::Transaction other(Db());
  other.SetAutoStopAction(db::TransactionAction::None);
  db::Statement change(Db(), &other);
  change.ExecuteText("update TAXBILLDETAILS set LASTPAIDDATE = LASTPAIDDATE where TAXBILLID = 2");
  std::thread commitLater([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    other.Commit();
  });
  const std::string refusal = PostingError([&] { List->CommitPayments(); });
  commitLater.join();
  EXPECT_EQ(refusal,
            "Parcel #12-345-2 (W24): This tax bill is being changed at another workstation or has just been changed "
            "there; look it up again and retry.");
  EXPECT_EQ(CommittedState(), before);
  EXPECT_EQ(List->GetCount(), 2) << "the clerk's list is kept";
  EXPECT_EQ(List->GetReceiptIDs(), "");
}

}  // namespace
