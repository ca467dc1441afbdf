#pragma once

#include "platform/report/devices/file_device.h"
#include "platform/report/devices/staged_output.h"

namespace report {

// The text grid of each page in a fixed-pitch font, a page break between pages.
class RtfDevice : public FileDevice {
 public:
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override;

 private:
  StagedOutput* out_ = nullptr;
  bool first_ = true;
};

// An ISO-8859-1 text with RTF's special characters escaped.
std::string RtfEscape(const std::string& text);

}  // namespace report
