/*
 * Paints pages into one PDF with a single painter that stays active from the first page to
 * finish(). It is started only at the first add(), since that page's size has to be set before
 * painting begins.
 */
#include "platform/report/devices/pdf_pages.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/report/device.h"
#include "platform/report/painter_backend.h"

namespace report {

namespace {

constexpr int PdfDotsPerInch = 1200;

QPageLayout PdfPageLayout(const Page& page) {
  QSizeF inches(static_cast<double>(page.width.raw) / Length::PerInch,
                static_cast<double>(page.height.raw) / Length::PerInch);
  // Portrait takes width and height as given, so a page wider than it is high is not turned.
  return QPageLayout(QPageSize(inches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF());
}

}  // namespace

PdfPages::PdfPages(QIODevice& out, const std::string& creator) : writer_(std::make_unique<QPdfWriter>(&out)) {
  writer_->setCreator(QString::fromStdString(creator));
  writer_->setTitle(QString());
  writer_->setResolution(PdfDotsPerInch);
}

PdfPages::~PdfPages() {
  // The painter must end while the writer it paints on still exists.
  if (painter_ && painter_->isActive()) painter_->end();
}

void PdfPages::add(const Page& page) {
  // Set before newPage(), so that the new page takes this size and pages may differ.
  writer_->setPageLayout(PdfPageLayout(page));
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) throw DeviceError("Cannot start the PDF document");
  } else {
    writer_->newPage();
  }
  PaintPage(*painter_, page, PdfDotsPerInch);
  ++count_;
}

bool PdfPages::finish() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) return false;
  }
  return painter_->end();
}

}  // namespace report
