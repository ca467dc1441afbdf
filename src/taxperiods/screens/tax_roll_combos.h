#pragma once

#include <string>

class QComboBox;
class QWidget;
class TQORTestCustomComboBox;
class TStringList;

// A list of the tax roll screens; a typed one takes upper case and at most
// maxLength characters.
TQORTestCustomComboBox* NewTaxRollCombo(QWidget* parent, const char* name, int maxLength, bool typed);
// The list's text, trimmed.
std::string ComboText(const QComboBox* combo);
// Fills the season and year lists with the existing periods' letters and
// year digits.
void LoadSeasonAndYearCombos(TQORTestCustomComboBox* season, TQORTestCustomComboBox* year);
