// A roll load on the test run's Firebird server while a clerk at another
// workstation holds a write on one of the unit's bills.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "county_import_fixture.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_server.h"
#include "importexport/rules/importer/importer_registry.h"
#include "support/process/program_process.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Period W24 with unit 010 in a database on the server, loaded from the
// standard roll of three bills; this workstation waits two seconds for a
// lock at most.
class RollLoadWorkstationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = db::testing::FindTestServer();
    if (!Server) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
    Path = Folder.File("tax.fdb");
    CopyTaxSchemaForServer(Path);
    Connection = Server->Connect(Path, Server->login.user, Server->login.password);
    for (const std::string& sql : W24Unit010Sql(WorkedExampleLevies)) Run(sql);
    Run(W24Unit010ControlSql());
    StartStorageUnit();
    Storage()->Database().SetDatabaseName(Server->DatabaseName(Path));
    Storage()->Database().SetParam("user_name", Server->login.user);
    Storage()->Database().SetParam("password", Server->login.password);
    Storage()->Open();
    RegisterTaxRulesRowClasses(*Storage());
    InitializeINIFilename(ParserINIFilename());
    FLockTimeout = db::DefaultLockTimeout();
    db::SetDefaultLockTimeout(2s);
  }
  void TearDown() override {
    if (!Server) return;
    db::SetDefaultLockTimeout(FLockTimeout);
    Importer.reset();
    Storage()->Close();
    EndStorageUnit();
    Connection.reset();
  }
  void Run(const std::string& sql) {
    db::Transaction transaction(*Connection);
    db::Statement statement(*Connection, sql, &transaction);
    statement.Execute();
    statement.Close();
    transaction.Commit();
  }
  std::string Value(const std::string& sql) {
    db::Transaction transaction(*Connection);
    db::Statement statement(*Connection, sql, &transaction);
    statement.Execute();
    return statement.Eof() ? "<none>" : statement.Fields(0).AsString();
  }
  // Parses the roll of the folder for a full load of unit 010.
  void Parse(const std::string& folder) {
    Importer.reset(dynamic_cast<TVNSCustomImportBills*>(CreateImporter(10, *Storage()).release()));
    Importer->ParcelNumbers.FullParcelNbrFormat = "99-999-999;1;_";
    Importer->ParcelNumbers.ParcelNumPrefix.clear();
    SetFullLoadOfW24Unit010(*Importer);
    Importer->SetSourcePath(folder);
    Importer->AddUpdateBatch();
    Importer->ParseFiles();
    ASSERT_EQ(Importer->Errors, 0);
  }
  // Parses the roll of the folder and loads it.
  void Load(const std::string& folder) {
    ASSERT_NO_FATAL_FAILURE(Parse(folder));
    Importer->ImportData();
  }
  std::string BatchStatus() {
    return Value("select STATUS from IMP_BATCH where BATCHID = " + std::to_string(Importer->BatchID));
  }
  // The period's bills, their levy lines and the lines' levy total.
  std::string Roll() {
    return Value(
        "select count(distinct B.TAXBILLID) || ' bills ' || count(D.TAXBILLID) || ' lines ' || sum(D.LEVY_CURRENT) "
        "from TAXBILLS B left join TAXBILLDETAILS D on D.TAXBILLID = B.TAXBILLID where B.TAXPERIOD = 'W24'");
  }

  std::optional<db::testing::TestServer> Server;
  db::testing::TempFolder Folder;
  std::string Path;
  std::unique_ptr<db::Database> Connection;
  std::unique_ptr<TVNSCustomImportBills> Importer;
  std::chrono::seconds FLockTimeout{};
};

// The load waits the lock timeout for the clerk's bill, then stops in words:
// the clear-down and the parcels loaded before are rolled back, the old roll
// stays whole and the load's batch unfinished. Once the clerk is done the
// same roll loads.
TEST_F(RollLoadWorkstationsTest, ALoadMeetingAClerksWriteStopsInWordsAndLeavesTheOldRollWhole) {
  ASSERT_NO_FATAL_FAILURE(Load(std::string(TAX_FIXTURES_DIR) + "/import/standard/"));
  const std::string before = Roll();
  ASSERT_EQ(before, "3 bills 8 lines 1732.2800");
  const std::string samples = std::string(TAX_FIXTURES_DIR) + "/../../resources/samples/";
  {
    TProgramProcess clerk(WORKSTATION_PROGRAM,
                          {"hold", Server->DatabaseName(Path), Server->login.user, Server->login.password,
                           "update TAXBILLDETAILS set LASTPAIDDATE = LASTPAIDDATE where TAXBILLID = (select TAXBILLID "
                           "from TAXBILLS where PARCELNBR = '12-345-001' and TAXPERIOD = 'W24')"});
    ASSERT_EQ(clerk.Char(), '.') << clerk.Rest();
    const auto start = std::chrono::steady_clock::now();
    try {
      Load(samples);
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& refusal) {
      EXPECT_EQ(refusal.what(), RollChangedElsewhereText("010", "", "W24", true));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 7s);
    EXPECT_EQ(Roll(), before);
    EXPECT_EQ(BatchStatus(), "P");
    EXPECT_EQ(clerk.Rest(), "R");
  }
  Load(samples);
  EXPECT_EQ(Importer->Errors, 0);
  EXPECT_EQ(Roll(), "25 bills 105 lines 57037.8800");
}

// Other records the load writes: a parcel the roll adds that a clerk has
// just added too (its key), the unit's control row. Each stops the load in
// the same words, and a trial run in its own, changing nothing.
TEST_F(RollLoadWorkstationsTest, ALoadOrTrialRunMeetingAnotherWorkstationsWriteOnAnyOfItsRecordsStopsInWords) {
  ASSERT_NO_FATAL_FAILURE(Load(std::string(TAX_FIXTURES_DIR) + "/import/standard/"));
  const std::string before = Roll();
  const std::string control =
      "select TAXROLLDATE || '|' || coalesce(SETTLEMENTIMPORTDATE, '-') || '|' || ADMINFEERATE from TAXUNITCONTROL "
      "where TAXUNIT = '010' and TAXPERIOD = 'W24'";
  const std::string controlBefore = Value(control);
  const std::string samples = std::string(TAX_FIXTURES_DIR) + "/../../resources/samples/";
  const std::string parcelColumns = Value(
      "select list(trim(RDB$FIELD_NAME), ', ') from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'PARCELS' and "
      "RDB$FIELD_NAME <> 'PARCELNBR' and RDB$UPDATE_FLAG = 1 and coalesce(RDB$SYSTEM_FLAG, 0) = 0");
  const std::string newParcel = "insert into PARCELS (PARCELNBR, " + parcelColumns + ") select '12-345-004', " +
                                parcelColumns + " from PARCELS where PARCELNBR = '12-345-001'";
  ASSERT_EQ(Value("select count(*) from PARCELS where PARCELNBR = '12-345-004'"), "0");
  struct TCase {
    const char* What;
    std::string Held;
    bool IsImport;
  };
  const std::vector<TCase> cases = {
      {"a parcel the roll adds, added at another workstation", newParcel, true},
      {"the unit's control row",
       "update TAXUNITCONTROL set ADMINFEERATE = 2 where TAXUNIT = '010' and TAXPERIOD = 'W24'", true},
      {"a bill, in a trial run",
       "update TAXBILLS set TAXBILLNBR = TAXBILLNBR where PARCELNBR = '12-345-001' and TAXPERIOD = 'W24'", false},
      {"a parcel the roll adds, in a trial run", newParcel, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TProgramProcess clerk(WORKSTATION_PROGRAM,
                          {"hold", Server->DatabaseName(Path), Server->login.user, Server->login.password, c.Held});
    ASSERT_EQ(clerk.Char(), '.') << clerk.Rest();
    ASSERT_NO_FATAL_FAILURE(Parse(samples));
    // A later roll date, so that the load writes the control row.
    Importer->Taxrolldate = EncodeDate(2024, 12, 2);
    const std::string status = BatchStatus();
    try {
      if (c.IsImport) {
        Importer->ImportData();
      } else {
        Importer->ValidateData();
      }
      ADD_FAILURE() << "went through";
    } catch (const std::exception& refusal) {
      EXPECT_EQ(refusal.what(), RollChangedElsewhereText("010", "", "W24", c.IsImport));
    }
    EXPECT_EQ(Roll(), before);
    EXPECT_EQ(BatchStatus(), status);
    EXPECT_EQ(Value(control), controlBefore);
    EXPECT_EQ(clerk.Rest(), "R");
  }
  EXPECT_EQ(Value("select count(*) from PARCELS where PARCELNBR = '12-345-004'"), "0");
}

}  // namespace
