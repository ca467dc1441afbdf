#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/device.h"

class TStagedFileSet;

namespace report {

// A device writing files: they are written in a staging folder beside them
// and put in place together by publish(), so that a failed print leaves
// the files of an earlier print of the same names as they were.
class FileDevice : public Device {
 public:
  FileDevice();
  ~FileDevice() override;
  void publish() override;
  void abort() override;

 protected:
  // Opens the staged file for Path for writing in binary mode; raises DeviceError.
  std::ofstream create(const std::string& path);
  // The name to write the file Path under until the print is published.
  std::string stage(const std::string& path);
  // The files of the print, by their names.
  std::vector<std::string> files_;

 private:
  std::unique_ptr<TStagedFileSet> staged_;
  std::string folder_;
};

// "dir/tax.htm" and 3 give "dir/tax0003.htm".
std::string NumberedFileName(const std::string& path, int64_t number);

// Text files end their lines as the template says (CRLF unless LF).
std::string TemplateLineEnding(const ReportModel& model);

}  // namespace report
