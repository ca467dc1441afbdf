#pragma once

#include "ground/values/string_list.h"
#include "framework/screens/child_form.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class TQORTestCustomComboBox;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;

// "Report Filter" of the tax-roll settings report: a tax period and all its
// units or those selected from the units and villages with a control row of
// the period. The unit list is built when the period is changed.
class TQVTaxRollGeneralFilterForm : public TVNSSecondaryForm {
 public:
  explicit TQVTaxRollGeneralFilterForm(QWidget* parent = nullptr);

  // The period's units and villages, nothing selected.
  void LoadUnitList();
  void EnableControls();
  // The dialog's lines into criteria (cleared first).
  void WriteOutput(TStringList& criteria) const;

  TQORTestCustomComboBox* cbTaxPeriod;
  QGroupBox* grpTaxUnit;
  TTestQorRadioButtonv3* rbAllTaxUnit;
  TTestQorRadioButtonv3* rbSelTaxUnit;
  QListWidget* lbTaxUnit;
  TTestQorCheckBoxv3* ckbToPrinter;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  void FormStartupActionExecute() override;
};

// The dispatch's ShowTaxGeneralFilterForm: "Print Directly to Printer"
// hidden while re-filtering; the criteria are rewritten whether OK or Cancel
// closed it.
bool ShowQVTaxGeneralFilterForm(TStringList& criteria, bool refiltering);
