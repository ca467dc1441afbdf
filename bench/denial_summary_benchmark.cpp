// The denial reports over 2,000 denial bills (TAXRULES Ex 10's bill on 2,000
// parcels, denied by the county): the settlement interest summary's work per
// bill (the interest at the payoff date, its split, the denial items
// recalculated and each item split) and the denial bills report with its
// totals (the bill procedure and the interest-paid split per bill). Prints
// the time per bill of each, read against a goal of 10 ms.
#include <cstdio>
#include <string>

#include "bench_verdict.h"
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

constexpr int DenialBillCount = 2000;

void Run(db::Database& database, const std::string& sql) {
  database.DefaultTransaction().Start();
  db::Statement statement(database, sql);
  statement.Execute();
  statement.Close();
  database.DefaultTransaction().Commit();
}

// The denial bills procedure for D22 at payoff date 09/15/2022.
std::string DenialBillsCall() {
  std::string call = "JX_RPT_DENIALS_EXEC('D22'";
  for (int i = 1; i < 49; ++i) call += ", null";
  call += ", null, null, null, null, null, '2022-09-15', null, null";
  for (int i = 0; i < 16; ++i) call += ", null";
  return call + ")";
}

void Line(bench::Verdict& verdict, const char* what, double seconds) {
  std::printf("%s: %.3f s for %d bills\n", what, seconds, DenialBillCount);
  verdict.AtMost(std::string(what) + ": ms a bill", seconds * 1000 / DenialBillCount, 10);
}

}  // namespace

int main() {
  bench::Verdict verdict("denial_summary_benchmark");
  db::testing::TempFolder folder;
  db::Database database;
  db::testing::CreateTestDatabase(database, folder.File("denials.fdb"));
  RunTaxSchemaScripts(database);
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

  report::Table bills;
  Clock::time_point start = Clock::now();
  Fetch(database, "select * from " + DenialBillsCall() + " order by PARCELNBR", bills);
  for (size_t row = 0; row < bills.size(); ++row) {
    report::Table split;
    Fetch(database,
          "select * from JX_RPT_RCPT_INTDISTRIB_TOTALS(0, " +
              std::to_string(bills.value(row, "TAXBILLID").AsInteger()) + ", 'n')",
          split);
  }
  Line(verdict, "denial bills with totals", Seconds(start));
  std::printf("(the bill procedure gave %zu rows)\n", bills.size());

  start = Clock::now();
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
  Line(verdict, "settlement interest summary", Seconds(start));
  return verdict.ExitCode();
}
