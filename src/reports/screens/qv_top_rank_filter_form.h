#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "reportframework/screens/tabbed_filter_form.h"

class QLabel;
class TQORTestCurrencyEditv3;
class TQORTestCustomComboBox;
class TQorListBoxFilterTopFrame;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;

// "Report Filter" of the top-rank report: how many owners, ranked by which
// value, of which tax year, with the certified or the tax-bill values, for
// all or chosen tax units, schools, villages and property types.
class TQVTopRankReportFilterForm : public TVNSTabbedFilterForm {
 public:
  static constexpr const char* NoYearsMessage =
      "There are no Assessment Year records defined.  You need to Import your values or initialize an Assessment "
      "Year from Manage Assessment Years on the File Administration Menu.";
  static constexpr const char* NoTaxYearMessage = "You must enter a tax year before you may continue.";
  static constexpr const char* TentativeQuestion =
      "You do not have rights to show tentative values - your report may not reflect the expected values.  Do you "
      "wish to continue?";

  explicit TQVTopRankReportFilterForm(QWidget* parent = nullptr);

  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  // The Order page is hidden: OK never waits for a sort choice.
  void UpdateUI() override;
  void accept() override;

  // The year box refilled from the assessment years of every tax unit.
  void LoadYears();
  bool YearsLoaded() const { return FYears.Count() > 0; }

  QWidget* tbsGeneral;
  TQORTestCurrencyEditv3* edtNbrofOwners;
  TQORTestCustomComboBox* cbRankBy;
  TQORTestCustomComboBox* cbTaxYear;
  TTestQorRadioButtonv3* rbMarchBOR;
  TTestQorRadioButtonv3* rbTBillValue;
  TQorListBoxFilterTopFrame* frameTaxUnits;
  TQorListBoxFilterTopFrame* frameSchoolDist;
  TQorListBoxFilterTopFrame* frameVillages;
  TQorListBoxFilterTopFrame* framePropTypes;
  TTestQorCheckBoxv3* ckbPrintAllZero;

 protected:
  void FormStartupActionExecute() override;

 private:
  void LoadLists();
  // Whether the chosen year is tentative for a considered tax unit.
  bool AnyTentativeUnits() const;

  TStringList FYears;
  std::string FDefaultRankBy;
};

// The framework's top-rank dialog: Print All Zero Lines shown with
// showZeroLines, Print Directly to Printer hidden while re-filtering; OK
// replaces the criteria with the dialog's lines.
bool ShowTopRankReportForm(TStringList& criteria, bool showZeroLines, bool hidePrinter);
