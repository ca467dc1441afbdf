#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/report/device.h"

namespace report {

// A device writing files: it remembers each file it creates so that a failed
// print removes them all.
class FileDevice : public Device {
 public:
  void abort() override;

 protected:
  // Opens a file for writing in binary mode; raises DeviceError.
  std::ofstream create(const std::string& path);
  void remember(const std::string& path) { files_.push_back(path); }
  std::vector<std::string> files_;
};

// "dir/tax.htm" and 3 give "dir/tax0003.htm".
std::string NumberedFileName(const std::string& path, int64_t number);

// Text files end their lines as the template says (CRLF unless LF).
std::string TemplateLineEnding(const ReportModel& model);

}  // namespace report
