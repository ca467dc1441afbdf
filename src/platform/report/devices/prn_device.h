#pragma once

#include <QBuffer>
#include <memory>

#include "platform/report/devices/file_device.h"

namespace report {

class PdfPages;

// The pages as a PostScript file for a printer: painted as for the PDF
// device, in memory, then turned into PostScript by poppler's pdftocairo,
// its text readable back from the file.
class PrnDevice : public FileDevice {
 public:
  PrnDevice();
  ~PrnDevice() override;
  void begin(const DeviceJob& job) override;
  void page(const Page& page) override;
  void end() override;
  void abort() override;

 private:
  std::string fileName_;
  QBuffer pdf_;
  std::unique_ptr<PdfPages> pages_;
};

// Writes the PostScript of a PDF document to Out; raises DeviceError when
// pdftops is missing or fails.
void WritePostScript(const QByteArray& pdf, QIODevice& out);

}  // namespace report
