/*
 * Finds which item of a combo box a typed text means and selects it. The search goes from the
 * shown text to the key and then the code, and each later pass runs only while nothing has been
 * found, so a text match in a late item beats a key match in an early one.
 */
#include "ui/widgets/combo_item_match.h"

#include <QComboBox>
#include <QVariant>

#include "ui/widgets/latin1_text.h"

std::string ComboItemKey(const QComboBox* combo, int index) {
  const QVariant key = combo->itemData(index, Qt::UserRole);
  if (key.isValid()) return ToLatin1(key.toString());
  const QStringList keys = combo->property("keyValues").toStringList();
  return ToLatin1(index < keys.size() ? keys[index] : combo->itemText(index));
}

void SetComboItemCode(QComboBox* combo, int index, const std::string& code) {
  combo->setItemData(index, ToQString(code), ComboItemCodeRole);
}

int ComboItemOfTypedText(const QComboBox* combo, const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return -1;
  // Items may show the same text: the selected one is kept here, where findText would answer the
  // first.
  if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == typed) return combo->currentIndex();
  int item = combo->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (item < 0) item = combo->findText(text, Qt::MatchFixedString);
  for (int i = 0; item < 0 && i < combo->count(); ++i)
    if (ToQString(ComboItemKey(combo, i)).trimmed().compare(text, Qt::CaseInsensitive) == 0) item = i;
  for (int i = 0; item < 0 && i < combo->count(); ++i)
    if (combo->itemData(i, ComboItemCodeRole).toString().trimmed().compare(text, Qt::CaseInsensitive) == 0) item = i;
  return item;
}

bool SelectComboItemOfText(QComboBox* combo) {
  const int item = ComboItemOfTypedText(combo, combo->currentText());
  if (item < 0) return false;
  if (combo->currentIndex() != item) combo->setCurrentIndex(item);
  // An index that stays the same does not rewrite the edit, so a typed key or different case is
  // replaced with the item's text here.
  if (combo->isEditable() && combo->currentText() != combo->itemText(item)) combo->setEditText(combo->itemText(item));
  return true;
}
