#pragma once

#include <string>

class QComboBox;

// Key-value combo boxes: each item carries its key as item data
// (Qt::UserRole), or the combo declares its keys by position in a
// "keyValues" string-list property; an item without a key is its own key.

// The key of the selected item, or of the item whose text is the combo's
// text; empty when the text is blank or not an item.
std::string KeyValueForComboBox(const QComboBox* combo);
// Selects the item of that key; the text is cleared when none has it.
void SetComboKeyValue(QComboBox* combo, const std::string& key);
// Appends an item with its key.
void AddItemValuePair(QComboBox* combo, const std::string& text, const std::string& key);

// Nothing when the text is blank or names an item (its text in any case, or
// its key: the item is then selected). Otherwise the text is cleared
// (or set to defaultKey's item, or to defaultKey itself when no item has it),
// the combo is focused when possible, and EValidationException raises message,
// or "This is not a valid record. Please enter a valid record from the drop
// down." when message is blank.
void IsComboBoxValid(QComboBox* combo, const std::string& message, const std::string& defaultKey = {});
// True when the text names an item, which is then selected (a blank text only with allowBlank);
// otherwise restores defaultKey as above, focuses the combo and answers false.
bool IsComboBoxValueValid(QComboBox* combo, bool allowBlank, const std::string& defaultKey = {});

// True when the year (or period) combo is hidden, blank or names one of its
// items; otherwise its text is cleared, it takes the focus and message (the
// record message when blank) is shown. The OK check of the report filters.
bool ValueYearListed(QComboBox* combo, const std::string& message = {});

extern const char* const InvalidComboRecordMessage;
