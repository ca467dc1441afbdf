#pragma once

#include <string>

#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/criteria/parcel_filter_criteria.h"
#include "reports/screens/qv_print_by_filter_form.h"

class TQVReportEditDateFrame;
class TQVReportNotesFrame;
class TQVReportSelectByFrame;
class TQVReportValuesFrame;
class TQVTBCFilterFrame;
class TTestQorCheckBoxv3;

// The advanced filter ("Filter") of the tax-bill and parcel quick searches:
// the report criteria pages turned into the WHERE texts of the search's
// list, a readable text and the lines of the choice.
class TQVParcelsFilterForm : public TQVPrintByFilterForm {
 public:
  explicit TQVParcelsFilterForm(QWidget* parent = nullptr);

  void ApplyOptions(const TParcelFilterOptions& options);
  // Loads a saved choice over the initial states.
  void LoadFilterText(const std::string& filterLines);
  // The lines into criteria and the three texts; a box that holds no date
  // raises EReportCriteriaError.
  TParcelFilterTexts WriteOutput(TStringList& criteria);
  bool SavedFiltersChanged() const { return FSavedFiltersChanged; }

  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void SaveFilter(const std::string& name) override;
  void DeleteFilter(const std::string& name) override;
  void UpdateUI() override;
  void accept() override;

  QWidget* tbsGeneral;
  QWidget* tbsSelection;
  QWidget* tbsTaxBillOptions;
  QWidget* tbsValues;
  QWidget* tbsActivityTypes;
  QWidget* tbsNotes;
  TTestQorCheckBoxv3* ckbChangedOnly;
  TTestQorCheckBoxv3* ckbDeferredOnly;
  TQVReportSelectByFrame* frameSelectBy;
  TQVTBCFilterFrame* frameTBC;
  TQVReportValuesFrame* frameValues;
  TQVReportEditDateFrame* frameEditDates;
  TQVReportNotesFrame* frameNotes;

 protected:
  void FormStartupActionExecute() override;

 private:
  // The texts of the criteria lines; the values page adds its value-choice line to them.
  TParcelFilterTexts Texts(TStringList& criteria);

  TParcelFilterOptions FOptions;
  bool FSavedFiltersChanged = false;
  bool FUpdating = false;
};

// The quick searches' advanced filter: the dialog over the options, its lines
// and texts handed back whatever the answer; true on OK.
bool ShowParcelFilterForm(TStringList& criteria, TParcelFilterOptions& options, std::string& where,
                          bool& filtersChanged, std::string& english, std::string& whereNoPeriod);
