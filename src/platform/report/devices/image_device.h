#pragma once

#include "platform/report/devices/file_device.h"

namespace report {

// One picture per page, numbered after the name given ("page.jpg" gives
// page0001.jpg, ...). The picture's type follows the extension of the name
// actually chosen; a name without a known one takes the device's own.
class ImageDevice : public FileDevice {
 public:
  explicit ImageDevice(std::string defaultFormat) : defaultFormat_(std::move(defaultFormat)) {}
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override {}

 private:
  std::string defaultFormat_;
  std::string fileName_;
  std::string format_;
};

}  // namespace report
