#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <functional>

// A scrollable picture at a zoom percentage. Zoom 100 shows picture pixels
// one to one; Fit picks the largest zoom that shows the whole picture and
// keeps AutoFit on, so that a resize fits again. The picture is drawn from
// the scroll position (the picture pixel at the top-left corner); the rest of
// the client area is button face.
class TImageZoom : public QAbstractScrollArea {
  Q_OBJECT

 public:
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
  void SetTransparent(bool value);
  // Pictures are loaded whole before they are shown: kept for the designer's
  // sake, it changes nothing.
  bool IncrementalDisplay = false;

  QPoint ScrollPosition() const { return FPosition; }

  // The part of the picture drawn and the client rectangle it is drawn into.
  struct TVisiblePart {
    QRect Source;
    QRect Target;
  };
  TVisiblePart VisiblePart();

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int EffectiveZoom() const { return FZoom < 1 ? 1 : FZoom; }
  void UpdateScrollBars();
  // Page steps move by half the client extent of the bar's direction.
  void ScrollBarAction(Qt::Orientation orientation, int action);

  QImage FPicture;
  int FZoom = 100;
  bool FAutoFit = false;
  bool FScrollBar = false;
  bool FTransparent = false;
  bool FPainting = false;
  bool FUpdatingBars = false;
  QPoint FPosition;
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
