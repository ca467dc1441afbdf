/*
 * Exercises the exporter that turns the rows of a stored procedure into a text file. The database
 * template supplies four small procedures whose columns, NULLs and failures are known, and the
 * fixture points one exporter at a file in a folder of its own. A test sets the options, runs
 * ExportFile and looks at the bytes written, the counts and the files left behind. Questions to
 * the user go to a scripted dialog service, and the mail link is caught instead of opened. The
 * last test checks the number formatting without a database.
 */
#include "importexport/rules/exporter/ascii_exporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"
#include "platform/mail/mail_hand_off.h"

namespace {

// Procedures in the shape of the export procedures: fillers anywhere, text,
// numbers and integers, a count mode behind a flag argument.
void CreateExportProcedures(db::Database& db) {
  // Three rows, chosen so that a NULL text, a NULL integer, a negative amount and a text as long
  // as its column each occur once. The three fillers stand at the start, in the middle and at the
  // end.
  db.ExecuteImmediate(
      "create procedure EXP_LINES returns (FILLER_1 char(2), CODE char(4), FILLER_2 char(3), NOTE varchar(8),"
      " AMOUNT numeric(15,2), QTY integer, FILLER_3 char(1)) as begin"
      "  CODE = 'AB'; NOTE = 'xy'; AMOUNT = 1234.5; QTY = 7; suspend;"
      "  CODE = 'CD'; NOTE = null; AMOUNT = -0.25; QTY = 12; suspend;"
      "  CODE = 'EF'; NOTE = 'abcdefgh'; AMOUNT = 0; QTY = null; suspend;"
      " end");
  // The filler is given a value, so a test can tell that fillers are left out and not merely
  // empty.
  db.ExecuteImmediate(
      "create procedure EXP_ONLY_FILLERS returns (FILLER_A char(3)) as begin"
      "  FILLER_A = 'x'; suspend; suspend; end");
  // With F = 'Y' it returns one row holding the count 2 and stops. With another F it returns two
  // equal rows that spell out the arguments as received, and RECCOUNT stays NULL.
  db.ExecuteImmediate(
      "create procedure EXP_COUNTED (A varchar(20), B integer, C date, D numeric(18,4), E varchar(5), F varchar(20))"
      " returns (VAL varchar(80), RECCOUNT integer) as begin"
      "  if (F = 'Y') then begin RECCOUNT = 2; suspend; exit; end"
      "  VAL = A || '|' || B || '|' || C || '|' || D || '|' || coalesce(E, 'NULL') || '|' || F; suspend;"
      "  suspend;"
      " end");
  // Gives 10 / 2 = 5 and 10 / 1 = 10, then divides by zero when i reaches 3, so the failure comes
  // after two good rows.
  db.ExecuteImmediate(
      "create procedure EXP_FAILS_THIRD returns (N integer) as declare i integer = 0; begin"
      "  while (i < 5) do begin i = i + 1; N = 10 / (3 - i); suspend; end end");
}

// A function-local static, so the template is built on first use and shared by the tests of this
// program.
db::testing::DatabaseTemplate& ExportProcedures() {
  static db::testing::DatabaseTemplate t("export_procedures", &CreateExportProcedures,
                                         db::testing::ProgramBuildStamp());
  return t;
}

// Holds one exporter per test, together with the scripted dialogs that stand in for the user.
class AsciiExporterTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &ExportProcedures(); }

  void SetUp() override {
    DatabaseTest::SetUp();
    // The service is global to the program. The one it replaces is kept and put back in TearDown,
    // because dialogs_ is destroyed with the fixture.
    previous_ = SetDialogService(&dialogs_);
    exporter_.Database = &Db();
    // A subfolder for the export alone, so FilesInFolder reveals a temporary file left behind.
    std::filesystem::create_directory(Folder().File("out"));
    exporter_.FileName = Folder().File("out/out.txt");
  }
  void TearDown() override {
    SetDialogService(previous_);
    DatabaseTest::TearDown();
  }

  std::string Read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(name, std::ios::binary) << bytes; }
  std::vector<std::string> FilesInFolder() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder().File("out")))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The lines written by one export of procedure, each without its CR LF.
  std::string Export(const std::string& procedure) {
    // The result is the file's raw content, so the expected strings spell out each CR LF.
    exporter_.ProcedureName = procedure;
    exporter_.ExportFile();
    return Read(exporter_.FileName);
  }

  TScriptedDialogService dialogs_;
  IDialogService* previous_ = nullptr;
  TAsciiExporter exporter_;
};

TEST_F(AsciiExporterTest, LayoutLeavesOutFillersWhereverTheyStand) {
  exporter_.ProcedureName = "EXP_LINES";
  exporter_.ReadFieldLayout();
  struct Expected {
    const char* name;
    int width;
    const char* mask;
  };
  // Names come out in lower case. The numeric(15,2) column has width 15 and a mask with 15 - 2 =
  // 13 places before the point; the integer gets neither width nor mask.
  const Expected expected[] = {{"code", 4, ""}, {"note", 8, ""}, {"amount", 15, "############0.00"}, {"qty", 0, ""}};
  ASSERT_EQ(exporter_.Fields.Count(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(exporter_.Fields[i].Name, expected[i].name);
    EXPECT_EQ(exporter_.Fields[i].Width, expected[i].width);
    EXPECT_EQ(exporter_.Fields[i].Mask, expected[i].mask);
  }
  // The index counts the kept fields alone: AMOUNT is the fifth column of the procedure but the
  // third field. The name is matched whatever its case, and a filler's name is not found.
  EXPECT_EQ(exporter_.Fields.IndexOfField("AMOUNT"), 2);
  EXPECT_EQ(exporter_.Fields.FieldByName("filler_2"), nullptr);
}

TEST_F(AsciiExporterTest, LinesFollowTheSettingsOfEachKindOfFile) {
  struct Case {
    const char* name;
    bool skipNulls;
    bool trimFields;
    bool trimLast;
    const char* separator;
    int lineLength;
    const char* expected;
  };
  // In the fixed-width case the fields take 4, 8 and 15 characters and the integer what it needs,
  // so the lines are 28, 29 and 27 long. CODE looks left-aligned because its char(4) value arrives
  // already padded. Skipping the NULL note leaves 4 + 15 + 2 = 21 characters, which a line length
  // of 30 fills with 9 blanks. In the delimited cases a NULL still keeps its separator.
  const Case cases[] = {
      // Right-aligned fields; a NULL is blanks; an integer is neither masked nor padded.
      {"fixed width", false, false, false, "", 0,
       "AB        xy        1234.507\r\n"
       "CD                    -0.2512\r\n"
       "EF  abcdefgh           0.00\r\n"},
      // A skipped NULL shifts the rest left; the padding restores the length.
      {"skip nulls padded", true, false, false, "", 30,
       "AB        xy        1234.507  \r\n"
       "CD            -0.2512         \r\n"
       "EF  abcdefgh           0.00   \r\n"},
      {"delimited", false, true, false, ",", 0,
       "AB,xy,1234.50,7\r\n"
       "CD,,-0.25,12\r\n"
       "EF,abcdefgh,0.00,\r\n"},
      {"delimited, last trimmed", false, false, true, "|", 0,
       "AB  |      xy|        1234.50|7\r\n"
       "CD  |        |          -0.25|12\r\n"
       "EF  |abcdefgh|           0.00|\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The one exporter serves all the cases, so all five settings are assigned each time and none
    // lingers from the case before.
    exporter_.SkipNullFields = c.skipNulls;
    exporter_.TrimFields = c.trimFields;
    exporter_.TrimLastField = c.trimLast;
    exporter_.Separator = c.separator;
    exporter_.LineLength = c.lineLength;
    EXPECT_EQ(Export("EXP_LINES"), c.expected);
    EXPECT_EQ(exporter_.LineCount, 3);
    EXPECT_EQ(exporter_.RecordCount, 3);
  }
}

// A row without any exported field still makes a line: five blanks when the record length is 5,
// nothing but the line end when it is 0.
TEST_F(AsciiExporterTest, OnlyFillersGiveEmptyLinesPaddedToTheRecordLength) {
  exporter_.LineLength = 5;
  EXPECT_EQ(Export("EXP_ONLY_FILLERS"), "     \r\n     \r\n");
  exporter_.LineLength = 0;
  EXPECT_EQ(Export("EXP_ONLY_FILLERS"), "\r\n\r\n");
}

TEST_F(AsciiExporterTest, ArgumentsAreBoundAndTheFlagArgumentCountsOnly) {
  // One value of each kind the binding must carry: the apostrophe must arrive unharmed, the raw
  // currency value 12345 stands for 1.2345, and the NULL shows as the word the procedure puts in
  // its place.
  exporter_.Params = {
      Variant("O'BRIEN & SONS"),         Variant(int32_t{42}), Variant::FromDate(EncodeDate(2024, 3, 1)),
      Variant(Currency::FromRaw(12345)), Variant::Null(),      Variant("real sixth")};
  // The index starts at 0, so 5 is argument F. Counting sees the flag there and gets 2 from
  // RECCOUNT, while the export passes "real sixth", as the written lines show. The comma at their
  // end comes before the NULL RECCOUNT.
  exporter_.CountYNParamIndex = 5;
  exporter_.CountOutputColumn = "RECCOUNT";
  exporter_.TrimFields = true;
  exporter_.Separator = ",";
  EXPECT_EQ(Export("EXP_COUNTED"),
            "O'BRIEN & SONS|42|2024-03-01|1.2345|NULL|real sixth,\r\n"
            "O'BRIEN & SONS|42|2024-03-01|1.2345|NULL|real sixth,\r\n");
  EXPECT_EQ(exporter_.RecordCount, 2);
}

TEST_F(AsciiExporterTest, HandlersChangeValuesAndReadTheRunningRow) {
  std::vector<std::string> notes;
  // A value longer than its width is written whole.
  exporter_.OnLinePrepare = [](TAsciiExporter& e) { e.Fields.FieldByName("CODE")->Value = "TOOLONG"; };
  // Runs once the line is out but while the query still stands on its row, so the handler can read
  // the source values; the NULL note reads as an empty string. OnLinePrepare works earlier, on the
  // fields: its seven-character code in a field of four moves the rest of the line three places.
  exporter_.OnLineExported = [&](TAsciiExporter& e) {
    notes.push_back(e.GetExportedFields()->FieldByName("NOTE").AsString());
  };
  EXPECT_EQ(Export("EXP_LINES"),
            "TOOLONG      xy        1234.507\r\n"
            "TOOLONG                  -0.2512\r\n"
            "TOOLONGabcdefgh           0.00\r\n");
  EXPECT_EQ(notes, (std::vector<std::string>{"xy", "", "abcdefgh"}));
}

// The overwrite question comes before any database work, which the unknown procedure name proves:
// reaching a query would throw instead of returning 0.
TEST_F(AsciiExporterTest, ARefusedOverwriteQueriesNothingAndKeepsTheOldFile) {
  Write(exporter_.FileName, "old\r\n");
  std::string asked;
  exporter_.OnFileAlreadyExists = [&](TAsciiExporter&, const std::string&, bool& overwrite, const std::string& text) {
    asked = text;
    overwrite = false;
  };
  exporter_.ProcedureName = "NO_SUCH_PROCEDURE";  // any query would fail
  EXPECT_EQ(exporter_.ExportFile(), 0);
  EXPECT_TRUE(exporter_.CancelProcess);
  // Calling the check by itself asks the handler again and gives the same refusal.
  EXPECT_FALSE(exporter_.PrecheckFilename());
  EXPECT_EQ(asked, "The export file " + exporter_.FileName + " already exists.  Do you wish to overwrite it?");
  EXPECT_EQ(Read(exporter_.FileName), "old\r\n");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"out.txt"});
}

// The lines go to a temporary file first, so the old file must outlive both an error and a cancel,
// and the temporary file must be gone afterwards.
TEST_F(AsciiExporterTest, AFailureOrACancelLeavesTheOldFileAndNoTemporaryOne) {
  Write(exporter_.FileName, "old\r\n");
  exporter_.ProcedureName = "EXP_FAILS_THIRD";
  // With counting off, the division by zero is met while the rows are exported, after two that
  // succeed.
  exporter_.CountRecords = false;
  EXPECT_THROW(exporter_.ExportFile(), std::exception);
  EXPECT_EQ(Read(exporter_.FileName), "old\r\n");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"out.txt"});

  exporter_.ProcedureName = "EXP_LINES";
  exporter_.OnLineExported = [](TAsciiExporter& e) { e.CancelProcess = true; };
  // The cancel takes effect after the line just written: the call returns 1, yet the target file
  // is not replaced.
  EXPECT_EQ(exporter_.ExportFile(), 1);
  EXPECT_EQ(Read(exporter_.FileName), "old\r\n");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"out.txt"});
}

// Appending gathers several exports in a pending file; the target changes when FinishAppendedFile
// is called.
TEST_F(AsciiExporterTest, AppendedExportsReplaceTheFileOnlyWhenFinished) {
  Write(exporter_.FileName, "old\r\n");
  exporter_.AppendToFile = true;
  exporter_.TrimFields = true;
  exporter_.Separator = ",";
  exporter_.ProcedureName = "EXP_ONLY_FILLERS";
  exporter_.ExportFile();
  exporter_.ExportFile();
  EXPECT_EQ(Read(exporter_.FileName), "old\r\n");
  EXPECT_TRUE(exporter_.AppendedFilePending());
  exporter_.FinishAppendedFile();
  // The old line is followed by four empty ones, two from each export.
  EXPECT_EQ(Read(exporter_.FileName), "old\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"out.txt"});

  // A third export starts a new pending file, and discarding it leaves the finished target
  // untouched.
  exporter_.ExportFile();
  exporter_.DiscardAppendedFile();
  EXPECT_EQ(Read(exporter_.FileName), "old\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"out.txt"});
}

TEST_F(AsciiExporterTest, AMissingFolderIsCreatedOnlyWhenTheUserAgrees) {
  exporter_.FileName = Folder().File("new/out.txt");
  exporter_.ProcedureName = "EXP_ONLY_FILLERS";
  // Answers are used up in the order queued: no for the first export, yes for the second.
  dialogs_.QueueMessageAnswer(mrNo);
  EXPECT_EQ(exporter_.ExportFile(), 0);
  // The count is available even though the refusal kept all lines from being written.
  EXPECT_EQ(exporter_.RecordCount, 2);
  EXPECT_FALSE(std::filesystem::exists(Folder().File("new")));
  dialogs_.QueueMessageAnswer(mrYes);
  EXPECT_EQ(exporter_.ExportFile(), 2);
  EXPECT_TRUE(std::filesystem::exists(exporter_.FileName));
  ASSERT_EQ(dialogs_.Messages().size(), 2u);
  EXPECT_EQ(dialogs_.Messages()[0].Message,
            "Directory " + Folder().File("new/") + " does not exist.  Do you wish to create it?");
}

TEST_F(AsciiExporterTest, PrepEmailHandsTheFileToTheMailProgram) {
  exporter_.FileName = Folder().File("out/A&B #1 100%.zip");
  Write(exporter_.FileName, "zip");
  std::string link;
  // The opener is a global hook, and setting it returns the former one. It is swapped for a
  // function that stores the link, so no mail program starts, and is put back after the call.
  const TMailLinkOpener previous = SetMailLinkOpener([&](const std::string& l) { link = l; });
  exporter_.PrepEmail("county@example.org", "Settlement 010");
  SetMailLinkOpener(previous);
  const std::string path = MailLinkEncode(exporter_.FileName);
  // These characters would change the meaning of the link if left bare: "&" would start a new
  // parameter, "#" would end the query and "%" would open an escape.
  EXPECT_NE(path.find("A%26B%20%231%20100%25.zip"), std::string::npos);
  EXPECT_EQ(link,
            "mailto:?to=county%40example.org&subject=Settlement%20010&cc=&bcc=&body="
            "INSTRUCTIONS%20BEFORE%20SENDING%3A%20%0d%0a1.%20Copy%20this%20path%20and%20file%20name%20to%20the%20"
            "clip%20board%20%28select%20text%2C%20right-click%2C%20select%20copy%29%3A" +
                path +
                "%0d%0a2.%20Select%20the%20Attach%20function%20%28sometimes%20Insert%20or%20File%20menu%20option%29"
                "%0d%0a3.%20Paste%20path%20and%20file%20name%20from%20the%20clip%20board%20%28ctrl%2BV%29%20into%20"
                "the%20file%20name%20edit%20box%20and%20select%20the%20option%20to%20attach%20the%20file.%0d%0a4.%20"
                "Once%20you%20have%20returned%20to%20this%20email%20window%20you%20can%20change%20this%20text%20and%20"
                "send%20your%20email.%0d%0a");
}

TEST(ExportNumberText, IsExactAtTheParameterScale) {
  struct Case {
    const char* value;
    int decimals;
    const char* expected;
  };
  // The value is passed as text and rounded in decimal. A double could not do this: 0.995 is
  // stored slightly below its value and would give 0.99. A negative that rounds to nothing loses
  // its sign, a carry may add a digit, and 16 digits come through unchanged.
  const Case cases[] = {{"1234.5", 2, "1234.50"},
                        {"-0.25", 2, "-0.25"},
                        {"0", 2, "0.00"},
                        {"0.995", 2, "1.00"},
                        {"-0.004", 2, "0.00"},
                        {"999.5", 0, "1000"},
                        {"12345678901234.56", 2, "12345678901234.56"},
                        {"-7", 0, "-7"}};
  for (const Case& c : cases) EXPECT_EQ(FormatExportNumber(c.value, c.decimals), c.expected) << c.value;
  EXPECT_EQ(ExportNumberMask(15, 2), "############0.00");
  EXPECT_EQ(ExportNumberMask(5, 0), "####0");
  // With precision 2 and scale 2 no digit is left before the point, and the mask is empty.
  EXPECT_EQ(ExportNumberMask(2, 2), "");
}

}  // namespace
