#pragma once

class QLineEdit;
class QString;
class QValidator;
class QWidget;

// What a user types, pastes, drops or composes into any line edit or memo of
// the program holds only characters the database's character set
// (ISO-8859-1) can store: a change bringing any other character is refused
// whole, in words (ShowEntryRefusal), whichever road it takes, before
// anything can be stored as "?". A line edit's MaxLength, the length of its
// column, limits every road the same way: a key past it is refused in words,
// and a paste or drop that would pass it is refused whole, never cut. A
// line edit holds one line: a tab, a line break or another control character
// brought into one that is not read-only is refused whole, in words, except
// line ends closing the text (a copied spreadsheet cell), which are dropped.
// A drop onto a box without the focus gives it the focus first, as a click
// would, so that leaving it checks and stores the drop as it does typing.
// Installed once for the application; the line edits' own validators keep
// working inside it.
void InstallTextEntryGuard();

// The validator a screen gave the line edit, inside the guard's own.
const QValidator* ScreenValidator(const QLineEdit* edit);

// A memo (plain or rich text box) held to at most maxLength characters, a
// line end counting one (0: no limit), as a line edit is held to its
// MaxLength: a key past it is refused in words, and a paste, drop, menu
// paste or input-method text that would pass it is refused whole, never cut.
void SetMemoMaxLength(QWidget* memo, int maxLength);
int MemoMaxLength(const QWidget* memo);

// Whether every character of the text is one ISO-8859-1 holds.
bool IsLatin1Text(const QString& text);

// A text brought into a one-line box as the guard takes it: line ends
// closing it dropped; false when another control character stays, which
// OneLineRefusalWords() refuses in words.
bool TakeOneLineText(QString& text);
const char* OneLineRefusalWords();
