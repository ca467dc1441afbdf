/*
 * Draws the items of one page with a QPainter, in list order, so a later item covers an earlier
 * one. Each item's exact box is first converted to dots at the given resolution. Text, lines,
 * shapes and pictures are then drawn directly, while rich text is laid out by a QTextDocument of
 * its own.
 */
#include "platform/report/painter_backend.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include "platform/report/rtf_text.h"
#include "platform/report/text_measure.h"

namespace report {

namespace {

// Half an inch at 96 dpi gives 48 dots. The result keeps its fraction.
double ToDots(Length value, double dpi) {
  return static_cast<double>(value.raw) * dpi / Length::PerInch;
}

// Point sizes are scaled from the device's own resolution to the one the
// page is drawn at (a zoomed screen draws at more or fewer dots per inch).
QFont PainterFont(const FontStyle& style, QPainter& painter, double dpi) {
  QFont font(QString::fromStdString(MappedFontFamily(style.name)));
  int deviceDpi = painter.device() ? painter.device()->logicalDpiY() : 72;
  // Qt turns points into dots with the device's own resolution, so a 10 point font drawn at 192
  // dpi on a 96 dpi device is asked for as 20 points. The lower bound of 1 avoids dividing by
  // zero.
  font.setPointSizeF(style.size * dpi / std::max(1, deviceDpi));
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  font.setStrikeOut(style.strikeOut);
  font.setKerning(false);
  return QFont(font, painter.device());
}

}  // namespace

void PaintPage(QPainter& painter, const Page& page, double dpi) {
  LoadReportFonts();
  for (const DrawItem& item : page.items) {
    QRectF box(ToDots(item.left, dpi), ToDots(item.top, dpi), ToDots(item.width, dpi), ToDots(item.height, dpi));
    QPen pen(Qt::black);
    // Weights are in points, 72 to the inch. Thinner pens are raised to one dot: 0.5 points at 96
    // dpi would be 0.67.
    pen.setWidthF(std::max(1.0, item.weight * dpi / 72.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (item.kind) {
      case ItemKind::Text: {
        painter.setFont(PainterFont(item.font, painter, dpi));
        int flags = item.align == TextAlign::Right    ? Qt::AlignRight
                    : item.align == TextAlign::Center ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
        // Text wider or taller than its box is still drawn in full, not cut off at the edge.
        flags |= Qt::AlignTop | Qt::TextDontClip;
        painter.drawText(box, flags, QString::fromLatin1(item.text.data(), static_cast<qsizetype>(item.text.size())));
        break;
      }
      case ItemKind::Line:
        if (item.text == "Bottom") {
          painter.drawLine(box.bottomLeft(), box.bottomRight());
        } else if (item.text == "Left") {
          painter.drawLine(box.topLeft(), box.bottomLeft());
        } else if (item.text == "Right") {
          painter.drawLine(box.topRight(), box.bottomRight());
        } else {
          // "Top" lands here, as does any position not tested above.
          painter.drawLine(box.topLeft(), box.topRight());
        }
        break;
      case ItemKind::Shape:
        // A region has a box but no outline of its own.
        if (item.text == "Region") break;
        if (item.text == "Ellipse" || item.text == "Circle") {
          painter.drawEllipse(box);
        } else if (item.text == "RoundRect") {
          painter.drawRoundedRect(box, box.width() / 8, box.height() / 8);
        } else {
          // Shape names not tested above are drawn as a rectangle; a checked box adds the two
          // diagonals.
          painter.drawRect(box);
          if (item.text == "CheckBoxChecked") {
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
          }
        }
        break;
      case ItemKind::Image: {
        QImage image =
            QImage::fromData(reinterpret_cast<const uchar*>(item.data.data()), static_cast<int>(item.data.size()));
        // A picture Qt cannot decode leaves its place empty, and the rest of the page is still
        // drawn.
        if (!image.isNull()) painter.drawImage(box, image);
        break;
      }
      case ItemKind::RichText: {
        QTextDocument document;
        document.setDefaultFont(PainterFont(item.font, painter, dpi));
        // A letter kept as RTF shows as the text it holds.
        document.setHtml(IsRtf(item.text)
                             ? QString::fromUtf8(RtfToHtml(item.text))
                             : QString::fromUtf8(item.text.data(), static_cast<qsizetype>(item.text.size())));
        document.setTextWidth(box.width());
        // The document draws from its own origin, so the painter is moved to the box and clipped
        // to it. Without the save and restore, later items would be shifted and clipped as well.
        painter.save();
        painter.translate(box.topLeft());
        painter.setClipRect(QRectF(0, 0, box.width(), box.height()));
        document.drawContents(&painter);
        painter.restore();
        break;
      }
    }
  }
}

}  // namespace report
