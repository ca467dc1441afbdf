#pragma once

#include <string>
#include <vector>

#include "platform/report/devices/file_device.h"
#include "platform/report/devices/sheet_cells.h"

namespace report {

// The worksheet files of Lotus 1-2-3 release 2 (WK1) and of Quattro Pro for
// DOS (WQ1): the same records, the first naming the program's version.
enum class LotusFormat { Wk1, Wq1 };

// The cells of the spreadsheet device in a worksheet file: money and dates
// as formatted numbers, whole numbers as numbers, every other text a label
// in the DOS code page 850 (cut to the format's 237 characters).
class LotusDevice : public FileDevice {
 public:
  explicit LotusDevice(LotusFormat format) : format_(format) {}
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override;

 private:
  LotusFormat format_;
  std::string fileName_;
  SheetCells cells_;
};

// The bytes of a worksheet file holding Cells: BOF, the sheet's range, one
// record a cell, EOF. Raises DeviceError when the cells pass the format's
// 8192 rows or 256 columns.
std::string LotusWorksheet(const std::vector<SheetCell>& cells, LotusFormat format);

}  // namespace report
