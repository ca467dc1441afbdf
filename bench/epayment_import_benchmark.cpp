// Imports CSV e-payment files of 10,000 and 100,000 lines, one line per bill
// of the worked example, each as a new batch through the import rules, and
// inserts the same 100,000 e-payment rows with one EXECUTE BLOCK. Prints each
// file's best time of three, the ratio 100,000 / 10,000 (near 10 when the
// import is linear) and the ratio of the import to the engine's insert
// (target: at most 3).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_tax_storage.h"
#include "bench_verdict.h"
#include "cashiering/rules/epayment_business_rules.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

using bench::Clock;
using bench::Seconds;
using bench::RunSql;

constexpr int SmallFile = 10000;
constexpr int LargeFile = 100000;

// One payment of the full bill per parcel "12-345-1" to "12-345-<lines>",
// paid on the day of February 2025 given.
std::string WriteCsvFile(const std::string& path, int lines, int day) {
  std::ofstream file(path, std::ios::binary);
  file << "Parcel,Date,Amount\r\n";
  for (int bill = 1; bill <= lines; ++bill)
    file << "12-345-" << bill << ",02/" << (day < 10 ? "0" : "") << day << "/2025,1411.95\r\n";
  return path;
}

double TimeImport(TEPaymentsBusinessRules& rules, const std::string& file) {
  const Clock::time_point start = Clock::now();
  rules.ImportFileAsNewBatch(file, "W24", "AG1", 2);
  return Seconds(start);
}

// The rows an import of the large file writes, inserted inside the engine.
std::string EngineInsertSql(int batch) {
  return "EXECUTE BLOCK AS\nDECLARE I INTEGER = 1;\nBEGIN\n"
         "  WHILE (I <= " +
         std::to_string(LargeFile) +
         ") DO\n  BEGIN\n"
         "    INSERT INTO EPAYMENTS (RECORDID, PARCELNBR, TAXPERIOD, BATCHNBR, IMPORTDATE, TAXBILLID, TAXBILLNBR,\n"
         "        AGENTCODE, BEFORESTATUS, AFTERSTATUS, IMPORTEDBY, DATEPAID, DUEDATE, AGENTUSE, COMMENT_IMPORT,\n"
         "        COMMENT_PAYMENT, OWNER_NAME1, TENDERED, TAXBILLAMOUNT, BEFOREDUE, TAXPAID, AFTERDUE, OVERAGE,\n"
         "        UNDERAGE, PENALTY, INTEREST)\n"
         "      VALUES (GEN_ID(jx_epayments_id, 1), '12-345-' || :I, 'W24', " +
         std::to_string(batch) +
         ",\n"
         "        CURRENT_DATE, :I, :I, 'AG1', '1', '', 'BENCH', DATE '2025-02-10', DATE '2025-02-10', '', '', '',\n"
         "        'OWNER ' || :I, 1411.95, 1411.95, 1411.95, 0, 1411.95, 0, 0, 0, 0);\n"
         "    I = I + 1;\n"
         "  END\n"
         "END";
}

}  // namespace

int main() {
  bench::Verdict verdict("epayment_import_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("epayments.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    AddWorkedExample(database, 0);
    RunSql(database, WorkedExampleBillsSql(1, LargeFile));
    RunSql(database,
           "insert into QV_EPAYMENTBATCH (BATCHNBR, BATCHTYPE, BATCHSTATUS, TAXPERIOD, AGENTCODE, "
           "NBROFPARCELS, TOTALAMTRCVD) values (1000, 'EPayments', 'U', 'W24', 'AG1', 0, 0)");
  }
  // Each round's files are paid on a day of their own: a file whose payments
  // match a batch already taken would be put to the clerk; none is after
  // the day the e-payment import takes as today.
  std::vector<std::string> small;
  std::vector<std::string> large;
  for (int round = 0; round < 3; ++round) {
    const std::string day = std::to_string(10 - round);
    small.push_back(WriteCsvFile(folder.File("small" + day + ".csv"), SmallFile, 10 - round));
    large.push_back(WriteCsvFile(folder.File("large" + day + ".csv"), LargeFile, 10 - round));
  }

  TStorage& storage = bench::OpenTaxStorage(path);
  TCustomSysOption().SetParcelNbrFormat(">99-999-999999;1; ");

  // Each file imported three times, in turn, and its best time kept: one
  // import of the small file is short enough for the machine's noise to show.
  TEPaymentsBusinessRules rules;
  double smallTime = 0;
  double largeTime = 0;
  for (int round = 0; round < 3; ++round) {
    const double smallRound = TimeImport(rules, small[static_cast<size_t>(round)]);
    const double largeRound = TimeImport(rules, large[static_cast<size_t>(round)]);
    smallTime = round == 0 ? smallRound : std::min(smallTime, smallRound);
    largeTime = round == 0 ? largeRound : std::min(largeTime, largeRound);
  }
  storage.Close();
  EndStorageUnit();

  double inEngine = 0;
  {
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.Connect();
    database.DefaultTransaction().Start();
    const Clock::time_point start = Clock::now();
    database.ExecuteImmediate(EngineInsertSql(1000));
    database.DefaultTransaction().Commit();
    inEngine = Seconds(start);
  }

  std::printf("%d CSV lines imported:               %.3f s\n", SmallFile, smallTime);
  std::printf("%d CSV lines imported:              %.3f s\n", LargeFile, largeTime);
  verdict.AtMost("100,000 / 10,000 lines (linear: near 10)", largeTime / smallTime, 12);
  std::printf("the same %d rows by one EXECUTE BLOCK: %.3f s\n", LargeFile, inEngine);
  verdict.AtMost("import / engine insert", largeTime / inEngine, 3);
  return verdict.ExitCode();
}
