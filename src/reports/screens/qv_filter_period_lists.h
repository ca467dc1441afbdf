#pragma once

#include <string>

class TQORTestCustomComboBox;

// The period and value-year combos of the tax report and advanced filters.

// Every period newest first, without those of excludeSeason; "<none>" alone
// when there is none.
void LoadFilterTaxPeriods(TQORTestCustomComboBox* combo, const std::string& excludeSeason);
// Empties the combo's text and selects the user's default tax period when
// it is listed (without signals).
void SelectDefaultTaxPeriod(TQORTestCustomComboBox* combo);
// The assessment years of the unit (all units when blank) without the
// tentative years the user may not see; read-only when there is none. The
// default value year is selected (the first item when it is not listed).
void LoadFilterValueYears(TQORTestCustomComboBox* combo, const std::string& taxUnit);
// Selects the server date's default value year, else the first item.
void SelectDefaultValueYear(TQORTestCustomComboBox* combo);
