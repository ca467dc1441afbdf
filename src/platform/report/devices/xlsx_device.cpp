/*
 * Gathers the texts of the pages as spreadsheet cells and writes the workbook in one go at the
 * end. Columns come from the left edges found in the whole report, so no cell has its place until
 * the last page is in and end takes the collection.
 */
#include "platform/report/devices/xlsx_device.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

#include "platform/report/display_format.h"

namespace report {

void XlsxDevice::begin(const DeviceJob& job) {
  if (job.fileName.empty()) throw DeviceError("No file name was given for the report");
  fileName_ = job.fileName;
  cells_ = SheetCells();
}

void XlsxDevice::page(const Page& page) {
  cells_.add(page);
}

void XlsxDevice::end() {
  lxw_workbook* book = workbook_new(stage(fileName_).c_str());
  if (!book) throw DeviceError("Cannot create the file \"" + fileName_ + "\"");
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* money = workbook_add_format(book);
  // Negative amounts print in parentheses.
  format_set_num_format(money, "$#,##0.00;($#,##0.00)");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "mm/dd/yyyy");
  for (const SheetCell& cell : cells_.take()) {
    const auto r = static_cast<lxw_row_t>(cell.row);
    const auto col = static_cast<lxw_col_t>(cell.column);
    switch (cell.value.Type()) {
      case ValueType::Money:
        worksheet_write_number(sheet, r, col, cell.value.AsMoney().ToDouble(), money);
        break;
      case ValueType::Date:
        // Value dates count days from 12/30/1899, which matches Excel's serial numbers from March
        // 1900 on.
        worksheet_write_number(sheet, r, col, cell.value.AsDate(), date);
        break;
      case ValueType::Integer:
        worksheet_write_number(sheet, r, col, static_cast<double>(cell.value.AsInteger()), nullptr);
        break;
      default:
        if (!cell.text.empty()) worksheet_write_string(sheet, r, col, Latin1ToUtf8(cell.text).c_str(), nullptr);
    }
  }
  // Cleared so that an error left by an earlier call is not reported as the reason the close
  // failed.
  errno = 0;
  // Closing writes the file and also frees the workbook with its sheet and formats.
  const lxw_error closed = workbook_close(book);
  if (closed != LXW_NO_ERROR) {
    const std::string reason = errno != 0 ? std::strerror(errno) : lxw_strerror(closed);
    throw DeviceError("Cannot write the file \"" + fileName_ + "\": " + reason);
  }
}

}  // namespace report
