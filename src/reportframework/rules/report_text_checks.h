#pragma once

#include <string>

// Whether the trimmed text holds only digits and blanks (and "-" when
// allowMinus). Otherwise, with showMessage, the dialog service shows
// "<text> is not a valid number.  Please enter a different number.".
bool IsValidNumber(const std::string& text, bool showMessage, bool allowMinus);

// Appends CR LF to a text that is not empty.
void AddCRLF(std::string& text);
// Appends " and " to a text that is not blank.
void AddAnd(std::string& text);
