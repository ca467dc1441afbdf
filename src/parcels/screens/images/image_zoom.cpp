#include "parcels/screens/images/image_zoom.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

struct TAxis {
  int SourceStart;
  int SourceLength;
  int TargetLength;
};

TAxis VisibleAxis(int& position, int picture, int client, int zoom) {
  const int scaled = picture * zoom / 100;
  if (scaled <= client) {
    position = 0;
    return {0, picture, scaled};
  }
  return {position, client * 100 / zoom, client};
}

}  // namespace

TImageZoom::TImageZoom(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("ImageZoom"));
  resize(105, 105);
  setFrameShape(QFrame::NoFrame);
  SetScrollBar(false);
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(Qt::Vertical, action); });
}

void TImageZoom::SetPicture(const QImage& picture) {
  FPicture = picture;
  if (FAutoFit && !FPicture.isNull()) {
    Fit();
    return;
  }
  UpdateScrollBars();
}

void TImageZoom::SetZoom(int value) {
  if (value == FZoom) return;
  FAutoFit = false;
  FZoom = value;
  UpdateScrollBars();
}

void TImageZoom::SetAutoFit(bool value) {
  FAutoFit = value;
  if (value) {
    Fit();
  } else {
    UpdateScrollBars();
  }
}

void TImageZoom::Fit() {
  FPosition = QPoint(0, 0);
  FAutoFit = true;
  if (FPicture.isNull()) {
    UpdateScrollBars();
    return;
  }
  // Both bars hidden first: the fit takes the whole control.
  horizontalScrollBar()->setRange(0, 0);
  verticalScrollBar()->setRange(0, 0);
  const QSize client = viewport()->size();
  FZoom = std::max(1, std::min(client.width() * 100 / FPicture.width(), client.height() * 100 / FPicture.height()));
  UpdateScrollBars();
}

void TImageZoom::SetScrollBar(bool value) {
  FScrollBar = value;
  const Qt::ScrollBarPolicy policy = value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  setHorizontalScrollBarPolicy(policy);
  setVerticalScrollBarPolicy(policy);
  UpdateScrollBars();
}

void TImageZoom::SetTransparent(bool value) {
  FTransparent = value;
  viewport()->update();
}

TImageZoom::TVisiblePart TImageZoom::VisiblePart() {
  TVisiblePart part;
  if (FPicture.isNull()) return part;
  const int zoom = EffectiveZoom();
  const QSize client = viewport()->size();
  const int pictureWidth = FPicture.width();
  const int pictureHeight = FPicture.height();
  const int visibleWidth = client.width() * 100 / zoom;
  const int visibleHeight = client.height() * 100 / zoom;
  if (visibleWidth <= pictureWidth && visibleHeight <= pictureHeight) {
    part.Source = QRect(FPosition.x(), FPosition.y(), visibleWidth, visibleHeight);
    part.Target = QRect(QPoint(0, 0), client);
    return part;
  }
  // Axis by axis: a fitting axis shows the whole picture extent at its
  // scaled size from 0, the other the visible extent over the whole client.
  int x = FPosition.x();
  int y = FPosition.y();
  const TAxis across = VisibleAxis(x, pictureWidth, client.width(), zoom);
  const TAxis down = VisibleAxis(y, pictureHeight, client.height(), zoom);
  FPosition = QPoint(x, y);
  part.Source = QRect(across.SourceStart, down.SourceStart, across.SourceLength, down.SourceLength);
  part.Target = QRect(0, 0, across.TargetLength, down.TargetLength);
  return part;
}

void TImageZoom::UpdateScrollBars() {
  if (FPainting) return;
  if (!FPicture.isNull()) {
    const int zoom = EffectiveZoom();
    const int visibleWidth = viewport()->width() * 100 / zoom;
    const int visibleHeight = viewport()->height() * 100 / zoom;
    const int spareWidth = FPicture.width() - visibleWidth;
    const int spareHeight = FPicture.height() - visibleHeight;
    if (spareWidth > 0 && spareWidth < FPosition.x()) FPosition.setX(spareWidth);
    if (spareHeight > 0 && spareHeight < FPosition.y()) FPosition.setY(spareHeight);
    if (spareWidth <= 0) FPosition.setX(0);
    if (spareHeight <= 0) FPosition.setY(0);
    FUpdatingBars = true;
    if (FScrollBar && !FAutoFit) {
      horizontalScrollBar()->setRange(0, std::max(0, spareWidth));
      horizontalScrollBar()->setPageStep(std::max(1, visibleWidth));
      horizontalScrollBar()->setValue(FPosition.x());
      verticalScrollBar()->setRange(0, std::max(0, spareHeight));
      verticalScrollBar()->setPageStep(std::max(1, visibleHeight));
      verticalScrollBar()->setValue(FPosition.y());
    } else {
      horizontalScrollBar()->setRange(0, 0);
      verticalScrollBar()->setRange(0, 0);
    }
    FUpdatingBars = false;
  } else {
    FPosition = QPoint(0, 0);
    FUpdatingBars = true;
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    FUpdatingBars = false;
  }
  viewport()->update();
}

void TImageZoom::ScrollBarAction(Qt::Orientation orientation, int action) {
  if (action != QAbstractSlider::SliderPageStepAdd && action != QAbstractSlider::SliderPageStepSub) return;
  QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  const int half = (orientation == Qt::Horizontal ? viewport()->width() : viewport()->height()) / 2;
  const int step = action == QAbstractSlider::SliderPageStepAdd ? half : -half;
  bar->setSliderPosition(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
}

void TImageZoom::scrollContentsBy(int, int) {
  if (FUpdatingBars) return;
  FPosition = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
  viewport()->update();
}

void TImageZoom::paintEvent(QPaintEvent*) {
  FPainting = true;
  QPainter painter(viewport());
  const QColor face = palette().color(QPalette::Button);
  const TVisiblePart part = VisiblePart();
  if (!part.Target.isEmpty()) {
    painter.drawImage(part.Target, FPicture, part.Source);
    const QRect client = viewport()->rect();
    painter.fillRect(QRect(part.Target.right() + 1, 0, client.width() - part.Target.right() - 1, client.height()), face);
    painter.fillRect(QRect(0, part.Target.bottom() + 1, part.Target.right() + 1, client.height() - part.Target.bottom() - 1),
                     face);
  } else {
    painter.fillRect(viewport()->rect(), face);
  }
  FPainting = false;
}

void TImageZoom::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (FAutoFit && !FPicture.isNull()) {
    Fit();
  } else {
    UpdateScrollBars();
  }
  if (OnResize) OnResize();
}

void TImageZoom::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && OnClick) OnClick();
}

void TImageZoom::mouseDoubleClickEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseDoubleClickEvent(event);
  if (OnDblClick) OnDblClick();
}

TQorImageFullScreenForm::TQorImageFullScreenForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QorImageFullScreenForm"));
  setWindowTitle(QStringLiteral("Full Screen View"));
  FView = new TImageZoom(this);
  FView->SetScrollBar(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView);
  FView->OnClick = [this] { accept(); };
}

void TQorImageFullScreenForm::SetImageToDisplay(const QImage& picture) { FView->SetPicture(picture); }

void TQorImageFullScreenForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setWindowState(windowState() | Qt::WindowMaximized);
}
