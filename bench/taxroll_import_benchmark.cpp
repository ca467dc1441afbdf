// Writes the standard tax-roll files of 100,000 parcels (or the count given
// as the first argument), ten levy lines and two legal lines each, parses
// them and runs the trial and the import (one transaction) through the
// standard importer, and on a second database writes the same final rows
// from a staged roll with one EXECUTE BLOCK. Prints the parse's lines per
// second, each step's time, the engine's time and the ratio
// (parse + import) / engine (target: at most 3). A roll of a tenth of the
// size runs first: the trial run and the import of the whole roll over the
// tenth's (near 10 when they grow with the roll; target: at most 12).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/standard/qor_county_import_bills.h"
#include "importexport/rules/standard/standard_records.h"
#include "support/data/procedures/tax_roll_staging.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int LevyLines = 10;

// The process's CPU time (the embedded engine's threads included): steadier
// than the clock on a machine that other work shares.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The count with a comma between each three digits: "100,000".
std::string Grouped(int number) {
  std::string text = std::to_string(number);
  for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3) text.insert(static_cast<size_t>(at), ",");
  return text;
}

std::string Padded(int number, int width) {
  std::string text = std::to_string(number);
  return std::string(static_cast<size_t>(width) - std::min(text.size(), static_cast<size_t>(width)), '0') + text;
}

// The three files of unit 010 for W24; answers the number of lines.
int64_t WriteRoll(const std::string& folder, int parcels) {
  std::ofstream tsum(folder + "TSUMW24.010", std::ios::binary);
  std::ofstream tdet(folder + "TDETW24.010", std::ios::binary);
  std::ofstream legal(folder + "LEGALW24.010", std::ios::binary);
  int64_t lines = 0;
  for (int i = 1; i <= parcels; ++i) {
    const std::string parcel = "12-000-" + Padded(i, 6);
    std::vector<std::pair<std::string_view, std::string>> summary = {
        {"PARCEL", parcel}, {"OWNERNAME1", "OWNER" + std::to_string(i) + " PAT"}, {"OWNERSTREETNBR", "1"},
        {"OWNERSTREET", "MAIN ST"}, {"OWNERCITY", "LANSING"}, {"OWNERSTATE", "MI"}, {"OWNERZIP", "48901"},
        {"CURRENTCLASS", i % 2 == 0 ? "100" : "201"}, {"SCHOOLDISTRICT", "12345"}, {"ASSESSED", "50000"},
        {"PREVIOUSASMT", "0"}, {"HOMESTEADPCT", "0"}, {"HOMESTEAD", "0"}, {"EQUALIZEDVALUE", "50000"},
        {"TAXABLEVALUE", "40000"}, {"TAXBILLNBR", std::to_string(i)}, {"ORIGHOMESTEADPCT", "0"},
        {"ORIGASSESSED", "0"}, {"ORIGEQUALIZED", "0"}, {"ORIGTAXABLE", "0"}, {"ORIGHOMESTEAD", "0"}};
    for (const std::string_view amount :
         {"TOTALTAXLEVIED", "ADMINFEELEVIED", "TOTALTAXBILL", "TOTALMILLAGE", "TOTALTAXPAID", "ADMINFEEPAID",
          "TOTALTAXBILLPAID", "LASTTAXBILLPAID", "AMOUNTYETDUE", "TOTALPENALTYPAID", "TOTALINTERESTPAID",
          "ORIGTAXLEVIED", "ORIGADMINFEE", "ORIGTOTALBILL"})
      summary.emplace_back(amount, "0.00");
    // What the levy lines below make up.
    const std::string levied = std::to_string(LevyLines * 10) + ".00";
    summary.emplace_back("TOTALTAXLEVIED", levied);
    summary.emplace_back("TOTALTAXBILL", levied);
    tsum << FormatFixedRecord(TsumRecord(), summary) << "\r\n";
    for (int j = 1; j <= LevyLines; ++j)
      tdet << FormatFixedRecord(TdetRecord(), {{"PARCEL", parcel}, {"TAXNUMBER", "L" + Padded(j, 2)},
                                               {"TAXDESCRIPTION", "Levy"}, {"MILLAGERATE", "1"},
                                               {"TAXLEVIED", "10.00"}, {"TAXPAID", "1.00"}, {"NOTIMPORTED", "0"},
                                               {"TAXYETDUE", "9.00"}, {"ORIGINALLEVY", "10.00"}})
           << "\r\n";
    legal << FormatFixedRecord(LegalRecord(), {{"PARCEL", parcel}, {"LINENBR", "1"},
                                               {"LEGALDESCRIPTION", "LOT " + std::to_string(i)}})
          << "\r\n"
          << FormatFixedRecord(LegalRecord(), {{"PARCEL", parcel}, {"LINENBR", "2"},
                                               {"LEGALDESCRIPTION", "MAIN STREET PLAT"}})
          << "\r\n";
    lines += 1 + LevyLines + 2;
  }
  return lines;
}

// One roll of the given size through the importer and through the engine.
struct TRollRun {
  int64_t Lines = 0;
  double Parse = 0;
  double Trial = 0;
  double Import = 0;
  double Engine = 0;
  double ParseCpu = 0;
  double TrialCpu = 0;
  double ImportCpu = 0;
  double EngineCpu = 0;
};

TRollRun RunRoll(int parcels) {
  TRollRun run;
  db::testing::TempFolder folder;
  const std::string path = folder.File("import.fdb");
  const std::string enginePath = folder.File("engine.fdb");
  const std::string files = folder.Path() + "/roll/";
  std::filesystem::create_directories(files);
  run.Lines = WriteRoll(files, parcels);
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    database.DefaultTransaction().Start();
    database.ExecuteImmediate(TaxRollLevySetupSql(LevyLines));
    database.DefaultTransaction().Commit();
  }
  std::filesystem::copy_file(path, enginePath);

  StartStorageUnit();
  db::testing::UseTestDatabase(Storage()->Database(), path);
  Storage()->Open();
  RegisterTaxRulesRowClasses(*Storage());
  {
    TVNSQORCountyImportBills importer(*Storage());
    importer.ImportFormat = 10;
    importer.SetTaxperiod("W24");
    importer.SetTaxunit("010");
    importer.SetSourcePath(files);
    importer.AddParcels = importer.UpdateParcelMasterFile = importer.UpdateParcelNamesFiles = true;
    importer.UpdateLegalDescriptions = importer.UpdateTaxBills = true;
    importer.Asofdate = importer.Taxrolldate = EncodeDate(2024, 12, 1);
    importer.AddUpdateBatch();
    Clock::time_point began = Clock::now();
    double cpu = CpuSeconds();
    importer.ParseFiles();
    run.Parse = Seconds(began);
    run.ParseCpu = CpuSeconds() - cpu;
    began = Clock::now();
    cpu = CpuSeconds();
    importer.ValidateData();
    run.Trial = Seconds(began);
    run.TrialCpu = CpuSeconds() - cpu;
    began = Clock::now();
    cpu = CpuSeconds();
    importer.ImportData();
    run.Import = Seconds(began);
    run.ImportCpu = CpuSeconds() - cpu;
    std::printf("%d parcels: findings: %d errors, %d warnings\n", parcels, importer.Errors, importer.Warnings);
  }
  Storage()->Close();
  EndStorageUnit();

  {
    db::Database database;
    db::testing::UseTestDatabase(database, enginePath);
    database.Connect();
    database.DefaultTransaction().Start();
    database.ExecuteImmediate(TaxRollStagingSql(1, parcels, LevyLines));
    database.DefaultTransaction().Commit();
    database.DefaultTransaction().Start();
    const Clock::time_point began = Clock::now();
    const double cpu = CpuSeconds();
    database.ExecuteImmediate(TaxRollEngineInsertSql(1));
    database.DefaultTransaction().Commit();
    run.Engine = Seconds(began);
    run.EngineCpu = CpuSeconds() - cpu;
  }

  std::printf("%d parcels, %lld lines parsed in %.3f s: %.0f lines/s\n", parcels, static_cast<long long>(run.Lines),
              run.Parse, static_cast<double>(run.Lines) / run.Parse);
  std::printf(
      "%d parcels: trial run %.3f s, import (one transaction) %.3f s, the same rows by one EXECUTE BLOCK %.3f s\n",
      parcels, run.Trial, run.Import, run.Engine);
  std::printf("%d parcels: CPU time: parse %.3f s, trial run %.3f s, import %.3f s, engine %.3f s, ratio %.2f\n",
              parcels, run.ParseCpu, run.TrialCpu, run.ImportCpu, run.EngineCpu,
              (run.ParseCpu + run.ImportCpu) / run.EngineCpu);
  std::fflush(stdout);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Verdict verdict("taxroll_import_benchmark");
  const int parcels = argc > 1 ? std::atoi(argv[1]) : 100000;
  // A tenth of the roll, run first: the trial run and the import of the
  // whole roll against it show growth that is not linear.
  const int tenth = std::max(1, parcels / 10);
  InitializeINIFilename(ParserINIFilename());
  const TRollRun small = RunRoll(tenth);
  const TRollRun large = RunRoll(parcels);

  verdict.AtMost("(parse + import) / EXECUTE BLOCK", (large.Parse + large.Import) / large.Engine, 3);
  verdict.AtMost("trial run " + Grouped(parcels) + " / " + Grouped(tenth) + " parcels (linear: near 10)",
                 large.Trial / small.Trial, 12);
  verdict.AtMost("import " + Grouped(parcels) + " / " + Grouped(tenth) + " parcels (linear: near 10)",
                 large.Import / small.Import, 12);
  std::printf("CPU time %d / %d parcels: trial run %.2f, import %.2f\n", parcels, tenth,
              large.TrialCpu / small.TrialCpu, large.ImportCpu / small.ImportCpu);
  return verdict.ExitCode();
}
