#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/spreadsheet/spreadsheet.h"

// The cells of a workbook's active sheet read by row and column: one object
// per imported file. The file is read once, read-only, and never written.
class TQorExcel {
 public:
  // Reads the workbook; raises ESpreadsheetError when it cannot be read.
  void Open(const std::string& fileName);

  int RowCount() const { return rowCount_; }  // the last used row
  int ColCount() const { return colCount_; }  // the last used column
  // The row and column of the sheet's last used cell; 0 for an empty sheet.
  int GetLastRowNumber() const;
  int GetLastColumnNumber() const;
  int CurrentRow() const { return currentRow_; }
  void SetCurrentRow(int row) { currentRow_ = row; }

  // The text of the cell in the current row; empty when the cell has none.
  std::string GetColValue(int column) const;
  // As GetColValue, the column given as a number ("3") or letters ("C");
  // raises ESpreadsheetError for any other text.
  std::string GetColStrValue(const std::string& columnText) const;

  // "A" 1, "Z" 26, "AA" 27, without regard to case; 0 when Text is empty or
  // holds anything but letters.
  static int ConvertColumnLetterToNumber(const std::string& text);
  // The column a text names: a positive number or letters; 0 when neither.
  static int ColumnNumber(const std::string& columnText);

 private:
  std::map<std::pair<int, int>, std::string> cells_;
  int rowCount_ = 0;
  int colCount_ = 0;
  int currentRow_ = 0;
};
