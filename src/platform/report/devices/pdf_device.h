#pragma once

#include <memory>

#include "platform/report/devices/file_device.h"

namespace report {

class PdfPages;

// Pages drawn into a PDF file with embedded fonts; the creator is the
// program's description and the title, author, subject and keywords stay empty.
class PdfDevice : public FileDevice {
 public:
  PdfDevice();
  ~PdfDevice() override;
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override;
  void abort() override;

 private:
  std::unique_ptr<PdfPages> pages_;
};

}  // namespace report
