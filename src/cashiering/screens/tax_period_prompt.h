#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/small_dialogs.h"

class QLabel;
class TQORTestCustomComboBox;
class TQvUserOptions;

// "Tax Period Required": a season letter and two year digits chosen from
// the existing tax periods.
class TQVTaxPeriodDialogForm : public TQorCustomDialogForm {
 public:
  // seasons and yearDigits: distinct values, newest first. The user's
  // default tax period preselects its season and year; without one the
  // newest of each is chosen.
  TQVTaxPeriodDialogForm(const TStringList& seasons, const TStringList& yearDigits, QWidget* parent = nullptr);
  ~TQVTaxPeriodDialogForm() override;

  // The season's text followed by the two digits of the year typed.
  std::string TaxPeriod() const;
  // OK is enabled exactly when the season is a selected entry and the year
  // typed (two digits or all four) is a listed year.
  void UpdateOkButton();
  // The year typed, as its two digits, when they are a listed year; empty
  // otherwise.
  std::string TypedYear() const;

  QLabel* lblPrompt;
  QLabel* lblTaxPeriod;
  TQORTestCustomComboBox* cbSeason;
  TQORTestCustomComboBox* cbYear;

 private:
  std::unique_ptr<TQvUserOptions> FUserOptions;
};

// Open database. Asks for a tax period; empty when the clerk cancels.
std::string PromptForTaxPeriod();
