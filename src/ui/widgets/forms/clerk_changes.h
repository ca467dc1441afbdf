#pragma once

class QWidget;

// What the clerk changed in a window. Each box, memo, drop-down, number box
// and check box notes the value it had when the clerk entered it; a change he
// makes in it (a signal only his typing, clicks and keys give, or a change
// while he is in it) is noted on the nearest form that holds it.

// Whether the clerk changed a control of form, or of a form it holds, since
// it showed (or since ForgetClerkChanges): a control whose value differs from
// the one it had when he entered it, or a cell he typed in.
bool ClerkChanged(const QWidget* form);
// Forgets those changes (saved, or given up on purpose).
void ForgetClerkChanges(QWidget* form);
// Before Escape closes a window: with the clerk's change, asks whether to
// lose it, No the default; true when there is none or he answers Yes.
bool MayLoseClerkChanges(QWidget* form);

// Watches every form's controls; installed once for the application.
void InstallClerkChangeTracker();
