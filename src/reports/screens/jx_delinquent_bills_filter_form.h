#pragma once

#include <string>
#include <vector>

#include "reportframework/rules/report_filter_options.h"
#include "reportframework/screens/tabbed_filter_form.h"

class QGroupBox;
class QLineEdit;
class TQORTestCustomComboBox;
class TQorListBoxFilterTopFrame;
class TQVReportReceiptFrame;
class TQVReportSelectByFrame;
class TQVReportWithinAuthorityFrame;
class TTestQorRadioButtonv3;

// The dialog of the reports that list receipts over a range of tax years
// (the multi-year receipt listing and statistics, the deposit slip, the
// denial collection receipts): tax years and unit, the receipt choices of
// the receipt frame, how to total, and by option the Selection, Authority
// and Payment Methods pages. On closing it writes the criteria lines and
// fills the options' criteria.
class TJXDeliquentBillsFilterForm : public TVNSTabbedFilterForm {
 public:
  explicit TJXDeliquentBillsFilterForm(QWidget* parent = nullptr);

  // Applies the options; criteria are read for DEFAULTSORTORDER.
  void ApplyOptions(const TDeliquentBillsFilterOptions& options, const TStringList& criteria);
  // Packs the receipt numbers, scrapes the dialog into criteria (replacing
  // them) and fills the options' criteria from the controls.
  void SaveFilterInformation(TDeliquentBillsFilterOptions& options, TStringList& criteria);

  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void UpdateUI() override;

  QWidget* tbsGeneral;
  QWidget* tbsSelection;
  QWidget* tbsAuthority;
  QWidget* tbsPaymentMethods;
  QLineEdit* edtBeginTaxYear;
  QLineEdit* edtEndTaxYear;
  TQORTestCustomComboBox* cbTaxUnit;
  TQVReportReceiptFrame* framePrintBy;
  QGroupBox* pnlSubTotals;
  TTestQorRadioButtonv3* rbTotalByYear;
  TTestQorRadioButtonv3* rbTotalByDate;
  TTestQorRadioButtonv3* rbNoTotal;
  TQVReportSelectByFrame* frameSelectBy;
  TQVReportWithinAuthorityFrame* frameAuthority;
  TQorListBoxFilterTopFrame* framePaymentTypes;

 protected:
  void FormStartupActionExecute() override;
  // Entering an empty ending tax year copies the beginning one.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TSortItem {
    std::string Caption;
    std::string Key;
  };
  // Refills the sorts after the one changed (0 to 3) by the sort mode.
  void LoadSortByItems(int sort);
  void SetSortItems(int sort, const std::vector<TSortItem>& items, int selected, bool readOnly);
  std::string SortText(int sort) const;
  void LoadLists();
  // The year of the user's default tax period, else the server's year.
  int DefaultYear() const;
  static int YearOf(const QLineEdit* edit);

  TDeliquentBillsFilterOptions FOptions;
  std::string FAllUnitsText = "All Tax Units";
  bool FTotalsLocked = false;
  bool FUpdating = false;
};

// The dispatch's ShowDeliquentBillsFilterForm: shows the dialog set up by
// the options, then writes the criteria lines and the options' criteria
// whichever way it closed; answers whether OK was pressed.
bool ShowJXDeliquentBillsFilterForm(TDeliquentBillsFilterOptions& options, TStringList& criteria);
