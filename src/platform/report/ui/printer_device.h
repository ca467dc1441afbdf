#pragma once

#include <memory>

#include "platform/report/device.h"

class QPrinter;

namespace report {

class PageStore;

// Prints through a QPrinter at full page. Copies go to the printer when it
// can make them; otherwise the pages are repeated, collated.
class PrinterDevice : public Device {
 public:
  // With no printer given, the system's default printer.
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
