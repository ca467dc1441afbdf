#pragma once

#include <QFrame>

class QToolButton;
class TQorGradient;

// A record navigator's tool button, named name and showing text, added at
// the end of owner's layout, with tip as its hint when given.
QToolButton* AddNavigatorButton(QWidget& owner, const char* name, const char* text, const char* tip = nullptr);

// The first, prior, next and last buttons a screen places and wires itself.
class TQORNavigationSmallFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TQORNavigationSmallFrame(QWidget* parent = nullptr);

  TQorGradient* ChildFormGradient = nullptr;
  QToolButton* sbFirst = nullptr;
  QToolButton* sbPrior = nullptr;
  QToolButton* sbNext = nullptr;
  QToolButton* sbLast = nullptr;
};

// The same four buttons with page up and page down.
class TQorNavigationFrame : public TQORNavigationSmallFrame {
  Q_OBJECT

 public:
  explicit TQorNavigationFrame(QWidget* parent = nullptr);

  QToolButton* sbPageUp = nullptr;
  QToolButton* sbPageDown = nullptr;
};
