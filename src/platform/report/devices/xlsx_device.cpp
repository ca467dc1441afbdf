#include "platform/report/devices/xlsx_device.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

#include "platform/report/display_format.h"

namespace report {

void XlsxDevice::begin(const DeviceJob& job) {
  if (job.fileName.empty()) throw DeviceError("No file name was given for the report");
  fileName_ = job.fileName;
  rows_.clear();
}

void XlsxDevice::page(const Page& page) {
  std::map<uint32_t, size_t> rowOfBand;
  for (const DrawItem& item : page.items) {
    if (item.kind != ItemKind::Text || item.band == 0) continue;
    auto [at, fresh] = rowOfBand.try_emplace(item.band, rows_.size());
    if (fresh) rows_.emplace_back();
    rows_[at->second].push_back({item.left, item.text, item.value});
  }
}

void XlsxDevice::end() {
  std::vector<int64_t> edges;
  for (const auto& row : rows_) {
    for (const Cell& cell : row) edges.push_back(cell.left.raw);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  lxw_workbook* book = workbook_new(stage(fileName_).c_str());
  if (!book) throw DeviceError("Cannot create the file \"" + fileName_ + "\"");
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "$#,##0.00;($#,##0.00)");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "mm/dd/yyyy");
  lxw_row_t r = 0;
  for (const auto& row : rows_) {
    for (const Cell& cell : row) {
      auto col = static_cast<lxw_col_t>(std::lower_bound(edges.begin(), edges.end(), cell.left.raw) - edges.begin());
      switch (cell.value.Type()) {
        case ValueType::Money:
          worksheet_write_number(sheet, r, col, cell.value.AsMoney().ToDouble(), money);
          break;
        case ValueType::Date:
          worksheet_write_number(sheet, r, col, cell.value.AsDate(), date);
          break;
        case ValueType::Integer:
          worksheet_write_number(sheet, r, col, static_cast<double>(cell.value.AsInteger()), nullptr);
          break;
        default:
          if (!cell.text.empty()) worksheet_write_string(sheet, r, col, Latin1ToUtf8(cell.text).c_str(), nullptr);
      }
    }
    ++r;
  }
  rows_.clear();
  if (workbook_close(book) != LXW_NO_ERROR) throw DeviceError("Cannot write the file \"" + fileName_ + "\"");
}

}  // namespace report
