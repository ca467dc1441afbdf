#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/page.h"

namespace report {

class ReportModel;
class ReportRun;

// A device that cannot start or that was asked for by a wrong name.
class DeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a device learns of the print it makes.
struct DeviceJob {
  const ReportModel* model = nullptr;
  std::string fileName;  // file devices
  int copies = 1;
  std::string creator;       // PDF: the program's description
  std::string title;         // printers: the print job's name
  ReportRun* run = nullptr;  // the preview lays the run out again
};

// Receives the pages of one print. When a print fails, abort() runs instead
// of end() and removes every file the device began.
class Device {
 public:
  virtual ~Device() = default;
  virtual void begin(const DeviceJob& job) = 0;
  virtual void page(const Page& page) = 0;
  virtual void end() = 0;
  // After end(): puts what the print wrote in place (file devices).
  virtual void publish() {}
  virtual void abort() = 0;
};

struct DeviceInfo {
  std::string name;       // also its description
  std::string extension;  // without the dot; empty for Screen and Printer
  std::string filter;     // "description|pattern"
  std::function<std::unique_ptr<Device>()> make;
};

// Devices by name (case-insensitive), listed in one fixed order whatever
// the order they were added in.
class DeviceRegistry {
 public:
  // Replaces a device of the same name.
  void add(DeviceInfo info);
  const DeviceInfo* find(std::string_view name) const;
  // Raises DeviceError: There is no output device named "Fax".
  const DeviceInfo& get(std::string_view name) const;
  std::vector<const DeviceInfo*> all() const;

  // A registry with every file device.
  static DeviceRegistry withFileDevices();

 private:
  std::vector<DeviceInfo> devices_;
};

// "a|b|c|d" becomes Qt's "a (b);;c (d)".
std::string QtFileFilter(std::string_view filter);

// Device names the rest of the program tests for.
inline constexpr const char* ScreenDeviceName = "Screen";
inline constexpr const char* PrinterDeviceName = "Printer";
inline constexpr const char* CsvDeviceName = "Comma Separated Values";
inline constexpr const char* ExcelDeviceName = "Excel File";
inline constexpr const char* PdfDeviceName = "Portable Document Format (PDF)";
inline constexpr const char* TextDeviceName = "Text File";
inline constexpr const char* PrnDeviceName = "Printer File";
inline constexpr const char* WQ1DeviceName = "Quattro File";
inline constexpr const char* WK1DeviceName = "Lotus 123 File";

}  // namespace report
