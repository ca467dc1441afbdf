#pragma once

class QLineEdit;

// Widens an edit to show its whole text, as far as the screen allows, and
// never below Minimum pixels.
void FitEditToText(QLineEdit* edit, int minimum);
