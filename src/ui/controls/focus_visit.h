#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// When the clerk enters and leaves a control: the focus arrives from outside
// the visit, and leaves it for another control of the same window. A list,
// a pop-up, a message box or another window taking the focus for a while
// neither ends the visit nor starts a new one; the visit ends when the focus
// then comes back to another control of the control's window.
class TFocusVisit : public QObject {
 public:
  TFocusVisit(QWidget* control, std::function<void()> onEnter, std::function<void()> onLeave);

  // From the control's focus-in and focus-out handlers.
  void FocusIn();
  void FocusOut(Qt::FocusReason reason);
  bool Visiting() const { return FVisiting; }

 private:
  // Whether the focus now sits on another control of the control's window.
  bool FocusMovedOn(const QWidget* now) const;
  void FocusChanged(QWidget* now);
  void Leave();
  void SetAway(bool away);

  QPointer<QWidget> FControl;
  std::function<void()> FOnEnter;
  std::function<void()> FOnLeave;
  bool FVisiting = false;
  bool FAway = false;  // the focus went to a pop-up or another window
  QMetaObject::Connection FWatch;
};
