#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/device.h"

class TStagedFileSet;

namespace report {

class StagedOutput;

// A device writing files: they are written in a staging folder beside them
// and put in place together by publish() once every byte of each is known
// to be on the disk, so that a failed print leaves the files of an earlier
// print of the same names as they were.
class FileDevice : public Device {
 public:
  FileDevice();
  ~FileDevice() override;
  void publish() override;
  void abort() override;

 protected:
  // Opens the staged file for Path; its writes are checked by publish().
  // Raises DeviceError.
  StagedOutput& open(const std::string& path);
  // The name to write the file Path under until the print is published, for
  // a library that writes files by name and reports its own write errors.
  std::string stage(const std::string& path);
  // The files of the print, by their names.
  std::vector<std::string> files_;

 private:
  std::unique_ptr<TStagedFileSet> staged_;
  std::vector<std::unique_ptr<StagedOutput>> outputs_;
  std::string folder_;
};

// "dir/tax.htm" and 3 give "dir/tax0003.htm".
std::string NumberedFileName(const std::string& path, int64_t number);

// Text files end their lines as the template says (CRLF unless LF).
std::string TemplateLineEnding(const ReportModel& model);

}  // namespace report
