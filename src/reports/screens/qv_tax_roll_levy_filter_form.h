#pragma once

#include <string>

#include "reportframework/screens/tabbed_filter_form.h"

class QGroupBox;
class TQORTestCustomComboBox;
class TQorListBoxFilterTopFrame;
class TTestQorRadioButtonv3;

// "Report Filter" of the tax-roll levy report: a tax period, the short or the
// long form, the authorities and calculation methods (page "&General") and
// the tax-unit, school, debt-school and village restrictions
// ("&Restrictions"). Nothing is enabled but the period until one is chosen.
class TQVTaxRollLevyFilterForm : public TVNSTabbedFilterForm {
 public:
  explicit TQVTaxRollLevyFilterForm(QWidget* parent = nullptr);

  // Shows or hides the form-type group; hidden, the two lists above it take
  // its height.
  void ShowFormType(bool shown);
  // Scrapes the dialog and writes its criteria lines into criteria (cleared first).
  void WriteOutput(TStringList& criteria);

  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void UpdateUI() override;

  QWidget* tbsGeneral;
  QWidget* tbsRestrictions;
  TQORTestCustomComboBox* cbTaxPeriod;
  QGroupBox* pnlFormType;
  TTestQorRadioButtonv3* rbShortForm;
  TTestQorRadioButtonv3* rbLongForm;
  TQorListBoxFilterTopFrame* frameAuthority;
  TQorListBoxFilterTopFrame* frameCalcMethods;
  TQorListBoxFilterTopFrame* frameTaxUnits;
  TQorListBoxFilterTopFrame* frameSchools;
  TQorListBoxFilterTopFrame* frameDebtSchools;
  TQorListBoxFilterTopFrame* frameVillages;

 protected:
  void FormStartupActionExecute() override;

 private:
  void LoadLists();
  int FAuthorityHeight = 0;
};

// The dispatch's ShowTaxLevyFilterForm: the form-type group shown with
// showFormType, "Print Directly to Printer" hidden while re-filtering; the
// criteria are rewritten whether OK or Cancel closed it.
bool ShowQVTaxLevyFilterForm(TStringList& criteria, bool showFormType, bool refiltering);
