#include "platform/report/devices/file_device.h"

#include <cstdio>

#include "platform/report/report_model.h"

namespace report {

void FileDevice::abort() {
  for (const std::string& path : files_) std::remove(path.c_str());
  files_.clear();
}

std::ofstream FileDevice::create(const std::string& path) {
  if (path.empty()) throw DeviceError("No file name was given for the report");
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw DeviceError("Cannot create the file \"" + path + "\"");
  remember(path);
  return out;
}

std::string NumberedFileName(const std::string& path, int64_t number) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(number));
  return path.substr(0, dot) + digits + path.substr(dot);
}

std::string TemplateLineEnding(const ReportModel& model) {
  return model.root().text("LineEnding") == "LF" ? "\n" : "\r\n";
}

}  // namespace report
