// Pays 1,000 bills of the worked example in full through the typed
// procedure calls (identity, pay in full, post) in one procedure bracket; on
// a copy of the same database makes the same procedure calls inside one
// EXECUTE BLOCK (target: the typed calls at most 1.5 times as long), and on
// another writes the same receipt, detail and check rows with one EXECUTE
// BLOCK, for scale. Prints the times, the median pay in full plus post, and
// the median posting that commits on its own.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "in_engine_posting.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int BillCount = 1000;
// These bills follow the first 1,000, as numbers 1,001 to 1,100, and each is posted in a bracket
// of its own.
constexpr int OwnCommitCount = 100;

double Median(std::vector<double> values) {
  // Sorts its own copy, so the caller's samples keep their order. The vector must not be empty;
  // 1,000 samples give index 500 and 100 samples give index 50.
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Identity, pay in full as of 2025-02-10 and the posting of one bill.
void PayInFull(TStorage& storage, int bill) {
  // Opens no bracket and applies nothing; the caller must hold the TProcedureWork. That lets main
  // use the same steps for one bracket around 1,000 bills and for one bracket per bill.
  const TDateTime payoff = EncodeDate(2025, 2, 10);
  const std::string parcel = "12-345-" + std::to_string(bill);
  const TDateTime stamp = storage.JxTaxpayIdentityExec("W24", parcel)->GetItem(0)->LASTEDITDATE;
  // Refers to the row inside the result without copying it, so the models may be cleared only
  // after the posting has returned.
  const TJxTaxpayPayinfullExecResult& full = *storage.JxTaxpayPayinfullExec(bill, payoff, "N")->GetItem(0);
  const Currency payment = full.TOTALPAYMENT;
  // The whole amount due is paid with one check, whose entry is built from the bill number and the
  // amount: bill 7 with a payment of 1411.95 gives "107=1411.95/".
  storage.JxTaxpayPostpaymentExecUi(bill, "R", parcel, "W24", "S", payoff, payoff, "OWNER", "", "", "", "", payment,
                                    full.TOTALTAXPAYMENT, full.TOTALADMINFEE, full.TOTALPENALTY, full.TOTALINTEREST,
                                    payment, Currency(), payment, full.TAXYETDUE, payment, Currency(), Currency(),
                                    Currency(), Currency(), payment, full.TAXDETAIL_LIST,
                                    "10" + std::to_string(bill) + "=" + payment.ToFixed(2) + "/", stamp, 1, 0,
                                    full.TOTALCOLLECTFEE);
}

// The rows the postings write, inserted inside the engine.
std::string EngineInsertSql() {
  // One key R is drawn per bill and ties the receipt, its info row, its detail lines and its check
  // together. The amounts are constants, 1398.42 tax plus 13.53 fee making 1411.95, and the detail
  // lines copy LEVY_CURRENT from the bill's levy lines. No payoff is computed, so the time is
  // close to that of the inserts alone.
  return "EXECUTE BLOCK AS\nDECLARE I INTEGER = 1;\nDECLARE R INTEGER;\nBEGIN\n"
         "  WHILE (I <= " + std::to_string(BillCount) + ") DO\n  BEGIN\n"
         "    R = GEN_ID(jx_taxreceipts_id, 1);\n"
         "    INSERT INTO QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXBILLID, PARCELNBR, TAXPERIOD,\n"
         "        ACCOUNTINGDATE, PAYOFFDATE, TRANSACTIONDATE, PAYERSTATUS, COMPUTATIONPAYMENT, TAXPAID, ADMINFEEPAID,\n"
         "        AMOUNTRECEIVED, TOTALCHECKS, HASBEENVOIDEDYN, LASTEDITDATE, LASTEDITUSER, PAYMENTMETHODID)\n"
         "      VALUES (:R, 'E' || LPAD(:R, 7, '0'), 'R', :I, '12-345-' || :I, 'W24', DATE '2025-02-10',\n"
         "        DATE '2025-02-10', CURRENT_TIMESTAMP, 'PAID', 1411.95, 1398.42, 13.53, 1411.95, 1411.95, 'N',\n"
         "        CURRENT_TIMESTAMP, 'BENCH', 1);\n"
         "    INSERT INTO TAXRECEIPTINFO (TAXRECEIPTID, CREATEDFORCYCLE, RECEIPTSEQUENCENBR, RECEIPTPREFIX)\n"
         "      VALUES (:R, 'S', :R, 'E');\n"
         "    INSERT INTO QV_TAXRECEIPTDETAILS (TAXRECEIPTID, TAXBILLDETAILID, PARCELNBR, TAXPERIOD, TAXID, PAYMENT,\n"
         "        PENALTY, INTEREST, LASTEDITDATE, LASTEDITUSER, TAXBILLID)\n"
         "      SELECT :R, TAXBILLDETAILID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, 0, 0, CURRENT_TIMESTAMP, 'BENCH',\n"
         "        TAXBILLID FROM TAXBILLDETAILS WHERE TAXBILLID = :I;\n"
         "    INSERT INTO TAXRECEIPTCHECKS (TAXRECEIPTID, CHECKNBR, CHECKAMOUNT) VALUES (:R, '10' || :I, 1411.95);\n"
         "    I = I + 1;\n"
         "  END\n"
         "END";
}

double TimeInEngine(const std::string& path, const std::string& sql) {
  db::Database database;
  db::testing::UseTestDatabase(database, path);
  database.Connect();
  database.DefaultTransaction().Start();
  // The receipts' sequence numbers are the keys drawn: the counter has given them.
  database.ExecuteImmediate("update JX_RECEIPTCOUNTER set LASTSEQUENCENBR = LASTSEQUENCENBR + " +
                            std::to_string(BillCount) + " + (select gen_id(jx_taxreceipts_id, 0) from RDB$DATABASE)");
  // Connecting and moving the counter on are already done, so the time covers the block and its
  // commit. The commit belongs in it because the typed calls are timed with theirs.
  const Clock::time_point start = Clock::now();
  database.ExecuteImmediate(sql);
  database.DefaultTransaction().Commit();
  const double seconds = Seconds(start);
  db::Statement count(database, "select count(*) from QV_JXTAXRECEIPTS");
  count.Execute();
  // A block that wrote too few rows would look fast, so a shortfall is printed. It changes neither
  // the time returned nor the verdict.
  if (count.Fields(0).AsInteger() < BillCount)
    std::printf("only %d receipts were written inside the engine\n", count.Fields(0).AsInteger());
  return seconds;
}

}  // namespace

int main() {
  bench::Verdict verdict("payment_posting_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("payments.fdb");
  const std::string copy = folder.File("payments-copy.fdb");
  {
    // The inner scope destroys this connection before the file is copied below; a copy taken while
    // the engine still had the database open could be inconsistent.
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    AddWorkedExample(database, 0);
    database.DefaultTransaction().Start();
    database.ExecuteImmediate(WorkedExampleBillsSql(1, BillCount + OwnCommitCount));
    database.DefaultTransaction().Commit();
  }
  // Both copies are taken before anything is posted, so the three runs each start from the same
  // unpaid bills 1 to 1,000.
  std::filesystem::copy_file(path, copy);
  const std::string callsCopy = folder.File("payments-calls.fdb");
  std::filesystem::copy_file(path, callsCopy);

  TStorage storage;
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();

  std::vector<double> perPayment;
  Clock::time_point start = Clock::now();
  {
    // A single bracket spans the loop, so the samples in perPayment contain no commit; its cost
    // shows only in the total.
    TProcedureWork work(storage, true);
    for (int bill = 1; bill <= BillCount; ++bill) {
      const Clock::time_point one = Clock::now();
      PayInFull(storage, bill);
      perPayment.push_back(Seconds(one));
      // Falls outside the single sample but inside the total, so throughCalls includes the
      // clearing while the median does not.
      if (bill % 100 == 0) storage.ClearModels();
    }
    // Must come after the last bill and before the total is taken, so that throughCalls includes
    // making the postings permanent.
    work.Apply();
  }
  const double throughCalls = Seconds(start);

  std::vector<double> withCommit;
  for (int bill = BillCount + 1; bill <= BillCount + OwnCommitCount; ++bill) {
    // Taken before the bracket opens and read after Apply, so each sample holds the full cost of a
    // posting that stands alone.
    const Clock::time_point one = Clock::now();
    TProcedureWork work(storage, true);
    PayInFull(storage, bill);
    work.Apply();
    withCommit.push_back(Seconds(one));
  }
  // Closed before the engine runs, so the storage is no longer connected while they are timed.
  storage.Close();

  // Each block gets its own copy, since both write receipts for bills 1 to 1,000 and the second
  // would otherwise find the first one's rows.
  const double inEngine = TimeInEngine(copy, EngineInsertSql());
  const double callsInEngine = TimeInEngine(callsCopy, InEnginePostingSql(BillCount));

  std::printf("%d payments through the procedure calls: %.3f s\n", BillCount, throughCalls);
  std::printf("the same rows by one EXECUTE BLOCK:       %.3f s\n", inEngine);
  std::printf("the same procedures inside the engine:    %.3f s\n", callsInEngine);
  std::printf("ratio to the rows alone (the procedures' own reads and sums included): %.2f\n", throughCalls / inEngine);
  // Only this ratio decides the exit code: 3.0 s against 2.4 s is 1.25 and passes, while 4.0 s
  // against 2.4 s is 1.67 and fails.
  verdict.AtMost("procedure calls / the same calls inside the engine", throughCalls / callsInEngine, 1.5);
  std::printf("median pay in full plus post:             %.2f ms\n", Median(perPayment) * 1000);
  std::printf("median posting with its own commit:       %.2f ms\n", Median(withCommit) * 1000);
  return verdict.ExitCode();
}
