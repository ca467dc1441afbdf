/*
 * Prints report pages through a QPrinter and lists the installed printers. begin() opens an empty
 * page store, page() fills it, and only end() sends anything to the printer, so abort() just has
 * to drop the store. The drawing itself is static and works on stored pages without a device
 * object.
 */
#include "ui/report/printer_device.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/report/painter_backend.h"

namespace report {

namespace {

std::function<QStringList()>& PrinterNamesSource() {
  // Starts as an empty function, which tests false and so selects the system's list.
  static std::function<QStringList()> source;
  return source;
}

}  // namespace

QStringList InstalledPrinterNames() {
  return PrinterNamesSource() ? PrinterNamesSource()() : QPrinterInfo::availablePrinterNames();
}

void SetInstalledPrinterNamesSource(std::function<QStringList()> source) { PrinterNamesSource() = std::move(source); }

PrinterDevice::PrinterDevice(QPrinter* printer) : printer_(printer) {
  // owned_ is set only when no printer was passed in. A caller's printer is not owned and must
  // outlive the device.
  if (!printer_) {
    owned_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_ = owned_.get();
  }
}

PrinterDevice::~PrinterDevice() = default;

void PrinterDevice::begin(const DeviceJob& job) {
  // The system's default printer: refused before any page is made when there is none.
  if (owned_ && InstalledPrinterNames().isEmpty()) throw DeviceError(NoPrinterInstalledMessage);
  pages_ = std::make_unique<PageStore>();
  copies_ = std::max(1, job.copies);
  if (!job.title.empty()) printer_->setDocName(QString::fromLatin1(job.title));
}

void PrinterDevice::page(const Page& page) {
  pages_->add(page);
}

void PrinterDevice::end() {
  printPages(*printer_, *pages_, copies_);
  pages_.reset();
}

void PrinterDevice::abort() {
  pages_.reset();
}

void PrinterDevice::printPages(QPrinter& printer, const PageStore& pages, int copies, int from, int to) {
  // Turns 1-based inclusive pages into a half-open index range: 2 to 4 becomes first 1, last 4. An
  // end past the store is cut to its size, and an empty range returns before the printer starts.
  size_t first = from > 0 ? static_cast<size_t>(from - 1) : 0;
  size_t last = to > 0 ? std::min(static_cast<size_t>(to), pages.size()) : pages.size();
  if (first >= last) return;
  printer.setFullPage(true);
  int repeats = std::max(1, copies);
  // Either the driver makes the copies and the loop runs once, or the whole range is painted again
  // for each copy.
  if (printer.supportsMultipleCopies()) {
    printer.setCopyCount(repeats);
    printer.setCollateCopies(true);
    repeats = 1;
  }
  QPainter painter;
  bool started = false;
  for (int copy = 0; copy < repeats; ++copy) {
    for (size_t i = first; i < last; ++i) {
      Page page = pages.page(i);
      QSizeF inches(static_cast<double>(page.width.raw) / Length::PerInch,
                    static_cast<double>(page.height.raw) / Length::PerInch);
      // Set before begin() or newPage(), as the layout applies to the page they start; pages of
      // different sizes can thus share a job.
      printer.setPageLayout(QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
      if (!started) {
        if (!painter.begin(&printer)) throw DeviceError("The printer could not be started");
        started = true;
      } else {
        printer.newPage();
      }
      PaintPage(painter, page, printer.resolution());
    }
  }
  painter.end();
}

}  // namespace report
