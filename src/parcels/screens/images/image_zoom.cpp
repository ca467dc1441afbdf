/*
 * Shows a picture at a percentage zoom inside a scroll area, and offers the same view in a
 * maximised dialog. SetPicture, or Progress while loading, stores the picture, from which the work
 * bitmap is derived; UpdateScrollBars then limits the scroll position and asks for a repaint, and
 * painting asks VisiblePart which picture rectangle goes into which client rectangle. FPosition
 * links the bars and the painting and counts picture pixels, not screen pixels. Two flags keep
 * these steps apart: one stops bar updates from feeding back into the position, the other stops
 * bar updates during a paint.
 */
#include "parcels/screens/images/image_zoom.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kDragFormat = QStringLiteral("application/x-qor-image-zoom");

struct TAxis {
  int SourceStart;
  int SourceLength;
  int TargetLength;
};

// Works out one axis of the drawing. With zoom 50 and a client extent of 300, a picture of 200
// scales to 100 and fits, so position is reset to 0 and the result is {0, 200, 100}. A picture of
// 1000 scales to 500, so the result is {position, 600, 300}: 600 picture pixels fill the whole
// client.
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
  // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss
  // plain hovering.
  viewport()->setMouseTracking(true);
  viewport()->setAcceptDrops(true);
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(Qt::Horizontal, action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { ScrollBarAction(Qt::Vertical, action); });
}

void TImageZoom::SetPicture(const QImage& picture) {
  FPicture = picture;
  PictureChanged();
}

// The bars come last because UpdateScrollBars also requests the repaint, which needs the new work
// bitmap.
void TImageZoom::PictureChanged() {
  UpdateWorkBitmap();
  UpdateOpacity();
  UpdateScrollBars();
}

void TImageZoom::UpdateWorkBitmap() {
  if (!FTransparent || FPicture.isNull()) {
    FWork = FPicture;
    return;
  }
  // The transparent colour is the bottom-left pixel's.
  const QRgb key = FPicture.pixel(0, FPicture.height() - 1) & RGB_MASK;
  // ARGB32 gives each pixel an alpha channel and lets a scan line be read as QRgb values. scanLine
  // detaches shared image data, so clearing pixels here leaves FPicture as it was. The comparison
  // masks alpha out, and a matching pixel becomes 0, which is fully transparent.
  FWork = FPicture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < FWork.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(FWork.scanLine(y));
    for (int x = 0; x < FWork.width(); ++x)
      if ((line[x] & RGB_MASK) == key) line[x] = 0;
  }
}

// Depends on the viewport size as well as on the picture, so a resize has to run it again. The
// picture's own pixel size is compared, without the zoom.
void TImageZoom::UpdateOpacity() {
  const QSize client = viewport()->size();
  const bool opaque =
      !FTransparent && !FPicture.isNull() && FPicture.width() >= client.width() && FPicture.height() >= client.height();
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
  // The parent shows through the left-out colour.
  viewport()->setAutoFillBackground(!FTransparent);
}

void TImageZoom::SetZoom(int value) {
  // Setting the current zoom again changes nothing, so AutoFit stays on in that case.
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
    // Switching AutoFit off keeps the zoom that the last fit produced.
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
  // The smaller ratio wins so that both directions fit: a 1000 x 500 picture in a 400 x 300 client
  // gives 40 and 60, so the zoom is 40. Integer division can reach 0 for a huge picture, hence the
  // lower limit of 1.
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
  UpdateWorkBitmap();
  UpdateOpacity();
  // Transparency leaves zoom and position alone, so a repaint is enough and the bars need no
  // update.
  viewport()->update();
}

// The partly loaded picture is taken over only while IncrementalDisplay is on; OnProgress is
// called either way, after the view has been repainted.
void TImageZoom::Progress(TProgressStage stage, int percentDone, bool redrawNow, const QRect& rect,
                          const QString& message, const QImage* loadedSoFar) {
  if (IncrementalDisplay) {
    // The colour table travels with the partly loaded picture.
    if (loadedSoFar) {
      FPicture = *loadedSoFar;
      UpdateWorkBitmap();
      UpdateOpacity();
      UpdateScrollBars();
    }
    // repaint draws at once instead of queuing, so the step shows even if the loader does not
    // return to the event loop.
    viewport()->repaint();
  }
  if (OnProgress) OnProgress(stage, percentDone, redrawNow, rect, message);
}

void TImageZoom::BeginDrag() {
  // Cleared before the drag runs, so that later mouse moves cannot start a second drag from the
  // same press.
  FDragStart.reset();
  if (OnStartDrag) OnStartDrag();
  auto* drag = new QDrag(this);
  auto* data = new QMimeData;
  data->setData(kDragFormat, QByteArray());
  if (!FPicture.isNull()) data->setImageData(FPicture);
  drag->setMimeData(data);
  // A cursor that has no pixmap leaves Qt's own drag cursor in place.
  const QPixmap cursor = QCursor(DragCursor).pixmap();
  if (!cursor.isNull()) drag->setDragCursor(cursor, Qt::MoveAction);
  // exec returns only when the drag has ended, so the target and the mouse position read below
  // belong to the drop.
  const Qt::DropAction done = drag->exec(Qt::MoveAction | Qt::CopyAction);
  QObject* target = done == Qt::IgnoreAction ? nullptr : drag->target();
  auto* over = qobject_cast<QWidget*>(target);
  // The point is in the target widget's coordinates, and stays (0, 0) when there is no target
  // widget.
  const QPoint at = over ? over->mapFromGlobal(QCursor::pos()) : QPoint();
  drag->deleteLater();
  if (OnEndDrag) OnEndDrag(target, at);
}

// Not a pure query: on an axis where the picture fits, it also resets FPosition to 0. With no
// picture both rectangles stay empty, which paintEvent takes as nothing to draw.
TImageZoom::TVisiblePart TImageZoom::VisiblePart() {
  TVisiblePart part;
  if (FPicture.isNull()) return part;
  const int zoom = EffectiveZoom();
  const QSize client = viewport()->size();
  const int pictureWidth = FPicture.width();
  const int pictureHeight = FPicture.height();
  // Rounded down to whole picture pixels: a client width of 100 at zoom 150 gives 66, which is
  // then stretched over all 100.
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
  // A hook called from paintEvent may change the zoom or the picture; the bars are left alone
  // until the paint is over.
  if (FPainting) return;
  if (!FPicture.isNull()) {
    const int zoom = EffectiveZoom();
    const int visibleWidth = viewport()->width() * 100 / zoom;
    const int visibleHeight = viewport()->height() * 100 / zoom;
    const int spareWidth = FPicture.width() - visibleWidth;
    const int spareHeight = FPicture.height() - visibleHeight;
    // Keeps the view inside the picture. A width of 1000 at zoom 50 in a client of 300 shows 600
    // and spares 400, so a position of 500 moves back to 400; with nothing to spare it becomes 0.
    if (spareWidth > 0 && spareWidth < FPosition.x()) FPosition.setX(spareWidth);
    if (spareHeight > 0 && spareHeight < FPosition.y()) FPosition.setY(spareHeight);
    if (spareWidth <= 0) FPosition.setX(0);
    if (spareHeight <= 0) FPosition.setY(0);
    // Changing a range or value makes Qt call scrollContentsBy. Without the flag, the horizontal
    // change would copy the vertical bar's old value into FPosition before that bar is set.
    FUpdatingBars = true;
    if (FScrollBar) {
      horizontalScrollBar()->setRange(0, std::max(0, spareWidth));
      horizontalScrollBar()->setPageStep(std::max(1, visibleWidth));
      horizontalScrollBar()->setValue(FPosition.x());
      verticalScrollBar()->setRange(0, std::max(0, spareHeight));
      verticalScrollBar()->setPageStep(std::max(1, visibleHeight));
      verticalScrollBar()->setValue(FPosition.y());
    } else {
      // Hidden bars get an empty range, while the flag lets FPosition keep its limited value.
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
  // Qt emits actionTriggered after moving the slider position but before changing the value, so
  // value() is still the old one and this call replaces the bar's own page step. In a client 400
  // wide, a step forward from 100 goes to 300, or to the maximum if that is less.
  bar->setSliderPosition(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
}

// The deltas are ignored: the position is read afresh from both bars and the whole viewport is
// redrawn, as bar units are picture pixels and not screen pixels.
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
    painter.drawImage(part.Target, FWork, part.Source);
    if (OnPaint) OnPaint(painter);
    const QRect client = viewport()->rect();
    // The right strip takes the full height and the lower one only the picture's width, so they do
    // not overlap. For a 100 x 50 target in a 300 x 200 client they are 200 x 200 at x 100 and 100
    // x 150 at y 50. A target that covers the client leaves both empty.
    painter.fillRect(QRect(part.Target.right() + 1, 0, client.width() - part.Target.right() - 1, client.height()), face);
    painter.fillRect(QRect(0, part.Target.bottom() + 1, part.Target.right() + 1, client.height() - part.Target.bottom() - 1),
                     face);
  } else {
    if (OnPaint) OnPaint(painter);
    painter.fillRect(viewport()->rect(), face);
  }
  FPainting = false;
}

void TImageZoom::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Opacity and scroll position are brought up to the new size before OnResize runs, so the hook
  // sees them settled.
  UpdateOpacity();
  UpdateScrollBars();
  if (OnResize) OnResize();
}

void TImageZoom::mousePressEvent(QMouseEvent* event) {
  QAbstractScrollArea::mousePressEvent(event);
  // The base handler ignores mouse events, so accepting afterwards keeps the press from travelling
  // on to the parent widget.
  event->accept();
  if (DragMode == TDragMode::dmAutomatic && event->button() == Qt::LeftButton) FDragStart = event->position().toPoint();
  if (OnMouseDown) OnMouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TImageZoom::mouseMoveEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseMoveEvent(event);
  event->accept();
  if (OnMouseMove) OnMouseMove(event->modifiers(), event->position().toPoint());
  // BeginDrag blocks until the drop, so it comes after the move hook. With a start distance of 10,
  // a move of 6 across and 4 down is enough.
  if (FDragStart && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - *FDragStart).manhattanLength() >= QApplication::startDragDistance())
    BeginDrag();
}

void TImageZoom::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
  event->accept();
  FDragStart.reset();
  // For the left button OnClick runs before OnMouseUp.
  if (event->button() == Qt::LeftButton && OnClick) OnClick();
  if (OnMouseUp) OnMouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void TImageZoom::dragEnterEvent(QDragEnterEvent* event) {
  // Qt sends move events only after an accepted enter, so both must reach the same decision.
  dragMoveEvent(event);
}

void TImageZoom::dragMoveEvent(QDragMoveEvent* event) {
  bool accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) OnDragOver(event->source(), event->position().toPoint(), accept);
  if (accept) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TImageZoom::dropEvent(QDropEvent* event) {
  if (OnDragDrop) OnDragDrop(event->source(), event->position().toPoint());
  event->acceptProposedAction();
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
  // Adds the maximised flag on each showing and keeps the other window state flags.
  setWindowState(windowState() | Qt::WindowMaximized);
}
