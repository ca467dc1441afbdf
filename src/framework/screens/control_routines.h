#pragma once

#include <string>

class QAction;
class QComboBox;
class QMenuBar;
class QListWidget;
class QWidget;
class TCustomModels;
class TQORTestGridListViewv3;
class TStringList;

// Clears every selection of a multi-selection list box; single-selection
// lists are left alone.
void UnSelectListBox(QListWidget* listBox);

// The selected items (every item with all), in item order, each enclosed in
// quote and followed by separator, trimmed and without the trailing
// separator; with keys, the key of the same index stands for the item text.
// A quote character inside an item is doubled, so that the text is safe as an
// SQL in-list. count is the number of items joined.
void GetListBoxItems(const QListWidget* listBox, const std::string& separator, const std::string& quote,
                     std::string& text, int& count, const TStringList* keys = nullptr, bool all = false);

// Moves control in its window's Tab order to just before target (and
// target's own controls).
void TabStopBefore(QWidget* control, QWidget* target);

// True when container is one of control's parents.
bool ControlWithin(const QWidget* control, const QWidget* container);

// Clears the combo and adds, for each row in order, the textProp value with
// the keyProp value as its key.
void LoadComboFromCollection(QComboBox* combo, const TCustomModels& models, const std::string& textProp,
                             const std::string& keyProp);

// The last top-level menu of the bar whose caption, without "&", equals
// caption without regard to case; nullptr when none.
QAction* ActionBarMenuItemIs(const QMenuBar* menuBar, const std::string& caption);

// A typed date checked and written in the short date format by the one rule
// of typed dates (NormalizeTypedDate): a month may be named ("25 DEC 05"),
// and a year of one or two digits falls in the same 100-year window as every
// other typed date. Otherwise output is the input and errorMessage says how
// to type a date.
bool IsValidDate(const std::string& input, std::string& output, std::string& errorMessage);

// The index of the first row of the edit grid, other than the selected row,
// whose caption equals value (both upper-cased when ignoreCase); -1 when
// none, when value is empty or there is no grid. Refuses duplicate codes.
int IsValueinQORGrid(const std::string& value, const TQORTestGridListViewv3* grid, bool ignoreCase);
