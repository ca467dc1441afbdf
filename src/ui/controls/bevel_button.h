#pragma once

#include <QFrame>
#include <QPushButton>

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// A bevel: an etched (lowered) or bumped (raised) edge around the area or
// along one side; Flat draws one line, Mono draws it in black.
class TQorBevel : public QWidget {
  Q_OBJECT

 public:
  explicit TQorBevel(QWidget* parent = nullptr);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  bool Mono() const { return FMono; }
  void SetMono(bool value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
  bool FFlat = true;
  bool FMono = false;
};

// A push button with a border width around its caption.
class TQorButton : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);

 private:
  int FBorderWidth = 0;
};
