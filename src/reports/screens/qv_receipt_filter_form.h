#pragma once

#include <string>

#include "reportframework/rules/report_filter_options.h"
#include "reportframework/screens/tabbed_filter_form.h"
#include "reports/rules/criteria/receipt_filter_criteria.h"

class QLabel;
class TQORTestCustomComboBox;
class TQorListBoxFilterTopFrame;
class TQVReportReceiptFrame;
class TQVReportSelectByFrame;
class TQVReportWithinAuthorityFrame;

// The receipt reports dialog: which receipts a receipt report covers and
// their order. Its answer is the criteria lines and one "SQL=" line, a WHERE
// clause over receipt rows that the receipt quick search filters with.
class TQVReceiptFilterForm : public TVNSTabbedFilterForm {
 public:
  explicit TQVReceiptFilterForm(QWidget* parent = nullptr);

  // Applies the options; criteria are read for DEFAULTSORTORDER.
  void ApplyOptions(const TReceiptReportFilterOptions& options, const TStringList& criteria);
  // The WHERE clause of what the dialog shows; raises EReportCriteriaError
  // for a date box that holds no date.
  std::string WhereClause();
  // The criteria lines and the "SQL=" line into criteria.
  void WriteOutput(TStringList& criteria);
  bool SavedFiltersChanged() const { return FSavedFiltersChanged; }

  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void SaveFilter(const std::string& name) override;
  void DeleteFilter(const std::string& name) override;
  void InternalApplyFilter(int32_t filterID) override;
  void InternalSaveFilter(int32_t filterID) override;
  void SetRestoringFilter(bool value) override;
  void UpdateUI() override;
  // OK refuses a missing or wrong-kind period and a date that is no date.
  void accept() override;

  QWidget* tbsGeneral;
  QWidget* tbsSelection;
  QWidget* tbsAuthority;
  QWidget* tbsPaymentMethods;
  QLabel* lblTaxPeriod;
  TQORTestCustomComboBox* cbTaxPeriod;
  TQORTestCustomComboBox* cbTaxYear;
  QLabel* lblTaxUnit;
  TQORTestCustomComboBox* cbTaxUnit;
  TQVReportReceiptFrame* framePrintBy;
  TQVReportSelectByFrame* frameSelectBy;
  TQVReportWithinAuthorityFrame* frameAuthority;
  TQorListBoxFilterTopFrame* framePaymentTypes;

 protected:
  void FormStartupActionExecute() override;

 private:
  TReceiptFilterValues Values();
  void LoadLists();
  // Refills the sort after `sort` (0 or 1) from its choice.
  void LoadSortByItems(int sort);
  void SetSortItems(int sort, const std::vector<TReceiptSortItem>& items, int selected);
  void TellAuthorityFrame();
  void ApplyInitialValues();

  std::string FAllUnitsText = "All Tax Units";
  bool FTaxYearMode = false;
  bool FNoYearOrPeriod = false;
  bool FDenialReceipts = false;
  bool FCheckPeriodKind = false;
  bool FAuthorityMode = false;
  bool FSavedFiltersChanged = false;
  bool FUpdating = false;
  bool FStarted = false;
  TStringList FInitialValues;
};

// The dispatch's ShowReceiptFilterForm: shows the dialog set up by the options over the caller's criteria, which
// it replaces by its output either way; answers whether OK was pressed and
// whether a saved filter was saved or deleted meanwhile.
bool ShowQVReceiptFilterForm(TStringList& criteria, TReceiptReportFilterOptions& options, bool& filtersChanged);
