#pragma once

#include "platform/report/devices/file_device.h"
#include "platform/report/devices/staged_output.h"

namespace report {

// The printed text on a grid of 10 characters an inch and 6 lines an inch,
// in ISO-8859-1, a form feed between pages.
class TextFileDevice : public FileDevice {
 public:
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override {}

 private:
  StagedOutput* out_ = nullptr;
  std::string lineEnd_;
  bool first_ = true;
};

// One page as grid lines (without line ends), trailing blanks removed.
std::vector<std::string> TextGrid(const Page& page);

}  // namespace report
