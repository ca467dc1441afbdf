#pragma once

#include "reportframework/screens/tabbed_filter_form.h"
#include "reports/rules/criteria/cert_exemptions_criteria.h"

class TQORTestCustomComboBox;
class TQorListBoxFilterTopFrame;
class TTestQorCheckBoxv3;
class TVNSRollTypeFrame;

// "Report Filter" of the certified-exemptions report: the value year, the
// roll types that require a certificate, the tax units and whether retired
// classes are left out; sorted by unit, then parcel number or owner name.
class TQVCertExemptionsFilterForm : public TVNSTabbedFilterForm {
 public:
  explicit TQVCertExemptionsFilterForm(QWidget* parent = nullptr);

  void ApplyOptions(const cert_exemptions::TInputOptions& input);
  // Scrapes the dialog and fills the output from it.
  void WriteOutput(cert_exemptions::TOutputOptions& output);

  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  // A value year not in the list is refused (a blank one is every year).
  void accept() override;

  QWidget* tbsGeneral;
  TQORTestCustomComboBox* cbValueYear;
  TTestQorCheckBoxv3* ckExcludeRetired;
  TVNSRollTypeFrame* frameRollTypes;
  TQorListBoxFilterTopFrame* frameTaxUnits;

 protected:
  void FormStartupActionExecute() override;
};

// The entry the run calls: shows the dialog, writes the output whether OK
// or Cancel closed it and answers whether it was OK.
bool ShowCertExemptionFilterForm(const cert_exemptions::TInputOptions& input, cert_exemptions::TOutputOptions& output);
