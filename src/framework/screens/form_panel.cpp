/*
 * Swaps the widget shown inside a frame and keeps it fitted to the frame's contents area. SetForm
 * asks the changing handler first, swaps under a screen lock, and tells the changed handler last.
 * Later resizes refit the same widget, and its minimum size feeds the frame's own hint.
 */
#include "framework/screens/form_panel.h"

#include <QKeyEvent>
#include <exception>

#include "framework/screens/exception_handlers.h"
#include "ui/widgets/screen_lock.h"

TQorFormPanel::TQorFormPanel(QWidget* parent) : QFrame(parent) {}

void TQorFormPanel::SetForm(QWidget* form) {
  if (form == FForm) return;
  QWidget* old = FForm;
  bool allow = true;
  // With no handler allow stays true and the change goes through; a handler that throws leaves
  // allow as it last set it.
  DoFormChanging(old, form, allow);
  if (!allow) return;
  {
    TScreenLockScope lock;
    if (old != nullptr) old->hide();
    FForm = form;
    if (form != nullptr) {
      // Changing the parent leaves a widget hidden, so show() has to come after it.
      form->setParent(this, Qt::Widget);
      form->setGeometry(contentsRect());
      form->show();
    }
  }
  updateGeometry();
  DoFormChanged(old, form);
}

QSize TQorFormPanel::minimumSizeHint() const {
  if (FForm == nullptr) return QFrame::minimumSizeHint();
  const int edge = frameWidth();
  const QMargins frame = contentsMargins() + QMargins(edge, edge, edge, edge);
  // The larger of each dimension wins: a hint of 200x80 and a minimum size of 150x100 give 200x100
  // before the frame is added.
  return FForm->minimumSizeHint().expandedTo(FForm->minimumSize()).grownBy(frame);
}

void TQorFormPanel::DoFormChanging(QWidget* oldForm, QWidget* newForm, bool& allow) {
  if (!OnFormChanging) return;
  try {
    OnFormChanging(*this, oldForm, newForm, allow);
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

void TQorFormPanel::DoFormChanged(QWidget* oldForm, QWidget* newForm) {
  if (!OnFormChanged) return;
  try {
    OnFormChanged(*this, oldForm, newForm);
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

void TQorFormPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (FForm != nullptr) FForm->setGeometry(contentsRect());
}

void TQorFormPanel::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QFrame::keyPressEvent(event);
}
