#pragma once

class QComboBox;

// Holds what the user types or pastes into an editable combo box to
// `maxLength` characters (a key or a paste beyond it is refused whole, with
// words), while an item chosen from the list or a text the program sets
// shows whole however long it is. 0 lifts the limit.
void LimitComboTyping(QComboBox* combo, int maxLength);

// The limit set on the combo box; 0 when none.
int ComboTypingLimit(const QComboBox* combo);
