// The electronic tax-roll export ("EPAY") of 100,000 parcels (or the count
// given), each with a W24 bill of five levy lines and an owner, through the
// export the wizard runs (the procedure, the line layout, the staged file and
// the zip archive), against a plain SELECT of the same procedure's rows read
// to the end. Prints both times, lines per second and their ratio in
// processor time (at most 1.5 expected), so an export that spends its time
// outside the database shows; a plain SELECT of the bill and levy rows the
// procedure reads is printed for scale.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/rollexport/electronic_tax_roll.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {

using bench::Clock;
using bench::RunSql;
using bench::Seconds;

// The period's control row of unit 01, with its penalty day.
void AddControlRow(db::Database& database) {
  RunSql(database,
         "insert into TAXUNITCONTROL (RECORDID, TAXUNIT, VILLAGECODE, TAXPERIOD, ADMINFEETAXID, SENDPAYMENTTO_1, "
         "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, TAXROLLDATE, CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
         "SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, "
         "OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE, BEGINPENALTYDATE) values "
         "(0, '01', '', 'W24', 0, '', '', '', '', '2024-12-01', '1899-12-30', '1899-12-30', '1899-12-30', '', '', "
         "'', '', '', '', '', '1899-12-30', '2025-02-15')");
}

// Rows read to the end, every column as text.
long long ReadRows(db::Database& database, const std::string& sql) {
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement query(database, sql, &transaction);
  long long rows = 0;
  for (query.Execute(); !query.Eof(); query.Next()) {
    for (size_t i = 0; i < query.FieldCount(); ++i) (void)query.Fields(i).AsString();
    ++rows;
  }
  query.Close();
  transaction.Commit();
  return rows;
}

// Wall-clock and processor seconds of one step.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

template <class Step>
Timing Timed(Step step) {
  const Clock::time_point start = Clock::now();
  const std::clock_t cpuStart = std::clock();
  step();
  return {Seconds(start), static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

}  // namespace

int main(int argc, char** argv) {
  bench::Verdict verdict("tax_roll_export_benchmark");
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const int parcelCount = argc > 1 ? std::atoi(argv[1]) : 100000;
  db::testing::TempFolder folder;
  const std::string path = folder.File("roll.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    BuildTaxBills(database, parcelCount, "W24");
    AddControlRow(database);
  }
  std::printf("%d parcels with bills made\n", parcelCount);
  // The connection that ran the scripts keeps the procedures as it compiled
  // them over empty tables; the export reads on a connection of its own.
  db::Database database;
  db::testing::UseTestDatabase(database, path);
  database.Connect();

  long long bills = 0;
  const Timing bare = Timed([&] {
    bills = ReadRows(database,
                     "select b.*, d.* from TAXBILLS b join TAXBILLDETAILS d on d.TAXBILLID = b.TAXBILLID "
                     "where b.TAXPERIOD = 'W24' and b.TAXUNIT = '01' order by b.PARCELNBR");
  });
  long long rows = 0;
  const Timing plain = Timed([&] {
    rows = ReadRows(database, "select * from JX_EXPORT_ELECTRONICPAY('W24', '01', '', date '2025-02-10', null)");
  });

  TElectronicTaxRollExport run;
  run.Database = &database;
  run.Period = "W24";
  run.Codes = {"01"};
  run.Folder = folder.Path() + "/";
  run.AsOfDate = EncodeDate(2025, 2, 10);
  const Timing exported = Timed([&] {
    if (!run.Run()) std::printf("the export wrote nothing\n");
  });

  std::printf("bill and levy rows (plain SELECT): %lld in %.2f s (processor %.2f s)\n", bills, bare.wall, bare.cpu);
  std::printf("procedure read to the end:         %lld lines in %.2f s (processor %.2f s), %.0f lines/s\n", rows,
              plain.wall, plain.cpu, rows / plain.wall);
  std::printf("export through the wizard's run:   %lld lines in %.2f s (processor %.2f s), %.0f lines/s\n",
              static_cast<long long>(run.TotalRecords()), exported.wall, exported.cpu,
              run.TotalRecords() / exported.wall);
  if (run.TotalRecords() != rows || rows != parcelCount) {
    std::printf("the export wrote %lld lines of %lld\n", static_cast<long long>(run.TotalRecords()), rows);
    return 1;
  }
  // The engine runs in this process: processor time holds both sides' whole
  // work and is steadier than the wall clock on a shared machine.
  std::printf("export / plain SELECT, wall clock: %.2f\n", exported.wall / plain.wall);
  verdict.AtMost("export / plain SELECT of the procedure, processor time", exported.cpu / plain.cpu, 1.5);
  return verdict.ExitCode();
}
