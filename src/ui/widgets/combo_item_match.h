#pragma once

#include <QtCore/qnamespace.h>
#include <QString>
#include <string>

class QComboBox;

// The key of a combo's item: its item data (Qt::UserRole), else its entry in
// the combo's "keyValues" string-list property, else the item text itself.
std::string ComboItemKey(const QComboBox* combo, int index);

// The item data role of a code the clerk may type for an item besides its
// text and key: a tax unit or village listed under its holder's key.
inline constexpr int ComboItemCodeRole = Qt::UserRole + 1;
void SetComboItemCode(QComboBox* combo, int index, const std::string& code);

// The item a typed text names: the item showing exactly that text, else one
// showing it in another case, else the item whose key or code it is (in any
// case); -1 when none.
int ComboItemOfTypedText(const QComboBox* combo, const QString& typed);

// Selects the item the combo's text names, so that its text shows as the
// item's; answers whether there is one. A blank text selects nothing.
bool SelectComboItemOfText(QComboBox* combo);
