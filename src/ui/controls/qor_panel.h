#pragma once

#include <QBrush>
#include <QFrame>

class QPushButton;

// A panel without bevels that draws a filled, framed rectangle over its
// whole area (silver, black pen; the window's disabled colours while
// disabled) behind its child controls.
class TQorPanel : public QFrame {
  Q_OBJECT

 public:
  explicit TQorPanel(QWidget* parent = nullptr);

  const QBrush& Shape_Brush() const { return FShapeBrush; }
  void SetShape_Brush(const QBrush& brush);
  bool ShapeVisible() const { return FShapeVisible; }
  void SetShapeVisible(bool value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QBrush FShapeBrush{Qt::lightGray};
  bool FShapeVisible = true;
};

// A roll-out: a header button over a content area that collapses and
// expands. UserClick is true only while a click on the header is handled,
// so OnCollapse and OnExpand handlers can tell the user's click from code.
class TQORRollout : public QWidget {
  Q_OBJECT

 public:
  explicit TQORRollout(const QString& caption, QWidget* parent = nullptr);

  QWidget* Content() const { return FContent; }
  QPushButton* Header() const { return FHeader; }
  bool Collapsed() const { return FCollapsed; }
  // Collapses or expands from code (UserClick stays false).
  void SetCollapsed(bool value);
  bool UserClick() const { return FUserClick; }

 signals:
  void OnCollapse();
  void OnExpand();

 private:
  void HeaderClick();

  QPushButton* FHeader;
  QWidget* FContent;
  bool FCollapsed = false;
  bool FUserClick = false;
};
