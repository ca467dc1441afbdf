/*
 * Paints each page into a picture in memory and saves it through a staged output under a numbered
 * name. The format is settled once in begin() and holds for every page of the print.
 */
#include "platform/report/devices/image_device.h"

#include <QImage>
#include <QPainter>
#include <cmath>

#include "ground/values/text_basics.h"
#include "platform/report/devices/staged_output.h"
#include "platform/report/painter_backend.h"

namespace report {

namespace {

constexpr int ImageDotsPerInch = 150;

}  // namespace

void ImageDevice::begin(const DeviceJob& job) {
  if (job.fileName.empty()) throw DeviceError("No file name was given for the report");
  fileName_ = job.fileName;
  std::string extension;
  size_t dot = fileName_.find_last_of('.');
  // A slash after the last dot means the dot is in a folder name, so "out.d/page" has no extension
  // and takes the default format.
  if (dot != std::string::npos && fileName_.find('/', dot) == std::string::npos)
    extension = UpperCase(fileName_.substr(dot + 1));
  format_ = extension == "BMP" ? "BMP" : (extension == "JPG" || extension == "JPEG") ? "JPEG" : defaultFormat_;
}

void ImageDevice::page(const Page& page) {
  // A page 8.5 inches wide becomes 8.5 * 150 = 1275 pixels.
  int w = static_cast<int>(std::lround(static_cast<double>(page.width.raw) * ImageDotsPerInch / Length::PerInch));
  int h = static_cast<int>(std::lround(static_cast<double>(page.height.raw) * ImageDotsPerInch / Length::PerInch));
  QImage image(w, h, QImage::Format_RGB32);
  // Qt takes the resolution in dots per metre: 150 / 0.0254 is rounded to 5906.
  image.setDotsPerMeterX(static_cast<int>(std::lround(ImageDotsPerInch / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(ImageDotsPerInch / 0.0254)));
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is saved.
    QPainter painter(&image);
    PaintPage(painter, page, ImageDotsPerInch);
  }
  StagedOutput& out = open(NumberedFileName(fileName_, page.number));
  // A failed write is reported, with its reason, when the print is published.
  if (!image.save(&out, format_.c_str()) && out.failure().empty())
    throw DeviceError("Cannot write the file \"" + out.path() + "\"");
  out.close();
}

}  // namespace report
