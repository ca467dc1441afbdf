#pragma once

#include "platform/report/devices/file_device.h"
#include "platform/report/devices/sheet_cells.h"

namespace report {

// An xlsx workbook of one sheet: a row per band print, a column per left
// edge of the report's texts. Money and dates are typed cells with a
// format; every text, "=..." included, stays a text.
class XlsxDevice : public FileDevice {
 public:
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override;

 private:
  std::string fileName_;
  SheetCells cells_;
};

}  // namespace report
