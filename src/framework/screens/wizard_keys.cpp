/*
 * Filters the application's events to give one wizard its keyboard rules. eventFilter sorts them:
 * the wizard's first activation leads to FocusABox, a focus arriving by Tab to ToCheckedRadio, and
 * a key press to PressFocusedButton or LeaveGrid. Returning true swallows the event, while false
 * leaves it to the widget's usual handling. Leaving a grid and choosing the first box both follow
 * the wizard's GetTabOrderList().
 */
#include "framework/screens/wizard_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVariant>
#include <algorithm>

#include "framework/screens/code_banded_grid.h"
#include "ui/widgets/forms/secondary_form.h"

namespace {

bool IsEnterKey(const QKeyEvent& key) {
  // The keypad's Enter carries KeypadModifier, which is masked out; Enter with Shift, Ctrl or Alt
  // does not count.
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The first and last columns shown of the grid.
std::pair<int, int> ShownColumns(const QAbstractItemView& grid) {
  const int count = grid.model() != nullptr ? grid.model()->columnCount(grid.rootIndex()) : 0;
  const auto* table = qobject_cast<const QTableView*>(&grid);
  // Only a table view is asked about hidden columns; in other views each column counts as shown.
  // With no column shown, first ends at the column count and last at -1.
  auto shown = [table](int column) { return table == nullptr || !table->isColumnHidden(column); };
  int first = 0, last = count - 1;
  while (first < count && !shown(first)) ++first;
  while (last >= 0 && !shown(last)) --last;
  return {first, last};
}

// Whether Tab (forward) or Shift+Tab moves on from the grid's current cell
// within the grid.
bool MovesWithin(const QAbstractItemView& grid, bool forward) {
  const QModelIndex current = grid.currentIndex();
  // Without a current cell there is nothing to move on from, so Tab leaves the grid.
  if (!current.isValid() || grid.model() == nullptr) return false;
  const auto [first, last] = ShownColumns(grid);
  const int rows = grid.model()->rowCount(grid.rootIndex());
  // With 3 rows and last shown column 4, Tab leaves from row 2, column 4, but stays in the grid
  // from row 2, column 3 or row 1, column 4.
  return forward ? !(current.row() >= rows - 1 && current.column() >= last)
                 : !(current.row() <= 0 && current.column() <= first);
}

}  // namespace

QAbstractItemView* GridOfWidget(QWidget* widget, const QWidget* container) {
  for (QWidget* at = widget; at != nullptr && at != container; at = at->parentWidget())
    if (auto* grid = qobject_cast<QAbstractItemView*>(at)) return grid;
  return nullptr;
}

TQorWizardKeys::TQorWizardKeys(TQorSecondaryForm* wizard) : QObject(wizard), FWizard(wizard) {
  // Installed on the application, the filter also sees the events of other windows, so the
  // handlers check that a widget belongs to this wizard before acting.
  qApp->installEventFilter(this);
}

bool TQorWizardKeys::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FWizard) {
    // Once opened and active, after the form's own start-up work.
    if (event->type() == QEvent::WindowActivate && !FOpened) {
      // Set before the timer is started, so later activations leave the user's focus alone.
      FOpened = true;
      QTimer::singleShot(0, this, [this] { FocusABox(); });
    }
    return false;
  }
  if (event->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // The radio passed over never takes the focus in (nor the group's Tab).
    return (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && ToCheckedRadio(watched);
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  // An unhandled key press travels on from the focus widget to its parents and passes here each
  // time; acting only on the focus widget handles it once.
  if (target == nullptr || target != QApplication::focusWidget() || target->window() != FWizard) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (IsEnterKey(key)) return PressFocusedButton(target);
  const bool control = (key.modifiers() & Qt::ControlModifier) != 0;
  if (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier) == 0) return LeaveGrid(target, true, control);
  // Shift+Tab normally arrives as Key_Backtab; Tab with the Shift modifier is taken the same way.
  if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier) != 0))
    return LeaveGrid(target, false, control);
  return false;
}

bool TQorWizardKeys::ToCheckedRadio(QObject* watched) {
  auto* radio = qobject_cast<QRadioButton*>(watched);
  if (radio == nullptr || radio->window() != FWizard || !radio->autoExclusive() || radio->isChecked() ||
      radio->parentWidget() == nullptr)
    return false;
  // Auto-exclusive buttons form a group by their common parent, so only its direct children are
  // searched. If none is checked, the focus stays where Tab put it.
  for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (other != radio && other->autoExclusive() && other->isChecked() && other->isVisible() && other->isEnabled()) {
      // This raises another focus-in event that passes the filter again; the button is checked by
      // then, so ToCheckedRadio returns false and the event goes through.
      other->setFocus(Qt::TabFocusReason);
      return true;
    }
  return false;
}

bool TQorWizardKeys::PressFocusedButton(QWidget* target) {
  auto* button = qobject_cast<QPushButton*>(target);
  if (button == nullptr || !button->isEnabled() || !button->isVisible()) return false;
  button->click();
  return true;
}

bool TQorWizardKeys::LeaveGrid(QWidget* target, bool forward, bool always) {
  QAbstractItemView* grid = GridOfWidget(target, FWizard);
  // A view without Tab navigation lets Tab out by itself and needs no help here.
  if (grid == nullptr || !grid->tabKeyNavigation()) return false;
  // A code grid leads its own Tab out, keeping its edits and blank rows.
  if (dynamic_cast<TQVCodeBandedGrid*>(grid->parentWidget()) != nullptr) return false;
  const bool editable = grid->editTriggers() != QAbstractItemView::NoEditTriggers;
  // Returning false hands the key to the grid, which moves on to its next cell.
  if (!always && editable && MovesWithin(*grid, forward)) return false;
  const std::vector<QWidget*> order = FWizard->GetTabOrderList();
  auto inGrid = [grid](QWidget* widget) { return widget == grid || grid->isAncestorOf(widget); };
  const auto at = std::find_if(order.begin(), order.end(), inGrid);
  if (at == order.end()) return false;
  const size_t count = order.size();
  size_t index = static_cast<size_t>(at - order.begin());
  for (size_t step = 0; step < count; ++step) {
    // The order wraps round. Adding count before subtracting keeps the unsigned index from going
    // below zero: of 5 controls, stepping back from 0 gives (0 + 5 - 1) % 5 = 4.
    index = forward ? (index + 1) % count : (index + count - 1) % count;
    if (inGrid(order[index])) continue;
    // Leaving commits an open cell editor.
    order[index]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  // The grid is the only stop in the order: the key is swallowed and the focus stays.
  return true;
}

void TQorWizardKeys::FocusABox() {
  // The timer runs after activation, and another window may have become active in between.
  if (!FWizard->isActiveWindow()) return;
  QWidget* focused = QApplication::focusWidget();
  const bool inABox = focused != nullptr && FWizard->isAncestorOf(focused) && !qobject_cast<QPushButton*>(focused) &&
                      focused->isVisible() && focused->isEnabled() && (focused->focusPolicy() & Qt::TabFocus) != 0;
  if (inABox) return;
  // The first control of the tab order that takes typing; the buttons of a
  // wizard stand anywhere in its chain.
  for (QWidget* control : FWizard->GetTabOrderList()) {
    // A control without a readOnly property gives an invalid value and counts as usable.
    const QVariant readOnly = control->property("readOnly");
    if (qobject_cast<QPushButton*>(control) != nullptr || (readOnly.isValid() && readOnly.toBool())) continue;
    control->setFocus(Qt::TabFocusReason);
    return;
  }
}
