#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "reports/rules/criteria/denial_criteria.h"
#include "reports/rules/denials/denial_filter_options.h"
#include "reports/screens/qv_print_by_filter_form.h"

class TQVReportEditDateFrame;
class TQVReportMailingLabelFrame;
class TQVReportNotesFrame;
class TQVReportSelectByFrame;
class TVNSReportDenialsFrame;

// "Report Filter" of the denial reports and the advanced filter of the
// denial bills list: denial year, Name Category, Print By, Selection,
// Activity Types, Denial, Notes and Order pages; its answer is the criteria
// lines and a WHERE text over WG_TAXBILLS_DENIALS_TOTALS.
class TVNSManagePAFilterForm : public TQVPrintByFilterForm {
 public:
  explicit TVNSManagePAFilterForm(QWidget* parent = nullptr);

  void LoadFilterInformation(const TVNSManagePAFilterInputOptions& options);
  // Raises EReportCriteriaError for a date box that holds no date.
  std::string WhereSQL();
  void SaveFilterInformation(TVNSManagePAFilterOutputOptions& options);
  // Refills Sort By `sort` + 1 onwards from the choice of `sort`.
  void LoadSortByItems(int sort);

  std::string DoScreenScrape() override;
  void GetSpecificControlsValues(TStringList& lines) override;
  void SetSpecificControlsValues(const TStringList& lines) override;
  void SetSpecificControlsInitialStates() override;
  void RestoreScreenValues() override;
  void UpdateUI() override;
  void accept() override;

  QWidget* tbsNameCategory;
  QWidget* tbsPrintBy;
  QWidget* tbsSelection;
  QWidget* tbsActivityTypes;
  QWidget* tbsDenial;
  QWidget* tbsNotes;
  TQVReportMailingLabelFrame* frameMailingLabel;
  TQVReportSelectByFrame* frameSelectBy;
  TQVReportEditDateFrame* frameEditDates;
  TVNSReportDenialsFrame* frameDenials;
  TQVReportNotesFrame* frameNotes;

 protected:
  void FormStartupActionExecute() override;

 private:
  void LoadData();
  void DefaultTaxYear();
  void SetSortItems(int sort, const std::vector<TTaxSortItem>& items);
  bool FUpdating = false;
};

// Shows the dialog set up by the input options; fills the output options
// whether it closed with OK or not; true on OK.
bool ShowDenialsFilterForm(const TVNSManagePAFilterInputOptions& input, TVNSManagePAFilterOutputOptions& output);
