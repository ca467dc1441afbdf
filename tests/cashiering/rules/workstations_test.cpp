#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_claim.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_batch_store.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/data/procedures/worked_example.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "workstation_process.h"

namespace {

using namespace std::chrono_literals;

constexpr auto LockTimeout = 2s;

std::string Refusal(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "accepted";
}

// The worked example's bills 1 to 3 on the embedded engine, with their
// parcels, written at another workstation by a program of its own; this
// one waits the lock timeout of two seconds at most.
class WorkstationsTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    FLockTimeout = db::DefaultLockTimeout();
    db::SetDefaultLockTimeout(LockTimeout);
    for (int bill : {1, 2, 3}) Commit(WorkedExampleParcelSql(bill));
  }
  void TearDown() override {
    db::SetDefaultLockTimeout(FLockTimeout);
    PayListTest::TearDown();
  }
  // The words that start a workstation on this database.
  std::vector<std::string> Words(const char* verb, std::vector<std::string> rest) {
    std::vector<std::string> words{verb, DatabasePath(), "SYSDBA", ""};
    words.insert(words.end(), rest.begin(), rest.end());
    return words;
  }
  // A batch of agent A1 paying against the batch: each bill's payoff.
  int32_t StoreBatch(std::initializer_list<int> bills) {
    TEPaymentsBusinessRules rules;
    TProcedureWork work(Store(), true);
    const int32_t batchNbr = rules.NextBatchNumber();
    rules.AddNewBatchRecord("agent.csv", "W24", "A1", batchNbr);
    for (int bill : bills)
      Store().JxTaxpayEpayImport(Parcel(bill), "W24", batchNbr, "A1", Money("1411.95"), "", "", "", "", "", "Y", 0);
    work.Apply();
    return batchNbr;
  }
  // Each batch row's parcel and after-status ("-" when none), "+" when it
  // reads tax as paid, as another user sees them.
  std::string RowOutcomes(int32_t batchNbr) {
    return Lookup(
               "select list(PARCELNBR || '=' || coalesce(nullif(AFTERSTATUS, ''), '-') || trim(iif(TAXPAID > 0, "
               "'+', '')), ' ') "
               "from (select * from EPAYMENTS where BATCHNBR = " +
               std::to_string(batchNbr) + " order by RECORDID)")
        .value_or("");
  }
  // The batch report of its lines not posted: "unposted N, paid X", and of
  // its lines through a posting load: "loaded M".
  std::string UnpostedReport(int32_t batchNbr) {
    const std::string call = "from JX_RPT_EPAY_EXEC('W24', 'A1', " + std::to_string(batchNbr) + ", '', '', ";
    return Lookup(
               "select 'unposted ' || count(*) || ', paid ' || cast(coalesce(sum(TAXPAID), 0) as numeric(18, "
               "2)) || ', loaded ' || (select count(*) " +
               call + "'S')) " + call + "'U')")
        .value_or("");
  }
  TEscrowLoadRequest Request(int32_t batchNbr) {
    TEscrowLoadRequest request;
    request.TaxPeriod = "W24";
    request.AgentCode = "A1";
    request.BatchNbr = batchNbr;
    request.PaymentMethodID = 4;
    request.AgentNameAddress = "A1";
    return request;
  }
  // The receipt sequence numbers, in order.
  std::string Series() {
    return Lookup(
               "select list(RECEIPTSEQUENCENBR, ' ') from (select RECEIPTSEQUENCENBR from TAXRECEIPTINFO order "
               "by 1)")
        .value_or("");
  }
  // Waits until another connection runs a statement holding `fragment`
  // (it waits there for a lock); false when none did for a long time.
  bool AwaitStatementElsewhere(const std::string& fragment) {
    for (int poll = 0; poll < 2000; ++poll) {
      if (Lookup("select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> "
                 "CURRENT_CONNECTION and MON$SQL_TEXT containing '" +
                 fragment + "'") != "0")
        return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

 private:
  std::chrono::seconds FLockTimeout{};
};

// A bill whose lines another workstation holds inside a write is waited for
// the lock timeout at most, then refused in words naming it, as a posting
// and as an edit; nothing is written and no receipt number is used up. Once the other lets go the same
// list posts, its receipts numbered on from the series.
TEST_F(WorkstationsTest, ABillHeldInsideAnotherWorkstationsWriteIsRefusedInWordsWithinTheTimeout) {
  TWorkstationProcess holder(
      Words("hold", {"update TAXBILLDETAILS set LASTPAIDDATE = LASTPAIDDATE where TAXBILLID = 2"}));
  ASSERT_TRUE(holder.AwaitReady()) << holder.Outcome();
  NewList(EncodeDate(2025, 2, 10));
  for (int bill : {1, 2}) Add(bill);
  const std::string before = CommittedState();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Refusal([&] { List->CommitPayments(); }),
            "Parcel #12-345-2 (W24): This tax bill is being changed at another workstation or has just been changed "
            "there; look it up again and retry.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, LockTimeout + 5s) << "refused within the timeout";
  EXPECT_EQ(CommittedState(), before);
  EXPECT_EQ(Lookup("select LASTSEQUENCENBR from JX_RECEIPTCOUNTER"), "1040") << "no number used up";
  EXPECT_EQ(List->GetCount(), 2) << "the clerk's list is kept";
  // The other road that writes the bill's lines: its edit.
  auto* bill = dynamic_cast<TQVTaxBill*>(Store().TViewTaxbillsDenials_ByPK(2));
  ASSERT_NE(bill, nullptr);
  TQVTaxBillBusinessRules edit(bill);
  edit.OnAskQuestion = [](TQORCustomBusinessRules&, const std::string&, TMsgDlgButtons, int& answer) {
    answer = mrYes;
  };
  edit.BeginEdit();
  bill->BO_SetTaxableCurrent(80000);
  EXPECT_EQ(Refusal([&] { edit.Commit(); }),
            "Parcel #12-345-2 (W24): This tax bill is being changed at another workstation or has just been changed "
            "there; look it up again and retry.");
  EXPECT_EQ(CommittedState(), before);

  EXPECT_EQ(holder.Outcome(), "R");
  List->CommitPayments();
  EXPECT_EQ(Series(), "1041 1042");
}

// A batch loaded at one workstation is held there until posted or let go:
// here its deletion, a load, a posting and a change of one of its lines are
// refused in words naming that workstation, and its lines read as imported
// meanwhile. A load closed or killed leaves no line reading as paid, on the
// rows or on the report of lines not posted, and the batch is then posted
// here.
TEST_F(WorkstationsTest, ABatchLoadedAtAnotherWorkstationIsRefusedHereNamingItUntilLetGo) {
  enum class TEnd { Closed, Killed };
  const struct {
    TEnd end;
    std::initializer_list<int> bills;
    const char* imported;
    const char* posted;
  } cases[] = {
      {TEnd::Closed, {1, 2}, "12-345-1=- 12-345-2=-", "12-345-1=0+ 12-345-2=0+"},
      {TEnd::Killed, {3}, "12-345-3=-", "12-345-3=0+"},
  };
  for (const auto& c : cases) {
    const TEnd end = c.end;
    SCOPED_TRACE(end == TEnd::Closed ? "closed" : "killed");
    const int32_t batchNbr = StoreBatch(c.bills);
    const std::string batch = std::to_string(batchNbr);
    const std::string imported = c.imported;
    TWorkstationProcess other(Words("batch", {"W24", "A1", batch, "hold"}));
    ASSERT_TRUE(other.AwaitReady()) << other.Outcome();
    const std::string held = EscrowBatchHeldElsewhereText(batchNbr, EscrowWorkstationName(), "SYSDBA");
    EXPECT_EQ(Refusal([&] { DeleteEscrowBatch("W24", "A1", batchNbr); }), held);
    TEscrowPaymentLoader loader;
    NewList(EncodeDate(2025, 2, 10), 3);
    EXPECT_FALSE(loader.Load(*List, Request(batchNbr)));
    EXPECT_EQ(loader.BatchError, held);
    TEscrowBatchHeader header;
    header.BatchNbr = batchNbr;
    EXPECT_EQ(Refusal([&] { PostEscrowBatch(*List, header, "W24", "A1"); }), held);
    if (end == TEnd::Closed) {
      // A road around the claim: the database refuses it once the wait is up.
      const std::string change = Refusal([&] {
        TProcedureWork work(Store());
        Store().GetNewQuery()->ExecuteText("update EPAYMENTS set COMMENT_PAYMENT = 'x' where BATCHNBR = " + batch);
        work.Apply();
      });
      EXPECT_NE(change.find(held), std::string::npos) << change;
    }
    EXPECT_EQ(RowOutcomes(batchNbr), imported) << "nothing reads as paid while the batch is loaded";

    if (end == TEnd::Closed)
      EXPECT_EQ(other.Outcome(), "L");
    else
      other.Kill();
    EXPECT_EQ(RowOutcomes(batchNbr), imported);
    EXPECT_EQ(UnpostedReport(batchNbr), "unposted " + std::to_string(c.bills.size()) + ", paid 0.00, loaded 0");
    EXPECT_EQ(Lookup("select BATCHSTATUS from QV_EPAYMENTBATCH where BATCHNBR = " + batch), "U");
    ASSERT_TRUE(loader.Load(*List, Request(batchNbr))) << loader.BatchError;
    header.NbrOfParcels = static_cast<int32_t>(c.bills.size());
    PostEscrowBatch(*List, header, "W24", "A1", &loader);
    EXPECT_EQ(RowOutcomes(batchNbr), c.posted);
    EXPECT_EQ(UnpostedReport(batchNbr), "unposted 0, paid 0.00, loaded " + std::to_string(c.bills.size()));
    EXPECT_EQ(Lookup("select count(*) from EPAYMENTBATCH_CLAIMS where BATCHNBR = " + batch), "0");
  }
}

// A refusal names the batch's holder as it stands once the wait is over: a
// workstation stopped while naming itself (nothing of it committed) is
// refused in words, and a change made around the claim while another
// workstation takes the batch over from an ended one names the new holder.
TEST_F(WorkstationsTest, ARefusalNamesTheHolderAsItStandsOnceTheWaitIsOver) {
  const int32_t batchNbr = StoreBatch({1});
  const std::string batch = std::to_string(batchNbr);
  const auto run = [&](db::Transaction& transaction, const std::string& sql) {
    db::Statement statement(Db(), sql, &transaction);
    statement.Execute();
    statement.Close();
  };
  const std::string name =
      "update EPAYMENTBATCH_CLAIMS set CLAIMEDBY = 'CLERK2', WORKSTATION = 'COUNTER2', ATTACHMENTID = "
      "CURRENT_CONNECTION where BATCHNBR = " +
      batch;
  {
    db::Transaction naming(Db());
    naming.Start();
    run(naming, "insert into EPAYMENTBATCH_CLAIMS (BATCHNBR) values (" + batch + ")");
    run(naming, name);
    EXPECT_EQ(Refusal([&] { DeleteEscrowBatch("W24", "A1", batchNbr); }),
              "E-payment batch " + batch +
                  " is held at another workstation until it is posted or released there; it cannot be loaded, "
                  "posted, changed or deleted here meanwhile.");
    naming.Rollback();
  }

  Commit("insert into EPAYMENTBATCH_CLAIMS (BATCHNBR, CLAIMEDBY, WORKSTATION, ATTACHMENTID) values (" + batch +
         ", 'CLERK1', 'COUNTER1', -1)");
  db::Transaction naming(Db());
  naming.Start();
  run(naming, name);
  db::Transaction holding(Db());
  std::thread takeOver([&] {
    // Once the change here waits for the claim row, the name is committed
    // and the row held.
    AwaitStatementElsewhere("COMMENT_PAYMENT");
    naming.Commit();
    holding.Start();
    run(holding, "update EPAYMENTBATCH_CLAIMS set CLAIMEDAT = CLAIMEDAT where BATCHNBR = " + batch);
  });
  const std::string change = Refusal([&] {
    TProcedureWork work(Store());
    Store().GetNewQuery()->ExecuteText("update EPAYMENTS set COMMENT_PAYMENT = 'x' where BATCHNBR = " + batch);
    work.Apply();
  });
  takeOver.join();
  EXPECT_NE(change.find(EscrowBatchHeldElsewhereText(batchNbr, "COUNTER2", "CLERK2")), std::string::npos) << change;
  holding.Rollback();
}

// A claim left behind (its workstation gone) is taken away by a change at
// another workstation; a workstation that waited meanwhile to name itself
// on it takes the batch once that change is committed, instead of meeting
// the engine's words.
TEST_F(WorkstationsTest, AClaimLeftBehindTakenAwayWhileThisOneWaitsLeavesTheBatchToThisOne) {
  const int32_t batchNbr = StoreBatch({1});
  const std::string batch = std::to_string(batchNbr);
  Commit("insert into EPAYMENTBATCH_CLAIMS (BATCHNBR, CLAIMEDBY, WORKSTATION, ATTACHMENTID) values (" + batch +
         ", 'CLERK1', 'COUNTER1', -1)");
  db::Database other;
  db::testing::UseTestDatabase(other, DatabasePath());
  other.Connect();
  const auto run = [&other](db::Transaction& transaction, const std::string& sql) {
    db::Statement statement(other, sql, &transaction);
    statement.Execute();
    const bool any = !statement.Eof() && statement.FieldCount() > 0 && statement.Fields(0).AsInteger() > 0;
    statement.Close();
    return any;
  };
  db::Transaction change(other);
  change.Start();
  run(change, "update EPAYMENTS set COMMENT_PAYMENT = 'x' where BATCHNBR = " + batch);
  std::string outcome;
  std::thread here([&] {
    outcome = Refusal([&] {
      TEscrowBatchClaim claim;
      claim.Take(batchNbr);
    });
  });
  // Once this workstation waits to name itself, the change is committed.
  for (int poll = 0; poll < 2000; ++poll) {
    db::Transaction look(other);
    look.Start();
    const bool waiting = run(look,
                             "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$SQL_TEXT containing "
                             "'update or insert into EPAYMENTBATCH_CLAIMS'");
    look.Commit();
    if (waiting) break;
    std::this_thread::sleep_for(5ms);
  }
  change.Commit();
  here.join();
  EXPECT_EQ(outcome, "accepted");
  EXPECT_EQ(Lookup("select COMMENT_PAYMENT from EPAYMENTS where BATCHNBR = " + batch), "x");
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTBATCH_CLAIMS where BATCHNBR = " + batch), "0");
}

// Receipt numbers are drawn inside the posting's transaction: a posting at
// another workstation that holds its numbers makes this one wait and then
// take the next; a refused posting and a posting killed before its commit
// give theirs back. The series has no gap.
TEST_F(WorkstationsTest, PostingsAtOnceRefusedAndKilledLeaveTheReceiptSeriesWithoutAGap) {
  TWorkstationProcess first(Words("pay", {"hold", "12-345-1"}));
  ASSERT_TRUE(first.AwaitReady()) << first.Outcome();
  TWorkstationProcess second(Words("pay", {"now", "12-345-2"}));
  ASSERT_TRUE(AwaitStatementElsewhere("TAX_RECEIPT_NUMBERS.HOLD")) << "the second posting waits for the first";
  first.Go();
  EXPECT_EQ(first.Outcome(), "PE0001041");
  EXPECT_EQ(second.Outcome(), "PE0001042");

  // Refused: the bill changed since the clerk read it.
  NewList(EncodeDate(2025, 2, 10));
  Add(3);
  Commit("update TAXBILLS set LASTEDITDATE = dateadd(1 minute to LASTEDITDATE) where TAXBILLID = 3");
  EXPECT_NE(Refusal([&] { List->CommitPayments(); }), "accepted");
  // Killed while it held its number.
  {
    TWorkstationProcess killed(Words("pay", {"hold", "12-345-3"}));
    ASSERT_TRUE(killed.AwaitReady()) << killed.Outcome();
    killed.Kill();
  }
  NewList(EncodeDate(2025, 2, 10));
  Add(3);
  List->CommitPayments();
  EXPECT_EQ(Series(), "1041 1042 1043");
  EXPECT_EQ(Lookup("select list(UIRECEIPTNBR, ' ') from (select UIRECEIPTNBR from QV_JXTAXRECEIPTS order by 1)"),
            "E0001041 E0001042 E0001043");
}

// An agent's file of partial payments taken at this workstation and then at
// another: there the clerk is told which batch the file became, when and by
// whom it was imported or posted, and Return stops the import; only Yes takes
// the file again. A file of other amounts is no repeat.
TEST_F(WorkstationsTest, AFileTakenAtOneWorkstationIsNamedAtAnotherBeforeItIsTakenAgain) {
  TScriptedDialogService clerk;
  IDialogService* previous = SetDialogService(&clerk);
  const auto write = [this](const char* name, const char* amount) {
    const std::string path = Folder().File(name);
    std::ofstream(path, std::ios::binary) << "12-345-1,02/05/2025,100.00\r\n12-345-2,02/05/2025," << amount << "\r\n";
    return path;
  };
  TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
  const std::string file = write("agent.csv", "100.00");
  TEPaymentsBusinessRules rules;
  const int32_t first = rules.ImportFileAsNewBatch(file, "W24", "A1", 2);
  EXPECT_TRUE(clerk.Messages().empty()) << "a file not seen before asks nothing";
  const std::string here = Store().CurrentUser();

  const auto importAtTheOther = [this](const std::string& path, const char* answer) {
    TWorkstationProcess other(Words("import", {path, "A1", "2", answer}));
    return other.Outcome();
  };
  const auto question = [&](const std::string& batch) {
    return "QThe payments of \"agent.csv\" are those of an e-payment batch of this agent already taken:\nbatch " +
           std::to_string(first) + ", " + batch +
           "\n\nImporting the file again pays each of its lines a second time. Import it as a new batch anyway?\n";
  };
  EXPECT_EQ(importAtTheOther(file, "default"), question("imported 02/10/2025 by " + here + ", not yet posted") + "S");
  EXPECT_EQ(Lookup("select count(*) from QV_EPAYMENTBATCH"), "1");

  NewList(EncodeDate(2025, 2, 10), 3);
  TEscrowPaymentLoader loader;
  ASSERT_TRUE(loader.Load(*List, Request(first))) << loader.BatchError;
  TEscrowBatchHeader batch;
  batch.BatchNbr = first;
  batch.NbrOfParcels = List->GetCount();
  PostEscrowBatch(*List, batch, "W24", "A1", &loader);
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
  EXPECT_EQ(importAtTheOther(file, "default"), question("posted 02/10/2025 by " + here) + "S");
  EXPECT_EQ(Lookup("select count(*) from QV_EPAYMENTBATCH"), "1");

  const std::string again = importAtTheOther(file, "yes");
  EXPECT_EQ(again.substr(again.rfind('\n') + 1), "I" + std::to_string(first + 1)) << again;
  EXPECT_EQ(importAtTheOther(write("other.csv", "100.01"), "default"), "I" + std::to_string(first + 2));
  SetDialogService(previous);
}

// One agent's file imported at two workstations at once: the first clerk
// still reads a question on it (a payment dated after today) when the
// second imports it. The file becomes one batch: the second is refused in
// words naming the first while that import is open, and once it is taken
// the third is asked about the batch it became.
TEST_F(WorkstationsTest, AFileImportedAtTwoWorkstationsAtOnceBecomesOneBatch) {
  TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
  const std::string file = Folder().File("agent.csv");
  // Paid tomorrow, as the workstations' engine counts the days.
  const std::string tomorrow = *Lookup(
      "select lpad(extract(month from current_date + 1), 2, '0') || '/' || "
      "lpad(extract(day from current_date + 1), 2, '0') || '/' || "
      "extract(year from current_date + 1) from RDB$DATABASE");
  std::ofstream(file, std::ios::binary) << "12-345-1,02/05/2025,100.00\r\n12-345-2," << tomorrow << ",100.00\r\n";
  TWorkstationProcess first(Words("import", {file, "A1", "2", "hold"}));
  ASSERT_TRUE(first.AwaitReady()) << first.Outcome();
  TWorkstationProcess second(Words("import", {file, "A1", "2", "dates"}), 2);
  const std::string secondSaid = second.Outcome();
  EXPECT_EQ(secondSaid.substr(0, 1), "R") << secondSaid;
  EXPECT_NE(secondSaid.find("An e-payment file of agent A1 is being imported at another workstation, "),
            std::string::npos)
      << secondSaid;
  EXPECT_NE(secondSaid.find(" (user SYSDBA); try again once it is done."), std::string::npos) << secondSaid;
  first.Go();
  const std::string firstSaid = first.Outcome();
  EXPECT_EQ(firstSaid.substr(firstSaid.rfind('\n') + 1), "I1") << firstSaid;
  TWorkstationProcess third(Words("import", {file, "A1", "2", "dates"}));
  const std::string thirdSaid = third.Outcome();
  EXPECT_NE(thirdSaid.find("already taken"), std::string::npos) << thirdSaid;
  EXPECT_EQ(thirdSaid.substr(thirdSaid.size() - 1), "S") << thirdSaid;
  EXPECT_EQ(Lookup("select count(*) from QV_EPAYMENTBATCH"), "1");
}

}  // namespace
