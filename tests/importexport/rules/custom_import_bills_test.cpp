/*
 * Runs the validating, loading and configuration steps of the bill importer on rows that SQL has
 * already staged, so no file is parsed here. A test commits a staged batch, points an importer at
 * its number and compares the tables, the logged entries and the progress texts afterwards. The
 * progress callback doubles as the way to cancel, by throwing at a chosen text. A second importer
 * class overrides one configuration step to show when its work is committed.
 */
#include "importexport/rules/bills/custom_import_bills.h"

#include <gtest/gtest.h>

#include "county_import_fixture.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/database/abort_exception.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/string_list.h"
#include "importexport/rules/engine/ascii_importer.h"
#include "support/data/procedures/tax_roll_staging.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

class TStagedRollImporter : public TVNSCustomImportBills {
 public:
  using TVNSCustomImportBills::TVNSCustomImportBills;
  // The staged parcel numbers already have their final form, so they pass through unchanged.
  void ConvertedParcelNum(const std::string& parcel, std::string& text) override { text = parcel; }
};

// A staged roll of unit 010 for W24 (levies L01 and L02) under batch 1, and
// the unit's control row.
class CustomImportBillsTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    Commit(TaxRollLevySetupSql(2));
    // Unlike the default control row, this one has a minimum fee of 3.5, no fee levy (id 0) and
    // interest on the fee.
    Commit(W24Unit010ControlSql("3.5", 0, true));
    Importer = NewImporter(1);
  }
  void TearDown() override {
    Importer.reset();
    TaxRulesDatabaseTest::TearDown();
  }

  std::unique_ptr<TStagedRollImporter> NewImporter(int batch) {
    auto importer = std::make_unique<TStagedRollImporter>(Store());
    SetFullLoadOfW24Unit010(*importer);
    // The number is set directly in place of AddUpdateBatch, because TaxRollStagingSql stages the
    // batch under a number the test chooses. That batch has to be committed before the importer
    // validates or imports.
    importer->BatchID = batch;
    importer->OnProgress = [this](TVNSCustomImporter&, int64_t, int64_t, const std::string& text) {
      Progress.push_back(text);
      // Throwing from the callback cancels the load from inside, at the moment this progress text
      // is reported.
      if (text == CancelAt) throw EAbort();
    };
    return importer;
  }

  int Count(const std::string& sql) { return std::stoi(Lookup("select count(*) from " + sql).value_or("-1")); }

  std::vector<std::string> Logged(const std::string& process) {
    std::vector<std::string> rows;
    db::Transaction reader(Db());
    db::Statement query(Db(),
                        "select ENTRY_TYPE || '|' || ENTRY_DESCRIPTION from SY_EVT_ENTRIES"
                        " where ENTRY_PROCESS = :P and ENTRY_TYPE <> 'I' order by ENTRY_ID",
                        &reader);
    query.ParamByName("P").SetString(process);
    for (query.Execute(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsString());
    return rows;
  }

  // The unit's bills as they stand: id, parcel and levy.
  std::string Bills() {
    // The sum of the ids is part of the text so that bills deleted and inserted again under new
    // ids show up even when count and levy agree.
    return Lookup(
               "select count(*) || '/' || coalesce(sum(TAXBILLID), 0) || '/' || coalesce(sum(LEVY_CURRENT), 0) "
               "from TAXBILLDETAILS")
        .value_or("");
  }

  std::unique_ptr<TStagedRollImporter> Importer;
  std::vector<std::string> Progress;
  // The default matches none of the progress texts, so nothing is cancelled.
  std::string CancelAt = "-";
};

// The first line matches class 201 and so changes parcel 1 only. The second has four parts before
// the "=" where the others have five, and is logged as invalid. The third asks for season S and
// the fourth for unit 020, so neither touches this W24 roll of unit 010.
TEST_F(CustomImportBillsTest, ALevyMapRemapsItsClassOnlyAndLogsMalformedLines) {
  Commit(TaxRollStagingSql(1, 2, 2));
  Commit("update IMP_TDET set TAXNUMBER = 'AB' where TAXNUMBER = 'L01'");
  TStringList map;
  map.Add("*/*/*/201/AB=CD");
  map.Add("2010/W/010/201=XX");
  map.Add("*/S/*/*/AB=ZZ");
  map.Add("*/*/020/*/AB=YY");
  // ApplyLevyMap is called on its own here, so the test takes the logger itself and releases it
  // before reading the entries.
  Importer->AcquireLogger();
  {
    TProcedureWork work(Store());
    Importer->ApplyLevyMap(map);
    // Without this the remapped rows would not be there for the lookup below, which reads after
    // the work has ended.
    work.Apply();
  }
  Importer->ReleaseLogger();
  // Parcel 1 is of class 201, parcel 2 of class 100.
  EXPECT_EQ(Lookup("select list(PARCELNBR || '=' || trim(TAXNUMBER) || REMAPPEDYN, ',') from "
                   "(select * from IMP_TDET order by PARCELNBR, TAXNUMBER)"),
            "12-000-000001=CDN,12-000-000001=L02N,12-000-000002=ABN,12-000-000002=L02N");
  EXPECT_EQ(Logged(Importer->LogProcessID),
            std::vector<std::string>{"E|*: Invalid Levy Mapping 2010/W/010/201 in *, line -1"});
}

// The load takes 200 parcels a call, so 450 parcels need three calls (200, 200, 50). Validation
// reports the same progress as a load through all 450 parcels, yet leaves the target tables empty
// and keeps its one finding in the log.
TEST_F(CustomImportBillsTest, AValidationLeavesOnlyItsFindingsAndTheImportLoadsAndClosesTheBatch) {
  Commit(TaxRollStagingSql(1, 450, 1));
  Commit("update IMP_TDET set TAXNUMBER = 'NOPE' where PARCELNBR = '12-000-000300'");
  Importer->ValidateData();
  EXPECT_FALSE(Importer->IsImport());
  // The load procedure answers no last parcel once a call loads fewer than its 200.
  EXPECT_EQ(Progress, (std::vector<std::string>{"Parcels (0/450)", "Parcels (200/450)", "Parcels (400/450)",
                                                "Parcels (450/450)"}));
  EXPECT_EQ(Logged(Importer->LogProcessID),
            std::vector<std::string>{"E|12-000-000300: Levy NOPE is not defined for tax period W24"});
  EXPECT_EQ(Importer->Errors, 1);
  for (const char* table : {"PARCELS", "QV_CONTACTS", "PARCELCONTACTS", "TAXBILLS", "TAXBILLDETAILS"})
    EXPECT_EQ(Count(table), 0) << table;

  // Repairs the staged levy so that the same importer and batch can go on to the import, whose
  // error count starts again from 0.
  Commit("update IMP_TDET set TAXNUMBER = 'L01' where PARCELNBR = '12-000-000300'");
  Importer->ImportData();
  EXPECT_TRUE(Importer->IsImport());
  EXPECT_EQ(Importer->Errors, 0);
  EXPECT_EQ(Count("PARCELS"), 450);
  EXPECT_EQ(Count("TAXBILLS where TAXPERIOD = 'W24'"), 450);
  EXPECT_EQ(Count("TAXBILLDETAILS"), 450);
  // The control row began with settlement date 2025-03-01 and settlement import date 2024-12-05;
  // the import empties the first and sets the second to today.
  EXPECT_EQ(Lookup("select TAXROLLDATE || '/' || cast(SETTLEMENTIMPORTDATE as date) || '/' || "
                   "coalesce(SETTLEMENTDATE, 'none') from TAXUNITCONTROL where TAXPERIOD = 'W24'"),
            "2024-12-01/" + Lookup("select current_date from rdb$database").value_or("") + "/none");
  EXPECT_EQ(Lookup("select INITTYPE || '/' || OFFICIALDATE from ASSESSMENTYEARCONTROL where ASSESSMENTYEAR = 2024 "
                   "and TAXUNIT = '010'"),
            "I/2024-03-01");
  EXPECT_EQ(Lookup("select STATUS from IMP_BATCH where BATCHID = 1"), "F");
  // The staged rows of the batch are gone once it is loaded.
  for (const char* table : {"IMP_TSUM", "IMP_TDET", "IMP_LEGAL", "IMP_CONTACT"})
    EXPECT_EQ(Count(std::string(table) + " where BATCHID = 1"), 0) << table;
}

TEST_F(CustomImportBillsTest, AFutureTaxRollDateClearsTheSettlementImportDate) {
  Commit(TaxRollStagingSql(1, 3, 1));
  // Counted from the server's date, so the roll date lies ahead whenever the test runs.
  Importer->Taxrolldate = Store().CurrentDate() + 30;
  Importer->ImportData();
  // Cleared means a date in the year 100, not a null, so code that reads this column has to know
  // that value.
  EXPECT_EQ(Lookup("select extract(year from SETTLEMENTIMPORTDATE) from TAXUNITCONTROL where TAXPERIOD = 'W24'"),
            "100");
}

TEST_F(CustomImportBillsTest, AFailedOrCancelledImportLeavesTheUnitsBillsAndTheBatchAsTheyWere) {
  Commit("create exception IMPORT_TEST_FAILURE 'forced failure'");
  // Parcel 401 is the first of the third call, after 400 parcels went in. The first batch has five
  // parcels and passes the trigger.
  Commit(
      "create trigger FAIL_ON_PARCEL_401 for TAXBILLS before insert as begin "
      "if (new.PARCELNBR = '12-000-000401') then exception IMPORT_TEST_FAILURE; end");
  Commit(TaxRollStagingSql(1, 5, 1));
  Importer->ImportData();
  const std::string before = Bills();
  ASSERT_EQ(before.substr(0, 2), "5/");

  Commit(TaxRollStagingSql(2, 450, 1));
  struct Case {
    const char* what;
    std::string cancelAt;
  };
  // Both cases end on the same progress text: the trigger stops the third call, and the cancel
  // throws once the second is reported. All 400 parcels loaded by then have to be undone, not just
  // those of the last call.
  for (const Case& c : {Case{"failure in the third call", "-"}, Case{"cancel after the second", "Parcels (400/450)"}}) {
    SCOPED_TRACE(c.what);
    CancelAt = c.cancelAt;
    Progress.clear();
    // A fresh importer for each case hides the fixture's member, which has already loaded batch 1.
    auto importer = NewImporter(2);
    EXPECT_ANY_THROW(importer->ImportData());
    EXPECT_EQ(Bills(), before);
    EXPECT_EQ(Count("PARCELS"), 5);
    EXPECT_EQ(Lookup("select STATUS from IMP_BATCH where BATCHID = 2"), "P");
    EXPECT_EQ(Count("IMP_TSUM where BATCHID = 2"), 450);
    EXPECT_EQ(Progress.back(), "Parcels (400/450)");
  }
}

TEST_F(CustomImportBillsTest, FinalWarningsAskForLeviesOfUnknownAuthority) {
  std::string text;
  Importer->FinalWarnings(text);
  EXPECT_EQ(text, "");
  Commit("update TAXES set AUTHORITYCODE = 'UNKNOWN' where UITAXCODE = 'L02'");
  Importer->FinalWarnings(text);
  EXPECT_EQ(text,
            "Update all Levy Defs assigned to UNKNOWN authority and verify your Administration Fee rate - These could "
            "not be determined by the Importer and will need to be corrected for tax bill Edits and Splits.");
}

}  // namespace

namespace {

// A configuration loader that adds a tax period and, when asked, reports a
// row error as a reader would.
class TConfigImporter : public TStagedRollImporter {
 public:
  using TStagedRollImporter::TStagedRollImporter;
  // The inserted period is a trace: whether S25 can be found afterwards tells if the step was
  // committed.
  void ImportClasses(bool isImport) override {
    StepWasImport = IsImport();
    auto insert = Storage().GetNewQuery();
    insert->SetSql("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S25', 'Summer 2025', 2025)");
    insert->Execute();
    insert->Close();
    // Reports the error without throwing, so the step runs to its end and only the error count can
    // hold back the commit.
    if (FailARow) HandleRowError(TAsciiImportError{3, "bad class", false, 40, "CLASSES, line 3"}, "CLASSES.TXT");
  }
  bool FailARow = false;
  bool StepWasImport = false;
};

TEST_F(CustomImportBillsTest, TheConfigurationStepCommitsOnlyAnImportWithoutFailedRows) {
  struct Case {
    bool import;
    bool failRow;
    int periods;
  };
  // The case that commits comes last, because its S25 row stays and would spoil the zero counts of
  // the other two.
  for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{true, false, 1}}) {
    TConfigImporter importer(Store());
    // Turns on the step that calls ImportClasses.
    importer.UpdateClasses = true;
    importer.FailARow = c.failRow;
    if (c.import) {
      importer.ImportConfigData();
    } else {
      importer.ValidateConfigData();
    }
    EXPECT_EQ(importer.Errors, c.failRow ? 1 : 0);
    EXPECT_EQ(importer.StepWasImport, c.import) << "the step knows whether it imports";
    EXPECT_EQ(Count("TAXPERIODS where TAXPERIOD = 'S25'"), c.periods) << c.import << c.failRow;
  }
}

}  // namespace
