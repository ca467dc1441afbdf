#pragma once

#include <QString>
#include <string>

class QComboBox;

// The key of a combo's item: its item data (Qt::UserRole), else its entry in
// the combo's "keyValues" string-list property, else the item text itself.
std::string ComboItemKey(const QComboBox* combo, int index);

// The item a typed text names: the item showing exactly that text, else one
// showing it in another case, else the item whose key it is (in any case);
// -1 when none.
int ComboItemOfTypedText(const QComboBox* combo, const QString& typed);

// Selects the item the combo's text names, so that its text shows as the
// item's; answers whether there is one. A blank text selects nothing.
bool SelectComboItemOfText(QComboBox* combo);
