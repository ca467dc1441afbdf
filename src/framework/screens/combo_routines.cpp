/*
 * Translates between the text a combo box shows and the key behind it, and checks typed text
 * against the items. Reading a key goes from the text to an item and then to its key, while
 * writing one searches the items by key. The validators share RestoreDefault for refused text and
 * differ in how they report it: one throws, one answers false, and the year check builds on the
 * latter and shows a message.
 */
#include "framework/screens/combo_routines.h"

#include <QComboBox>
#include <QLineEdit>

#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/combo_item_match.h"
#include "ui/widgets/focus_control.h"
#include "ui/widgets/latin1_text.h"

const char* const InvalidComboRecordMessage =
    "This is not a valid record. Please enter a valid record from the drop down.";

namespace {

int ComboItemOfText(const QComboBox* combo) {
  const QString text = combo->currentText();
  // The current item wins while its text is still shown, so of two items with equal text the
  // selected one gives the key, not the first match.
  if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == text) return combo->currentIndex();
  return combo->findText(text, Qt::MatchExactly);
}

int ComboItemOfKey(const QComboBox* combo, const std::string& key) {
  for (int i = 0; i < combo->count(); ++i)
    if (ComboItemKey(combo, i) == key) return i;
  return -1;
}

void SetComboText(QComboBox* combo, const QString& text) {
  if (combo->isEditable())
    combo->setEditText(text);
  else
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

void RestoreDefault(QComboBox* combo, const std::string& defaultKey) {
  SetComboText(combo, QString());
  if (!defaultKey.empty()) {
    const int item = ComboItemOfKey(combo, defaultKey);
    if (item >= 0)
      combo->setCurrentIndex(item);
    else
      SetComboText(combo, ToQString(defaultKey));
  }
  FocusIfAllowed(combo);
}

}  // namespace

std::string KeyValueForComboBox(const QComboBox* combo) {
  if (Trim(ToLatin1(combo->currentText())).empty()) return "";
  const int item = ComboItemOfText(combo);
  return item < 0 ? "" : ComboItemKey(combo, item);
}

void SetComboKeyValue(QComboBox* combo, const std::string& key) {
  const int item = ComboItemOfKey(combo, key);
  combo->setCurrentIndex(item);
  if (item < 0 && combo->isEditable()) combo->setEditText(QString());
}

void AddItemValuePair(QComboBox* combo, const std::string& text, const std::string& key) {
  combo->addItem(ToQString(text), ToQString(key));
}

void IsComboBoxValid(QComboBox* combo, const std::string& message, const std::string& defaultKey) {
  if (Trim(ToLatin1(combo->currentText())).empty() || SelectComboItemOfText(combo)) return;
  RestoreDefault(combo, defaultKey);
  throw EValidationException(Trim(message).empty() ? InvalidComboRecordMessage : message);
}

bool IsComboBoxValueValid(QComboBox* combo, bool allowBlank, const std::string& defaultKey) {
  // A blank text is decided by allowBlank alone and never looked up; other text must select an
  // item.
  if (Trim(ToLatin1(combo->currentText())).empty() ? allowBlank : SelectComboItemOfText(combo)) return true;
  RestoreDefault(combo, defaultKey);
  return false;
}

bool ValueYearListed(QComboBox* combo, const std::string& message) {
  // The hidden test comes first, because the check would clear the text of a hidden combo and ask
  // for the focus.
  if (combo->isHidden() || IsComboBoxValueValid(combo, true)) return true;
  MsgDlg(message.empty() ? std::string(InvalidComboRecordMessage) : message, mtInformation, TMsgDlgButtons{mbOK}, 0);
  return false;
}
