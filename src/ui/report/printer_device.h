#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "platform/report/device.h"

class QPrinter;

namespace report {

class PageStore;

inline constexpr const char* NoPrinterInstalledMessage = "No printer is installed on this computer.";

// The printers installed on this computer (the system's list unless a test
// gives its own; an empty source restores the system's).
QStringList InstalledPrinterNames();
void SetInstalledPrinterNamesSource(std::function<QStringList()> source);

// Prints through a QPrinter at full page. Copies go to the printer when it
// can make them; otherwise the pages are repeated, collated.
class PrinterDevice : public Device {
 public:
  // With no printer given, the system's default printer; printing then
  // fails with NoPrinterInstalledMessage when none is installed.
  explicit PrinterDevice(QPrinter* printer = nullptr);
  ~PrinterDevice() override;
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override;
  void abort() override;

  // Prints stored pages (from and to are 1-based; 0 means the first or last).
  static void printPages(QPrinter& printer, const PageStore& pages, int copies, int from = 0, int to = 0);

 private:
  std::unique_ptr<QPrinter> owned_;
  QPrinter* printer_;
  std::unique_ptr<PageStore> pages_;
  int copies_ = 1;
};

}  // namespace report
