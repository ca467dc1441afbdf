#pragma once

#include <string>

#include "framework/screens/child_form.h"

class QPushButton;
class TQORTestCustomComboBox;
class TVNSTaxUnitVillage;

// "New Control Record": the tax period (season and year) and the tax unit or
// village of a new control row, offering only units that lack a row in the
// period.
class TQVNewTaxRollForm : public TVNSSecondaryForm {
 public:
  explicit TQVNewTaxRollForm(QWidget* parent = nullptr);

  // Preselects the lists; complete is true when a unit is selected and the
  // lists hold the given season and year.
  void SetDefaults(const std::string& season, const std::string& year, const TVNSTaxUnitVillage& unitVillage,
                   bool& complete);
  // The units and villages without a control row in the period of the lists.
  void LoadTownships();
  void FormUpdateUIActionExecute();
  // A list's text must be blank or one of its items.
  void OnComboBoxExit(TQORTestCustomComboBox* combo);
  // Closing with OK needs all three entries; false (after a warning, the
  // focus on the list) when one is missing.
  bool FormCloseQuery(int result);

  void done(int result) override;

  TQORTestCustomComboBox* cbTaxPeriodSeason;
  TQORTestCustomComboBox* cbTaxPeriodYear;
  TQORTestCustomComboBox* cbTaxUnit;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

// Asks for the period and unit of a new control row, or answers at once when
// the preselection names a unit still without a row in that period. On true
// the three arguments hold the choice; on false they are unchanged.
bool ShowNewTaxRollForm(std::string& season, std::string& year, TVNSTaxUnitVillage& unitVillage);
