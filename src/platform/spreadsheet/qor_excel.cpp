/*
 * Holds a sheet's cells in a map keyed by row and column and looks up texts in the current row.
 * Open replaces the cells but not the current row, which starts at 0 and matches no cell, so
 * callers set it before reading.
 */
#include "platform/spreadsheet/qor_excel.h"

#include <algorithm>

void TQorExcel::Open(const std::string& fileName) {
  cells_.clear();
  rowCount_ = colCount_ = 0;
  for (TSheetCell& cell : ReadActiveSheet(fileName)) cells_[{cell.row, cell.col}] = std::move(cell.text);
  rowCount_ = GetLastRowNumber();
  colCount_ = GetLastColumnNumber();
}

int TQorExcel::GetLastRowNumber() const {
  // Keys order by row first, so the last key has the highest row; the highest column needs a full
  // pass.
  return cells_.empty() ? 0 : cells_.rbegin()->first.first;
}

int TQorExcel::GetLastColumnNumber() const {
  int last = 0;
  for (const auto& [at, text] : cells_) last = std::max(last, at.second);
  return last;
}

std::string TQorExcel::GetColValue(int column) const {
  auto it = cells_.find({currentRow_, column});
  return it == cells_.end() ? std::string() : it->second;
}

std::string TQorExcel::GetColStrValue(const std::string& columnText) const {
  int column = ColumnNumber(columnText);
  if (column <= 0) throw ESpreadsheetError("\"" + columnText + "\" is not a column.");
  return GetColValue(column);
}

int TQorExcel::ConvertColumnLetterToNumber(const std::string& text) {
  if (text.empty() || text.size() > 7) return 0;
  int result = 0;
  for (char ch : text) {
    char up = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    if (up < 'A' || up > 'Z') return 0;
    // "AB" gives 1, then 1 * 26 + 2 = 28.
    result = result * 26 + (up - 64);
  }
  return result;
}

int TQorExcel::ColumnNumber(const std::string& columnText) {
  // Nine digits always fit an int, so stoi cannot overflow.
  if (columnText.empty() || columnText.size() > 9) return 0;
  if (std::all_of(columnText.begin(), columnText.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::stoi(columnText);
  return ConvertColumnLetterToNumber(columnText);
}
