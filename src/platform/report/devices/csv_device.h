#pragma once

#include "platform/report/devices/file_device.h"
#include "platform/report/devices/staged_output.h"

namespace report {

// The saved values of each band print, one line each, no header line, in
// ISO-8859-1: delimited with RFC 4180 quoting, or fixed length with each
// value cut or padded to its SaveLength (right-aligned values on the left).
class CsvDevice : public FileDevice {
 public:
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override {}

 private:
  StagedOutput* out_ = nullptr;
  std::string lineEnd_;
  bool fixed_ = false;
  std::string delimiter_;
};

// One record as a line without its line end.
std::string CsvLine(const ExportRecord& record, bool fixedLength, const std::string& delimiter);

}  // namespace report
