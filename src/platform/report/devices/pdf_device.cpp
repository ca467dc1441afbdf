/*
 * Passes the pages of a print to a PdfPages that writes directly into the staged file, which end()
 * finishes and publish() puts in place.
 */
#include "platform/report/devices/pdf_device.h"

#include "platform/report/devices/pdf_pages.h"
#include "platform/report/devices/staged_output.h"

namespace report {

PdfDevice::PdfDevice() = default;
PdfDevice::~PdfDevice() = default;

void PdfDevice::begin(const DeviceJob& job) {
  if (job.fileName.empty()) throw DeviceError("No file name was given for the report");
  pages_ = std::make_unique<PdfPages>(open(job.fileName), job.creator);
}

void PdfDevice::page(const Page& page) {
  pages_->add(page);
}

void PdfDevice::end() {
  const bool ended = pages_->finish();
  pages_.reset();
  if (!ended) throw DeviceError("Cannot write the file \"" + files_.back() + "\"");
}

void PdfDevice::abort() {
  // The PDF writer still points at the staged output that the base class destroys, so it must go
  // first.
  pages_.reset();
  FileDevice::abort();
}

}  // namespace report
