/*
 * Saves the entries of a form as text lines and puts them back. Both directions walk the control
 * tree in the same way: ScreenValue decides whether a control has a value of its own, and if it
 * has none the walk goes into its contained controls. Reading turns the value into a NAME=value
 * line; writing looks the value up by the same upper-case name and hands it to SetScreenValue. The
 * two helpers test the control types in matching order, so a new kind of control needs a branch in
 * both.
 */
#include "ui/controls/screen_contents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <optional>

#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ui/controls/control_tree.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Raises the letters a to z and leaves other characters, accented ones included, as they are.
// Reading and writing both build their key here, so the names agree.
std::string ScreenName(const QWidget* control) {
  std::string name = ToLatin1(control->objectName());
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// Text that is not a whole number gives 0, so a radio group with an empty or missing line goes to
// its first item.
int ScreenIndexValue(const std::string& value) {
  bool ok = false;
  const int index = ToQString(value).toInt(&ok);
  return ok ? index : 0;
}

// Quotes inside a quoted item are doubled: a,b becomes "a,b" and 5" becomes "5""". Other items
// pass unchanged.
std::string QuotedListItem(const std::string& item) {
  if (item.find_first_of(",\"") == std::string::npos) return item;
  std::string quoted = "\"";
  for (char c : item) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The value of a valued control; none for containers and other controls.
std::optional<std::string> ScreenValue(const QWidget* control) {
  // The first matching type wins, so a class derived from another tested here has to stand above
  // its base.
  if (auto* group = qobject_cast<const TCustomQorRadioGroup*>(control)) return std::to_string(group->ItemIndex());
  if (auto* radio = qobject_cast<const QRadioButton*>(control)) return BooleanToStr(radio->isChecked());
  if (auto* list = qobject_cast<const QListWidget*>(control)) return TQorGetScreenContents().GetListBoxItems(list);
  if (auto* check = qobject_cast<const QCheckBox*>(control)) return BooleanToStr(check->isChecked());
  if (auto* incCombo = qobject_cast<const TIncCombo*>(control)) return incCombo->Text();
  // A masked edit as shown: its literals and blanks included.
  if (auto* edit = qobject_cast<const QLineEdit*>(control))
    return ToLatin1(edit->inputMask().isEmpty() ? edit->text() : edit->displayText());
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return ToLatin1(combo->currentText());
  return std::nullopt;
}

// The counterpart of ScreenValue. SetScreenContents calls it for controls ScreenValue can read; a
// control of no listed type is left alone.
void SetScreenValue(QWidget* control, const std::string& value) {
  const QString text = ToQString(value);
  if (auto* group = qobject_cast<TCustomQorRadioGroup*>(control)) {
    group->SetItemIndex(ScreenIndexValue(value));
  } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
    SetRadioChecked(radio, StrToBoolean(value));
  } else if (auto* list = qobject_cast<QListWidget*>(control)) {
    TQorSetScreenContents().SetListBoxItems(list, value);
  } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
    check->setChecked(StrToBoolean(value));
  } else if (auto* incCombo = qobject_cast<TIncCombo*>(control)) {
    incCombo->SetText(value);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);
  } else if (auto* keyCombo = qobject_cast<TQorKeyValueComboBase*>(control)) {
    keyCombo->SetText(value);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    combo->setCurrentText(text);
  }
}

}  // namespace

void TQorGetScreenContents::GetScreenContents(TStringList& lines, QWidget* control) const {
  // A control with a value is not searched further, so buttons inside a radio group add no lines
  // beside the group's index.
  if (!control) return;
  if (auto value = ScreenValue(control)) {
    lines.Add(ScreenName(control) + "=" + *value);
  } else if (IsControlContainer(control)) {
    for (auto* child : ContainedControls(control)) GetScreenContents(lines, child);
  }
}

std::string TQorGetScreenContents::GetListBoxItems(const QListWidget* listBox) const {
  std::string value;
  for (int i = 0; i < listBox->count(); ++i)
    if (listBox->item(i)->isSelected()) value += QuotedListItem(ToLatin1(listBox->item(i)->text())) + ",";
  return value;
}

void TQorSetScreenContents::SetScreenContents(const TStringList& lines, QWidget* control) const {
  if (!control) return;
  // The value itself is dropped here; the call asks whether the control is one that takes a value.
  if (ScreenValue(control)) {
    SetScreenValue(control, lines.Values(ScreenName(control)));
  } else if (IsControlContainer(control)) {
    for (auto* child : ContainedControls(control)) SetScreenContents(lines, child);
  }
}

// Compares whole texts with case, so a part that matches no item is passed over, and items sharing
// one text are all selected.
void TQorSetScreenContents::SetListBoxItems(QListWidget* listBox, const std::string& value) const {
  TStringList parts;
  Split(value, ",", parts);
  for (int p = 0; p < parts.Count(); ++p)
    for (int i = 0; i < listBox->count(); ++i)
      if (ToLatin1(listBox->item(i)->text()) == parts[p]) listBox->item(i)->setSelected(true);
}
