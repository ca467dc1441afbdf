/*
 * Tests a reader that turns COBOL copybook lines into field descriptions and uses them to cut
 * fixed-width records into named values. A picture sets a field's width, kind and decimal
 * position; the field's raw text is then converted by those rules. The last test joins both steps,
 * building a record layout from a copybook file and parsing several lines with the same object.
 */
#include "importexport/rules/cobol/qor_cobol_parse.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/services/files/file_errors.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/values/tdatetime.h"

namespace {

TEST(CobolRecordTest, CopybookLinesAsFields) {
  struct Case {
    const char* line;
    const char* prefix;
    bool seen;
    const char* name;
    int width;
    bool numeric;
    bool isSigned;
    int decimalPos;
  };
  // The prefix matches in any letter case and is removed, and names come out in lower case.
  // DecimalPos is the 1-based place of the first decimal digit: s9(5)v99 has five digits before
  // it, giving 6. Neither s nor v adds width, but a trailing minus does, so 9(5)- is 6 wide. Lines
  // with another prefix, without a picture or with the 33-character name yield no field.
  const Case cases[] = {
      {"       05 TAXES-YEAR4 PIC 9(4).", "taxes-", true, "year4", 4, true, false, 0},
      {"       05 TAXES-AMT PIC s9(5)v99.", "TAXES-", true, "amt", 7, true, true, 6},
      {"       05 TAXES-NET PIC 9(5)-.", "taxes-", true, "net", 6, true, false, 0},
      {"       05 TAXES-RATE PIC 9(3).99", "taxes-", true, "rate", 3, true, false, 0},
      {"       05\tTAXES-NAME\tPIC X(30).", "taxes-", true, "name", 30, false, false, 0},
      {"001200 05 TAXES-CODE PIC XX.", "", true, "taxes-code", 2, false, false, 0},
      {"       05 TXPMT-CATEG PIC X(2).", "taxes-", false, "", 0, false, false, 0},
      {"       01 TAXES-RECORD.", "taxes-", false, "", 0, false, false, 0},
      {"       88 TAXES-PAID VALUE 'Y'.", "taxes-", false, "", 0, false, false, 0},
      {"       05 TAXES-A-VERY-LONG-FIELD-NAME-HERE PIC X(5).", "taxes-", false, "", 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TCobolFld field;
    ASSERT_EQ(ReadCobolField(c.line, c.prefix, field), c.seen);
    if (!c.seen) continue;
    EXPECT_EQ(field.Name, c.name);
    EXPECT_EQ(field.Width, c.width);
    EXPECT_EQ(field.Numeric, c.numeric);
    EXPECT_EQ(field.Signed, c.isSigned);
    EXPECT_EQ(field.DecimalPos, c.decimalPos);
  }
}

TEST(CobolRecordTest, FieldTextsAsValues) {
  struct Case {
    const char* picture;
    const char* raw;
    const char* value;  // null: the line fails
  };
  // The point is implied by position: "0012345" splits after five characters into 00123 and 45. A
  // leading minus takes up one of those characters, so "-1250" splits after three into -12.50.
  // Empty text is zero, but blanks alone raise an error.
  const Case cases[] = {
      {"99999v99", "0012345", "123.45"}, {"9(5)-", "00123-", "-123"}, {"9(5)-", "00123 ", "123"},
      {"s9(3)v99", "-1250", "-12.5"},    {"9(4)", "", "0"},           {"9(4)", "0042", "42"},
      {"9(4)", "    ", nullptr},         {"9(4)", "12AB", nullptr},   {"x(6)", " ab c ", "ab c"},
      {"99v9(6)", "01500000", "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " '" + c.raw + "'");
    TCobolFld field;
    ASSERT_TRUE(ReadCobolField(std::string("05 F PIC ") + c.picture + ".", "", field));
    field.Raw = c.raw;
    if (!c.value) {
      EXPECT_THROW(field.AsNumber(), EConvertError);
      continue;
    }
    EXPECT_EQ(field.Numeric ? PlainDecimal(field.AsNumber()) : field.AsString(), c.value);
  }
  TCobolFld money;
  ASSERT_TRUE(ReadCobolField("05 F PIC 9(7)v99.", "", money));
  money.Raw = "000012345";
  EXPECT_EQ(money.AsCurrency(), Currency::Parse("123.45"));
  // NumericRaw inserts the point but keeps the leading zeros.
  EXPECT_EQ(money.NumericRaw(), "0000123.45");
}

TEST(CobolCopybookTest, ARecordSplitsByItsCopybook) {
  const db::testing::TempFolder folder;
  const std::string copybook = folder.File("layout.txt");
  // The stream is a temporary, so the file is flushed and closed before the record reads it.
  std::ofstream(copybook) << "       01  TAXES-REC.\n"
                             "           05  TAXES-YEAR4     PIC 9(4).\n"
                             "           05  TAXES-WTYPE     PIC X.\n"
                             "           05  TAXES-TXAMT     PIC 9(5)V99.\n"
                             "           05  TAXES-NET       PIC 9(3)-.\n"
                             "           05  TXPMT-OTHER     PIC X(3).\n"
                             "           05  TAXES-NOTE      PIC X(10).\n";
  TCobolRec record(copybook, "taxes-");
  ASSERT_EQ(record.Fields().size(), 5u);
  // The pieces are 2024, w, 0012345, 012- and memo. The TXPMT field takes no room, so the note
  // starts right after the net amount.
  record.Parse("2024w0012345012-memo");
  EXPECT_EQ(record.Values().Text(), "year4=2024\r\nwtype=w\r\ntxamt=123.45\r\nnet=-12\r\nnote=memo\r\n");
  // A line that ends early gives zero for missing numbers and empty text for the note; nothing
  // remains from the previous parse.
  record.Parse("2024W");
  EXPECT_EQ(record.Values().Text(), "year4=2024\r\nwtype=W\r\ntxamt=0\r\nnet=0\r\nnote=\r\n");
  // Bad digits raise during Parse itself, before any value is asked for.
  EXPECT_THROW(record.Parse("2024W00AB345012-"), EConvertError);

  const std::string missing = folder.File("manatron.txt");
  // The exception is caught by hand because its message, with the quoted path, is checked as well
  // as its type.
  try {
    TCobolRec absent(missing, "taxes-");
    FAIL() << "no error for a missing copybook";
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to find \"" + missing + "\"");
  }
}

}  // namespace
