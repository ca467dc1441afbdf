/*
 * Draws a framed background rectangle behind child controls, and folds a content area under a
 * header button. The panel's setters store a value and ask for a repaint, which reads it back. In
 * the roll-out a header click and a call from code both pass through SetCollapsed, which stores
 * the state and switches the content before it emits, so handlers see the new state.
 */
#include "ui/controls/qor_panel.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

TQorPanel::TQorPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::NoFrame);
  FShapeBrush = QBrush(QColor(192, 192, 192));
}

void TQorPanel::SetShape_Brush(const QBrush& brush) {
  FShapeBrush = brush;
  update();
}

void TQorPanel::SetShapeVisible(bool value) {
  FShapeVisible = value;
  update();
}

void TQorPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!FShapeVisible) return;
  QPainter painter(this);
  // Disabled, the panel takes the window's disabled colours, on which the
  // disabled captions of its controls stay readable.
  const bool enabled = isEnabled();
  painter.setBrush(enabled ? FShapeBrush : palette().brush(QPalette::Disabled, QPalette::Window));
  painter.setPen(QPen(enabled ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::Mid), 1));
  // A one-pixel pen draws one pixel past the rectangle's size: at width 100 the reduced rectangle
  // of 99 paints columns 0 to 99.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TQORRollout::TQORRollout(const QString& caption, QWidget* parent)
    : QWidget(parent), FHeader(new QPushButton(caption, this)), FContent(new QWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FHeader->setStyleSheet("text-align: left; padding: 2px 6px;");
  layout->addWidget(FHeader);
  layout->addWidget(FContent, 1);
  connect(FHeader, &QPushButton::clicked, this, &TQORRollout::HeaderClick);
}

void TQORRollout::SetCollapsed(bool value) {
  // An unchanged value emits nothing.
  if (value == FCollapsed) return;
  FCollapsed = value;
  FContent->setVisible(!value);
  if (value)
    emit OnCollapse();
  else
    emit OnExpand();
}

void TQORRollout::HeaderClick() {
  // Cleared again on every path, also when a handler raises.
  struct TUserClickScope {
    bool& Flag;
    explicit TUserClickScope(bool& flag) : Flag(flag) { Flag = true; }
    ~TUserClickScope() { Flag = false; }
  } scope(FUserClick);
  SetCollapsed(!FCollapsed);
}
