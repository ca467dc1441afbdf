/*
 * Gives a form its colour map, its binding's start and end, and its focus rules. FormCreate makes
 * the map and posts the start-up event; once the form is shown, that event leads to
 * FormStartupActionExecute, which binds and then sets the focus. GetTabOrderList decides which
 * controls count as stops, both for the first focus and for Tab when SkipReadOnlyTabStops is set.
 */
#include "ui/widgets/forms/secondary_form.h"

#include <QApplication>
#include <QVariant>
#include <algorithm>

namespace {

// Asks by property name, so it works for any control type; one without a readOnly property counts
// as editable.
bool SecondaryFormReadOnly(const QWidget* control) {
  const QVariant readOnly = control->property("readOnly");
  return readOnly.isValid() && readOnly.toBool();
}

// A hidden control is no stop, so before the form is shown the tab order list is empty. A control
// with a focus proxy is left out because it hands its focus to another.
bool SecondaryFormTabStop(const QWidget* control) {
  return control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) != 0 &&
         control->focusProxy() == nullptr;
}

}  // namespace

TQorSecondaryForm::TQorSecondaryForm(QWidget* parent) : TQORCustomForm(parent) {}

TQorSecondaryForm::~TQorSecondaryForm() {
  FormDestroy();
}

void TQorSecondaryForm::FormCreate() {
  FControlColors = std::make_unique<TQorSetControlColors>();
  TQORCustomForm::FormCreate();
}

// Can run more than once, as the destructor calls it again: what is already freed is skipped. The
// colour map goes first, so ControlColors() is null while the binding detaches.
void TQorSecondaryForm::FormDestroy() {
  FControlColors.reset();
  if (FBinding) {
    FBinding->FormDestroying(*this);
    FBinding.reset();
  }
}

void TQorSecondaryForm::FormStartupActionExecute() {
  if (!FBinding) return;
  FBinding->FormStarted(*this);
  // Comes after the binding has started, so the choice sees the controls as the binding left them.
  FocusFirstActiveControl();
}

void TQorSecondaryForm::showEvent(QShowEvent* event) {
  TQORCustomForm::showEvent(event);
  // Colours are set again at each show, which also reaches controls added since the last one.
  if (FControlColors) FControlColors->SetStandardColors(this);
}

void TQorSecondaryForm::changeEvent(QEvent* event) {
  TQORCustomForm::changeEvent(event);
  // A form coming back from a message box keeps the control that had the focus.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FBinding && focusWidget() == nullptr)
    FocusFirstActiveControl();
}

std::vector<QWidget*> TQorSecondaryForm::GetTabOrderList() const {
  std::vector<QWidget*> list;
  // The focus chain is a ring through the whole window: the walk ends when it is back at the form,
  // and controls outside the form are passed over.
  for (QWidget* control = nextInFocusChain(); control != nullptr && control != this;
       control = control->nextInFocusChain()) {
    if (!isAncestorOf(control) || !SecondaryFormTabStop(control)) continue;
    if (SkipReadOnlyTabStops && (SecondaryFormReadOnly(control) || !control->isActiveWindow())) continue;
    list.push_back(control);
  }
  return list;
}

void TQorSecondaryForm::FocusFirstActiveControlWithin(QWidget* container) {
  for (QWidget* control : GetTabOrderList()) {
    if (!control->isActiveWindow() || SecondaryFormReadOnly(control)) continue;
    if (container != nullptr && !container->isAncestorOf(control)) continue;
    if (QApplication::focusWidget() != control) control->setFocus(Qt::TabFocusReason);
    return;
  }
}

bool TQorSecondaryForm::focusNextPrevChild(bool next) {
  if (!SkipReadOnlyTabStops) return TQORCustomForm::focusNextPrevChild(next);
  const std::vector<QWidget*> order = GetTabOrderList();
  if (order.empty()) return false;
  QWidget* current = QApplication::focusWidget();
  auto found = std::find(order.begin(), order.end(), current);
  // A focus outside the list goes to the first control, in either direction.
  size_t index = 0;
  if (found != order.end()) {
    const size_t at = static_cast<size_t>(found - order.begin());
    // Wraps at both ends: with 3 controls, forward from 2 gives 3 % 3 = 0, and back from 0 gives
    // (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned value from going below zero.
    index = next ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
  }
  order[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

TQorSecondaryForm* TQorSecondaryForm::FindParentQORSecondaryForm(const QObject* object) {
  // Starts at the parent, so a form passed in finds the form around it, not itself.
  for (QObject* parent = object ? object->parent() : nullptr; parent != nullptr; parent = parent->parent())
    if (auto* form = dynamic_cast<TQorSecondaryForm*>(parent)) return form;
  return nullptr;
}

TQorSetControlColors* TQorSecondaryForm::FindParentQORSetControlColors(const QObject* object) {
  TQorSecondaryForm* form = FindParentQORSecondaryForm(object);
  // The form keeps ownership; the pointer is also null before its FormCreate and after its
  // FormDestroy.
  return form == nullptr ? nullptr : form->ControlColors();
}
