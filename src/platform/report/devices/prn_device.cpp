/*
 * Makes a PostScript file by painting the pages into a PDF in memory and passing it through the
 * pdftocairo program. The output is staged only in end(), once the PDF is complete.
 */
#include "platform/report/devices/prn_device.h"

#include <QProcess>

#include "platform/report/devices/pdf_pages.h"
#include "platform/report/devices/staged_output.h"

namespace report {

PrnDevice::PrnDevice() = default;
PrnDevice::~PrnDevice() = default;

void PrnDevice::begin(const DeviceJob& job) {
  if (job.fileName.empty()) throw DeviceError("No file name was given for the report");
  fileName_ = job.fileName;
  // QBuffer takes new data only while it is closed, so this comes before open().
  pdf_.setData(QByteArray());
  pdf_.open(QIODevice::WriteOnly);
  pages_ = std::make_unique<PdfPages>(pdf_, job.creator);
}

void PrnDevice::page(const Page& page) {
  pages_->add(page);
}

void PrnDevice::end() {
  const bool ended = pages_->finish();
  // The PDF writer writes into the buffer, so it goes before the buffer is closed.
  pages_.reset();
  pdf_.close();
  if (!ended) throw DeviceError("Cannot write the file \"" + fileName_ + "\"");
  StagedOutput& out = open(fileName_);
  try {
    WritePostScript(pdf_.data(), out);
  } catch (const DeviceError& error) {
    throw DeviceError("Cannot write the file \"" + fileName_ + "\": " + error.what());
  }
  pdf_.setData(QByteArray());
}

void PrnDevice::abort() {
  pages_.reset();
  pdf_.close();
  FileDevice::abort();
}

void WritePostScript(const QByteArray& pdf, QIODevice& out) {
  // Through cairo, whose fonts keep the glyphs' characters: the file's text
  // can be searched and read back, which pdftops's fonts do not allow.
  QProcess converter;
  converter.start(QStringLiteral("pdftocairo"),
                  {QStringLiteral("-ps"), QStringLiteral("-origpagesizes"), QStringLiteral("-"), QStringLiteral("-")});
  // -1 waits without a time limit.
  if (!converter.waitForStarted(-1)) throw DeviceError("pdftocairo (poppler-utils) cannot be started");
  converter.write(pdf);
  // Tells the converter that its input is complete; without it the program would go on waiting for
  // more.
  converter.closeWriteChannel();
  while (converter.state() != QProcess::NotRunning) {
    converter.waitForReadyRead(-1);
    // Failed writes are not raised here; publish() finds them in the output.
    out.write(converter.readAllStandardOutput());
  }
  // Takes what arrived between the last read and the end of the program.
  out.write(converter.readAllStandardOutput());
  if (converter.exitStatus() != QProcess::NormalExit || converter.exitCode() != 0) {
    const QByteArray reason = converter.readAllStandardError().trimmed();
    throw DeviceError("pdftocairo failed" + (reason.isEmpty() ? std::string() : ": " + reason.toStdString()));
  }
}

}  // namespace report
