#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

// A scrollable picture at a zoom percentage. Zoom 100 shows picture pixels
// one to one; Fit picks the largest zoom that shows the whole picture and
// turns AutoFit on, which a zoom set afterwards turns off; a resize or a new
// picture keeps the zoom. The picture is drawn from
// the scroll position (the picture pixel at the top-left corner); the rest of
// the client area is button face.
class TImageZoom : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Manual drags start from BeginDrag; automatic ones on a left press.
  enum class TDragMode { dmManual, dmAutomatic };
  enum class TProgressStage { psStarting, psRunning, psEnding };

  explicit TImageZoom(QWidget* parent = nullptr);

  const QImage& Picture() const { return FPicture; }
  // A copy of Picture is shown; the null picture empties the view.
  void SetPicture(const QImage& picture);

  int Zoom() const { return FZoom; }
  // A different zoom turns AutoFit off. The value is kept as given; the view
  // draws a zoom below 1 as 1.
  void SetZoom(int value);
  bool AutoFit() const { return FAutoFit; }
  void SetAutoFit(bool value);
  void Fit();
  bool ScrollBar() const { return FScrollBar; }
  void SetScrollBar(bool value);
  bool Transparent() const { return FTransparent; }
  // On, the colour of the picture's bottom-left pixel is left out when the
  // picture is drawn, so the parent shows through.
  void SetTransparent(bool value);
  // On, every progress step of a picture being loaded repaints the view.
  bool IncrementalDisplay = false;
  TDragMode DragMode = TDragMode::dmManual;
  Qt::CursorShape DragCursor = Qt::DragMoveCursor;

  // A loader reports a step of the picture it is loading; a partly loaded
  // picture given here replaces the shown one (its colour table first).
  void Progress(TProgressStage stage, int percentDone, bool redrawNow, const QRect& rect, const QString& message,
                const QImage* loadedSoFar = nullptr);
  // Drags the view (as the drag's source) until the mouse is released.
  void BeginDrag();
  // The bitmap painted from: a copy of the picture, transparent where the
  // picture has its transparent colour while Transparent is on.
  const QImage& WorkBitmap() const { return FWork; }

  QPoint ScrollPosition() const { return FPosition; }

  // The part of the picture drawn and the client rectangle it is drawn into.
  struct TVisiblePart {
    QRect Source;
    QRect Target;
  };
  TVisiblePart VisiblePart();

  // Mouse positions are client (viewport) coordinates.
  using TMouseEvent = std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at)>;
  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  TMouseEvent OnMouseDown;
  std::function<void(Qt::KeyboardModifiers shift, QPoint at)> OnMouseMove;
  TMouseEvent OnMouseUp;
  // Runs after the picture is drawn, before the rest is filled.
  std::function<void(QPainter& canvas)> OnPaint;
  std::function<void(TProgressStage stage, int percentDone, bool redrawNow, const QRect& rect, const QString& message)>
      OnProgress;
  std::function<void()> OnStartDrag;
  // Target is the widget the drag ended over, null when it was cancelled.
  std::function<void(QObject* target, QPoint at)> OnEndDrag;
  // Accept comes in true; the view takes drops only while this hook is set.
  std::function<void(QObject* source, QPoint at, bool& accept)> OnDragOver;
  std::function<void(QObject* source, QPoint at)> OnDragDrop;
  std::function<void()> OnResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  int EffectiveZoom() const { return FZoom < 1 ? 1 : FZoom; }
  // Rebuilds the work bitmap from the picture and sets the opacity.
  void PictureChanged();
  void UpdateWorkBitmap();
  void UpdateOpacity();
  void UpdateScrollBars();
  // Page steps move by half the client extent of the bar's direction.
  void ScrollBarAction(Qt::Orientation orientation, int action);

  QImage FPicture;
  QImage FWork;
  int FZoom = 100;
  bool FAutoFit = false;
  bool FScrollBar = false;
  bool FTransparent = false;
  bool FPainting = false;
  bool FUpdatingBars = false;
  QPoint FPosition;
  std::optional<QPoint> FDragStart;
};

// "Full Screen View": one picture maximised; a click on it closes the view.
class TQorImageFullScreenForm : public QDialog {
  Q_OBJECT

 public:
  explicit TQorImageFullScreenForm(QWidget* parent = nullptr);
  void SetImageToDisplay(const QImage& picture);
  TImageZoom* ImageZoom() const { return FView; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TImageZoom* FView;
};
