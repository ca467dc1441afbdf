// The denial reports over 2,000 denial bills (TAXRULES Ex 10's bill on 2,000
// parcels, denied by the county): the settlement interest summary's work per
// bill (the interest at the payoff date, its split, the denial items
// recalculated and each item split) and the denial bills report with its
// totals (the bill procedure and the interest-paid split per bill). Prints
// the time per bill of each, read against a goal of 10 ms, on three roads,
// each on the connection that brought the database to the current revision
// and goes on with the work, as QV does:
// - "schema scripts": the scripts run on a new database, then the bills made;
// - "new database": made as the new-database wizard makes it and brought up
//   by the schema revision manager, then the bills made;
// - "updated database": made by the revision manager at the revision before
//   the first script that drops and re-makes a key, its bills made there, and
//   opened again, which updates it to the current revision.
// The engine keeps each procedure compiled for as long as its connection
// lasts, with the plan chosen from what the tables held then; each road
// compiles the reports' procedures at a different moment. Prints the time,
// the processor time (the engine's included) and the records read per bill;
// the processor time per bill is judged.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_verdict.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/table.h"
#include "receipt_report_bench.h"
#include "support/data/procedures/denial_example.h"
#include "support/schema/tax_schema.h"

namespace {

using namespace receipt_bench;
namespace fs = std::filesystem;

constexpr int DenialBillCount = 2000;
// The first script that drops and re-makes a key; the updated database
// starts at the revision before it.
constexpr const char* FirstKeyRemake = "361-";

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Run(db::Database& database, const std::string& sql) {
  database.DefaultTransaction().Start();
  db::Statement statement(database, sql);
  statement.Execute();
  statement.Close();
  database.DefaultTransaction().Commit();
}

// The example's bill and the 2,000 bills, each denied by the county.
void MakeBills(db::Database& database) {
  Run(database, DenialExampleSetupSql());
  Run(database,
      "execute block as declare i integer = 0; declare p varchar(25); declare b integer; begin while (i < " +
          std::to_string(DenialBillCount) +
          ") do begin p = '60-' || lpad(i, 6, '0'); "
          "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, PROPERTYCLASS, TAXABLE_CURRENT, "
          "HOMESTEADPERCENT_CURRENT, HOMESTEAD_CURRENT) values (1000 + :i, :p, 'W20', '010', '401', 100000, "
          "100, 100000); insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) values "
          "(1000 + :i, :p, 'W20', 201); execute procedure WG_TBILLDENIAL_NEW_EXEC(:p, DATE '2022-06-10', "
          "'D22', 'D', 'C', 'N', 'Y', 'N', '', 'N', null, '', 0, '', 'N', '/W20=0/', 18, 'N') returning_values :b; "
          "i = i + 1; end end");
}

// The records this connection has read so far.
int64_t RecordsRead(db::Database& database) {
  report::Table stats;
  Fetch(database,
        "select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$ATTACHMENTS a "
        "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID where a.MON$ATTACHMENT_ID = current_connection",
        stats);
  return stats.value(0, 0).AsInteger();
}

// The denial bills procedure for D22 at payoff date 09/15/2022.
std::string DenialBillsCall() {
  std::string call = "JX_RPT_DENIALS_EXEC('D22'";
  for (int i = 1; i < 49; ++i) call += ", null";
  call += ", null, null, null, null, null, '2022-09-15', null, null";
  for (int i = 0; i < 16; ++i) call += ", null";
  return call + ")";
}

struct Measure {
  Clock::time_point started = Clock::now();
  double cpu = CpuSeconds();
  int64_t records = 0;
};

void Line(bench::Verdict& verdict, const std::string& road, const char* what, const Measure& measure,
          db::Database& database) {
  const double seconds = Seconds(measure.started);
  const double cpu = CpuSeconds() - measure.cpu;
  const int64_t records = RecordsRead(database) - measure.records;
  std::printf("%s, %s: %.3f s (processor %.3f s) for %d bills, %lld records read a bill\n", road.c_str(), what, seconds,
              cpu, DenialBillCount, static_cast<long long>(records / DenialBillCount));
  // Judged on processor time: the wizard's database writes with forced
  // writes on, so each of the four transactions a bill waits for the disk.
  verdict.AtMost(std::string(what) + ", " + road + ": processor ms a bill", cpu * 1000 / DenialBillCount, 10);
}

void RunReports(bench::Verdict& verdict, const std::string& road, db::Database& database) {
  report::Table bills;
  Measure measure;
  measure.records = RecordsRead(database);
  measure.started = Clock::now();
  measure.cpu = CpuSeconds();
  Fetch(database, "select * from " + DenialBillsCall() + " order by PARCELNBR", bills);
  for (size_t row = 0; row < bills.size(); ++row) {
    report::Table split;
    Fetch(database,
          "select * from JX_RPT_RCPT_INTDISTRIB_TOTALS(0, " +
              std::to_string(bills.value(row, "TAXBILLID").AsInteger()) + ", 'n')",
          split);
  }
  Line(verdict, road, "denial bills with totals", measure, database);
  if (bills.size() != DenialBillCount)
    std::printf("(the bill procedure gave %zu rows, not %d)\n", bills.size(), DenialBillCount);

  measure.records = RecordsRead(database);
  measure.started = Clock::now();
  measure.cpu = CpuSeconds();
  for (size_t row = 0; row < bills.size(); ++row) {
    report::Table payoff, portions;
    const std::string bill = std::to_string(bills.value(row, "TAXBILLID").AsInteger());
    const std::string parcel = bills.value(row, "PARCELNBR").AsText();
    Fetch(database, "select TOTALINTEREST from JX_TAXPAY_PAYINFULL_EXEC(" + bill + ", '2022-09-15', 'N')", payoff);
    Fetch(database, "select * from JX_RPT_DENIAL_INTDISTRIB(427.5, 'C')", portions);
    // The recalculation runs in a transaction that is rolled back, as the report's.
    database.DefaultTransaction().Start();
    db::Statement items(database, "select INTEREST from WG_DENIAL_RECALCITEMS('" + parcel +
                                      "', DATE '2022-06-10', 'D22', 0, '', 0, 'N', DATE '2022-09-15', 'Y')");
    for (items.Execute(); !items.Eof(); items.Next()) {
      db::Statement portion(database, "select * from JX_RPT_DENIAL_INTDISTRIB(:Amount, 'C')");
      portion.ParamByName("Amount").SetCurrency(items.FieldByName("INTEREST").AsCurrency());
      portion.Execute();
      portion.Close();
    }
    items.Close();
    database.DefaultTransaction().Rollback();
  }
  Line(verdict, road, "settlement interest summary", measure, database);
}

// QV's data module over the App option file made from the list given.
bool Listed(TMavrelIniFile& appOptions, const std::string& list) {
  ApplyOptionUpgradeScript(appOptions, list);
  return true;
}

struct Module {
  TMavrelIniFile appOptions;
  bool listed;
  TIniFile userOptions;
  TQorIbxDataModule module;
  Module(const std::string& folder, const std::string& list)
      : appOptions(folder + "/app.ini", "App"),
        listed(Listed(appOptions, list)),
        userOptions(folder + "/user.ini"),
        module(appOptions, userOptions) {
    module.SetScriptFolder(TAX_SOURCE_DIR);
    module.SetRootSchemaID("vns");
  }
  void Open(const std::string& file) {
    TStringList params;
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + file);
    params.Add("ALIASNAME=County");
    module.Open(params);
    if (module.DataSchemaRevision() != module.LocalSchemaRevision()) {
      std::fprintf(stderr, "%s stopped at revision %d of %d\n", file.c_str(), module.DataSchemaRevision(),
                   module.LocalSchemaRevision());
      std::exit(2);
    }
  }
};

// Created as the new-database wizard creates it.
void CreateAsTheWizard(const std::string& file) {
  db::Database database;
  database.SetDatabaseName(file);
  database.SetParam("user_name", "SYSDBA");
  database.SetParam("force_write", "0");
  database.CreateDatabase(4096);
}

// The shipped script list without the scripts from the one named on.
std::string ListBefore(const std::string& folder, const std::string& first) {
  const std::string shipped = std::string(TAX_SOURCE_DIR) + "/schema/options/App.ism";
  const std::string older = folder + "/older.ism";
  std::ifstream in(shipped);
  std::ofstream out(older);
  bool cut = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("schema/tax/" + first) != std::string::npos) cut = true;
    if (!cut || line.find("schema/tax/") == std::string::npos) out << line << '\n';
  }
  return older;
}

}  // namespace

int main() {
  bench::Verdict verdict("denial_summary_benchmark");
  const std::string shipped = std::string(TAX_SOURCE_DIR) + "/schema/options/App.ism";
  {
    db::testing::TempFolder folder;
    db::Database database;
    db::testing::CreateTestDatabase(database, folder.File("denials.fdb"));
    RunTaxSchemaScripts(database);
    MakeBills(database);
    RunReports(verdict, "schema scripts", database);
  }
  {
    db::testing::TempFolder folder;
    const std::string file = folder.File("new.fdb");
    CreateAsTheWizard(file);
    Module qv(folder.Path(), shipped);
    qv.Open(file);
    MakeBills(qv.module.IBDatabase());
    RunReports(verdict, "new database", qv.module.IBDatabase());
    qv.module.Close();
  }
  {
    db::testing::TempFolder folder;
    const std::string file = folder.File("older.fdb");
    CreateAsTheWizard(file);
    {
      const std::string olderFolder = folder.File("older");
      fs::create_directories(olderFolder);
      Module older(olderFolder, ListBefore(folder.Path(), FirstKeyRemake));
      older.Open(file);
      MakeBills(older.module.IBDatabase());
      older.module.Close();
    }
    Module qv(folder.Path(), shipped);
    qv.Open(file);
    RunReports(verdict, "updated database", qv.module.IBDatabase());
    qv.module.Close();
  }
  return verdict.ExitCode();
}
