#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/child_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TQORTestCustomComboBox;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;
class TVNSReportFilterBusinessRules;

// The base of every report filter dialog: pages of criteria that the
// subclass adds, an Order page with four Sort By choices, "Print Directly to
// Printer", OK and Cancel, and the saved-filter bar. The dialog's state
// becomes NAME=VALUE criteria lines (the screen scrape, then the subclass's
// specific lines, then the order lines) held in shScreenContents, and is
// saved under a name in the context of the dialog's class.
class TVNSTabbedFilterForm : public TVNSSecondaryForm {
 public:
  // className is the filter context: the dialog's class name.
  TVNSTabbedFilterForm(const std::string& className, QWidget* parent = nullptr);
  ~TVNSTabbedFilterForm() override;

  static constexpr const char* NewFilterItem = "< New >";
  static constexpr const char* NoSortItem = "<None>";

  // The criteria operations, in slot order.
  virtual void ApplyFilter(const std::string& name);
  virtual void ClearForm();
  virtual void ClearSpecificControls();
  virtual void DeleteFilter(const std::string& name);
  virtual void DisableSortByValues();
  // The scrape, the specific lines and the order lines into
  // shScreenContents; answers their saved form.
  virtual std::string DoScreenScrape();
  // The saved text of the filter, "no filter" when there is none.
  virtual std::string GetFilterValues(const std::string& name);
  virtual void GetSpecificControlsValues(TStringList& lines) = 0;
  virtual void InternalApplyFilter(int32_t /*filterID*/) {}
  virtual void InternalSaveFilter(int32_t /*filterID*/) {}
  virtual void LoadFilters();
  // Every control from shScreenContents, then the subclass's frames.
  virtual void RestoreScreenValues();
  virtual void SaveFilter(const std::string& name);
  virtual void SetSpecificControlsValues(const TStringList& lines) = 0;
  virtual void SetSpecificControlsInitialStates();
  virtual void SetRestoringFilter(bool value) { FRestoringFilter = value; }

  int32_t FilterIDIs(const std::string& name);
  // The saved names of the context, every context's when it is empty.
  void GetFilters(const std::string& context, TStringList& names);
  // The keys of the chosen sorts joined by ", "; with lines, the order lines.
  void OrderByValuesAre(std::string& text, TStringList* lines = nullptr) const;
  // Selects, for each of the first four ";" pieces, the Sort By item of that key.
  void SetDefaultSortOrder(const std::string& text);
  // Whether the combo is a key-value combo with an item containing text.
  static bool ItemInList(const QComboBox* combo, const std::string& text);
  // The items of every Sort By combo; sorts 2 to 4 lead with "<None>".
  void SetSortByItems(const TStringList& captions, const TStringList& keys);
  // Adds a criteria page before the Order page.
  void AddFilterPage(QWidget* page, const std::string& caption);
  // Whether the page's tab is shown.
  bool PageShown(QWidget* page) const;
  // Loads the saved names and sets the initial states; subclasses call it
  // at the end of their construction.
  void PrepareDialog();
  // Runs the UI rules: OK, the sort chain and Delete Filter.
  virtual void UpdateUI();
  // OK takes the criteria lines into shScreenContents first.
  void accept() override;

  bool RestoringFilter() const { return FRestoringFilter; }
  const std::string& ClassNameofForm() const { return FClassNameofForm; }
  const std::string& DefaultSortOrder() const { return FDefaultSortOrder; }

  // The Save Filter and Delete Filter buttons and the combo's close-up.
  void SaveFilterButtonClick();
  void DeleteFilterButtonClick();
  void FilterComboBoxCloseUp();

  QLabel* lblSelectedFilter;
  TQORTestCustomComboBox* FilterComboBox;
  QPushButton* SaveFilterButton;
  QPushButton* DeleteFilterButton;
  QLabel* lblReportFilter;
  QTabWidget* FilterPageControl;
  QWidget* OrderTabSheet;
  QGroupBox* SortByGroup[4];
  TTestQorRadioButtonv3* AscendingRadioButton[4];
  TTestQorRadioButtonv3* DescendingRadioButton[4];
  TQORTestCustomComboBox* SortByIncCombo[4];
  TTestQorCheckBoxv3* ckbToPrinter;
  QPushButton* OKButton;
  QPushButton* CancelButton;
  // The current criteria lines and the saved names.
  TStringList shScreenContents;
  TStringList shFilter;

 protected:
  // The order lines a scrape ends with: the base form of OrderByValuesAre.
  virtual void AddOrderLines(TStringList& lines) const;
  void FormStartupActionExecute() override;
  void FormUpdateUI() override { UpdateUI(); }
  void ShowPage(QWidget* page, bool shown);

 private:
  // Whether the Sort By combo shows a choice other than "<None>".
  bool HoldsChoice(int sort) const;
  // Tab order: the filter bar, the pages in order, then the buttons.
  void ArrangeTabOrder();
  TVNSReportFilterBusinessRules& Filters();

  std::string FClassNameofForm;
  std::string FDefaultSortOrder;
  bool FRestoringFilter = false;
  std::unique_ptr<TVNSReportFilterBusinessRules> FFilters;
};
