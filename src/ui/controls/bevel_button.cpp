/*
 * Draws a bevel as pairs of light and dark lines, and keeps a button's border width. The setters
 * only store their value and call update(), so the drawing happens later, from the fields as they
 * are by then.
 */
#include "ui/controls/bevel_button.h"

#include <QPainter>

TQorBevel::TQorBevel(QWidget* parent) : QWidget(parent) {}

void TQorBevel::SetShape(TBevelShape value) {
  FShape = value;
  update();
}

void TQorBevel::SetStyle(TBevelStyle value) {
  FStyle = value;
  update();
}

void TQorBevel::SetFlat(bool value) {
  FFlat = value;
  update();
}

void TQorBevel::SetMono(bool value) {
  FMono = value;
  update();
}

void TQorBevel::paintEvent(QPaintEvent*) {
  if (FShape == bsSpacer) return;
  QPainter painter(this);
  const QColor dark = FMono ? QColor(Qt::black) : palette().color(QPalette::Dark);
  const QColor light = FMono ? QColor(Qt::black) : palette().color(QPalette::Light);
  const QColor first = FStyle == bsLowered ? dark : light;
  const QColor second = FStyle == bsLowered ? light : dark;
  const QRect area = rect().adjusted(0, 0, -1, -1);
  // One side drawn as an edge: the outer line, then (unless flat) the inner one.
  const auto side = [&](QPoint from, QPoint to, QPoint inward, bool swapped) {
    painter.setPen(swapped ? second : first);
    painter.drawLine(from, to);
    // Mono stops after one line as well, since both of its colours are black.
    if (FFlat || FMono) return;
    painter.setPen(swapped ? first : second);
    painter.drawLine(from + inward, to + inward);
  };
  const bool box = FShape == bsBox;
  if (box || FShape == bsFrame || FShape == bsTopLine) side(area.topLeft(), area.topRight(), {0, 1}, false);
  if (box || FShape == bsFrame || FShape == bsLeftLine) side(area.topLeft(), area.bottomLeft(), {1, 0}, false);
  // A box swaps the colours here and on the right, so a lowered one is dark at the top and left
  // and light at the bottom and right; a frame keeps one order on all sides. In a widget 20 high,
  // area ends at 18, so the lines fall on 17 and 18.
  if (box || FShape == bsFrame || FShape == bsBottomLine)
    side(area.bottomLeft() - QPoint(0, 1), area.bottomRight() - QPoint(0, 1), {0, 1}, box);
  if (box || FShape == bsFrame || FShape == bsRightLine)
    side(area.topRight() - QPoint(1, 0), area.bottomRight() - QPoint(1, 0), {1, 0}, box);
}

void TQorButton::SetBorderWidth(int value) {
  FBorderWidth = value;
  setContentsMargins(value, value, value, value);
  update();
}
