#pragma once

#include "platform/report/devices/file_device.h"

namespace report {

// One UTF-8 XHTML file per page, numbered after the name given ("tax.htm"
// gives tax0001.htm, tax0002.htm, ...), each item an absolutely placed box
// with its text escaped.
class HtmlDevice : public FileDevice {
 public:
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override {}

 private:
  std::string fileName_;
};

// The XHTML text of one page.
std::string PageAsHtml(const Page& page);

}  // namespace report
