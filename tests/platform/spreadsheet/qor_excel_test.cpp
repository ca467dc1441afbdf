/*
 * Tests TQorExcel, which opens .xls and .xlsx workbooks and gives the cells of one sheet as text.
 * Fixtures supply the .xls files, while the .xlsx files are written on the spot with
 * libxlsxwriter, or with libzip where the XML itself matters. The calls follow one order: Open,
 * then SetCurrentRow, then the column getters, with rows and columns counted from 1. Files written
 * by the tests share one temporary folder, which a global test environment removes after the last
 * test.
 */
#include "platform/spreadsheet/qor_excel.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

std::string Fixture(const std::string& name) {
  return std::string(TAX_FIXTURES_DIR) + "/import/special_levies/" + name;
}

// A file that cannot be opened reads as an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id keeps test programs running at the same time out of each other's folder.
std::filesystem::path TempFolder() {
  return std::filesystem::temp_directory_path() / ("qor_excel_" + std::to_string(getpid()));
}

// Makes the folder on each call, which does nothing once it is there, so a test can ask for a file
// without any setup.
std::string TempFile(const std::string& name) {
  std::filesystem::create_directories(TempFolder());
  return (TempFolder() / name).string();
}

// The workbooks written here go with the program's end.
class TTempFolderCleanup : public ::testing::Environment {
 public:
  // Runs once after all tests; remove_all does not mind a folder that was never made.
  void TearDown() override { std::filesystem::remove_all(TempFolder()); }
};
// Registration happens while globals are initialised, so it comes before the tests start.
// GoogleTest takes ownership of the environment and deletes it.
const auto* const kCleanup = ::testing::AddGlobalTestEnvironment(new TTempFolderCleanup);

// The rows of levies.xls, written as an .xlsx; more cells when asked.
std::string WriteLevies(const std::string& name, const std::function<void(lxw_worksheet*)>& more = {}) {
  std::string path = TempFile(name);
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Levies");
  worksheet_write_string(sheet, 0, 0, "12-345-001", nullptr);
  worksheet_write_string(sheet, 0, 1, "tif1", nullptr);
  // This amount is text and must keep its sign, comma and third decimal; the amounts of the next
  // two rows are true numbers.
  worksheet_write_string(sheet, 0, 2, "$1,234.567", nullptr);
  worksheet_write_string(sheet, 1, 0, "12-345-002", nullptr);
  worksheet_write_string(sheet, 1, 1, "TIF1", nullptr);
  worksheet_write_number(sheet, 1, 2, -1.239, nullptr);
  worksheet_write_string(sheet, 2, 0, "12-345-003", nullptr);
  worksheet_write_string(sheet, 2, 1, "dda1", nullptr);
  worksheet_write_number(sheet, 2, 2, 250, nullptr);
  if (more) more(sheet);
  // The second sheet has a cell at H6. If its cells were mixed in, the extent would grow from 3 by
  // 3 to 6 by 8.
  worksheet_write_string(workbook_add_worksheet(book, "Other"), 5, 7, "not read", nullptr);
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  return path;
}

// Works on a copy, so that moving through the rows leaves the caller's current row where it was.
std::vector<std::vector<std::string>> Rows(const TQorExcel& constExcel) {
  TQorExcel excel = constExcel;
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= excel.RowCount(); ++r) {
    excel.SetCurrentRow(r);
    std::vector<std::string> row;
    for (int c = 1; c <= excel.ColCount(); ++c) row.push_back(excel.GetColValue(c));
    rows.push_back(row);
  }
  return rows;
}

TEST(QorExcel, BothFormatsReadTheFirstSheetsCellsAndLeaveTheFileAsItWas) {
  const std::vector<std::vector<std::string>> expected = {
      {"12-345-001", "tif1", "$1,234.567"}, {"12-345-002", "TIF1", "-1.239"}, {"12-345-003", "dda1", "250"}};
  for (const std::string& path : {Fixture("levies.xls"), WriteLevies("levies.xlsx")}) {
    std::string before = Bytes(path);
    {
      // The inner block ends the reader's life before the bytes are compared, so a write on
      // closing would be noticed as well.
      TQorExcel excel;
      excel.Open(path);
      EXPECT_EQ(excel.RowCount(), 3) << path;
      EXPECT_EQ(excel.ColCount(), 3) << path;
      EXPECT_EQ(Rows(excel), expected) << path;
    }
    EXPECT_EQ(Bytes(path), before) << path;
  }
}

TEST(QorExcel, TheLastUsedCellGivesTheExtentAndEmptyCellsReadEmpty) {
  // The writer counts from 0 and the reader from 1: row 119 and column 3 become row 120 and column
  // 4, or D.
  std::string path = WriteLevies("extent.xlsx", [](lxw_worksheet* sheet) {
    worksheet_write_string(sheet, 119, 3, "last", nullptr);  // D120
  });
  TQorExcel excel;
  excel.Open(path);
  EXPECT_EQ(excel.RowCount(), 120);
  EXPECT_EQ(excel.ColCount(), 4);
  excel.SetCurrentRow(120);
  EXPECT_EQ(excel.GetColStrValue("d"), "last");
  // A1 to C3 are filled and D120 is the last cell; what lies between belongs to the extent and
  // reads as empty text, not as an error.
  EXPECT_EQ(excel.GetColValue(1), "");
  excel.SetCurrentRow(50);
  EXPECT_EQ(excel.GetColValue(4), "");
}

TEST(QorExcel, AWorkbookSavedOnAnotherTabIsReadFromThatSheet) {
  std::string path = TempFile("other-tab.xlsx");
  lxw_workbook* book = workbook_new(path.c_str());
  worksheet_write_string(workbook_add_worksheet(book, "Levies"), 0, 0, "12-345-001", nullptr);
  lxw_worksheet* other = workbook_add_worksheet(book, "Other");
  worksheet_write_string(other, 5, 7, "read", nullptr);  // H6
  // Makes the second sheet the one saved as open. The first sheet has only A1, so an extent of 6
  // by 8 can come only from the cell at H6.
  worksheet_activate(other);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  TQorExcel excel;
  excel.Open(path);
  EXPECT_EQ(excel.GetLastRowNumber(), 6);
  EXPECT_EQ(excel.GetLastColumnNumber(), 8);
  EXPECT_EQ(excel.RowCount(), 6);
  EXPECT_EQ(excel.ColCount(), 8);
  excel.SetCurrentRow(6);
  EXPECT_EQ(excel.GetColStrValue("H"), "read");
}

// An .xls saved on its second tab is read from that sheet, whether its
// workbook stream lies in small sectors (a short file) or in whole ones.
TEST(QorExcel, AnXlsSavedOnAnotherTabIsReadFromThatSheet) {
  struct Case {
    const char* file;
    int rows;
    int cols;
    std::string a1;
  } cases[] = {{"levies.xls", 3, 3, "12-345-001"},
               {"other-tab.xls", 6, 8, "12-345-002"},
               {"other-tab-long.xls", 60, 8, "12-345-002"}};
  for (const Case& c : cases) {
    TQorExcel excel;
    excel.Open(Fixture(c.file));
    EXPECT_EQ(excel.RowCount(), c.rows) << c.file;
    EXPECT_EQ(excel.ColCount(), c.cols) << c.file;
    excel.SetCurrentRow(1);
    EXPECT_EQ(excel.GetColStrValue("A"), c.a1) << c.file;
    // levies.xls has no column H, so the last check is for the two files saved on another tab.
    if (c.cols < 8) continue;
    excel.SetCurrentRow(6);
    EXPECT_EQ(excel.GetColStrValue("H"), "read") << c.file;
  }
}

// other-tab.xls with its compound-file tables made hostile. Each is read
// from the first sheet, as a file that names no saved tab, or refused; never
// read at length first.
TEST(QorExcel, AnXlsWithBrokenSectorTablesFallsBackToTheFirstSheet) {
  const std::string original = Bytes(Fixture("other-tab.xls"));
  // The offsets below hold only for this exact layout: a 512-byte header and nine sectors make
  // 5120 bytes. If the fixture is saved anew, the patches could hit other fields.
  ASSERT_EQ(original.size(), 5120u) << "512-byte sectors: 0-5 mini stream, 6 mini table, 7 directory, 8 table";
  // Sector n starts at (n + 1) * 512 because the header comes first, so table sector 8 lies at 9 *
  // 512. Directory entries are 128 bytes long, which makes the workbook's entry the second in
  // sector 7. Entries of both tables take 4 bytes, hence the 4 * index in the patches.
  constexpr uint32_t kTable = 9 * 512, kMiniTable = 7 * 512, kWorkbookEntry = 8 * 512 + 128;
  using TPatch = std::vector<std::pair<size_t, uint32_t>>;
  struct Case {
    const char* what;
    // Pairs of a byte offset in the file and the 32-bit value to put there.
    TPatch patch;
    size_t addedSectors;  // zero sectors after the file; the header's list and the first of them name sector 8
    bool refused;
  } cases[] = {
      {"the workbook's mini chain loops back to its start", {{kMiniTable + 4 * 42, 0}}, 0, false},
      {"the mini table's chain loops on itself", {{kTable + 4 * 6, 6}}, 0, false},
      {"the table list names its one sector twice", {{0x2C, 2}, {0x50, 8}}, 0, false},
      {"thousands of table sectors, all the same one", {{0x2C, 2000}, {0x44, 9}, {0x48, 1}}, 2000, false},
      {"the mini table names a sector beyond the mini stream", {{kMiniTable + 4 * 10, 5000}}, 0, false},
      {"the workbook chain runs past its declared size", {{kWorkbookEntry + 0x78, 2737 - 128}}, 0, true},
      {"the mini table's chain is longer than it says", {{0x40, 0}}, 0, false},
      {"the table list names more sectors than the file has", {{0x2C, 100}}, 0, false},
  };
  const auto started = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = original;
    if (c.addedSectors) {
      // The first added sector is number 9 and serves as a further list of table sectors. Its
      // first 127 entries name sector 8, and the last, which should lead to the next list, names
      // sector 9 itself, so the list never ends.
      std::string list(512, '\0');
      for (size_t at = 0; at < 512; at += 4)
        list.replace(at, 4, at + 4 < 512 ? std::string("\x08\0\0\0", 4) : std::string("\x09\0\0\0", 4));
      bytes += list + std::string(512 * (c.addedSectors - 1), '\0');
      // The header has its own list from 0x4C to its end, 109 entries, and these name sector 8
      // too. The patches of this case lie below 0x4C and are not touched.
      for (size_t at = 0x4C; at < 512; at += 4) bytes.replace(at, 4, std::string("\x08\0\0\0", 4));
    }
    // Writes each value with its lowest byte first, as the format stores it: 2000 is 0x7D0 and
    // becomes D0 07 00 00.
    for (const auto& [at, value] : c.patch)
      for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> 8 * i & 0xFF);
    const std::string path = TempFile("hostile.xls");
    // The unnamed stream is closed at the end of the statement, so the file is complete before
    // Open. Every case uses the same name, and trunc drops the bytes of the one before.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    TQorExcel excel;
    if (c.refused) {
      EXPECT_THROW(excel.Open(path), ESpreadsheetError);
      continue;
    }
    // Falling back means opening without an exception; with ASSERT the test stops here, as there
    // would be no cells to read.
    ASSERT_NO_THROW(excel.Open(path));
    excel.SetCurrentRow(1);
    EXPECT_EQ(excel.GetColStrValue("A"), "12-345-001") << "the first sheet";
  }
  // One limit for all the cases together. It catches a reader that follows the repeated sectors at
  // length before it gives up.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(QorExcel, ColumnTextsAreNumbersOrLettersAndNothingElse) {
  struct Case {
    std::string text;
    int column;
  } cases[] = {{"3", 3}, {"C", 3}, {"c", 3}, {"A", 1}, {"Z", 26}, {"AA", 27}, {"AZ", 52}, {"BA", 53},
               {"0", 0}, {"A1", 0}, {"", 0}, {"-2", 0}, {" C", 0}, {"$", 0}};
  // Letters count in base 26 with A as 1: AA is 26 + 1 = 27, AZ 26 + 26 = 52 and BA 2 * 26 + 1 =
  // 53. Whatever is neither a plain number nor plain letters gives 0, which is no column; the
  // getter turns that 0 into an exception.
  for (const Case& c : cases) EXPECT_EQ(TQorExcel::ColumnNumber(c.text), c.column) << c.text;

  TQorExcel excel;
  excel.Open(Fixture("levies.xls"));
  excel.SetCurrentRow(2);
  EXPECT_EQ(excel.GetColStrValue("2"), "TIF1");
  EXPECT_EQ(excel.GetColStrValue("B"), "TIF1");
  EXPECT_THROW(excel.GetColStrValue("0"), ESpreadsheetError);
}

// A workbook of one sheet part, as other programs write them.
std::string WritePackage(const std::string& name, const std::string& sheetXml) {
  std::string path = TempFile(name);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // The source does not copy the XML and, with 0 as last argument, does not free it. The text must
  // live until zip_close, which is where the file is written.
  zip_source_t* source = zip_source_buffer(archive, sheetXml.data(), sheetXml.size(), 0);
  zip_file_add(archive, "xl/worksheets/sheet1.xml", source, ZIP_FL_OVERWRITE);
  EXPECT_EQ(zip_close(archive), 0);
  return path;
}

TEST(QorExcel, CellsWithoutReferencesFollowThePreviousOnes) {
  std::string path = WritePackage(
      "norefs.xlsx",
      "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>12-345-001</t></is></c><c t=\"str\"><v>TIF1</v></c>"
      "<c><v>5.5</v></c></row><row r=\"3\"><c r=\"B3\" t=\"s\"><v>x</v></c><c><v>7</v></c></row>"
      "</sheetData></worksheet>");
  TQorExcel excel;
  excel.Open(path);
  EXPECT_EQ(excel.RowCount(), 3);
  EXPECT_EQ(excel.ColCount(), 3);
  // The first row has no number and becomes row 1, its cells A to C. The next is numbered 3, so
  // row 2 exists but is empty. In it the cell after B3 takes C3 and gives the 7.
  EXPECT_EQ(Rows(excel), (std::vector<std::vector<std::string>>{
                             {"12-345-001", "TIF1", "5.5"}, {"", "", ""}, {"", "", "7"}}))
      << "a shared-string index that is no number is skipped";
}

TEST(QorExcel, AFileThatIsNoWorkbookIsRefused) {
  for (const std::string& path : {Fixture("levies.csv"), Fixture("missing.xls"), Fixture("levies.txt")}) {
    TQorExcel excel;
    EXPECT_THROW(excel.Open(path), ESpreadsheetError) << path;
  }
  std::string notZip = TempFile("broken.xlsx");
  // The file starts with the signature of a zip entry but has no archive behind it, so a look at
  // the first bytes alone would accept it.
  std::ofstream(notZip, std::ios::binary) << "PK\x03\x04 broken";
  TQorExcel excel;
  EXPECT_THROW(excel.Open(notZip), ESpreadsheetError);
}

}  // namespace
