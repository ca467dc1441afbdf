/*
 * Runs settlement exports against a test database whose procedures return a few fixed rows, and
 * checks the text files, the zip archive, the questions, the messages and the mail link that
 * result. Rows pass from the procedures into text files in the output folder, which are packed
 * into the archive and then deleted, so a successful run leaves just the zip. Configure fills in a
 * run and points its callbacks at the fixture's vectors, where the test reads what was asked,
 * shown or made. A test that wants other settings changes them after Configure and before Run. The
 * template test checks file names alone and needs no database.
 */
#include "importexport/rules/settlement/settlement_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ground/db/database.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/string_list.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/zip/zip_archive.h"

namespace {

// Stand-ins for the export procedures with their argument lists: unit 010
// has two bills with levy lines, unit 020 bills without levy lines; the
// count mode answers through the flag argument.
void CreateSettlementProcedures(db::Database& db) {
  // The period and both dates are joined into OWNER so that a test can read in the summary file
  // which arguments the run passed. A null date would make the whole OWNER null, so the expected
  // text also shows that unset dates arrive as real dates.
  db.ExecuteImmediate(
      "create procedure QV_EXPORT_QOR_TAXBILL (TAXPERIOD varchar(3), TAXUNIT varchar(3), VILLAGECODE varchar(3),"
      " D1 date, D2 date, COUNTYN varchar(1)) returns (PARCELNBR char(24), OWNER char(30)) as begin"
      "  if (COUNTYN = 'Y') then begin PARCELNBR = '2'; suspend; exit; end"
      "  PARCELNBR = TAXUNIT || '-001'; OWNER = TAXPERIOD || ' ' || D1 || ' ' || D2; suspend;"
      "  PARCELNBR = TAXUNIT || '-002'; suspend; end");
  // LEVY echoes REMAPSQL, which lets the detail file prove that the run hands its remap text on.
  // LEVY holds ten characters, so a longer remap text would fail here with a truncation error.
  // Units other than 010 leave before the suspend and yield no row at all.
  db.ExecuteImmediate(
      "create procedure QV_EXPORT_QOR_DETAIL (TAXPERIOD varchar(3), TAXUNIT varchar(3), VILLAGECODE varchar(3),"
      " INCLUDEYN varchar(1), REMAPSQL varchar(8000)) returns (PARCELNBR char(24), LEVY char(10)) as begin"
      "  if (TAXUNIT <> '010') then exit;"
      "  PARCELNBR = '010-001'; LEVY = REMAPSQL; suspend; end");
  // One row for whatever unit is asked, made of the arguments themselves, so the line in the file
  // tells which unit and dates the export ran for.
  db.ExecuteImmediate(
      "create procedure QV_EXPORT_HALVERN_TAXBILL (TAXPERIOD varchar(3), TAXUNIT varchar(3),"
      " VILLAGECODE varchar(3), INCLUDEYN varchar(1), D1 date, D2 date) returns (LINE char(40)) as begin"
      "  LINE = TAXUNIT || VILLAGECODE || ' ' || D1 || ' ' || D2; suspend; end");
}

db::testing::DatabaseTemplate& SettlementProcedures() {
  // Built on the first call and then shared by later tests of the process, so the procedures need
  // not be declared for each of them.
  static db::testing::DatabaseTemplate t("settlement_procedures", &CreateSettlementProcedures,
                                         db::testing::ProgramBuildStamp());
  return t;
}

class SettlementExportTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &SettlementProcedures(); }

  void SetUp() override {
    DatabaseTest::SetUp();
    // The trailing slash matters: the tests and the expanded templates append file names directly
    // to this string.
    folder_ = Folder().File("settle/");
    std::filesystem::create_directory(folder_);
    // Catches mail links in links_ instead of opening a mail program. The lambda holds this
    // fixture's address, so TearDown must put the earlier opener back before the fixture is gone.
    previousOpener_ = SetMailLinkOpener([this](const std::string& link) { links_.push_back(link); });
  }
  void TearDown() override {
    SetMailLinkOpener(previousOpener_);
    DatabaseTest::TearDown();
  }

  // Prepares a run for period W24 with the regular, non-village file names of the key. The
  // callbacks capture the fixture and append to its vectors, which are not cleared between runs: a
  // test with several runs sees their entries added up unless it clears them itself.
  void Configure(TSettlementExport& run, const std::string& key, const std::string& unit) {
    run.Database = &Db();
    run.Key = key;
    run.Period = "W24";
    run.TaxUnit = unit;
    run.RemapSQL = "uitaxcode";
    run.Files = ExpandSettlementFiles(SettlementFileTemplate(key, false), folder_, "W24", unit, false);
    run.Confirm = [this](const std::string& question) {
      questions_.push_back(question);
      // Read when the question is asked, so a change of answer_ also affects a run that is already
      // configured.
      return answer_;
    };
    run.ShowMessage = [this](const std::string& text) { messages_.push_back(text); };
    run.OnArchiveMade = [this](const std::string& archive) { made_.push_back(archive); };
    run.OnStepsEnded = [this] { ++ended_; };
  }
  std::vector<std::string> FolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no guaranteed order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> ArchiveLines(const std::string& archive, size_t entry) {
    std::istringstream text(TZipArchive(archive).ReadEntry(entry));
    std::vector<std::string> lines;
    // Splits at the line feed only: the carriage return of a CRLF ending stays on the line, which
    // is why expected lines end in \r and are one character longer than the record.
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  std::string folder_;
  bool answer_ = true;
  std::vector<std::string> questions_;
  std::vector<std::string> messages_;
  std::vector<std::string> made_;
  int ended_ = 0;  // runs whose steps ended without a failure
  std::vector<std::string> links_;
  TMailLinkOpener previousOpener_;
};

TEST(SettlementFiles, TemplatesExpandForEachType) {
  struct Case {
    const char* key;
    bool nameChanges;
    const char* period;
    const char* unit;
    bool village;
    std::vector<std::string> lines;
  };
  // A village changes the U before the unit number to V, as in S24-V121.zip. An empty period or
  // unit shows as xxx, giving xxx-Uxxx.xml for XML. The name-change files leave the period out,
  // and the Halvern archive carries neither period nor unit.
  const Case cases[] = {
      {"QOR-DOS",
       false,
       "W24",
       "010",
       false,
       {"File Names: /s/TSUMW24.010", "File Names: /s/TDETW24.010", "", "Send to County: /s/W24-U010.zip"}},
      {"BS&A",
       false,
       "S24",
       "121",
       true,
       {"File Names: /s/TSUMS24.121", "File Names: /s/TDETS24.121", "", "Send to County: /s/S24-V121.zip"}},
      {"HALVERN COUNTY",
       false,
       "W24",
       "020",
       false,
       {"File Names: /s/TRAPMT.020", "", "Send to County: /s/TRAPMT.zip"}},
      {"OSTREL COUNTY",
       false,
       "W24",
       "010",
       false,
       {"File Names: /s/PAID010.asc", "", "Send to County: /s/UNIT010.zip"}},
      {"XML", false, "", "", false, {"File Names: /s/xxx-Uxxx.xml", "", "Send to County: /s/xxx-Uxxx.zip"}},
      {"QOR-DOS", true, "", "010", false, {"File Names: /s/NAMES.010", "", "Send to County: /s/NAMES010.zip"}},
      {"XML", true, "", "010", false, {"File Names: /s/NAMES010.XML", "", "Send to County: /s/NAMES010.zip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const TSettlementFiles files =
        ExpandSettlementFiles(SettlementFileTemplate(c.key, c.nameChanges), "/s/", c.period, c.unit, c.village);
    EXPECT_EQ(SettlementFileListLines(files), c.lines);
  }
  TStringList items;
  TStringList keys;
  SettlementImportTypes(&items, &keys);
  // Either list may be left out by the caller; this call passes neither and must simply return.
  SettlementImportTypes(nullptr, nullptr);
  EXPECT_EQ(items.Text(), TStringList({"Standard Settlement", "Halvern County", "BS&A", "Mavrel Format"}).Text());
  EXPECT_EQ(keys.Text(), TStringList({"QOR-DOS", "HALVERN COUNTY", "BS&A", "XML"}).Text());
}

TEST_F(SettlementExportTest, StandardSettlementPacksBothFilesAndDeletesThem) {
  TSettlementExport run;
  Configure(run, "QOR-DOS", "010");
  std::vector<std::string> progress;
  run.OnStep = [&progress](int step, int steps) {
    progress.push_back("step " + std::to_string(step) + " of " + std::to_string(steps));
  };
  run.OnPackProgress = [&progress](int percent) {
    // Only the final percentage is recorded, as the number of calls in between is of no interest.
    // The expected list then shows that 100 is reported once, after the last step has begun.
    if (percent == 100) progress.push_back("packed");
  };
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(progress, (std::vector<std::string>{"step 1 of 3", "step 2 of 3", "step 3 of 3", "packed"}));
  EXPECT_EQ(FolderFiles(folder_), std::vector<std::string>{"W24-U010.zip"});
  EXPECT_EQ(made_, std::vector<std::string>{folder_ + "W24-U010.zip"});
  TZipArchive zip(folder_ + "W24-U010.zip");
  ASSERT_EQ(zip.Count(), 2u);
  EXPECT_EQ(zip.EntryName(0), "TSUMW24.010");
  EXPECT_EQ(zip.EntryName(1), "TDETW24.010");
  const std::vector<std::string> summary = ArchiveLines(folder_ + "W24-U010.zip", 0);
  ASSERT_EQ(summary.size(), 2u);
  EXPECT_EQ(summary[0].size(), 638u);  // 637 and the CR
  // The parcel number fills 24 characters and OWNER 30: the period and two dates take 25 of those,
  // leaving five blanks. 1899-12-30 is day zero of the date type, passed because the run's dates
  // were not set.
  EXPECT_EQ(summary[0].substr(0, 54), "010-001                 W24 1899-12-30 1899-12-30     ");
  const std::vector<std::string> detail = ArchiveLines(folder_ + "W24-U010.zip", 1);
  ASSERT_EQ(detail.size(), 1u);
  // 24 characters of parcel number, 10 of levy and 106 blanks make a record of 140 before the
  // carriage return.
  EXPECT_EQ(detail[0], "010-001                 uitaxcode " + std::string(106, ' ') + "\r");
  EXPECT_TRUE(links_.empty());
}

TEST_F(SettlementExportTest, NothingIsPackedWithoutRecordsOrWhenTheReplaceIsRefused) {
  {
    // Unit 020 yields summary rows but no detail rows. That counts as no records for the whole
    // export, and the empty folder shows that no summary file is left behind.
    SCOPED_TRACE("bills without levy lines");
    TSettlementExport run;
    Configure(run, "QOR-DOS", "020");
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(messages_, std::vector<std::string>{"No records were found that match the specified criteria."});
    EXPECT_TRUE(FolderFiles(folder_).empty());
  }
  {
    SCOPED_TRACE("an archive that exists, answered No");
    std::ofstream(folder_ + "W24-U010.zip") << "earlier";
    answer_ = false;
    TSettlementExport run;
    Configure(run, "QOR-DOS", "010");
    EXPECT_FALSE(run.Run());
    EXPECT_TRUE(run.Cancelled());
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].rfind("A zip file for this export type already exists dated ", 0), 0u);
    EXPECT_NE(questions_[0].find(".\r\nDo you wish to continue and replace this file?"), std::string::npos);
    EXPECT_EQ(FolderFiles(folder_), std::vector<std::string>{"W24-U010.zip"});
  }
  {
    SCOPED_TRACE("a text file whose overwrite is refused");
    // With the archive gone, the only question left is the one about the text file. The refusal
    // from the block above still stands in answer_.
    std::filesystem::remove(folder_ + "W24-U010.zip");
    std::ofstream(folder_ + "TSUMW24.010") << "earlier";
    questions_.clear();
    TSettlementExport run;
    Configure(run, "QOR-DOS", "010");
    EXPECT_FALSE(run.Run());
    EXPECT_TRUE(run.Cancelled());
    EXPECT_EQ(questions_, std::vector<std::string>{"The export file " + folder_ +
                                                   "TSUMW24.010 already exists.  Do you wish to overwrite it?"});
    EXPECT_EQ(FolderFiles(folder_), std::vector<std::string>{"TSUMW24.010"});
    std::ifstream kept(folder_ + "TSUMW24.010");
    // The refused file must keep its old content, not merely its name.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier");
  }
  EXPECT_TRUE(made_.empty());
  EXPECT_EQ(ended_, 3) << "each run ended its steps: the final settlement date is stored all the same";
}

// A file in the way that may not be replaced (a folder of that name here,
// which no user may remove) stops the run with the reason, after Yes.
TEST_F(SettlementExportTest, AFileThatCannotBeReplacedStopsTheRunWithItsReason) {
  const struct {
    const char* inTheWay;
    std::string reason;
  } cases[] = {
      {"W24-U010.zip",
       "Unable to remove the original zip file.  Make sure the file is not read only and that you have sufficient "
       "rights to that file."},
      {"TSUMW24.010", "Unable to create " + folder_ +
                          "TSUMW24.010.  Make sure the file is not read only and that you have sufficient rights to "
                          "that file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inTheWay);
    // The subfolder keeps the folder from being empty, since an empty one could be removed like a
    // file and the run would go through.
    std::filesystem::create_directories(folder_ + c.inTheWay + "/kept");
    TSettlementExport run;
    Configure(run, "QOR-DOS", "010");
    try {
      run.Run();
      ADD_FAILURE() << "the run reported success";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.reason);
    }
    EXPECT_EQ(FolderFiles(folder_), std::vector<std::string>{c.inTheWay}) << "the text files written are deleted";
    std::filesystem::remove_all(folder_ + c.inTheWay);
  }
  EXPECT_EQ(questions_.size(), 2u) << "each replacement was asked first";
  // A run that throws does not report the end of its steps, unlike one that is refused or finds no
  // records.
  EXPECT_EQ(ended_, 0);
  EXPECT_TRUE(made_.empty());
}

TEST_F(SettlementExportTest, ASecondHalvernUnitAsksBeforeReplacingTheArchive) {
  for (const char* unit : {"010", "020"}) {
    TSettlementExport run;
    Configure(run, "HALVERN COUNTY", unit);
    run.BeginDate = EncodeDate(2024, 12, 1);
    ASSERT_TRUE(run.Run()) << unit;
  }
  // Both units write to TRAPMT.zip, so the first run finds no archive and asks nothing, while the
  // second asks once and, after Yes, replaces it.
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0].rfind("A zip file for this export type already exists", 0), 0u);
  EXPECT_EQ(FolderFiles(folder_), std::vector<std::string>{"TRAPMT.zip"});
  TZipArchive zip(folder_ + "TRAPMT.zip");
  EXPECT_EQ(zip.EntryName(0), "TRAPMT.020");
  // The text is 25 characters and is padded to 50, wider than the procedure's 40-character column.
  // The first date is the BeginDate set above, the second the unset end date.
  EXPECT_EQ(ArchiveLines(folder_ + "TRAPMT.zip", 0),
            std::vector<std::string>{"020 2024-12-01 1899-12-30" + std::string(25, ' ') + "\r"});
}

TEST_F(SettlementExportTest, ChangingTheMissingFolderMovesOnlyTheArchive) {
  TSettlementExport run;
  Configure(run, "QOR-DOS", "010");
  // Only the archive path is changed; the text files still go to folder_, which exists.
  run.Files.Archive = Folder().File("missing/W24-U010.zip");
  const std::string moved = Folder().File("moved");
  std::filesystem::create_directory(moved);
  std::vector<std::string> asked;
  run.OnFolderNotFound = [&](const std::string& folder, std::string& newFolder) {
    asked.push_back(folder);
    // Given without a trailing slash: the run has to add the separator itself when it builds the
    // new archive path.
    newFolder = moved;
    return TFolderNotFoundChoice::ChangeIt;
  };
  std::vector<std::string> checked;
  run.OnArchiveChecked = [&checked](const std::string& archive) { checked.push_back(archive); };
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(asked, std::vector<std::string>{Folder().File("missing/")});
  EXPECT_EQ(checked, std::vector<std::string>{moved + "/W24-U010.zip"}) << "before anything is written";
  EXPECT_EQ(run.Files.Archive, moved + "/W24-U010.zip");
  EXPECT_EQ(FolderFiles(moved), std::vector<std::string>{"W24-U010.zip"});
  EXPECT_TRUE(FolderFiles(folder_).empty());

  // The same run object is used again with another missing folder, so the result shows that a
  // cancel is reported even after an earlier success.
  run.Files.Archive = Folder().File("gone/W24-U010.zip");
  run.OnFolderNotFound = [](const std::string&, std::string&) { return TFolderNotFoundChoice::Cancel; };
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(run.Cancelled());
}

TEST_F(SettlementExportTest, TheFinishedArchiveIsHandedToTheMailProgram) {
  TSettlementExport run;
  Configure(run, "QOR-DOS", "010");
  run.EmailWhenDone = true;
  run.EmailAddress = "treasurer@county.example";
  // A fixed date keeps the subject line independent of the day the test runs.
  run.Today = EncodeDate(2024, 3, 1);
  ASSERT_TRUE(run.Run());
  ASSERT_EQ(links_.size(), 1u);
  // The expected link is built with the program's own helpers, so this checks the recipient,
  // subject and archive path handed over, not how the link is encoded.
  EXPECT_EQ(links_[0], MailToLink("treasurer@county.example", "Tax Roll Settlement Files for W24 Dated: 03/01/2024",
                                  AttachInstructionsBody(folder_ + "W24-U010.zip"), "", ""));
}

}  // namespace
