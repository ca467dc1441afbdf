#pragma once

#include <QIntValidator>
#include <QLineEdit>
#include <QString>
#include <string>

#include "ground/values/string_list.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"

class QDialog;
class QHBoxLayout;
class QPushButton;
class TQorListBoxFilterTopFrame;

// Small helpers of the report filter dialogs' controls.
namespace filter_controls {

// Selects the combo's item whose text is text, when there is one.
inline void SelectText(TQORTestCustomComboBox* combo, const std::string& text) {
  const int index = combo->IndexOfText(text);
  if (index >= 0) combo->setCurrentIndex(index);
}

inline TTestQorRadioButtonv3* Radio(QWidget* parent, const char* caption, const char* name) {
  auto* button = new TTestQorRadioButtonv3(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// A tax-year edit: four digits at most.
inline QLineEdit* YearEdit(const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(name));
  edit->setMaxLength(4);
  edit->setValidator(new QIntValidator(0, 9999, edit));
  return edit;
}

// The dialog's row of "OK" (its default button) and "Cancel", named btnOK
// and btnCancel, which accept and reject it; Cancel is never auto-default.
QHBoxLayout* OKCancelButtons(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel);

// The tax unit combo of the receipt dialogs: "All Tax Units" (key empty)
// and every unit, each its own key, or the one entry "<none>" when there is
// no unit (or no open database). Answers the first entry's text.
std::string LoadTaxUnitChoices(TQORTestCustomComboBox& combo, bool open);

// A named check list: "All ..." or "Selected ..." members, keys quoted.
TQorListBoxFilterTopFrame* ListFrame(const char* name, const char* selectedCaption, const char* allCaption);
// The frame emptied and filled with the captions and their keys.
void FillFrame(TQorListBoxFilterTopFrame& frame, const TStringList& captions, const TStringList& keys);

// The "&Payment Methods" page's list: all or the selected methods, ids unquoted.
TQorListBoxFilterTopFrame* NewPaymentMethodsFrame();
// Every payment method by code: "code - description", key its id.
void LoadPaymentMethods(TQorListBoxFilterTopFrame& frame);

}  // namespace filter_controls
