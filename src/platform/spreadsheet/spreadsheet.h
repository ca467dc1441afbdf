#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// A workbook that cannot be opened or read; the message is for the user.
class ESpreadsheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One cell holding a value. Text is the program's Latin-1; numbers are the
// text as the file holds them (xlsx) or their shortest exact form (xls).
struct TSheetCell {
  std::string ref;   // "B2"
  std::string text;
  std::string type;  // "s" text, "n" number, "b" boolean, "e" error
  bool formula = false;
  int row = 0;       // 1-based
  int col = 0;       // 1-based
};

// The cells with a value on the active sheet of a workbook (the tab it was
// saved on), .xlsx (a zip package) or .xls (told apart by the file's
// content), opened read-only.
std::vector<TSheetCell> ReadActiveSheet(const std::string& path);

// Row 12, column 2 -> "B12".
std::string CellRef(int row, int col);
// "B12" -> column 2, row 12; false when Ref is not of that form.
bool SplitCellRef(const std::string& ref, int& row, int& col);
