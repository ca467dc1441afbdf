// A Letter page scanned at 300 dpi (2550 x 3300) in one-bit, indexed and
// 32-bit colour, turned by a quarter through the rotation routines against
// Qt's own quarter turn of the same picture (converted back to the source's
// format where Qt changes it). Prints both medians and their ratio per format;
// the target is at most 2.
#include <QImage>
#include <QTransform>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "parcels/rules/bitmap_rotation.h"
#include "bench_verdict.h"

namespace {

constexpr int kWidth = 2550;
constexpr int kHeight = 3300;
constexpr int kRuns = 7;

QImage Page(QImage::Format format) {
  QImage page(kWidth, kHeight, format);
  if (format == QImage::Format_Mono || format == QImage::Format_Indexed8) {
    QList<QRgb> colours;
    for (int i = 0; i < (format == QImage::Format_Mono ? 2 : 256); ++i) colours << qRgb(i, 255 - i, i / 2);
    page.setColorTable(colours);
  }
  // Text-like stripes: rows of marks with blank lines between.
  for (int y = 0; y < kHeight; ++y) {
    uchar* line = page.scanLine(y);
    for (qsizetype i = 0; i < page.bytesPerLine(); ++i) line[i] = (y % 40 < 28) ? uchar((i * 37 + y * 11) & 0xFF) : 0;
  }
  return page;
}

double MedianMilliseconds(const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  bench::Verdict verdict("image_rotation_benchmark");
  struct Case {
    const char* name;
    QImage::Format format;
  };
  const Case cases[] = {{"1-bit", QImage::Format_Mono},
                        {"8-bit indexed", QImage::Format_Indexed8},
                        {"32-bit colour", QImage::Format_RGB32}};
  std::printf("%-14s %12s %12s %8s\n", "format", "routine ms", "Qt ms", "ratio");
  for (const Case& c : cases) {
    const QImage page = Page(c.format);
    const double ours = MedianMilliseconds([&] {
      QImage turned = page;
      RotateBitmap90DegreesCounterClockwise(turned);
    });
    const double qt = MedianMilliseconds([&] {
      QImage turned = page.transformed(QTransform().rotate(-90));
      if (turned.format() != c.format) turned = turned.convertToFormat(c.format, page.colorTable());
    });
    std::printf("%-14s %12.1f %12.1f %8.2f\n", c.name, ours, qt, ours / qt);
    verdict.AtMost(std::string(c.name) + ": routine / Qt's quarter turn", ours / qt, 2);
  }
  return verdict.ExitCode();
}
