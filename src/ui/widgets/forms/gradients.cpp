/*
 * Paints the two-colour panels and caption bands of the forms and runs the waiting bar. The colour
 * and caption setters store their values and ask for a repaint, and paintEvent draws from what is
 * stored, so changes made close together can share one repaint.
 */
#include "ui/widgets/forms/gradients.h"

#include <QLinearGradient>
#include <QPainter>

TQorGradient::TQorGradient(QWidget* parent) : QWidget(parent), FBegin(Qt::white), FEnd(Qt::white) {}

void TQorGradient::SetColors(const QColor& begin, const QColor& end) {
  FBegin = begin;
  FEnd = end;
  update();
}

void TQorGradient::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Both points lie on the left edge, so the colour changes only downwards and each row has a
  // single colour.
  QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
  gradient.setColorAt(0, FBegin);
  gradient.setColorAt(1, FEnd);
  painter.fillRect(rect(), gradient);
}

TQorGradientCaption::TQorGradientCaption(QWidget* parent)
    : QWidget(parent), FBegin(0x87, 0xCE, 0xEB), FEnd(0x00, 0x00, 0x80) {}

void TQorGradientCaption::SetColors(const QColor& begin, const QColor& end) {
  FBegin = begin;
  FEnd = end;
  update();
}

void TQorGradientCaption::SetCaption(const QString& caption) {
  FCaption = caption;
  update();
}

void TQorGradientCaption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(rect().topLeft(), rect().topRight());
  gradient.setColorAt(0, FBegin);
  gradient.setColorAt(1, FEnd);
  painter.fillRect(rect(), gradient);
  if (FCaption.isEmpty()) return;
  painter.setPen(Qt::white);
  // The caption keeps 4 pixels clear at each side: in a band 200 wide the text gets 192.
  painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, FCaption);
}

TQorWaitingGradient::TQorWaitingGradient(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  // A range of 0 to 1 with value 0 shows an empty, still bar; Start's range of 0 to 0 is what
  // makes Qt show it as busy.
  setRange(0, 1);
  setValue(0);
}

void TQorWaitingGradient::Start() {
  setRange(0, 0);  // a busy bar that moves by itself
  FRunning = true;
}

void TQorWaitingGradient::Stop() {
  setRange(0, 1);
  setValue(0);
  FRunning = false;
}
