/*
 * Runs whole exports against a small tax database and compares the files they write, byte for byte
 * where golden copies exist. Most tests fill an engine through Configure, change the members they
 * are about and call OutputFiles; the last two drive WriteProcedureFile and RunWebExport. What a
 * run selects depends on the fixed day 10 February 2025, on NextFull1, which makes the run a full
 * one when it is due, and on LastTaxPeriod and LastMaint, which limit an incremental run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/logging/log_file.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "web_export_fixture.h"
#include "webexport/rules/jx_web_export.h"
#include "webexport/rules/vns_web_exp.h"
#include "webexport/rules/web_export_procedure_file.h"

namespace {

// In the order of the switches Parcels, Legals, Taxes and TaxDetails. EXP-STAT.WEB is checked on
// its own.
const char* const DataFiles[] = {"PARCEL.WEB", "LEGALDSC.WEB", "TSUM.WEB", "TDET.WEB"};

std::string Golden(const std::string& name) {
  return ReadFileText(std::string(TAX_FIXTURES_DIR) + "/webexport/" + name);
}

// Two parcels of units 010 and 020 (the second in village V01, district
// DDA), legals, values, a sale, the settled W23 and the W24 bills.
class WebExportFilesTest : public WebExportDatabaseTest {
 protected:
  void SetUp() override {
    WebExportDatabaseTest::SetUp();
    // The script runs on this second connection, so it has to be committed before the engine's
    // connection can see its rows.
    Db().DefaultTransaction().Start();
    Db().ExecuteImmediate(
        ReadFileText(std::string(TAX_SOURCE_DIR) + "/tests/webexport/rules/web_export_files_fixture.sql"));
    Db().DefaultTransaction().Commit();
    // Seen from 10 February 2025, W23 was settled on 1 March 2024 and is exported as SETTLEMENT,
    // while the settlement of W24 on 1 March 2025 is still ahead, which makes it INITIAL.
    AddControl("W23", "010", "", "2023-12-01", "2024-03-01");
    AddControl("W24", "010", "", "2024-12-01", "2025-03-01");
    AddControl("W24", "020", "V01", "2024-12-01");
    destination_ = Folder().Path() + "/web/";
    std::filesystem::create_directories(destination_);
    SetToday(2025, 2, 10);
  }

  // A full run's configuration, every file on.
  void Configure(TJXWebExport& engine) {
    engine.Parcels = engine.Legals = engine.Taxes = engine.TaxDetails = true;
    // The same day as today, so the full run is due. Tests of an incremental run set this back to
    // 0 after calling Configure.
    engine.NextFull1 = Day(2025, 2, 10);
    DelimToStringList("/WD/", engine.WebSaleRecordings);
    engine.SetDestinationPath(destination_);
  }

  std::string Written(const std::string& name) const { return ReadFileText(destination_ + name); }
  // Directory iteration has no set order, so the names are sorted to make them comparable. Listing
  // the whole folder also brings out any file left over from the writing.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(destination_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string destination_;
};

TEST_F(WebExportFilesTest, FullRunWritesEveryFileAsTheLayoutsSay) {
  TJXWebExport engine;
  Configure(engine);
  engine.OutputFiles();
  for (const char* name : DataFiles) EXPECT_EQ(Written(name), Golden(name)) << name;
  EXPECT_EQ(Written("EXP-STAT.WEB"), Golden("EXP-STAT.WEB"));
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"EXP-STAT.WEB", "LEGALDSC.WEB", "PARCEL.WEB", "TDET.WEB", "TSUM.WEB"}));
  EXPECT_EQ(engine.LastTaxPeriod, "W24");
  EXPECT_EQ(engine.LastFull, Day(2025, 2, 10));
  // The schedule has moved on one step: the date that was due, 10 February 2025, comes back a year
  // later as the second date.
  EXPECT_EQ(engine.NextFull2, Day(2026, 2, 10));
  EXPECT_EQ(engine.LastMaint, Day(2025, 2, 10));
}

TEST_F(WebExportFilesTest, ListsLeaveOutOrKeepCodesAndAQuoteBreaksNothing) {
  // A plain list leaves its codes out, a list that starts with "!" keeps only its codes, and "//"
  // filters nothing. Parcel 01-001-001 is in unit 010, 02-002-002 in unit 020 and district DDA, so
  // "!/020/" leaves just the second. O'NEIL matches no unit; it is there to carry a quote into the
  // query.
  const struct {
    const char* units;
    const char* districts;
    std::vector<std::string> parcels;
  } cases[] = {
      {"/O'NEIL/020/", "//", {"01-001-001"}}, {"!/020/", "//", {"02-002-002"}}, {"//", "/DDA/", {"01-001-001"}},
      {"//", "!/DDA/", {"02-002-002"}},       {"/010/020/", "//", {}},
  };
  for (const auto& c : cases) {
    TJXWebExport engine;
    Configure(engine);
    engine.Legals = engine.Taxes = false;
    DelimToStringList(c.units, engine.ExcludeUnits);
    DelimToStringList(c.districts, engine.ExcludeDistricts);
    engine.OutputFiles();
    std::vector<std::string> parcels;
    std::istringstream lines(Written("PARCEL.WEB"));
    // The parcel number takes the ten characters from offset 15. The carriage return that getline
    // leaves at the end of the line lies outside this slice.
    for (std::string line; std::getline(lines, line);) parcels.push_back(line.substr(15, 10));
    EXPECT_EQ(parcels, c.parcels) << c.units << " " << c.districts;
  }
}

TEST_F(WebExportFilesTest, FilesNotChosenKeepWhatAnEarlierRunLeft) {
  std::filesystem::create_directories(destination_);
  // Recognisable old text shows whether a file was rewritten or left alone.
  for (const char* name : DataFiles) std::ofstream(destination_ + name) << "older " << name;
  TJXWebExport engine;
  Configure(engine);
  engine.Parcels = engine.Legals = false;
  engine.TaxDetails = false;
  engine.OutputFiles();
  EXPECT_EQ(Written("PARCEL.WEB"), "older PARCEL.WEB");
  EXPECT_EQ(Written("LEGALDSC.WEB"), "older LEGALDSC.WEB");
  EXPECT_EQ(Written("TSUM.WEB"), Golden("TSUM.WEB"));
  EXPECT_EQ(Written("TDET.WEB"), "older TDET.WEB");

  // A second run into the same folder. LastTaxPeriod is empty in this new engine, so both periods
  // count as not yet exported although no full run is due.
  TJXWebExport statsOnly;
  Configure(statsOnly);
  statsOnly.Taxes = false;
  statsOnly.NextFull1 = 0;
  statsOnly.OutputFiles();
  const std::string head = "UPDATE:02-10-2025\r\nTSUM:W23:SETTLEMENT:02-10-2025\r\nTSUM:W24:INITIAL:02-10-2025\r\n";
  EXPECT_EQ(Written("EXP-STAT.WEB").substr(0, head.size()), head) << "the periods are listed with Taxes off";
  EXPECT_EQ(Written("TSUM.WEB"), Golden("TSUM.WEB"));
}

// A village's control row, as the villages' set-up writes it, has no tax
// unit; a settlement date may be the empty date. Each still gives its line.
TEST_F(WebExportFilesTest, EveryControlRowWithATaxRollDateHasItsStatusLine) {
  AddControl("W24", "", "V02", "2024-12-01");
  // 1899-12-30 is day zero of TDateTime, the empty date, and is printed as an empty field just
  // like a null.
  AddControl("W23", "", "V02", "2023-12-01", "1899-12-30");
  TJXWebExport engine;
  Configure(engine);
  engine.OutputFiles();
  const std::string written = Written("EXP-STAT.WEB");
  // The control lines come last in the file, so everything from the first "TUC:" on is compared.
  // Their order is period, then unit with the missing one first. Should there be no such line,
  // find returns npos and substr throws.
  const std::string tail = written.substr(written.find("TUC:"));
  EXPECT_EQ(tail,
            "TUC:W23::V02:12-01-2023:\r\n"
            "TUC:W23:010::12-01-2023:03-01-2024\r\n"
            "TUC:W24::V02:12-01-2024:\r\n"
            "TUC:W24:010::12-01-2024:03-01-2025\r\n"
            "TUC:W24:020:V01:12-01-2024:\r\n");
}

TEST_F(WebExportFilesTest, IncrementalRunWithoutPeriodsTakesTheBillsChangedSinceTheLastRun) {
  TJXWebExport engine;
  Configure(engine);
  // No full run is due and W24 is already exported, so no period is chosen and the bills are
  // picked by their change date alone.
  engine.NextFull1 = 0;
  engine.LastTaxPeriod = "W24";
  engine.LastMaint = Day(2100, 1, 1);  // after every edit of the fixture
  engine.OutputFiles();
  EXPECT_EQ(engine.TaxPeriods.Count(), 0);
  // A selection without rows still replaces the file, with an empty one.
  EXPECT_EQ(Written("TSUM.WEB"), "");
  EXPECT_EQ(Written("PARCEL.WEB"), "");
  // "UPDATE:" and the date make 17 characters, and the line end makes 19.
  EXPECT_EQ(Written("EXP-STAT.WEB").substr(0, 19), "UPDATE:02-10-2025\r\n");

  TJXWebExport since;
  Configure(since);
  since.NextFull1 = 0;
  since.LastTaxPeriod = "W24";
  // Earlier than every edit of the fixture, so the change date lets all bills through and the
  // result equals that of a full run.
  since.LastMaint = Day(2000, 1, 1);
  since.OutputFiles();
  EXPECT_EQ(Written("TSUM.WEB"), Golden("TSUM.WEB"));
}

TEST_F(WebExportFilesTest, NumbersAndTextsTakeTheirDeclaredWidths) {
  // VARCHAR(5) and NUMERIC(9,2) are declared on purpose with room to spare, so that the padding
  // shows.
  Commit(
      "CREATE PROCEDURE WEB_WIDTHS_PROBE (V NUMERIC(9,2)) RETURNS (T VARCHAR(5), N NUMERIC(9,2)) AS "
      "BEGIN T = 'AB'; N = :V; SUSPEND; END");
  const std::string file = Folder().Path() + "/probe.txt";
  WriteProcedureFile(file, "WEB_WIDTHS_PROBE", {Variant(12.5)});
  // Both columns are padded on the left: AB to 5 characters, and 12.50 to 9, which is four blanks
  // and five characters.
  EXPECT_EQ(ReadFileText(file), "   AB    12.50\r\n");
  WriteProcedureFile(file, "WEB_WIDTHS_PROBE", {Variant::Null()});
  // A null number is written as nine blanks, which keeps later columns in their place.
  EXPECT_EQ(ReadFileText(file), "   AB" + std::string(9, ' ') + "\r\n");
}

TEST_F(WebExportFilesTest, FailedRunLeavesThePreviousSetAndTheConfigurationAsTheyWere) {
  // RunWebExport is handed only the login, so its configuration has to come from the stored
  // options.
  SetOption("JX.WEBEXP.PARCELSYN", "Y");
  SetOption("JX.WEBEXP.LEGALSYN", "Y");
  SetOption("JX.WEBEXP.TAXESYN", "Y");
  SetOption("JX.WEBEXP.TAXDETAILYN", "Y");
  SetOption("JX.WEBEXP.NEXTFULL1", "02/10/2025");
  SetOption("JX.WEBEXP.SALERECORDINGS", "/WD/");
  SetOption("JX.WEBEXP.DESTINATIONPATH", destination_);
  const std::vector<std::string> logIn{"database=" + DatabasePath(), "user=SYSDBA", "password=pw"};
  // LogFileName is shared by the whole program; it is put back after the second run.
  const std::string savedLog = LogFileName;
  LogFileName = Folder().Path() + "/VNSWebExp.log";
  std::ostringstream out;
  ASSERT_EQ(RunWebExport(logIn, out), WebExpSucceeded) << out.str();
  // Taken after the good run, because that run itself changes the stored options. The ordered
  // subquery gives both snapshots the same row order.
  const auto stored = Lookup(
      "select list(OPTIONNAME || '=' || coalesce(OPTIONVALUE, ''), ';') from "
      "(select * from QV_SYSOPTIONS order by OPTIONNAME)");

  // The third file's procedure fails after its first row.
  Commit(
      "CREATE OR ALTER PROCEDURE JX_EXP_TSUMWEB (SINCE DATE, EXCLUDEUNITS VARCHAR(4000), "
      "EXCLUDECLASSES VARCHAR(4000), EXCLUDEDISTRICTS VARCHAR(4000), TAXPERIODS VARCHAR(4000)) RETURNS ("
      "PARCELNBR VARCHAR(25), TAXPERIOD VARCHAR(3), TAXBILLNBR NUMERIC(9,0), OWNERNAME VARCHAR(40), "
      "LEVIED NUMERIC(12,2), ADMINFEE NUMERIC(12,2), PAID NUMERIC(12,2), DUE NUMERIC(12,2), "
      "LASTPAIDDATE VARCHAR(10), LASTPAID NUMERIC(12,2)) AS BEGIN PARCELNBR = 'X'; SUSPEND; "
      "LEVIED = 1 / 0; SUSPEND; END");
  // One day later, so that a status file written by the failed run would carry 02-11-2025 and no
  // longer match the golden copy.
  Storage()->SetTestDate(Day(2025, 2, 11));
  std::ostringstream failedOut;
  EXPECT_EQ(RunWebExport(logIn, failedOut), WebExpFailed);
  LogFileName = savedLog;

  // The failure comes while the third file is being read, when the first two have had their turn,
  // yet none of the earlier files may have been replaced.
  for (const char* name : DataFiles) EXPECT_EQ(Written(name), Golden(name)) << name;
  EXPECT_EQ(Written("EXP-STAT.WEB"), Golden("EXP-STAT.WEB"));
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"EXP-STAT.WEB", "LEGALDSC.WEB", "PARCEL.WEB", "TDET.WEB", "TSUM.WEB"}))
      << "no temporary file is left";
  EXPECT_EQ(Lookup("select list(OPTIONNAME || '=' || coalesce(OPTIONVALUE, ''), ';') from "
                   "(select * from QV_SYSOPTIONS order by OPTIONNAME)"),
            stored);
  // The database's message has to reach both the console output and the log file.
  EXPECT_NE(failedOut.str().find("divide by zero"), std::string::npos) << failedOut.str();
  EXPECT_NE(ReadFileText(Folder().Path() + "/VNSWebExp.log").find("divide by zero"), std::string::npos);
}

}  // namespace
