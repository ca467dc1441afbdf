/*
 * Picks the workbook reader by the file's first two bytes and converts between cell references and
 * row and column numbers.
 */
#include "platform/spreadsheet/spreadsheet.h"

#include <fstream>

#include "platform/spreadsheet/sheet_readers.h"

std::vector<TSheetCell> ReadActiveSheet(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ESpreadsheetError("The workbook " + path + " cannot be opened.");
  char magic[2] = {0, 0};
  in.read(magic, 2);
  in.close();
  // An .xlsx is a zip package ("PK"); anything else is tried as an .xls.
  if (magic[0] == 'P' && magic[1] == 'K') return spreadsheet_detail::ReadXlsx(path);
  return spreadsheet_detail::ReadXls(path);
}

std::string CellRef(int row, int col) {
  std::string letters;
  // Columns have no zero digit, hence the col - 1: 28 gives 'B', then 1 gives 'A', making "AB".
  for (; col > 0; col = (col - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (col - 1) % 26));
  return letters + std::to_string(row);
}

bool SplitCellRef(const std::string& ref, int& row, int& col) {
  size_t i = 0;
  long c = 0, r = 0;
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
    c = c * 26 + (ref[i] - 'A' + 1);
    // Checked at each letter, so a long text cannot overflow c.
    if (c > 1 << 20) return false;
  }
  if (i == 0 || i == ref.size()) return false;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9') return false;
    r = r * 10 + (ref[i] - '0');
    if (r > 1 << 24) return false;
  }
  // Rows count from 1. The outputs are written only after every check has passed.
  if (r == 0) return false;
  row = static_cast<int>(r);
  col = static_cast<int>(c);
  return true;
}
