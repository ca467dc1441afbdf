#pragma once

// The Edit menu's commands on whichever control has the focus.
enum class TEditCommand { Cut, Copy, Paste, Clear, SelectAll, Undo };

// Runs Command on the focused edit box or text editor (an editable combo box
// through its edit box); nothing when the focus is elsewhere. Undo runs only
// when the control can undo, and empties its undo history afterwards.
void EditFocusedControl(TEditCommand command);
