#include "platform/report/devices/pdf_device.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/report/painter_backend.h"

namespace report {

namespace {

constexpr int PdfDotsPerInch = 1200;

QPageLayout PdfPageLayout(const Page& page) {
  QSizeF inches(static_cast<double>(page.width.raw) / Length::PerInch,
                static_cast<double>(page.height.raw) / Length::PerInch);
  return QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF());
}

}  // namespace

PdfDevice::PdfDevice() = default;
PdfDevice::~PdfDevice() {
  if (painter_) painter_->end();
}

void PdfDevice::begin(const DeviceJob& job) {
  if (job.fileName.empty()) throw DeviceError("No file name was given for the report");
  writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(stage(job.fileName)));
  writer_->setCreator(QString::fromStdString(job.creator));
  writer_->setTitle(QString());
  writer_->setResolution(PdfDotsPerInch);
  first_ = true;
}

void PdfDevice::page(const Page& page) {
  writer_->setPageLayout(PdfPageLayout(page));
  if (first_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) throw DeviceError("Cannot create the file \"" + files_.back() + "\"");
    first_ = false;
  } else {
    writer_->newPage();
  }
  PaintPage(*painter_, page, PdfDotsPerInch);
}

void PdfDevice::end() {
  if (!painter_) {
    // A run without pages still leaves a valid file of one empty page.
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) throw DeviceError("Cannot create the file \"" + files_.back() + "\"");
  }
  bool ok = painter_->end();
  painter_.reset();
  writer_.reset();
  if (!ok) throw DeviceError("Cannot write the file \"" + files_.back() + "\"");
}

void PdfDevice::abort() {
  if (painter_) painter_->end();
  painter_.reset();
  writer_.reset();
  FileDevice::abort();
}

}  // namespace report
