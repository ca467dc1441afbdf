// Stores 10,000 receipt IDs as a key list through SaveFromList, and loads a
// 10,000-line parcel file through LoadFromFile (each line's parcel checked),
// against a baseline of one prepared insert per row in one transaction,
// measured in the same run, each side's best of three rounds. Prints each
// rate and its ratio to the baseline; the targets are at least 1/3 for the
// IDs and 1/5 for the file.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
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
#include "reportframework/rules/temp_data_business_rules.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int RowCount = 10000;
constexpr int Rounds = 3;

std::string ParcelNumber(int i) {
  std::string digits = std::to_string(i);
  return "47-" + std::string(7 - digits.size(), '0') + digits;
}

void AddParcels(db::Database& database) {
  database.DefaultTransaction().Start();
  db::Statement block(database);
  block.ExecuteText(
      "execute block as declare i integer = 0; begin\n"
      "  while (i < " + std::to_string(RowCount) + ") do begin\n"
      "    insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,\n"
      "      TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,\n"
      "      OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,\n"
      "      UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE)\n"
      "    values ('47-' || lpad(:i, 7, '0'), '01', '02N', '03W', '', '401', '401', '01', '', '33020', '33020', '',\n"
      "      '2000-01-01', '', '2000-01-01', 'OWNER', 'MAIN ST', 1, '2000-01-01', 0, '2000-01-01', :i + 1, '',\n"
      "      '2000-01-01', 'OWNER', '', '2000-01-01');\n"
      "    i = i + 1;\n"
      "  end\n"
      "end");
  database.DefaultTransaction().Commit();
}

// Rows per second of one prepared insert per key in one transaction.
double BaselineRate(TStorage& storage, int32_t listID, bool parcels) {
  const Clock::time_point start = Clock::now();
  std::unique_ptr<db::Transaction> transaction = storage.GetNewTransaction();
  transaction->SetAutoStopAction(db::TransactionAction::None);
  transaction->Start();
  db::Statement insert(storage.Database(), "insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (:ID, :KEY)",
                       transaction.get());
  for (int i = 0; i < RowCount; ++i) {
    insert.ParamByName("ID").SetInt32(listID);
    insert.ParamByName("KEY").SetString(parcels ? ParcelNumber(i) : std::to_string(i + 1));
    insert.Execute();
    insert.Close();
  }
  transaction->Commit();
  return RowCount / Seconds(start);
}

void Report(bench::Verdict& verdict, const char* what, double rate, double baseline, double target) {
  std::printf("%-32s %9.0f rows/s, baseline %9.0f rows/s\n", what, rate, baseline);
  verdict.AtLeast(std::string(what) + ": rows per second / one insert a row", rate / baseline, target);
}

}  // namespace

int main() {
  bench::Verdict verdict("key_list_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("keylists.fdb");
  db::Database setup;
  db::testing::CreateTestDatabase(setup, path);
  RunTaxSchemaScripts(setup);
  AddParcels(setup);
  setup.Disconnect();

  StartStorageUnit();
  TStorage& storage = *Storage();
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  RegisterTaxRulesRowClasses(storage);

  std::string ids;
  for (int i = 1; i <= RowCount; ++i) ids += std::to_string(i) + (i < RowCount ? "," : "");
  const std::string file = folder.File("parcels.txt");
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < RowCount; ++i) out << ParcelNumber(i) << "  receipt line\r\n";
  }

  // The best of a few rounds on each side, so that a round slowed by other
  // work on the machine decides neither.
  double idBaseline = 0;
  double fileBaseline = 0;
  double idRate = 0;
  double fileRate = 0;
  for (int round = 0; round < Rounds; ++round) {
    idBaseline = std::max(idBaseline, BaselineRate(storage, -100 - 2 * round, false));
    fileBaseline = std::max(fileBaseline, BaselineRate(storage, -101 - 2 * round, true));
    TTblSyTempDataBusinessRules lists;
    Clock::time_point start = Clock::now();
    lists.SaveFromList(ids);
    idRate = std::max(idRate, RowCount / Seconds(start));
    start = Clock::now();
    lists.LoadFromFile(1, 10, file);
    fileRate = std::max(fileRate, RowCount / Seconds(start));
    if (lists.KeysAdded != RowCount) std::printf("only %lld of %d parcels were kept\n", (long long)lists.KeysAdded, RowCount);
  }
  storage.Close();
  EndStorageUnit();

  Report(verdict, "10,000 receipt IDs (SaveFromList)", idRate, idBaseline, 1.0 / 3);
  Report(verdict, "10,000-line file (LoadFromFile)", fileRate, fileBaseline, 1.0 / 5);
  return verdict.ExitCode();
}
