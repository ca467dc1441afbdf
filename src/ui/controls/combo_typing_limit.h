#pragma once

class QComboBox;

// Holds what the user types, pastes (keys or menu), drops or enters by an
// input method into an editable combo box to `maxLength` characters (a
// change beyond it is refused whole, with words), while an item chosen from
// the list or a text the program sets shows whole however long it is. 0
// lifts the limit.
void LimitComboTyping(QComboBox* combo, int maxLength);

// The limit set on the combo box; 0 when none.
int ComboTypingLimit(const QComboBox* combo);
