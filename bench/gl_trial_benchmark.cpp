// The general-ledger export trial over 30,000 receipts of five lines marked
// for the trial (written by one EXECUTE BLOCK in the shape posting writes):
// the trial report's own run (count, procedure and order) against a plain SELECT
// of the same receipt lines. Prints both times, their ratio (read against a
// goal of 3) and whether debits equal credits.

#include <cstdio>
#include <string>

#include "bench_tax_storage.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/currency.h"
#include "platform/report/table.h"
#include "receipt_report_bench.h"
#include "reports/rules/receipts/jx_rpt_rcpt_gl_exp_trial_exec.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "worked_example_bench.h"

namespace {

using namespace receipt_bench;

constexpr int ReceiptCount = 30000;

// W24's receipts paid in full in cash, five levy lines each, marked for the
// trial; the control row and the levies with their ledger accounts.
void AddMarkedReceipts(db::Database& database) {
  database.DefaultTransaction().Start();
  db::Statement(database).ExecuteText(
      "update TAXUNITCONTROL set CASHDEBITACCOUNTNBR = '101-000-001', ADMINTAXACCOUNTNBR = '101-447-000', "
      "OTHERPAYACCOUNTNBR = '101-450-000'");
  db::Statement(database).ExecuteText("update TAXES set TAXACCOUNTNBR = '701-' || TAXID || '-000'");
  db::Statement(database).ExecuteText(
      "execute block as declare i integer = 1; begin\n"
      "  while (i <= " +
      std::to_string(ReceiptCount) +
      ") do begin\n"
      "    insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, PARCELNBR, TAXPERIOD, TAXUNIT,\n"
      "      ACCOUNTINGDATE, PAYOFFDATE, TRANSACTIONDATE, TAXPAID, ADMINFEEPAID, AMOUNTRECEIVED, TOTALCASH,\n"
      "      TAXYETDUE, ADJUSTMENT, HASBEENVOIDEDYN, COMMENTS, GLEXPORTSTATUS, LASTEDITDATE, LASTEDITUSER)\n"
      "      values (:i, 'E' || lpad(:i, 7, '0'), 'R', '47-' || lpad(:i, 7, '0'), 'W24', '010',\n"
      "      date '2025-02-10', date '2025-02-10', current_timestamp, 1398.42, 13.53, 1411.95, 1411.95,\n"
      "      0, 0, 'N', '', 1, current_timestamp, 'BENCH');\n" +
      ReceiptLineInserts() +
      "    i = i + 1;\n"
      "  end\n"
      "end");
  database.DefaultTransaction().Commit();
}

// The sum of a money column over the table's rows.
Currency Total(const report::Table& rows, const char* column) {
  Currency total;
  for (size_t row = 0; row < rows.size(); ++row) {
    const report::Value value = rows.value(row, column);
    if (value.Type() == report::ValueType::Money) total = total + value.AsMoney();
  }
  return total;
}

}  // namespace

int main() {
  bench::Verdict verdict("gl_trial_benchmark");
  db::testing::TempFolder folder;
  db::Database& database = bench::OpenWorkedExampleStorage(folder.File("gl_trial.fdb"), AddMarkedReceipts);

  // The trial report as the program runs it: its count, procedure and order.
  TVNSJXRptRcptGLExpTrialExec report(std::string(TAX_SOURCE_DIR) + "/resources/reports/standard/receipts/GLTrial.rtm");
  report.SetReportMode("VIEW");
  const Clock::time_point start = Clock::now();
  report.ExecuteAsSubReport();
  const double trialSeconds = Seconds(start);
  const report::Table& trial = report.ReportDM->tblParcels();
  report::Table lines;
  const double plainSeconds =
      Fetch(database,
            "select R.TAXRECEIPTID, R.UIRECEIPTNBR, R.TAXPERIOD, R.ACCOUNTINGDATE, R.AMOUNTRECEIVED, "
            "R.CHANGERETURNED, R.COLLECTFEEPAID, R.OVERPAYMENT, R.ADJUSTMENT, D.TAXID, D.PAYMENT, D.PENALTY, "
            "D.INTEREST from QV_JXTAXRECEIPTS R join QV_TAXRECEIPTDETAILS D on D.TAXRECEIPTID = R.TAXRECEIPTID "
            "where R.GLEXPORTSTATUS = 1",
            lines);
  Report(verdict, "general-ledger export trial", trialSeconds, plainSeconds, trial.size(), 3.0);
  const Currency debits = Total(trial, "DRAMOUNT");
  const Currency credits = Total(trial, "CRAMOUNT");
  std::printf("debits %s, credits %s: %s\n", debits.ToFixed(2).c_str(), credits.ToFixed(2).c_str(),
              debits == credits ? "Debits and Credits are in balance" : "ERROR: Debits and Credits are out of balance");
  const bool balanced = trial.size() > 0 && debits == credits;
  Storage()->Close();
  EndStorageUnit();
  return balanced ? verdict.ExitCode() : 1;
}
