/*
 * Checks the general ledger export: a trial marks the receipts of a date range, writes their debit
 * and credit lines to a CSV file and judges the balance, and a later request makes the marks final
 * or takes them back. The tests follow the status of three worked receipts through these steps,
 * using 0 for unmarked, 1 for a trial, 2 for a trial of a receipt exported before and 9 for
 * exported. Further tests cover refused dialogs, unusable folders and missing accounts. The last
 * group feeds hand-made lines through a substitute procedure, so amounts can be chosen freely.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/glexport/gl_export_run.h"
#include "support/importexport/rules/gl_export_fixture.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

// Binary mode keeps the carriage returns for an exact comparison. A file that cannot be opened
// reads as an empty string, which the test of refused dialogs uses for a file that was not
// written.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SplitGLAccountTest, TheAccountIsCutAtEachSeparator) {
  using Pieces = std::vector<std::string>;
  EXPECT_EQ(SplitGLAccount("101-000-123.45"), (Pieces{"101", "000", "123", "45"}));
  // Blanks, brackets, asterisks, dashes and dots all separate, and neighbouring separators leave
  // no empty piece between them.
  EXPECT_EQ(SplitGLAccount(" (101)*000--9 "), (Pieces{"101", "000", "9"}));
  // An account made of separators alone has no pieces, just like an empty one; the missing-account
  // tests build on this.
  EXPECT_EQ(SplitGLAccount("---"), Pieces{});
  EXPECT_EQ(SplitGLAccount(""), Pieces{});
}

class GLExportTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    // The base class prepares the store and database that the worked receipts are then added to.
    TaxRulesDatabaseTest::SetUp();
    AddGLWorkedReceipts(Store(), Db());
  }
  // A trial of February 2025 with export type 1. The folder needs its closing slash, since the
  // file name is appended directly.
  void Prepare(TGLExportRun& run) {
    run.BeginDate = EncodeDate(2025, 2, 1);
    run.EndDate = EncodeDate(2025, 2, 28);
    run.ExportType = 1;
    run.Journal = {"3", "2025", "77", "02/28/2025"};
    run.Folder = Folder.Path() + "/";
  }
  // "receipt=status" of the three receipts.
  std::string Marks() {
    // A null status counts as 0, so a receipt that was not marked yet and one whose mark was taken
    // back read the same. The inner query sorts by receipt number to give the list a fixed order.
    return Lookup(
               "select list(UIRECEIPTNBR || '=' || coalesce(GLEXPORTSTATUS, 0), ',') from "
               "(select UIRECEIPTNBR, GLEXPORTSTATUS from QV_JXTAXRECEIPTS order by 1)")
        .value_or("");
  }
  db::testing::TempFolder Folder;
};

TEST_F(GLExportTest, TheTrialOfTheWorkedReceiptsWritesTheHandMadeFileAndBalances) {
  TGLExportRun run(Store());
  Prepare(run);
  ASSERT_TRUE(run.RunTrial()) << run.Message();
  // The file is compared byte by byte with the hand-made one, so separators, line ends and the
  // order of the lines all count.
  EXPECT_EQ(ReadAll(run.FileName()), ExpectedGLTrans());
  EXPECT_EQ(run.FileName(), Folder.Path() + "/GLTrans.CSV");
  EXPECT_EQ(run.TotalDebits(), Currency::Parse("3323.90"));
  EXPECT_EQ(run.TotalCredits(), Currency::Parse("3323.90"));
  EXPECT_EQ(run.BalanceMessage(), GLInBalance);
  ASSERT_EQ(run.TrialLines().size(), 16u);
  EXPECT_EQ(run.TrialLines()[0].Account, "101-000-001.00");
  // The trial itself marks the receipts with 1; no separate call is needed.
  EXPECT_EQ(Marks(), "E0001041=1,E0001042=1,E0001043=1");

  // Each receipt's lines balance by themselves.
  EXPECT_EQ(Lookup("select count(*) from (select TAXRECEIPTID from JX_RPT_RCPT_GLEXPTRIAL_EXEC(null, null, null) "
                   "group by TAXRECEIPTID having sum(DRAMOUNT) = sum(CRAMOUNT))"),
            "3");

  // Final turns the marks of the trial into 9. The second trial leaves such receipts out, because
  // IncludeExported is not set, and so finds no records.
  run.FlagReceipts(TGLFlagRequest::Final);
  EXPECT_EQ(Marks(), "E0001041=9,E0001042=9,E0001043=9");
  EXPECT_FALSE(run.RunTrial()) << "exported receipts are left out";
  EXPECT_EQ(run.Message(), GLNoRecordsMessage);
}

TEST_F(GLExportTest, TheMarksOfATrialGoBackWhereTheyWereOnCancel) {
  // One receipt starts as already exported, so the steps can tell a first export (0 to 1) from a
  // repeated one (9 to 2).
  Commit("update QV_JXTAXRECEIPTS set GLEXPORTSTATUS = 9 where UIRECEIPTNBR = 'E0001041'");
  struct Step {
    TGLFlagRequest Request;
    bool IncludeExported;
    int Count;
    const char* Marks;
  };
  // The steps build on one another, each starting from the marks the previous one left, so their
  // order cannot be changed. Remove sends 2 back to 9 and 1 back to 0, even with IncludeExported
  // off. After Final there is no trial mark left, so the last Remove counts 0 and changes nothing.
  const Step steps[] = {
      {TGLFlagRequest::Trial, true, 3, "E0001041=2,E0001042=1,E0001043=1"},
      {TGLFlagRequest::Remove, false, 3, "E0001041=9,E0001042=0,E0001043=0"},
      {TGLFlagRequest::Trial, true, 3, "E0001041=2,E0001042=1,E0001043=1"},
      // Back, then a trial of the never-exported alone: the re-export mark goes back first.
      {TGLFlagRequest::Trial, false, 2, "E0001041=9,E0001042=1,E0001043=1"},
      {TGLFlagRequest::Trial, true, 3, "E0001041=2,E0001042=1,E0001043=1"},
      {TGLFlagRequest::Final, true, 3, "E0001041=9,E0001042=9,E0001043=9"},
      {TGLFlagRequest::Remove, true, 0, "E0001041=9,E0001042=9,E0001043=9"},
  };
  TGLExportRun run(Store());
  Prepare(run);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Marks);
    run.IncludeExported = step.IncludeExported;
    EXPECT_EQ(run.FlagReceipts(step.Request), step.Count);
    EXPECT_EQ(Marks(), step.Marks);
  }
  // The first receipt's accounting date lies before 11 February, so it keeps its 9 while the other
  // two go from 9 to 2.
  run.BeginDate = EncodeDate(2025, 2, 11);
  run.IncludeExported = true;
  EXPECT_EQ(run.FlagReceipts(TGLFlagRequest::Trial), 2) << "only the accounting dates of the range";
  EXPECT_EQ(Marks(), "E0001041=9,E0001042=2,E0001043=2");
}

// A trial whose file the user will not have written ends cancelled with its
// marks put back and no file changed.
TEST_F(GLExportTest, ARefusedFolderOrOverwriteCancelsTheTrialAndPutsItsMarksBack) {
  struct Case {
    const char* Name;
    const char* Subfolder;
    bool EarlierFile;
    const char* Question;
  };
  const Case cases[] = {
      {"declined folder", "missing/", false, "does not exist.  Do you wish to create it?"},
      {"refused overwrite", "", true, "already exists.  Do you wish to overwrite it?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptedDialogService dialogs;
    // The scripted dialogs replace the global service. The previous one is put back right after
    // the run and ahead of the ASSERT, which would leave the test early with the global still
    // pointing at a local object.
    IDialogService* previous = SetDialogService(&dialogs);
    TGLExportRun run(Store());
    Prepare(run);
    run.Folder += c.Subfolder;
    const std::string file = run.Folder + GLTransFileName;
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the run looks for it.
    if (c.EarlierFile) std::ofstream(file, std::ios::binary) << "earlier";
    // The run leaves the decision about an existing file to this handler, which turns the scripted
    // answer into the overwrite flag.
    run.OnFileAlreadyExists = [](TAsciiExporter&, const std::string&, bool& overwrite, const std::string& question) {
      overwrite = MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
    };
    dialogs.QueueMessageAnswer(mrNo);
    EXPECT_FALSE(run.RunTrial());
    SetDialogService(previous);
    // Exactly one question per case: a declined folder ends the trial before any question about
    // the file.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_NE(dialogs.Messages()[0].Message.find(c.Question), std::string::npos) << dialogs.Messages()[0].Message;
    // A refusal by the user is no error, so the run gives no message.
    EXPECT_EQ(run.Message(), "");
    EXPECT_EQ(Marks(), "E0001041=0,E0001042=0,E0001043=0");
    EXPECT_EQ(ReadAll(file), c.EarlierFile ? "earlier" : "");
    // The declined folder must not have been created; in the other case the folder is the
    // temporary one, which exists anyway.
    EXPECT_EQ(std::filesystem::exists(run.Folder), c.EarlierFile);
  }
}

TEST_F(GLExportTest, AFolderThatCannotBeMadeIsAnError) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  // A regular file stands where the path needs a folder, so creating plain/sub/ fails even though
  // the question is answered with yes. The failure is thrown, unlike a refusal, which returns
  // false.
  std::ofstream(Folder.Path() + "/plain", std::ios::binary) << "a file, not a folder";
  TGLExportRun run(Store());
  Prepare(run);
  run.Folder += "plain/sub/";
  dialogs.QueueMessageAnswer(mrYes);
  EXPECT_THROW(run.RunTrial(), std::exception);
  SetDialogService(previous);
}

TEST_F(GLExportTest, OnlyTheChosenPaymentMethodsAndTheTypesArguments) {
  TGLExportRun run(Store());
  Prepare(run);
  run.PaymentMethods = "2,3";
  EXPECT_FALSE(run.RunTrial());
  EXPECT_EQ(run.Message(), GLNoRecordsMessage) << "the receipts were paid by method 1";
  run.PaymentMethods = "1";
  EXPECT_TRUE(run.RunTrial());
  EXPECT_EQ(run.TrialLines().size(), 16u);

  run.ExportType = 2;
  // Type 2 takes its year and date from Today: the arguments show 2026 and 2026-03-07 where the
  // journal has 2025 and 02/28/2025.
  run.Today = EncodeDate(2026, 3, 7);
  const std::vector<Variant> arguments = run.Arguments();
  ASSERT_EQ(arguments.size(), 5u);
  std::string text;
  // The bar after each argument keeps neighbouring values apart, so an empty or shifted one would
  // show.
  for (const Variant& argument : arguments) text += argument.AsString() + "|";
  EXPECT_EQ(text, "3|2026|7|2026-03-07|1|");
  run.ExportType = 3;
  // An unknown type is reported through Message, with no exception.
  EXPECT_FALSE(run.RunTrial());
  EXPECT_EQ(run.Message(), "Export Type not implemented");
}

// A new database's accounts are blank: the trial names each one missing,
// once, with where the clerk sets it, after the balance message.
TEST_F(GLExportTest, TheAccountsMissingAreNamedWithWhereTheyAreSet) {
  Commit("update TAXUNITCONTROL set CASHDEBITACCOUNTNBR = ''");
  // An empty account and a lone dash both count as missing. The dash also marks the changed row,
  // so the update further down can find it again.
  Commit("update TAXES set TAXACCOUNTNBR = '-' where TAXID = (select min(TAXID) from TAXES where TAXID < 900)");
  const std::string levy =
      Trim(Lookup("select UITAXCODE from TAXES where TAXID = (select min(TAXID) from TAXES where TAXID < 900)")
               .value_or(""));
  const std::string unit = Trim(Lookup("select first 1 TAXUNIT from QV_JXTAXRECEIPTS").value_or(""));
  TGLExportRun run(Store());
  Prepare(run);
  // Missing accounts do not stop the trial: the file is written and the totals agree, and only the
  // balance message changes.
  ASSERT_TRUE(run.RunTrial()) << run.Message();
  EXPECT_EQ(run.TotalDebits(), run.TotalCredits());
  EXPECT_EQ(run.MissingAccounts(),
            (std::vector<std::string>{"Cash account of W24, unit " + unit,
                                      "Tax account of levy " + levy + " (W24, unit " + unit + ")"}));
  EXPECT_EQ(run.BalanceMessage(), std::string(GLAccountsMissing) + ": Cash account of W24, unit " + unit +
                                      "; Tax account of levy " + levy + " (W24, unit " + unit + ").\n" +
                                      GLAccountsWhere);

  Commit("update TAXUNITCONTROL set CASHDEBITACCOUNTNBR = '101-000-001.00'");
  Commit("update TAXES set TAXACCOUNTNBR = '701-000-101.00' where TAXACCOUNTNBR = '-'");
  ASSERT_TRUE(run.RunTrial());
  EXPECT_TRUE(run.MissingAccounts().empty());
  EXPECT_EQ(run.BalanceMessage(), GLInBalance);
}

// The lines of a procedure made for the test, in the export procedure's shape.
class GLExportLinesTest : public GLExportTest {
 protected:
  void SetUp() override {
    GLExportTest::SetUp();
    // The table and the procedure are committed before use, because Firebird lets other statements
    // work with a new table only after the commit.
    Db().DefaultTransaction().Start();
    Db().ExecuteImmediate(
        "create table GL_TEST_ROWS (ORD integer, ACCT varchar(50), DR numeric(15,2), "
        "CR numeric(15,2))");
    // Stands in for the real export procedure: it accepts the same five arguments, ignores them
    // and returns the table's rows in ORD order. The whole account is put in the first of seven
    // columns, and the export has to split it.
    Db().ExecuteImmediate(
        "create procedure GL_TEST_BUILDASCII (P varchar(10), Y varchar(10), N varchar(20), D varchar(20), "
        "M varchar(2000)) returns (ACCT1 char(50), ACCT2 char(50), ACCT3 char(50), ACCT4 char(50), "
        "ACCT5 char(50), ACCT6 char(50), ACCT7 char(50), DRAMOUNT numeric(15,2), CRAMOUNT numeric(15,2)) as "
        "begin for select ACCT, '', '', '', '', '', '', DR, CR from GL_TEST_ROWS order by ORD into :ACCT1, "
        ":ACCT2, :ACCT3, :ACCT4, :ACCT5, :ACCT6, :ACCT7, :DRAMOUNT, :CRAMOUNT do suspend; end");
    Db().DefaultTransaction().Commit();
  }
  // Replaces the table's contents. Each string holds account, debit and credit as SQL text, and
  // the counter keeps the rows in the order given.
  void Rows(const std::vector<std::string>& values) {
    Commit("delete from GL_TEST_ROWS");
    int order = 0;
    for (const std::string& row : values)
      Commit("insert into GL_TEST_ROWS values (" + std::to_string(++order) + ", " + row + ")");
  }
};

TEST_F(GLExportLinesTest, ZeroLinesAreWrittenButNotListedAndTheBalanceIsJudged) {
  struct Case {
    std::vector<std::string> Rows;
    size_t Listed;
    const char* Debits;
    const char* Balance;
  };
  // In the first case 0/0 and 10/-10 both come to zero, so neither is listed and the debits stay
  // at 10.00 instead of 20.00. The second case balances, yet an account without pieces takes
  // precedence over that. The third is 5.00 short on the credit side, and the trial still
  // succeeds.
  const Case cases[] = {
      {{"'101-000-123.45', 10, 0", "'201', 0, 10", "'301', 0, 0", "'401', 10, -10"}, 2, "10.00", GLInBalance},
      {{"'101', 10, 0", "'---', 0, 10"}, 2, "10.00", GLAccountsMissing},
      {{"'101', 10, 0", "'201', 0, 5"}, 2, "10.00", GLOutOfBalance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Balance);
    Rows(c.Rows);
    TGLExportRun run(Store());
    Prepare(run);
    run.ProcedureName = "GL_TEST_BUILDASCII";
    ASSERT_TRUE(run.RunTrial()) << run.Message();
    EXPECT_EQ(run.TrialLines().size(), c.Listed);
    EXPECT_EQ(run.TotalDebits(), Currency::Parse(c.Debits));
    // Only the beginning is compared, since the message for missing accounts goes on to name them.
    EXPECT_TRUE(run.BalanceMessage().starts_with(c.Balance)) << run.BalanceMessage();
    const std::string file = ReadAll(run.FileName());
    // The file has a line for every row, including those the trial list leaves out: four in the
    // first case.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), static_cast<long>(c.Rows.size()));
  }
  Rows({"'101-000-123.45', 10, 0", "'201', 0, 10"});
  TGLExportRun run(Store());
  Prepare(run);
  run.ProcedureName = "GL_TEST_BUILDASCII";
  ASSERT_TRUE(run.RunTrial());
  // The pieces fill seven account columns from the left and the unused ones stay empty, so both
  // lines have nine fields whatever the account's length.
  EXPECT_EQ(ReadAll(run.FileName()), "101,000,123,45,,,,10.00,0.00\r\n201,,,,,,,0.00,10.00\r\n");
}

}  // namespace
