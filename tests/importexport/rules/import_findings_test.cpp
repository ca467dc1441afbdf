/*
 * Checks the path of import findings from their sources (direct calls, row errors of the ASCII
 * importer, stored procedures) to the event log. While a logger is held, findings go to the log
 * under its process; without one they are stored in the error table or kept in memory and can be
 * moved to the log later. Loggers are counted, so each AcquireLogger needs its ReleaseLogger. The
 * last test checks the file masks on their own.
 */
#include "importexport/rules/importer/import_findings.h"

#include <gtest/gtest.h>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/string_list.h"
#include "importexport/rules/engine/ascii_importer.h"
#include "importexport/rules/importer/file_masks.h"
#include "support/schema/tax_schema.h"

namespace {

class ImportFindingsTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  void SetUp() override {
    DatabaseTest::SetUp();
    Shared = std::make_unique<db::Transaction>(Db());
    Findings = std::make_unique<TVNSImportFindings>(Db(), *Shared);
    Findings->Source = "QV";
    Findings->Category = "Load County Files";
  }
  // The findings object was built on the Shared transaction, so it goes first, and both go before
  // the base class tears down the database.
  void TearDown() override {
    Findings.reset();
    Shared.reset();
    DatabaseTest::TearDown();
  }

  // The committed entries of a process: type|description|subdata.
  std::vector<std::string> Logged(const std::string& process) {
    db::Transaction reader(Db());
    db::Statement query(Db(),
                        "select ENTRY_TYPE, ENTRY_DESCRIPTION, ENTRY_SUBDATA from SY_EVT_ENTRIES"
                        " where ENTRY_PROCESS = :P order by ENTRY_ID",
                        &reader);
    query.ParamByName("P").SetString(process);
    std::vector<std::string> rows;
    for (query.Execute(); !query.Eof(); query.Next())
      rows.push_back(query.Fields(0).AsString() + "|" + query.Fields(1).AsString() + "|" + query.Fields(2).AsString());
    return rows;
  }

  std::unique_ptr<db::Transaction> Shared;
  std::unique_ptr<TVNSImportFindings> Findings;
};

TEST_F(ImportFindingsTest, LoggedFindingsBySeverityWithTheirPlace) {
  Findings->AcquireLogger();
  // The severity picks the entry type: -1 gives I, 0 gives W, 50 and 99 give C, and 100 gives E.
  // The file, the line and the trimmed source text in brackets are added only where they are
  // given. The last entry is cut to 255 characters: "12-004: " takes 8, which leaves 247 of the
  // 300.
  Findings->LogImportError("", "", "", "Start", -1, 0);
  Findings->LogImportError("12-001", "TSUMW24.010", " bad digit ", "Value dropped", 0, 7);
  Findings->LogImportError("12-002", "", "", "Class unknown", 50, 0);
  Findings->LogImportError("12-003", "", "", "Levy unknown", 99, 0);
  Findings->LogImportError("12-004", "", "", std::string(300, 'x'), 100, 0);
  EXPECT_EQ(Logged(Findings->LogProcessID),
            (std::vector<std::string>{"I|Start|", "W|12-001: Value dropped in TSUMW24.010, line 7 [bad digit]|",
                                      "C|12-002: Class unknown|", "C|12-003: Levy unknown|",
                                      "E|12-004: " + std::string(247, 'x') + "|"}));
  // The info entry counts in none of the three totals.
  Findings->CountLoggedFindings();
  EXPECT_EQ(Findings->Errors, 1);
  EXPECT_EQ(Findings->Warnings, 1);
  EXPECT_EQ(Findings->CriticalWarnings, 2);
  Findings->ReleaseLogger();
}

TEST_F(ImportFindingsTest, WithoutLoggerFindingsAreStoredAsBoundValues) {
  // The quotes show that the values are bound and not pasted into the SQL. Control characters
  // become one blank each, so "\r\n" leaves two. The parcel is cut to 25 characters: "12-'001 " is
  // 8 and 17 nines follow.
  Findings->LogImportError("12-'001\t" + std::string(30, '9'), "O'Brien.txt", "it's\r\nbroken", "Don't\x01load", 100,
                           3);
  db::Statement query(Db(),
                      "select PARCELNBR, SOURCEFILE, SOURCELINE, SEVERITY, DESCRIPTION, SOURCEERROR from IMP_ERROR_LOG",
                      Shared.get());
  query.Execute();
  ASSERT_FALSE(query.Eof());
  EXPECT_EQ(query.Fields(0).AsString(), "12-'001 " + std::string(17, '9'));
  EXPECT_EQ(query.Fields(1).AsString(), "O'Brien.txt");
  EXPECT_EQ(query.Fields(2).AsInteger(), 3);
  EXPECT_EQ(query.Fields(3).AsInteger(), 100);
  EXPECT_EQ(query.Fields(4).AsString(), "Don't load");
  EXPECT_EQ(query.Fields(5).AsString(), "it's  broken");
  query.Close();
}

TEST_F(ImportFindingsTest, RowErrorsCountUpToTheLimit) {
  Findings->MaxErrors = 3;
  Findings->AcquireLogger();
  auto rowError = [](int64_t line, bool warning) {
    return TAsciiImportError{line, "Bad line", warning, (line - 1) * 10, "parcels, line " + std::to_string(line)};
  };
  Findings->HandleRowError(rowError(1, true), "/data/in/parcels.txt");
  Findings->HandleRowError(rowError(2, false), "/data/in/parcels.txt");
  Findings->HandleRowError(rowError(3, true), "/data/in/parcels.txt");
  Findings->HandleRowError(rowError(4, false), "/data/in/parcels.txt");
  try {
    Findings->HandleRowError(rowError(5, false), "/data/in/parcels.txt");
    ADD_FAILURE() << "the limit was not reached";
  } catch (const EVNSImportExceptionMaxError& error) {
    EXPECT_STREQ(error.what(), "Maximum Error Count reached");
  }
  // The error that reaches the limit is counted and logged before the exception leaves, hence 3
  // errors and 5 entries.
  EXPECT_EQ(Findings->Errors, 3);
  EXPECT_EQ(Findings->Warnings, 2);
  const auto logged = Logged(Findings->LogProcessID);
  ASSERT_EQ(logged.size(), 5u);
  // The subdata holds the file name without its folder, then the line and the offset.
  EXPECT_EQ(logged[1], "E|parcels, line 2: Bad line|parcels.txt/2/10");
  EXPECT_EQ(logged[2], "W|parcels, line 3: Bad line|parcels.txt/3/20");
  Findings->ReleaseLogger();
}

TEST_F(ImportFindingsTest, WithoutLoggerRowErrorsAreKeptAndWrittenLaterAsWarningsOrCriticals) {
  // With no logger the row errors wait in Records, already cleaned of control characters: the tab
  // becomes a blank.
  Findings->HandleRowError({2, "Bad\tline", false, 47, "parcels, line 2"}, "parcels.txt");
  Findings->HandleRowError({3, "Odd line", true, 90, "parcels, line 3"}, "parcels.txt");
  ASSERT_EQ(Findings->Records.size(), 2u);
  EXPECT_EQ(Findings->Records[0].Description, "Bad line");
  Findings->AcquireLogger();
  // WriteWarnings needs a logger to write to and empties Records afterwards. A kept row error is
  // written as C, not as the E it would have been with a logger at hand, and its place is now
  // built from the file name and line.
  Findings->WriteWarnings();
  EXPECT_TRUE(Findings->Records.empty());
  EXPECT_EQ(Logged(Findings->LogProcessID),
            (std::vector<std::string>{"C|Bad line in parcels.txt, line 2|", "W|Odd line in parcels.txt, line 3|"}));
  Findings->ReleaseLogger();
}

TEST_F(ImportFindingsTest, ProceduresFindingsMoveToTheLogAndErrorParcelsAreListed) {
  db::Statement finding(Db(), "execute procedure TAX_IMPORT.FINDING(:PARCEL, '', 0, :SEVERITY, :TEXT, '')",
                        Shared.get());
  const struct {
    const char* parcel;
    int severity;
    const char* text;
  } rows[] = {
      {"12-001", 100, "No levy"}, {"", 100, "Unit missing"}, {"12-002", 50, "Odd class"}, {"12-003", -5, "Noted"}};
  for (const auto& row : rows) {
    finding.ParamByName("PARCEL").SetString(row.parcel);
    finding.ParamByName("SEVERITY").SetInt32(row.severity);
    finding.ParamByName("TEXT").SetString(row.text);
    finding.Execute();
    // The statement is closed after each run so that it can be executed again with the next row's
    // values.
    finding.Close();
  }
  Findings->AcquireLogger();
  TStringList errorParcels;
  Findings->XFerImpErrorsToLogger(&errorParcels);
  // Rolling back Shared takes away what the procedures wrote there, but the moved entries stay,
  // because the log is committed separately.
  Shared->Rollback();
  EXPECT_EQ(Logged(Findings->LogProcessID), (std::vector<std::string>{"E|12-001: No levy|", "E|Unit missing|",
                                                                      "C|12-002: Odd class|", "I|12-003: Noted|"}));
  // Only a finding of error severity that names a parcel is listed: "Unit missing" has no parcel,
  // and 50 and -5 are not errors.
  ASSERT_EQ(errorParcels.Count(), 1);
  EXPECT_EQ(errorParcels[0], "12-001");
  Findings->ReleaseLogger();
}

// A subclass's after-transfer step sees the moved rows and logs with them,
// in the same commit of the log.
class TSummingFindings : public TVNSImportFindings {
 public:
  using TVNSImportFindings::TVNSImportFindings;
  std::vector<TVNSImportErrorRow> Seen;

 protected:
  // The logger may be null, so it is tested before use. The rows are copied because the test looks
  // at them after the transfer has returned.
  void ProcPostProcess(TStorageTrxLogger* logger, const std::vector<TVNSImportErrorRow>& rows) override {
    Seen = rows;
    if (logger) logger->LogInfoMsg(std::to_string(rows.size()) + " findings");
  }
};

TEST_F(ImportFindingsTest, TheStepAfterTheTransferGetsTheMovedRows) {
  db::Statement finding(Db(), "execute procedure TAX_IMPORT.FINDING('12-001', 'TDET', 7, 100, 'No levy', 'X1')",
                        Shared.get());
  finding.Execute();
  finding.Close();
  TSummingFindings findings(Db(), *Shared);
  findings.AcquireLogger();
  // The list of error parcels is optional, and null means that it is not wanted.
  findings.XFerImpErrorsToLogger(nullptr);
  Shared->Rollback();
  EXPECT_EQ(Logged(findings.LogProcessID), (std::vector<std::string>{"E|12-001: No levy|", "I|1 findings|"}));
  ASSERT_EQ(findings.Seen.size(), 1u);
  const TVNSImportErrorRow& row = findings.Seen[0];
  // The row carries the procedure's arguments in their order: parcel, file, line, severity,
  // description and source text.
  EXPECT_EQ(row.ParcelNbr + "|" + row.SourceFile + "|" + std::to_string(row.SourceLine) + "|" +
                std::to_string(row.Severity) + "|" + row.Description + "|" + row.SourceError,
            "12-001|TDET|7|100|No levy|X1");
  findings.ReleaseLogger();
}

TEST_F(ImportFindingsTest, LoggerIsSharedByReferenceAndEachNewOneIsANewProcess) {
  Findings->AcquireLogger();
  const std::string first = Findings->LogProcessID;
  // The second acquire takes another reference to the same logger, so it needs two releases to go.
  // The process ID is kept after the last release, so the log can still be looked up. One release
  // too many fails the assertion, and the next acquire starts a new process.
  Findings->AcquireLogger();
  EXPECT_EQ(Findings->LogProcessID, first);
  Findings->ReleaseLogger();
  EXPECT_NE(Findings->Logger(), nullptr);
  Findings->ReleaseLogger();
  EXPECT_EQ(Findings->Logger(), nullptr);
  EXPECT_EQ(Findings->LogProcessID, first);
  EXPECT_THROW(Findings->ReleaseLogger(), EAssertionFailed);
  Findings->AcquireLogger();
  EXPECT_NE(Findings->LogProcessID, first);
  Findings->ReleaseLogger();
}

TEST(ImportFileMasks, FirstMatchingMaskGivesTheValue) {
  TStringList map;
  map.Add(
      "TSUM*.0?"
      "?=IMP_TSUM");
  map.Add("tdet*.*=IMP_TDET");
  map.Add("*.txt=IMP_LEGAL");
  const std::pair<const char*, const char*> cases[] = {
      {"TSUMW24.010", "IMP_TSUM"}, {"tsumw24.010", "IMP_TSUM"}, {"TSUMW24.1001", ""}, {"TDETW24.010", "IMP_TDET"},
      {"legal.TXT", "IMP_LEGAL"},  {"TSUMW24.110", ""},         {"notes.doc", ""}};
  for (const auto& [name, table] : cases) {
    std::string value = "stale";
    WildcardMap(map, name, value);
    EXPECT_EQ(value, table) << name;
  }
}

}  // namespace
