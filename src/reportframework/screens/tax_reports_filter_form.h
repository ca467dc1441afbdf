#pragma once

#include <string>

#include "reportframework/rules/tax_report_filter_options.h"
#include "reportframework/screens/tabbed_filter_form.h"

class TQORTestCustomComboBox;
class TVNSReportActvTypesFrame;
class TVNSReportPrintByFrame;
class TVNSReportSelectByFrame;
class TVNSReportValuesFrame;

// "Report Filter" of the tax-system parcel reports: Print By (with the value
// year), Selection, Values, Activity Types and Order pages.
class TVNSTaxReportsFilterForm : public TVNSTabbedFilterForm {
 public:
  explicit TVNSTaxReportsFilterForm(QWidget* parent = nullptr);

  void LoadFilterInformation(const TVNSTaxReportInputOptions& options);
  void SaveFilterInformation(TVNSTaxReportOutputOptions& options);
  void LoadYears();
  void DefaultTaxYear();
  void EnableControls();
  bool AnyTenativeUnits();
  // Refills the Sort By after `sort` (0 to 2) from its choice.
  void LoadSortByItems(int sort);
  void OnTaxUnitFilterChanged();

  void DeleteFilter(const std::string& name) override;
  void GetSpecificControlsValues(TStringList& lines) override;
  void InternalApplyFilter(int32_t filterID) override;
  void InternalSaveFilter(int32_t filterID) override;
  void RestoreScreenValues() override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void SetRestoringFilter(bool value) override;
  void UpdateUI() override;
  // OK asks about tentative values first.
  void accept() override;

  QWidget* tbsPrintBy;
  QWidget* tbsSelection;
  QWidget* tbsValues;
  QWidget* tbsActivityTypes;
  TVNSReportPrintByFrame* framePrintBy;
  TQORTestCustomComboBox* cbValueYear;
  TVNSReportSelectByFrame* frameSelectBy;
  TVNSReportValuesFrame* frameValues;
  TVNSReportActvTypesFrame* frameActvTypes;

 protected:
  void FormStartupActionExecute() override;
  // None: the specific lines end with this dialog's order lines.
  void AddOrderLines(TStringList& /*lines*/) const override {}

 private:
  void SetSortItems(int sort, const std::vector<std::pair<const char*, const char*>>& items);

  bool FNoYearDefault = false;
  bool FDefaultSplitDates = false;
  bool FUpdating = false;
};

// Shows the dialog set up by the input options; on OK fills the output
// options and answers true.
bool ShowVNSReportFilterForm(const TVNSTaxReportInputOptions& input, TVNSTaxReportOutputOptions& output);
