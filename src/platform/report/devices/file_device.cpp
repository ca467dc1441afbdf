/*
 * Gives file-writing devices their staging: a device names the final path, writes under a staged
 * name, and publish() commits the set or abort() drops it. The files of a print share one staged
 * set, made for the folder of the first file asked for.
 */
#include "platform/report/devices/file_device.h"

#include <cstdio>

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/staged_file.h"
#include "platform/report/devices/staged_output.h"
#include "platform/report/report_model.h"

namespace report {

// Defined here and not in the header, where the types held by the unique_ptr members are only
// declared and could not be deleted.
FileDevice::FileDevice() = default;
FileDevice::~FileDevice() = default;

void FileDevice::publish() {
  if (!staged_) return;
  // Every output is closed and checked before the commit, so a failed write stops the print before
  // any file is put in place.
  for (const auto& output : outputs_) {
    output->close();
    if (!output->failure().empty())
      throw DeviceError("Cannot write the file \"" + output->path() + "\": " + output->failure());
  }
  outputs_.clear();
  try {
    staged_->CommitAll();
  } catch (const std::exception& error) {
    throw DeviceError("Cannot write the file \"" + files_.back() + "\": " + error.what());
  }
  staged_.reset();
}

void FileDevice::abort() {
  outputs_.clear();
  staged_.reset();
  files_.clear();
}

std::string FileDevice::stage(const std::string& path) {
  if (path.empty()) throw DeviceError("No file name was given for the report");
  const std::string folder = ExtractFilePath(path).empty() ? std::string("./") : ExtractFilePath(path);
  try {
    if (!staged_) {
      staged_ = std::make_unique<TStagedFileSet>(folder);
      folder_ = folder;
    }
    // Caught just below, so the caller sees it as a DeviceError too.
    if (folder != folder_) throw std::logic_error("the files of one print go to one folder");
    files_.push_back(path);
    return staged_->Stage(ExtractFileName(path));
  } catch (const std::exception& error) {
    throw DeviceError("Cannot create the file \"" + path + "\": " + error.what());
  }
}

StagedOutput& FileDevice::open(const std::string& path) {
  const std::string staged = stage(path);
  outputs_.push_back(std::make_unique<StagedOutput>(path, staged));
  return *outputs_.back();
}

std::string NumberedFileName(const std::string& path, int64_t number) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "out.d/tax" and 3 give "out.d/tax0003". Four
  // digits are the least, so 12345 keeps its five.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  char digits[24];
  std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(number));
  return path.substr(0, dot) + digits + path.substr(dot);
}

std::string TemplateLineEnding(const ReportModel& model) {
  return model.root().text("LineEnding") == "LF" ? "\n" : "\r\n";
}

}  // namespace report
