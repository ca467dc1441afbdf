/*
 * Keeps a visit as two flags, FVisiting and FAway, driven by the control's focus handlers. Losing
 * the focus either ends the visit or sets FAway, and while that is set a watch on the
 * application's focus changes decides when to leave.
 */
#include "ui/controls/focus_visit.h"

#include <QApplication>
#include <QWidget>

TFocusVisit::TFocusVisit(QWidget* control, std::function<void()> onEnter, std::function<void()> onLeave)
    : QObject(control), FControl(control), FOnEnter(std::move(onEnter)), FOnLeave(std::move(onLeave)) {}

void TFocusVisit::SetAway(bool away) {
  FAway = away;
  if (away && !FWatch)
    FWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
  else if (!away && FWatch)
    disconnect(FWatch);
}

void TFocusVisit::FocusIn() {
  SetAway(false);
  if (FVisiting) return;
  FVisiting = true;
  if (FOnEnter) FOnEnter();
}

void TFocusVisit::FocusOut(Qt::FocusReason reason) {
  if (!FVisiting) return;
  QWidget* now = QApplication::focusWidget();
  const bool cleared = now == nullptr && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
  if (cleared || FocusMovedOn(now))
    Leave();
  else
    SetAway(true);
}

bool TFocusVisit::FocusMovedOn(const QWidget* now) const {
  return FControl != nullptr && now != nullptr && now != FControl && !FControl->isAncestorOf(now) &&
         now->window() == FControl->window();
}

void TFocusVisit::FocusChanged(QWidget* now) {
  // Back from a pop-up or another window, but on another control.
  if (FAway && FVisiting && FocusMovedOn(now)) Leave();
}

void TFocusVisit::Leave() {
  // The flag falls before FOnLeave runs, so a focus loss caused by that callback finds no visit to
  // end a second time.
  FVisiting = false;
  SetAway(false);
  if (FOnLeave) FOnLeave();
}
