#pragma once

#include <string>

#include "reportframework/screens/tabbed_filter_form.h"
#include "reports/rules/criteria/ds4410_criteria.h"

class QLabel;
class QListWidget;
class TQORMaskEdit;
class TQORTestCustomComboBox;
class TQVReportEditDateFrame;
class TQVReportSelectByFrame;
class TQVReportValuesFrame;
class TQorListBoxFilterTopFrame;
class TTestQorRadioButtonv3;

// "Report Filter" of the state form DS4410: where the values are tabulated
// from and for, the year or period, a parcel range, tax units, districts
// (any or all of those selected) and villages, and the Selection, Values
// and Activity Types pages in their DS4410 modes. Its saved filters are
// kept under its class name.
class TJXDS4410ReportFilterFOrm : public TVNSTabbedFilterForm {
 public:
  explicit TJXDS4410ReportFilterFOrm(QWidget* parent = nullptr);

  void SetStartupInformation(const TDS4410InputOptions& input);
  void SaveFilterInformation(TDS4410OutputOptions& output);
  // false: the tax units, villages and districts; true: the year or period
  // list of the Tabulate From choice.
  void LoadData(bool yearsOrPeriods);
  // true: the years of the tax periods; false: the assessment years keyed
  // by their official dates.
  void LoadYears(bool taxPeriodYears);
  void DefaultTaxYear();
  void EnableControls();

  std::string DoScreenScrape() override;
  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void RestoreScreenValues() override;
  void SetSpecificControlsInitialStates() override;
  void UpdateUI() override;
  void done(int result) override;

  void cbTaxPeriodExit();
  void rbDistrictsClick();
  void edtEndParcelNbrEnter();

  QWidget* tbsPrintBy;
  QWidget* tbsSelection;
  QWidget* tbsValues;
  QWidget* tbsActivityTypes;
  TQORTestCustomComboBox* cbTabulateFrom;
  QWidget* pnlTaxPeriod;
  QLabel* lblTaxPeriodOrYear;
  TQORTestCustomComboBox* cbTaxPeriod;
  QLabel* lblTabulateFor;
  TQORTestCustomComboBox* cbTabulateFor;
  QWidget* pnlRanges;
  TQORMaskEdit* edtBeginParcelNbr;
  TQORMaskEdit* edtEndParcelNbr;
  TQorListBoxFilterTopFrame* frameTaxUnits;
  QWidget* pnlDistricts;
  TTestQorRadioButtonv3* rbAllDistricts;
  TTestQorRadioButtonv3* rbAnySelDistricts;
  TTestQorRadioButtonv3* rbAllSelDistricts;
  QListWidget* lbDistricts;
  TQorListBoxFilterTopFrame* frameVillages;
  TQVReportSelectByFrame* frameSelectBy;
  TQVReportValuesFrame* frameValues;
  TQVReportEditDateFrame* frameEditDates;
  // The district code of each entry of lbDistricts, at the same index.
  TStringList shDistricts;
  bool DefaultToPrior = false;

 protected:
  void FormStartupActionExecute() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string TabulateFromKey() const;
  bool FLoading = false;
};

bool ShowDS4410ReportsFilterForm(const TDS4410InputOptions& input, TDS4410OutputOptions& output);

// "TIFAs and Districts to Include": the TIFA districts to include in the
// form's totals; the parcel districts are the user's default ones.
class TQVReportTIFAandDistrictForm : public TVNSSecondaryForm {
 public:
  explicit TQVReportTIFAandDistrictForm(QWidget* parent = nullptr);

  void LoadListBoxes();
  // The user's default districts selected.
  void Load();
  // The user's default districts written back from the district list.
  void Save();
  // The dialog without its district list, "TIFAs to Include".
  void HideDistricts();
  void SaveFilterInformation(std::string& tifaList, std::string& districtList);

  QLabel* lblInstr1;
  QLabel* lblInstr2;
  TQorListBoxFilterTopFrame* frameTIFAs;
  TQorListBoxFilterTopFrame* frameDistricts;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

// The TIFA-and-district dialog of the DS4410 form (not the single TIFA
// district dialog of the parcel reports). Answers whether OK closed it.
bool ShowTIFAFilterForm(std::string& tifaList, std::string& districtList);
