/*
 * Turns pictures of several pixel formats and sizes by 90 degrees either way and by 180, and
 * checks each pixel against a formula for its new place. Pattern draws a source whose pixels
 * depend on their position, and Turns pairs each rotation with its formula. Size, format, colour
 * table and resolution are checked along with the pixels.
 */
#include <QImage>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "parcels/rules/bitmap_rotation.h"

namespace {

// A picture whose pixels differ by place, in the format given; indexed and
// one-bit pictures get a colour table of their own.
QImage Pattern(QImage::Format format, int width, int height) {
  QImage picture(width, height, format);
  // The two resolutions differ so that a quarter turn that fails to swap them is noticed.
  picture.setDotsPerMeterX(3000);
  picture.setDotsPerMeterY(4000);
  if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
    // Neither colour is plain black or white, so a table replaced by a default one shows up.
    picture.setColorTable({qRgb(255, 250, 240), qRgb(10, 20, 30)});
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.setPixel(x, y, (x * 7 + y * 3 + x * y) % 3 == 0 ? 1 : 0);
  } else if (format == QImage::Format_Indexed8) {
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i) colours << qRgb(i * 16, 255 - i * 16, i * 5);
    picture.setColorTable(colours);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.setPixel(x, y, (x + 3 * y) % 16);
  } else {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.setPixelColor(x, y, QColor(x * 20 % 256, y * 40 % 256, (x + y) * 9 % 256));
  }
  return picture;
}

struct Turn {
  const char* name;
  std::function<void(QImage&)> rotate;
  // A quarter turn swaps width and height, and with them the two resolutions.
  bool quarter;
  // Where source pixel (x, y) of a W x H picture lands.
  std::function<QPoint(int x, int y, int w, int h)> target;
};

// For a 3 x 2 picture, pixel (0, 0) goes to (0, 2) counter-clockwise, to (1, 0) clockwise and to
// (2, 1) in the half turn.
const Turn Turns[] = {
    {"counter-clockwise", RotateBitmap90DegreesCounterClockwise, true,
     [](int x, int y, int w, int) { return QPoint(y, w - 1 - x); }},
    {"clockwise", RotateBitmap90DegreesClockwise, true, [](int x, int y, int, int h) { return QPoint(h - 1 - y, x); }},
    {"half turn", RotateBitmap180Degrees, false,
     [](int x, int y, int w, int h) { return QPoint(w - 1 - x, h - 1 - y); }},
};

TEST(BitmapRotation, EveryPixelLandsInItsPlaceAndTheFormatColoursAndResolutionStay) {
  const QImage::Format formats[] = {QImage::Format_Mono,   QImage::Format_MonoLSB, QImage::Format_Indexed8,
                                    QImage::Format_RGB16,  QImage::Format_RGB888,  QImage::Format_RGB32,
                                    QImage::Format_ARGB32, QImage::Format_RGBA64};
  // 3 x 2 as in the simplest case; 19 x 11 crosses byte and block edges of
  // one-bit rows; 70 x 66 crosses the copy's blocks.
  const QSize sizes[] = {{3, 2}, {19, 11}, {70, 66}};
  for (const QImage::Format format : formats) {
    for (const QSize size : sizes) {
      const QImage source = Pattern(format, size.width(), size.height());
      for (const Turn& turn : Turns) {
        // A copied QImage shares its pixels until one side is written to. The rotation must leave
        // source unchanged, as it is the reference below.
        QImage turned = source;
        turn.rotate(turned);
        const std::string what = std::string(turn.name) + ", format " + std::to_string(int(format)) + ", " +
                                 std::to_string(size.width()) + " x " + std::to_string(size.height());
        // This is an ASSERT because with a wrong size the targets below could lie outside the
        // picture.
        ASSERT_EQ(turned.size(), turn.quarter ? size.transposed() : size) << what;
        EXPECT_EQ(turned.format(), format) << what;
        EXPECT_EQ(turned.colorTable(), source.colorTable()) << what;
        EXPECT_EQ(turned.dotsPerMeterX(), turn.quarter ? 4000 : 3000) << what;
        // Mismatches are counted, so a bad turn gives one failure per picture and not one per
        // pixel.
        int wrong = 0;
        for (int y = 0; y < size.height(); ++y)
          for (int x = 0; x < size.width(); ++x)
            if (turned.pixel(turn.target(x, y, size.width(), size.height())) != source.pixel(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << what;
      }
    }
  }
}

TEST(BitmapRotation, ANullPictureStaysNull) {
  for (const Turn& turn : Turns) {
    QImage none;
    turn.rotate(none);
    EXPECT_TRUE(none.isNull()) << turn.name;
  }
}

}  // namespace
