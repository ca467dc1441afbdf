#pragma once

#include <string>

#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/criteria/tax_reports_setup_criteria.h"
#include "reports/screens/qv_print_by_filter_form.h"

class QLabel;
class QLineEdit;
class TQORTestCustomComboBox;
class TQVReportEditDateFrame;
class TQVReportMailingLabelFrame;
class TQVReportNotesFrame;
class TQVReportSelectByFrame;
class TQVReportTaxBillOptionsFrame;
class TQVReportValuesFrame;
class TQVReportWithinAuthorityFrame;

// "Report Filter" of the tax, parcel and tax-bill reports: tax period or
// value year (or a tax-year range), Print By, Authority, Selection, Tax Bill
// Options, Values, Notes, Activity Types and Order pages, set up by the
// report's options. Saved filters live under its class name.
class TQVTaxReportsSetupForm : public TQVPrintByFilterForm {
 public:
  explicit TQVTaxReportsSetupForm(QWidget* parent = nullptr);

  // Set-up from the options and the caller's input lines, in order.
  void ApplyOptions(const TTaxReportFilterOptions& options, const TStringList& input);
  // The criteria lines into the caller's list, the options' search criteria,
  // user parameters and readable text.
  void WriteOutput(TStringList& criteria, TTaxReportFilterOptions& options);
  std::string EnglishSQL();
  // The items of Sort By `sort` + 1 onwards from the choice of `sort`.
  void LoadSortByItems(int sort);

  std::string DoScreenScrape() override;
  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void RestoreScreenValues() override;
  void SetRestoringFilter(bool value) override;
  void UpdateUI() override;
  void accept() override;

  QWidget* tbsNameCategory;
  QWidget* tbsPrintBy;
  QWidget* tbsAuthority;
  QWidget* tbsSelection;
  QWidget* tbsTaxBillOptions;
  QWidget* tbsValues;
  QWidget* tbsNotes;
  QWidget* tbsActivityTypes;
  QLabel* lblBeginTaxYear;
  QLineEdit* edtBeginTaxYear;
  QLabel* lblEndTaxYear;
  QLineEdit* edtEndTaxYear;
  QLabel* lblNbrofYears;
  QLineEdit* edtNbrofYears;
  TQVReportMailingLabelFrame* frameMailingLabel;
  TQVReportWithinAuthorityFrame* frameAuthority;
  TQVReportSelectByFrame* frameSelectBy;
  TQVReportTaxBillOptionsFrame* frameTaxBillOptions;
  TQVReportValuesFrame* frameValues;
  TQVReportNotesFrame* frameNotes;
  TQVReportEditDateFrame* frameEditDates;

 protected:
  void FormStartupActionExecute() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetSortItems(int sort, const std::vector<TTaxSortItem>& items, int selected);
  void SelectSortBy1(const std::string& caption);
  bool AnyTentativeUnits() const;
  std::string ShownTaxPeriod() const;
  std::string ShownValueYear() const;
  // The period chosen, hidden or not, else the value year shown: the
  // name-category lists wait for one unless the period is hidden by set-up.
  std::string NameListPeriod() const;

  TTaxReportFilterOptions FOptions;
  std::string FDefaultTaxPeriod;
  std::string FDefaultAuthority;
  bool FUpdating = false;
};

// The dispatch's ShowTaxReportsFilterForm: the dialog set up by the options
// over the caller's input lines, which it replaces by its lines either way;
// fills the options' search criteria, user parameters and readable text.
// True on OK.
bool ShowQVTaxReportsFilterForm(TStringList& criteria, TTaxReportFilterOptions& options);
