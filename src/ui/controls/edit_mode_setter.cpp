/*
 * Switches a control tree between editing and viewing, empties it or enables its buttons by
 * recursive walks that test a control's class and apply the setting that class takes. In these
 * walks a null or ignored control ends its branch, and a container passes the call on to its
 * children. The class tests form one if-else chain in which the first match decides, so a special
 * class has to be tested before a general one it derives from. The setter for the banded grid view
 * walks nothing and only writes the view's settings.
 */
#include "ui/controls/edit_mode_setter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/qor_panel.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/controls/row_edit_grid.h"
#include "ui/widgets/display_info.h"

namespace {

// Gives null for a control of another class, so the result serves both as the test and as the
// typed pointer.
template <class T>
T* AsKind(QWidget* control) {
  return qobject_cast<T*>(control);
}

// The money and date edits read-only by being disabled in the read-only colour.
bool IsDisabledWhenReadOnly(QWidget* control) {
  // SetControls casts these classes to TQorComboEdit without a further check, so a class added
  // here must derive from it.
  return AsKind<TQORCurrencyEdit>(control) || AsKind<TQORTestCurrencyEdit>(control) || AsKind<TQORCalendarEdit>(control);
}

}  // namespace

void TQorBandedTableView::SetEditing(bool value) {
  setEditTriggers(value ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

// With 8 bits per pixel or fewer the read-only colour is the palette's button colour; at 24 bits
// it is the fixed grey.
TQorSetControlEditMode::TQorSetControlEditMode()
    : ReadOnlyColor(BitsPerPixel() > 8 ? QColor(0xDD, 0xDD, 0xDD) : QApplication::palette().color(QPalette::Button)) {}

bool TQorSetControlEditMode::Ignored(const QWidget* control) const {
  // A QPointer turns null when its control is destroyed. The callers rule out a null control
  // first, so such an entry matches nothing.
  for (const auto& ignored : IgnoreList)
    if (ignored == control) return true;
  return false;
}

void TQorSetControlEditMode::SetColour(QWidget* control, const QColor& colour) const {
  QPalette palette = control->palette();
  palette.setColor(QPalette::Base, colour);
  control->setPalette(palette);
}

void TQorSetControlEditMode::SetControls(QWidget* control, bool editable, bool visibleOnly) const {
  // isHidden tells the control's own hidden state; a control can be not hidden although its parent
  // is invisible.
  if (!control || Ignored(control) || (visibleOnly && control->isHidden())) return;
  const QColor colour = editable ? EditColor : ReadOnlyColor;
  if (auto* grid = AsKind<TQOREditGrid>(control)) {
    grid->SetMode(editable ? mEdit : mReadOnly);
  } else if (auto* group = AsKind<TCustomQorRadioGroup>(control)) {
    // Testing the group before the container test switches it as a whole and keeps the walk away
    // from its buttons.
    group->SetEnabled(editable);
  } else if (IsControlContainer(control)) {
    for (auto* child : ContainedControls(control)) SetControls(child, editable, visibleOnly);
  } else if (auto* combo = AsKind<TQORComboBox>(control)) {
    SetColour(combo, colour);
    combo->setEnabled(editable);
  } else if (auto* incCombo = AsKind<TIncCombo>(control)) {
    SetColour(incCombo, colour);
    // The combo stays enabled; its own key, list and mouse handlers test isReadOnly.
    incCombo->setReadOnly(!editable);
  } else if (auto* testCombo = AsKind<TQorKeyValueComboBase>(control)) {
    SetColour(testCombo, colour);
    testCombo->SetReadOnly(!editable);
  } else if (IsDisabledWhenReadOnly(control)) {
    auto* edit = static_cast<TQorComboEdit*>(control);
    edit->SetDisabledColor(ReadOnlyColor);
    // The disabled text takes the normal text colour so that it stays readable once the edit is
    // disabled.
    edit->SetDisabledTextColor(edit->palette().color(QPalette::WindowText));
    edit->setEnabled(editable);
  } else if (auto* amount = AsKind<TQORTestCurrencyEditv3>(control)) {
    SetColour(amount, colour);
    amount->SetDisabledColor(ReadOnlyColor);
    amount->SetDisabledTextColor(amount->palette().color(QPalette::WindowText));
    amount->setReadOnly(!editable);
    amount->setEnabled(editable);
  } else if (auto* edit = AsKind<QLineEdit>(control)) {
    // This test also matches classes derived from QLineEdit, so edits with a treatment of their
    // own have to come earlier in the chain.
    SetColour(edit, colour);
    edit->setReadOnly(!editable);
  } else if (auto* rich = AsKind<QTextEdit>(control)) {
    // A rich edit keeps its own background and is disabled while read-only.
    rich->setEnabled(editable);
    rich->setReadOnly(!editable);
  } else if (auto* plain = AsKind<QPlainTextEdit>(control)) {
    SetColour(plain, colour);
    plain->setReadOnly(!editable);
  } else if (auto* check = AsKind<TTestQorCheckBox>(control)) {
    check->setEnabled(true);
    check->SetReadOnly(!editable);
  } else if (auto* check3 = AsKind<TTestQorCheckBoxv3>(control)) {
    check3->setEnabled(true);
    check3->SetReadOnly(!editable);
  } else if (auto* radio = AsKind<TTestQorRadioButton>(control)) {
    radio->setEnabled(editable);
    radio->SetReadOnly(!editable);
  } else if (auto* radio3 = AsKind<TTestQorRadioButtonv3>(control)) {
    radio3->setEnabled(editable);
    radio3->SetReadOnly(!editable);
  } else if (AsKind<QCheckBox>(control) || AsKind<QRadioButton>(control)) {
    // Qt's plain check boxes and radio buttons have no read-only state, so disabling them is what
    // stops input.
    control->setEnabled(editable);
  } else if (AsKind<TQORRollout>(control)) {
    // The record list lives in a roll-out that cannot open while a record is edited.
    control->setEnabled(!editable);
  }
}

void TQorSetControlEditMode::ClearControls(QWidget* control) const {
  // Hidden controls are emptied too; only the grid is asked whether it is visible. A grid's
  // existing rows stay.
  if (!control || Ignored(control)) return;
  if (auto* grid = AsKind<TQOREditGrid>(control)) {
    // A grid on a hidden page cannot take the focus and gets no row.
    if (grid->RowCount() == 0 && grid->isVisible() && grid->isEnabled()) grid->AddRow();
  } else if (auto* group = AsKind<TCustomQorRadioGroup>(control)) {
    group->SetItemIndex(-1);
  } else if (IsControlContainer(control)) {
    for (auto* child : ContainedControls(control)) ClearControls(child);
  } else if (auto* combo = AsKind<TQorKeyValueComboBase>(control)) {
    combo->SetText("");
  } else if (auto* incCombo = AsKind<TIncCombo>(control)) {
    incCombo->SetComboText("");
    // In a list-style combo that cannot be blank, SetComboText("") chooses item 0. This call then
    // takes that choice away, so the two must stay in this order.
    incCombo->SetItemIndex(-1);
  } else if (auto* edit = AsKind<QLineEdit>(control)) {
    edit->clear();
  } else if (auto* plain = AsKind<QPlainTextEdit>(control)) {
    plain->clear();
  } else if (auto* check = AsKind<QCheckBox>(control)) {
    check->setChecked(false);
  } else if (auto* radio = AsKind<QRadioButton>(control)) {
    // In Qt, setChecked(false) does not uncheck the checked button of an auto-exclusive group.
    SetRadioChecked(radio, false);
  }
}

void TQorSetControlEditMode::SetButtonControls(QWidget* control, bool enabled) const {
  if (!control || Ignored(control)) return;
  if (auto* group = AsKind<TCustomQorRadioGroup>(control)) {
    group->SetEnabled(enabled);
  } else if (IsControlContainer(control)) {
    for (auto* child : ContainedControls(control)) SetButtonControls(child, enabled);
  } else if (AsKind<QPushButton>(control)) {
    control->setEnabled(enabled);
  }
}

void TQorSetControlEditMode::SetBandedTableViewGridControl(TQorBandedTableView* view, bool editable, bool allowAppend,
                                                           bool allowDelete) const {
  // The view must not be null, and IgnoreList is not consulted here.
  view->ShowEditButtons = editable ? TQorBandedTableView::gsebForFocusedRecord : TQorBandedTableView::gsebNever;
  view->ImmediateEditor = editable;
  view->AlwaysShowEditor = editable;
  // The allow flags only narrow an editable view: with editable false, Appending, Inserting and
  // Deleting are false whatever the caller allows.
  view->Appending = editable && allowAppend;
  view->CancelOnExit = editable;
  view->Deleting = editable && allowDelete;
  view->SetEditing(editable);
  view->Inserting = editable && allowAppend;
  view->NewItemRowVisible = editable;
}
