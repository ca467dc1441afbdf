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
  QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
  gradient.setColorAt(0, FBegin);
  gradient.setColorAt(1, FEnd);
  painter.fillRect(rect(), gradient);
}

TQorWaitingGradient::TQorWaitingGradient(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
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
