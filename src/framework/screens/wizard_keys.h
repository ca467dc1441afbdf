#pragma once

#include <QObject>

class QAbstractItemView;
class QPushButton;
class QWidget;
class TQorSecondaryForm;

// The keyboard of a wizard, the same in every wizard and category dialog:
// - Enter (or the keypad's) on a focused, enabled button presses it;
// - Tab leaves a grid: a read-only grid at once, an editable one after its
//   last cell (Shift+Tab before its first), Ctrl+Tab always;
// - a wizard that opens with the focus in no box (on a button, or nowhere)
//   gives it to the first control of its tab order that takes typing;
// - Tab into a group of radio buttons stops at the chosen one.
// Made a child of the wizard, it lives as long as the wizard.
class TQorWizardKeys : public QObject {
 public:
  explicit TQorWizardKeys(TQorSecondaryForm* wizard);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool PressFocusedButton(QWidget* target);
  bool ToCheckedRadio(QObject* watched);
  bool LeaveGrid(QWidget* target, bool forward, bool always);
  void FocusABox();

  TQorSecondaryForm* FWizard;
  bool FOpened = false;
};

// The grid a widget is or lies in (its cell editor), within container;
// nullptr when none.
QAbstractItemView* GridOfWidget(QWidget* widget, const QWidget* container);
