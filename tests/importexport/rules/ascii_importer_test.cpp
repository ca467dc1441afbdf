/*
 * Exercises the importer that loads a fixed-width text file into a table whose columns define the
 * layout. The fixture creates small staging tables with a primary key and a foreign key, so the
 * database itself refuses bad rows, and Committed reads the outcome through a separate
 * transaction. Most tests write or pick a file, call Configure and Import, then compare rows,
 * errors and positions. They cover bad lines, key options, progress and cancelling, commits,
 * encodings and raw lines. The last part needs no database: it sets properties of a row object
 * from text through its property table.
 */
#include "importexport/rules/engine/ascii_importer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/services/database/abort_exception.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/tdatetime.h"

namespace {

std::string Fixture(const std::string& name) {
  return std::string(TAX_FIXTURES_DIR) + "/import/engine/" + name;
}

// Tables in the shape of the staging tables: a fixed-width layout read from
// the columns, a source-line column and keys the engine enforces.
class AsciiImporterTest : public db::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Gives a 45-character line: the parcel at 1, a filler of 2 at 23, the amount at 25 and the
    // date at 35. One blank separates the last two, after the column whose name ends in an
    // underscore. The source-line column takes no room in the file; it receives the line number.
    Db().ExecuteImmediate(
        "create table IMP_PARCELS (PARCELNBR varchar(22) not null primary key, FILLER_1 varchar(2),"
        " AMOUNT_ numeric(9,4), TAXDATE date, \"_SOURCELINE_\" integer)");
    Db().ExecuteImmediate("create table IMP_PARENT (ID varchar(4) not null primary key)");
    // The reference makes the database refuse a line whose parent is not P1, the only parent row
    // inserted. Its lines put the parent in the first 4 characters and the note in the next 5.
    Db().ExecuteImmediate("create table IMP_CHILD (PARENTID varchar(4) references IMP_PARENT, NOTE varchar(5))");
    Db().ExecuteImmediate("insert into IMP_PARENT (ID) values ('P1')");
  }

  // Binary mode matters: line ends, marks and stray bytes must reach the importer exactly as the
  // test spells them.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = Folder().Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  void Configure(TAsciiImporter& importer, const std::string& file, const std::string& table) {
    importer.Database = &Db();
    importer.FileName = file;
    importer.TableName = table;
  }

  // Rows as the other transactions see them: only what was committed.
  std::vector<std::string> Committed(const std::string& sql) {
    // A transaction of its own, so rows the importer has inserted but not committed stay invisible
    // here.
    db::Transaction reader(Db());
    db::Statement query(Db(), sql, &reader);
    std::vector<std::string> rows;
    for (query.Execute(); !query.Eof(); query.Next()) {
      std::string row;
      // Joins the columns with "|" and writes NULL as a word, which keeps it apart from an empty
      // text.
      for (size_t i = 0; i < query.FieldCount(); ++i)
        row += (i ? "|" : "") + (query.Fields(i).IsNull() ? std::string("NULL") : query.Fields(i).AsString());
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(AsciiImporterTest, LayoutFollowsTheColumnsWidthsGapsAndFillers) {
  TAsciiImporter importer;
  Configure(importer, Fixture("parcels.txt"), "IMP_PARCELS");
  // Builds the layout without importing a line.
  importer.ImportStart();
  struct Expected {
    const char* name;
    int position;
    int width;
    TImpAsciiField::TKind kind;
  };
  // Positions start at 1. The filler is left out of the list but still pushes the amount from 23
  // to 25, and the date field starts at 25 + 9 + 1 = 35.
  const Expected expected[] = {
      {"parcelnbr", 1, 22, TImpAsciiField::TKind::Text},
      {"amount_", 25, 9, TImpAsciiField::TKind::Number},
      {"taxdate", 35, 11, TImpAsciiField::TKind::Date},
  };
  ASSERT_EQ(importer.Fields().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(importer.Fields()[i].Name, expected[i].name);
    EXPECT_EQ(importer.Fields()[i].Position, expected[i].position);
    EXPECT_EQ(importer.Fields()[i].Width, expected[i].width);
    EXPECT_EQ(importer.Fields()[i].Kind, expected[i].kind);
  }
  EXPECT_TRUE(importer.HasSourceLine());
}

// A name carrying a quote and a condition must be refused before any field is read from the
// database.
TEST_F(AsciiImporterTest, TableNameNeverReachesSqlAsText) {
  TAsciiImporter importer;
  Configure(importer, Fixture("parcels.txt"), "IMP_PARCELS' or '1'='1");
  EXPECT_THROW(importer.ImportStart(), std::invalid_argument);
  EXPECT_TRUE(importer.Fields().empty());
}

TEST_F(AsciiImporterTest, LoadsGoodLinesAndReportsEachBadLineWithoutLosingTheOthers) {
  TAsciiImporter importer;
  Configure(importer, Fixture("parcels.txt"), "IMP_PARCELS");
  EXPECT_EQ(importer.Import(), 3);

  EXPECT_EQ(Committed("select PARCELNBR, AMOUNT_, TAXDATE, \"_SOURCELINE_\" from IMP_PARCELS order by 1"),
            (std::vector<std::string>{"01-001-001-00|123.45|2009-01-15|1", "01-001-003-00|-7.5|NULL|3",
                                      "01-001-005-00|0.0001|NULL|6"}));
  struct Expected {
    int64_t line;
    int64_t linePos;
    std::string message;
    bool warning;
  };
  const std::vector<Expected> expected = {
      {2, 47, "Cannot convert '' for column amount_", false},
      {4, 137, "Duplicate item found. (Details: ", false},
      {5, 184, "Unexpected data layout on line - cannot process (Details: '1.2.3' is not a valid number)", false},
  };
  ASSERT_EQ(importer.Errors().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const TAsciiImportError& error = importer.Errors()[i];
    SCOPED_TRACE(error.Message);
    EXPECT_EQ(error.LineNbr, expected[i].line);
    // Finding the text at position 0 compares the beginning alone, because the database's own
    // wording follows in the details.
    EXPECT_EQ(error.Message.rfind(expected[i].message, 0), 0u);
    EXPECT_EQ(error.IsWarning, expected[i].warning);
    EXPECT_EQ(error.Location, "parcels, line " + std::to_string(expected[i].line));
    EXPECT_EQ(error.LinePos, expected[i].linePos);
  }
  // -803 is Firebird's code for a duplicate key value.
  EXPECT_NE(importer.Errors()[1].Message.find("SQL code -803)"), std::string::npos);
}

TEST_F(AsciiImporterTest, KeyFailuresByOption) {
  struct Case {
    const char* name;
    const char* file;
    const char* table;
    bool warnPKOnly;
    bool ignoreFK;
    size_t errors;
    bool warning;
    int64_t rows;
  };
  // WarnPKOnly turns the duplicate from an error into a warning, with the same three findings and
  // three rows. A missing parent is a warning from the start, and IgnoreFKErrors removes it from
  // the list. In neither case is the orphan row stored, so both child runs load two rows.
  const Case cases[] = {
      {"duplicate is an error", "parcels.txt", "IMP_PARCELS", false, false, 3, false, 3},
      {"duplicate with WarnPKOnly is a warning", "parcels.txt", "IMP_PARCELS", true, false, 3, true, 3},
      {"missing parent is a warning", "children.txt", "IMP_CHILD", false, false, 1, true, 2},
      {"missing parent with IgnoreFKErrors is dropped", "children.txt", "IMP_CHILD", false, true, 0, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the rows left by the case before would be refused as duplicates.
    Db().ExecuteImmediate(std::string("delete from ") + c.table);
    TAsciiImporter importer;
    Configure(importer, Fixture(c.file), c.table);
    importer.WarnPKOnly = c.warnPKOnly;
    importer.IgnoreFKErrors = c.ignoreFK;
    EXPECT_EQ(importer.Import(), c.rows);
    ASSERT_EQ(importer.Errors().size(), c.errors);
    // The parcels file also yields conversion errors, so the key failure is picked out by its
    // wording. The pointer leads into the importer's own list and is valid while that importer
    // lives.
    const TAsciiImportError* keyError = nullptr;
    for (const TAsciiImportError& error : importer.Errors())
      if (error.Message.find("item found") != std::string::npos) keyError = &error;
    // With IgnoreFKErrors there is no finding to look at.
    if (c.errors > 0) {
      ASSERT_NE(keyError, nullptr);
      EXPECT_EQ(keyError->IsWarning, c.warning);
    }
  }
  EXPECT_EQ(Committed("select PARENTID, NOTE from IMP_CHILD order by NOTE"),
            (std::vector<std::string>{"P1|AGAIN", "P1|KEPT"}));
}

// Once a handler is set, errors go to it and the importer's own list stays empty. An exception
// from the handler leaves Import at once, here on the second error.
TEST_F(AsciiImporterTest, ErrorHandlerReceivesErrorsAndMayEndTheRun) {
  TAsciiImporter importer;
  Configure(importer, Fixture("parcels.txt"), "IMP_PARCELS");
  std::vector<int64_t> lines;
  importer.OnError = [&](const TAsciiImportError& error) {
    lines.push_back(error.LineNbr);
    if (lines.size() == 2) throw std::runtime_error("Maximum Error Count reached");
  };
  EXPECT_THROW(importer.Import(), std::runtime_error);
  EXPECT_EQ(lines, (std::vector<int64_t>{2, 4}));
  EXPECT_TRUE(importer.Errors().empty());
  // The line number stays where the run stopped, so a caller can tell how far it got.
  EXPECT_EQ(importer.LineNbr(), 4);
}

TEST_F(AsciiImporterTest, ProgressAtStartEveryFiftyLinesAndAtTheEnd) {
  struct Case {
    int lines;
    std::vector<int64_t> lineCounts;
  };
  // A file whose length is a multiple of 50 must not report its last line twice: 50 lines give 0
  // and 50, while 120 give 0, 50, 100 and 120. An empty file reports once.
  const Case cases[] = {{0, {0}}, {3, {0, 3}}, {50, {0, 50}}, {120, {0, 50, 100, 120}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string text;
    // The parent takes 4 characters, so P1 is followed by two blanks before the note begins.
    for (int i = 0; i < c.lines; ++i) text += "P1  N" + std::to_string(i % 10) + "\n";
    TAsciiImporter importer;
    Configure(importer, WriteFile("progress.txt", text), "IMP_CHILD");
    std::vector<int64_t> seen;
    std::vector<int64_t> bytes;
    importer.OnProgress = [&](TAsciiImporter& self, int64_t consumed) {
      seen.push_back(self.LineNbr());
      bytes.push_back(consumed);
    };
    EXPECT_EQ(importer.Import(), c.lines);
    EXPECT_EQ(seen, c.lineCounts);
    // The last report has to account for all bytes of the file, line ends included; a progress bar
    // would otherwise stop short.
    EXPECT_EQ(bytes.back(), static_cast<int64_t>(text.size()));
  }
}

TEST_F(AsciiImporterTest, TheFilesPositionRunsAheadOfTheBytesConsumedAndTheRowsAreCounted) {
  // Three lines of 7 bytes, 21 in all. That fits into the read buffer, so the file position is at
  // 21 before the first line is handled.
  const std::string text = "P1  N1\nXX  N2\nP1  N3\n";
  TAsciiImporter importer;
  Configure(importer, WriteFile("position.txt", text), "IMP_CHILD");
  std::vector<std::pair<int64_t, int64_t>> positions;
  importer.OnProgress = [&](TAsciiImporter& self, int64_t) {
    positions.emplace_back(self.FileCurrentPos(), self.BytesProcessed());
  };
  EXPECT_EQ(importer.Import(), 2) << "the line of an unknown parent fails";
  const auto size = static_cast<int64_t>(text.size());
  EXPECT_EQ(positions, (std::vector<std::pair<int64_t, int64_t>>{{size, 0}, {size, size}}))
      << "the file is read ahead into the buffer; the bytes consumed follow the lines";
  EXPECT_EQ(importer.RowsImported(), 2);
  EXPECT_EQ(importer.BytesProcessed(), size);
  EXPECT_EQ(importer.FileCurrentPos(), 0) << "closed";
}

TEST_F(AsciiImporterTest, CancelFromProgressEndsTheRunWithNothingCommitted) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "P1  N\n";
  TAsciiImporter importer;
  Configure(importer, WriteFile("cancel.txt", text), "IMP_CHILD");
  importer.CommitEvery = 0;
  importer.OnProgress = [](TAsciiImporter& self, int64_t) {
    if (self.LineNbr() == 100) throw EAbort();
  };
  // EAbort must come out of Import as it is, so a caller can tell a cancel from a failure.
  EXPECT_THROW(importer.Import(), EAbort);
  EXPECT_EQ(importer.LineNbr(), 100);
  EXPECT_TRUE(Committed("select NOTE from IMP_CHILD").empty());
}

// A run leaves nothing pending in its transaction: what it committed is all
// a later commit of that transaction can show, whichever line ends the file
// and however the run ends.
TEST_F(AsciiImporterTest, ARunIsAppliedOrCancelledWholeWhateverItsLastLine) {
  enum class TStop { None, CancelAtLine50, ErrorLimit, CancelAtTheEnd };
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += "P1  N\n";
  // The commit interval decides what outlives an early stop: with 0 the error limit leaves
  // nothing, with 1 it leaves N1 and N2, which were committed before the bad line. In the last
  // case N1 stays although the handler aborts, because the rows are already committed when
  // progress is reported at the end of the file.
  const struct {
    const char* what;
    std::string bytes;
    int commitEvery;
    TStop stop;
    std::vector<std::string> committed;
  } cases[] = {
      {"refused last line", "P1  N1\nP1  N2\nP9  N3\n", 0, TStop::None, {"N1", "N2"}},
      {"refused last line, no line end", "P1  N1\nP1  N2\nP1  N3\nP9  N4", 2, TStop::None, {"N1", "N2", "N3"}},
      {"refused only line", "P9  N1\n", 0, TStop::None, {}},
      {"good last line", "P1  N1\nP9  N2\nP1  N3\n", 0, TStop::None, {"N1", "N3"}},
      {"error limit at the refused last line", "P1  N1\nP1  N2\nP9  N3\n", 0, TStop::ErrorLimit, {}},
      {"error limit after a commit", "P1  N1\nP1  N2\nP9  N3\n", 1, TStop::ErrorLimit, {"N1", "N2"}},
      {"cancelled before the end", sixty, 0, TStop::CancelAtLine50, {}},
      {"cancelled after a refused last line was reached", "P1  N1\nP9  N2\n", 0, TStop::CancelAtTheEnd, {"N1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db::Transaction& transaction = Db().DefaultTransaction();
    // The importer may have ended the default transaction in the case before. The delete is
    // committed at once so that it is not mixed with the run under test and other transactions see
    // the empty table.
    if (!transaction.Active()) transaction.Start();
    Db().ExecuteImmediate("delete from IMP_CHILD");
    transaction.Commit();
    TAsciiImporter importer;
    Configure(importer, WriteFile("last.txt", c.bytes), "IMP_CHILD");
    importer.CommitEvery = c.commitEvery;
    // FileEOF is not yet true when progress is reported at the start, so the cancel at the end
    // comes after the lines have been handled.
    importer.OnProgress = [&c](TAsciiImporter& self, int64_t) {
      if ((c.stop == TStop::CancelAtLine50 && self.LineNbr() == 50) ||
          (c.stop == TStop::CancelAtTheEnd && self.FileEOF()))
        throw EAbort();
    };
    if (c.stop == TStop::ErrorLimit)
      importer.OnError = [](const TAsciiImportError&) { throw std::runtime_error("Maximum Error Count reached"); };
    if (c.stop == TStop::None) {
      importer.Import();
    } else {
      // Accepts both exception types, the cancel's and the error limit's; what counts here is the
      // state they leave.
      EXPECT_ANY_THROW(importer.Import());
    }
    EXPECT_EQ(Committed("select NOTE from IMP_CHILD order by NOTE"), c.committed);
    // Commits whatever the run may have left open, then reads again: a row that appears now was
    // pending and not rolled back.
    if (transaction.Active()) transaction.Commit();
    EXPECT_EQ(Committed("select NOTE from IMP_CHILD order by NOTE"), c.committed) << "left pending";
  }
}

TEST_F(AsciiImporterTest, ByteOrderMarkIsSkippedAndTheFileIsLeftAsDelivered) {
  const std::string file = Folder().Path() + "/bom.txt";
  {
    // The copy is made in a block of its own so the fixture is closed again before the import
    // begins.
    std::ifstream in(Fixture("parcels_bom.txt"), std::ios::binary);
    std::ofstream(file, std::ios::binary) << in.rdbuf();
  }
  // Keeps the bytes as delivered, for the comparison after the import.
  std::ifstream before(file, std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  TAsciiImporter importer;
  Configure(importer, file, "IMP_PARCELS");
  EXPECT_EQ(importer.Import(), 1);
  EXPECT_TRUE(importer.Errors().empty());
  // The parcel number matches exactly, so the mark was neither stored as text nor allowed to shift
  // the columns.
  EXPECT_EQ(Committed("select PARCELNBR, AMOUNT_, TAXDATE from IMP_PARCELS"),
            (std::vector<std::string>{"01-001-009-00|5|2009-01-15"}));
  std::ifstream after(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), original);
}

// The generic layout's lines (the former system's configuration files):
// a UTF-8 file's text converted where ISO-8859-1 holds it, a line with a
// character it cannot hold, or with a stray byte that is not UTF-8, refused
// with its line, a Latin-1 file read byte
// for byte; a last line without its line end named when it is shorter than
// the layout's 45 characters, and only then.
TEST_F(AsciiImporterTest, TextIsReadByTheFilesEncodingAndACutLastLineIsNamed) {
  // Pads by characters, not bytes, which is why the count is passed in: the UTF-8 form of JOSÉ-1
  // has 7 bytes but 6 characters. The result is 22 + 2 + 9 + 12 = 45 characters long.
  auto line = [](const std::string& parcel, size_t characters, const char* amount) {
    const std::string amountText = std::string(9 - std::string(amount).size(), ' ') + amount;
    return parcel + std::string(22 - characters, ' ') + "  " + amountText + " 15 JAN 2009";
  };
  const std::string josUtf8 = line("JOS\xC3\x89-1", 6, "1.00"), josLatin1 = line("JOS\xC9-1", 6, "1.00");
  const std::string wang = line("WANG \xE4\xB8\xAD", 6, "2.00"), plain = line("01-1", 4, "3.00");
  // Stored text is Latin-1 in all cases, so both spellings of É end as the byte C9. The encoding
  // is judged over the whole file: a lone C9 is fine in a Latin-1 file but refused once another
  // line holds UTF-8, even a later one. The cut line keeps 22 + 2 + 9 = 33 characters, so its
  // amount is whole and the row loads along with the critical warning.
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
    std::vector<std::string> findings;  // "line|message", "!" before a critical warning's
  } cases[] = {
      {"UTF-8",
       josUtf8 + "\r\n" + wang + "\r\n" + plain + "\r\n",
       {"01-1|3", "JOS\xC9-1|1"},
       {"2|The character U+4E2D at position 6 cannot be stored: the database keeps ISO-8859-1 (Latin-1) text only"}},
      {"Latin-1", josLatin1 + "\r\n" + plain + "\r\n", {"01-1|3", "JOS\xC9-1|1"}, {}},
      {"UTF-8 with one Latin-1 byte on a later line",
       josUtf8 + "\r\n" + josLatin1 + "\r\n" + plain + "\r\n",
       {"01-1|3", "JOS\xC9-1|1"},
       {"2|The byte 0xC9 at position 4 is not UTF-8 text"}},
      {"UTF-8 with one Latin-1 byte on the line before its first UTF-8 letter",
       josLatin1 + "\r\n" + josUtf8 + "\r\n" + plain + "\r\n",
       {"01-1|3", "JOS\xC9-1|1"},
       {"1|The byte 0xC9 at position 4 is not UTF-8 text"}},
      {"a whole last line without its line end", josLatin1 + "\r\n" + plain, {"01-1|3", "JOS\xC9-1|1"}, {}},
      {"a cut last line",
       josLatin1 + "\r\n" + plain.substr(0, 33),
       {"01-1|3", "JOS\xC9-1|1"},
       {"!2|The file ends without a line end after 33 of the line's 45 characters: the line may be cut short"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db::Transaction& transaction = Db().DefaultTransaction();
    if (!transaction.Active()) transaction.Start();
    // The cases reuse the same parcel numbers, so rows from the previous case would collide with
    // the primary key.
    Db().ExecuteImmediate("delete from IMP_PARCELS");
    transaction.Commit();
    TAsciiImporter importer;
    Configure(importer, WriteFile("encoded.txt", c.bytes), "IMP_PARCELS");
    importer.Import();
    EXPECT_EQ(Committed("select PARCELNBR, AMOUNT_ from IMP_PARCELS order by 1"), c.rows);
    // Line number, message and critical mark are folded into one string, so a single comparison
    // also catches a finding too many or too few.
    std::vector<std::string> findings;
    for (const TAsciiImportError& error : importer.Errors())
      findings.push_back((error.IsCritical ? "!" : "") + std::to_string(error.LineNbr) + "|" + error.Message);
    EXPECT_EQ(findings, c.findings);
  }
}

TEST_F(AsciiImporterTest, RawFirstAndLastLines) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* first;
    const char* last;
    int64_t rows;
  };
  // Longer than the part of the file examined for raw lines, so no end of the first line is found
  // there and it reads as empty.
  const std::string longLine(3000, 'x');
  // A raw line counts when its line end is present: an unterminated last line is passed over for
  // the one before it, and a single line without a break gives two empty strings. Importing does
  // read such a line, and the end-of-file mark adds none.
  const Case cases[] = {
      {"CR LF lines and an end-of-file mark", "P1  A\r\nP1  B\r\n\x1A", "P1  A", "P1  B", 2},
      {"one line without a break", "P1  A", "", "", 1},
      {"LF lines and an unterminated last line", "P1  A\nP1  B\nP1  C", "P1  A", "P1  B", 3},
      {"empty file", "", "", "", 0},
      {"line longer than the raw window", longLine + "\nP1  Z\n", "", "P1  Z", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = WriteFile("raw.txt", c.bytes);
    TAsciiImporter importer;
    Configure(importer, file, "IMP_CHILD");
    importer.FileOpen();
    EXPECT_EQ(importer.GetFirstRawLine(), c.first);
    EXPECT_EQ(importer.GetLastRawLine(), c.last);
    // The raw lines are read between an explicit open and close; Import then opens the file anew
    // from its beginning.
    importer.FileClose();
    Db().ExecuteImmediate("delete from IMP_CHILD");
    importer.Import();
    // Compares lines read, not rows stored: the long line counts although it has no valid parent.
    EXPECT_EQ(importer.LineNbr(), c.rows);
  }
}

// A row model in the shape the generator emits, for the property setter.
class TStagedRow : public TPersistent {
 public:
  int16_t GetSmall() const { return small_; }
  void SetSmall(int16_t value) { small_ = value; }
  int32_t GetCount() const { return count_; }
  void SetCount(int32_t value) { count_ = value; }
  Currency GetAmount() const { return amount_; }
  void SetAmount(Currency value) { amount_ = value; }
  std::string GetName() const { return name_; }
  void SetName(const std::string& value) { name_ = value; }
  TDateTime GetWhen() const { return when_; }
  void SetWhen(TDateTime value) { when_ = value; }
  const TPropTable& PropTable() const override;

 private:
  int16_t small_ = 0;
  int32_t count_ = 0;
  Currency amount_;
  std::string name_;
  TDateTime when_ = 0;
};

// Ties each property name to its kind and its accessors. The kind decides how a converted value is
// applied, so it has to agree with the accessor's type.
const TPropInfo StagedRowProps[] = {
    MakeProp<TPropKind::SmallInt, &TStagedRow::GetSmall, &TStagedRow::SetSmall>("Small"),
    MakeProp<TPropKind::Integer, &TStagedRow::GetCount, &TStagedRow::SetCount>("Count"),
    MakeProp<TPropKind::Currency, &TStagedRow::GetAmount, &TStagedRow::SetAmount>("Amount"),
    MakeProp<TPropKind::String, &TStagedRow::GetName, &TStagedRow::SetName>("Name"),
    MakeProp<TPropKind::Date, &TStagedRow::GetWhen, &TStagedRow::SetWhen>("When"),
};
// Placed after the property list it refers to; PropTable is defined below it because it returns
// this object.
const TPropTable StagedRowTable("TStagedRow", nullptr, StagedRowProps);
const TPropTable& TStagedRow::PropTable() const {
  return StagedRowTable;
}

// Custom type 1 reads "YYYYMMDD" dates; 2 answers a value of no usable type.
class TCustomTypeImporter : public TAsciiImporter {
 public:
  // Text such as "20090115" is cut by position into 2009, 01 and 15. Types other than 1 give a
  // boolean, which an integer property refuses.
  Variant ConvertCustomType(const std::string& text, int customType) override {
    if (customType == 1)
      return Variant::FromDate(
          EncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2))));
    return Variant(true);
  }
};

TEST(AsciiImporterRowProp, SetsPropertiesFromTextWithTheirConversionsAndFailures) {
  TCustomTypeImporter importer;
  TStagedRow row;
  // The name is found whatever its case, and the fraction is cut off rather than rounded: 42.9
  // becomes 42.
  importer.SetRowProp(row, "count", "42.9", 0);
  importer.SetRowProp(row, "Amount", "1234.5678", 0);
  importer.SetRowProp(row, "Name", "SMITH", 0);
  // Type 1 sends the text through the override above; the earlier calls pass 0 and use the
  // standard conversions.
  importer.SetRowProp(row, "When", "20090115", 1);
  EXPECT_EQ(row.GetCount(), 42);
  EXPECT_EQ(row.GetAmount(), Currency::Parse("1234.5678"));
  EXPECT_EQ(row.GetName(), "SMITH");
  EXPECT_EQ(row.GetWhen(), EncodeDate(2009, 1, 15));

  struct Failure {
    const char* property;
    const char* text;
    int customType;
    const char* message;
  };
  // The messages start with the property name once the property is known. 40000 is beyond the
  // 16-bit limit of 32767, and the last row fails on the type of the converted value, not on its
  // text.
  const Failure failures[] = {
      {"Nothing", "1", 0, "Property 'Nothing' not found"},
      {"Small", "40000", 0, "Small: Value 40000 caused Value out of range"},
      {"Count", "abc", 0, "Count: 'abc' is not a valid number"},
      {"Count", "1", 2, "Count: Invalid property type: Integer"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.message);
    // Caught by hand, since the whole message is compared and not just the exception's type.
    try {
      importer.SetRowProp(row, f.property, f.text, f.customType);
      ADD_FAILURE() << "no failure";
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), f.message);
    }
  }
  // Range and conversion failures keep distinct exception types, so a caller can tell them apart
  // without reading the text.
  EXPECT_THROW(importer.SetRowProp(row, "Small", "40000", 0), ERangeError);
  EXPECT_THROW(importer.SetRowProp(row, "Count", "abc", 0), EConvertError);
}

}  // namespace
