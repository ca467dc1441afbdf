/*
 * These helpers fill the tax period and value year combos of the filter dialogs and pick their
 * defaults. Each blocks the combo's signals while it works, so a caller whose other controls
 * depend on the choice has to refresh them itself.
 */
#include "reports/screens/qv_filter_period_lists.h"

#include <QSignalBlocker>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/tax_report_filter_options.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/key_value_combo.h"

void LoadFilterTaxPeriods(TQORTestCustomComboBox* combo, const std::string& excludeSeason) {
  const QSignalBlocker blocker(combo);
  combo->Clear();
  TStringList periods;
  if (Storage() != nullptr) LoadTaxPeriods(nullptr, &periods, "", excludeSeason);
  for (int i = 0; i < periods.Count(); ++i) combo->AddItemValuePair(periods[i], periods[i]);
  // Keeps the combo from being empty; code that reads the choice has to treat this entry as no
  // period.
  if (combo->count() == 0) combo->AddItemValuePair("<none>", "<none>");
}

void SelectDefaultTaxPeriod(TQORTestCustomComboBox* combo) {
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(-1);
  combo->SetText("");
  if (Storage() == nullptr) return;
  const int index = combo->IndexOfText(TQvUserOptions().GetDefaultTaxPeriod());
  if (index >= 0) combo->setCurrentIndex(index);
}

void LoadFilterValueYears(TQORTestCustomComboBox* combo, const std::string& taxUnit) {
  const QSignalBlocker blocker(combo);
  combo->Clear();
  TStringList years;
  TStringList dates;
  if (Storage() != nullptr) LoadAssessmentYears(years, &dates, taxUnit, false, false, true, true);
  for (int i = 0; i < years.Count(); ++i) combo->AddItemValuePair(years[i], years[i]);
  // Set on each load, so a unit with years unlocks a combo that an earlier one had locked.
  combo->SetReadOnly(years.Count() == 0);
  SelectDefaultValueYear(combo);
}

void SelectDefaultValueYear(TQORTestCustomComboBox* combo) {
  // LoadFilterValueYears calls this under its own blocker; QSignalBlocker restores the earlier
  // state, so signals stay blocked there.
  const QSignalBlocker blocker(combo);
  combo->setCurrentIndex(-1);
  combo->SetText("");
  if (combo->count() == 0 || Storage() == nullptr) return;
  const int index = combo->IndexOfText(std::to_string(DefaultValueYear(Storage()->CurrentDate())));
  // With 2024 and 2023 listed and 2025 as the default, item 0, 2024, is chosen.
  combo->setCurrentIndex(index >= 0 ? index : 0);
}
