#include <freexl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/spreadsheet/sheet_readers.h"
#include "platform/xml/xml_document.h"

namespace spreadsheet_detail {

namespace {

// Closes the workbook however the reading ends.
struct TFreeXl {
  const void* handle = nullptr;
  ~TFreeXl() {
    if (handle) freexl_close(handle);
  }
};

// The shortest text that reads back as the same double.
std::string NumberText(double value) {
  char buffer[40];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace

std::vector<TSheetCell> ReadXls(const std::string& path) {
  TFreeXl book;
  if (freexl_open(path.c_str(), &book.handle) != FREEXL_OK || freexl_select_active_worksheet(book.handle, 0) != FREEXL_OK)
    throw ESpreadsheetError("The workbook " + path + " cannot be read.");
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (freexl_worksheet_dimensions(book.handle, &rows, &cols) != FREEXL_OK)
    throw ESpreadsheetError("The workbook " + path + " cannot be read.");
  std::vector<TSheetCell> cells;
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue value;
      if (freexl_get_cell_value(book.handle, r, c, &value) != FREEXL_OK) continue;
      TSheetCell cell;
      cell.row = static_cast<int>(r) + 1;
      cell.col = c + 1;
      cell.ref = CellRef(cell.row, cell.col);
      switch (value.type) {
        case FREEXL_CELL_INT:
          cell.type = "n";
          cell.text = std::to_string(value.value.int_value);
          break;
        case FREEXL_CELL_DOUBLE:
          cell.type = "n";
          cell.text = NumberText(value.value.double_value);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          cell.type = "s";
          cell.text = Utf8ToLatin1(value.value.text_value ? value.value.text_value : "");
          break;
        default:
          continue;
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

}  // namespace spreadsheet_detail
