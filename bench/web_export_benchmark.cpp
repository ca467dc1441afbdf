// A full web export of 100,000 parcels, each with a W24 bill of ten levy
// lines and a legal description of two lines, through OutputFiles, against
// a plain SELECT of the same procedures' rows read to the end. Prints both
// times, rows per second and their ratio (at most 1.5 expected), so an
// export that spends its time outside the database shows.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"
#include "webexport/rules/jx_web_export.h"

namespace {

using bench::Clock;
using bench::Seconds;
using bench::RunSql;

constexpr int ParcelCount = 100000;

// Five levies besides the builder's five, so every bill has ten lines; two
// legal lines per parcel; the period's control row.
void AddWebData(db::Database& database) {
  RunSql(database,
         "execute block as declare i integer = 0; begin while (i < 5) do begin "
         "insert into TAXES (TAXID, TAXPERIOD, UITAXCODE, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, "
         "PENALTYYN, INTERESTYN) values (0, 'W24', 'EXTRA' || :i, 'Extra levy', 'M', 1, 'Y', 'Y'); "
         "i = i + 1; end end");
}

void AddLegalsAndControl(db::Database& database) {
  RunSql(database,
         "insert into PARCELLEGALS (PARCELNBR, ASOFDATE, TEXT) select PARCELNBR, date '2015-01-01', "
         "'LOT ' || UNIQUEID || ' OF SUPERVISORS PLAT NO 4 OF THE TOWNSHIP OF DELHI EXCEPT THE NORTH "
         "20 FEET THEREOF' from PARCELS");
  RunSql(database,
         "insert into TAXUNITCONTROL (RECORDID, TAXUNIT, VILLAGECODE, TAXPERIOD, ADMINFEETAXID, SENDPAYMENTTO_1, "
         "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, TAXROLLDATE, CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
         "SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, "
         "OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) values (0, '01', '', 'W24', "
         "0, '', '', '', '', '2024-12-01', '1899-12-30', '1899-12-30', '1899-12-30', '', '', '', '', '', '', '', "
         "'1899-12-30')");
}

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

}  // namespace

int main() {
  bench::Verdict verdict("web_export_benchmark");
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  db::testing::TempFolder folder;
  const std::string path = folder.File("web.fdb");
  db::Database database;
  db::testing::CreateTestDatabase(database, path);
  RunTaxSchemaScripts(database);
  AddWebData(database);
  BuildTaxBills(database, ParcelCount, "W24");
  AddLegalsAndControl(database);
  std::printf("%d parcels with bills and legals made\n", ParcelCount);
  // The connection that ran the scripts keeps the procedures as it compiled
  // them over empty tables; the program reads on a connection of its own.
  database.Disconnect();
  db::Database reader;
  db::testing::UseTestDatabase(reader, path);
  reader.Connect();

  StartStorageUnit();
  TStorage& storage = *Storage();
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  storage.SetTestDate(EncodeDate(2025, 2, 10));

  const Clock::time_point plainStart = Clock::now();
  const std::string lists = "'//','//','//'";
  long long rows = ReadRows(reader, "select * from JX_EXP_PARCELWEB(null," + lists + ",'//',0)");
  rows += ReadRows(reader, "select * from JX_EXP_LEGALDSCWEB(null," + lists + ")");
  rows += ReadRows(reader, "select * from JX_EXP_TSUMWEB(null," + lists + ",'/W24/')");
  rows += ReadRows(reader, "select * from JX_EXP_TDETWEB(null," + lists + ",'/W24/')");
  const double plain = Seconds(plainStart);

  const std::string destination = folder.Path() + "/web/";
  std::filesystem::create_directories(destination);
  const Clock::time_point exportStart = Clock::now();
  {
    TJXWebExport engine;
    engine.Parcels = engine.Legals = engine.Taxes = engine.TaxDetails = true;
    engine.ForceFullAlways = true;
    engine.SetDestinationPath(destination);
    engine.OutputFiles();
  }
  const double exported = Seconds(exportStart);

  std::printf("rows of the four procedures: %lld\n", rows);
  std::printf("plain SELECT read to the end: %.2f s (%.0f rows/s)\n", plain, rows / plain);
  std::printf("OutputFiles, full export:     %.2f s (%.0f rows/s)\n", exported, rows / exported);
  verdict.AtMost("export / plain SELECT", exported / plain, 1.5);
  storage.Close();
  EndStorageUnit();
  return verdict.ExitCode();
}
