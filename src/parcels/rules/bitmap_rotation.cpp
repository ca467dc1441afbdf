/*
 * Rotates QImage pictures in place. The counter-clockwise quarter turn does the real work: it
 * builds a second image with the sides exchanged and picks a copy routine by pixel depth. The
 * clockwise turn is made from that one and a half turn.
 */
#include "parcels/rules/bitmap_rotation.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

// Square blocks keep both the rows read and the rows written in the cache.
constexpr int kBlock = 64;

// A plain byte array has no padding and no alignment needs, so it fits 3-byte pixels at any
// address.
template <int Bytes>
struct TPixel {
  uint8_t bytes[Bytes];
};

template <typename Pixel>
void TurnPixels(const QImage& source, QImage& target) {
  const int width = source.width();
  const int height = source.height();
  const uchar* in = source.constBits();
  const qsizetype inRow = source.bytesPerLine();
  uchar* out = target.bits();
  const qsizetype outRow = target.bytesPerLine();
  for (int y0 = 0; y0 < height; y0 += kBlock) {
    const int y1 = std::min(height, y0 + kBlock);
    for (int x0 = 0; x0 < width; x0 += kBlock) {
      const int x1 = std::min(width, x0 + kBlock);
      for (int x = x0; x < x1; ++x) {
        // Source column x becomes target row width - 1 - x: in a picture 3 wide, column 0 fills
        // row 2. Row starts use bytesPerLine, since QImage may pad its rows.
        auto* line = reinterpret_cast<Pixel*>(out + (width - 1 - x) * outRow);
        const uchar* column = in + x * qsizetype(sizeof(Pixel));
        for (int y = y0; y < y1; ++y) line[y] = *reinterpret_cast<const Pixel*>(column + y * inRow);
      }
    }
  }
}

// One-bit pixels: bit 7 is the leftmost pixel of a byte (MSB first), or bit 0
// (LSB first).
void TurnBits(const QImage& source, QImage& target, bool msbFirst) {
  const int width = source.width();
  const int height = source.height();
  const int bytesPerRow = (width + 7) / 8;
  uchar* out = target.bits();
  const qsizetype outRow = target.bytesPerLine();
  for (int y = 0; y < height; ++y) {
    const uchar* in = source.constScanLine(y);
    const uchar outMask = msbFirst ? uchar(0x80 >> (y & 7)) : uchar(1 << (y & 7));
    const int outByte = y >> 3;
    for (int b = 0; b < bytesPerRow; ++b) {
      const uchar value = in[b];
      // Zero bytes can be skipped because the caller has cleared the target and bits are only ever
      // set here.
      if (value == 0) continue;
      // Leaves out the padding bits of the last byte: with width 10, byte 1 has 2 pixels.
      const int last = std::min(8, width - b * 8);
      for (int k = 0; k < last; ++k) {
        const bool set = msbFirst ? (value & (0x80 >> k)) : (value & (1 << k));
        // For y = 9 with MSB first, the bit goes to byte 1 of the target row with mask 0x40.
        if (set) out[(width - 1 - (b * 8 + k)) * outRow + outByte] |= outMask;
      }
    }
  }
}

}  // namespace

void RotateBitmap90DegreesCounterClockwise(QImage& bitmap) {
  if (bitmap.isNull()) return;
  QImage turned(bitmap.height(), bitmap.width(), bitmap.format());
  if (turned.isNull()) throw std::runtime_error("Not enough memory to rotate this image.");
  turned.setColorTable(bitmap.colorTable());
  turned.setDotsPerMeterX(bitmap.dotsPerMeterY());
  turned.setDotsPerMeterY(bitmap.dotsPerMeterX());
  switch (bitmap.depth()) {
    case 1:
      // A new QImage has undefined contents, and TurnBits writes no zeros.
      turned.fill(0);
      TurnBits(bitmap, turned, bitmap.format() == QImage::Format_Mono);
      break;
    case 8:
      TurnPixels<uint8_t>(bitmap, turned);
      break;
    case 16:
      TurnPixels<uint16_t>(bitmap, turned);
      break;
    case 24:
      TurnPixels<TPixel<3>>(bitmap, turned);
      break;
    case 32:
      TurnPixels<uint32_t>(bitmap, turned);
      break;
    case 64:
      TurnPixels<uint64_t>(bitmap, turned);
      break;
    default:
      TurnPixels<TPixel<16>>(bitmap, turned);  // 128-bit floating-point formats
      break;
  }
  bitmap = std::move(turned);
}

// Three quarter turns counter-clockwise equal one clockwise. A null picture passes through both
// steps unchanged.
void RotateBitmap90DegreesClockwise(QImage& bitmap) {
  RotateBitmap90DegreesCounterClockwise(bitmap);
  RotateBitmap180Degrees(bitmap);
}

void RotateBitmap180Degrees(QImage& bitmap) {
  if (bitmap.isNull()) return;
  bitmap = bitmap.mirrored(true, true);
}
