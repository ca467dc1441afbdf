#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "framework/screens/child_form.h"
#include "taxrules/rules/taxbills/qv_tax_bill_ui_changes.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TQORTestCustomComboBox;
class TQORTestGridListView;
class TQVTaxBill;

// The three steps of a tax bill wizard: the pages, the levy grid, the admin
// fee edit and the Back, forward and Cancel buttons.
class TQVTaxBillWizardForm : public TVNSSecondaryForm {
 public:
  static constexpr int LastStep = 2;

  int Step() const { return FStep; }
  // The forward button's caption on a step.
  static const char* ForwardCaption(int step);

  // The "New Amount" entered for a grid row; false when refused, the cell
  // then showing the levy's amount again.
  bool LevyAmountEdited(int row, const std::string& text);
  // Moves move steps on (back when negative) once the current step's checks
  // pass; 0 shows the current step again.
  virtual void SwitchPage(int move) = 0;
  // "&Next >" on a step, "&Finish" on the last one.
  virtual void ForwardClick() = 0;
  virtual void CancelClick() { reject(); }

  // The levy grid's "New Amount" column.
  int LevyAmountColumn() const;
  // The amount editor laid over the grid's selected row.
  QLineEdit* LevyAmountEditor() const;

  QStackedWidget* pcPages = nullptr;
  TQORTestCustomComboBox* cbTaxUnit = nullptr;
  TQORTestCustomComboBox* cbVillage = nullptr;
  TQORTestCustomComboBox* cbSchool = nullptr;
  TQORTestCustomComboBox* cbDebtSchool = nullptr;
  TQORTestCustomComboBox* cbPropertyClass = nullptr;
  TQORTestGridListView* lvTaxDetail = nullptr;
  QLineEdit* edtAdminFee = nullptr;
  // The value step's boxes, made by each wizard on its page.
  QLineEdit* edtPercent = nullptr;
  TQORTestCustomComboBox* cbExemptionType = nullptr;
  QLineEdit* edtAssessed = nullptr;
  QLineEdit* edtEqFactor = nullptr;
  QLineEdit* edtEqualized = nullptr;
  QLineEdit* edtTaxable = nullptr;
  QLineEdit* edtHomestead = nullptr;
  QLineEdit* edtLevyX = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  // The window title is titlePrefix and the step's title; withOriginal: the
  // levy grid shows the amounts before the edit.
  TQVTaxBillWizardForm(QWidget* owner, const char* titlePrefix, const char* const* stepTitles, bool withOriginal);

  // The step pages, each built by its form, into layout.
  void AddStepPages(QVBoxLayout* layout);
  virtual void BuildGeneralPage(QWidget* page) = 0;
  virtual void BuildValuesPage(QWidget* page) = 0;
  virtual void BuildDetailPage(QWidget* page) = 0;
  // The bill's code combos (tax unit, village, school, debt school, property
  // class) in rows of form.
  void AddCodeCombos(QWidget* page, QFormLayout* form);
  // "< &Back", the forward button and "&Cancel" under the pages.
  void AddStepButtons(QVBoxLayout* layout);
  // Creates the levy grid on the detail page, its amount entry wired.
  TQORTestGridListView* BuildLevyGrid(QWidget* page);
  // Shows a step once its checks are passed: buttons, page, grid, title.
  void TurnToStep(int target);
  void SetGridEditable(bool editable);
  // The bill's levy lines changed: the grid now on the last step, else
  // once the last step is shown; an added levy is selected.
  void LevyLinesChanged(bool added);
  // Fills the grid from the bill; in edit mode the row edited stays.
  void ReloadDetailGrid();
  // The amount typed in the grid's editor into its levy; true when there
  // was none or the bill took it. Finish and leaving the step by a key
  // leave the editor without its exit.
  bool EnterTypedLevyAmount();
  virtual TQVTaxBill& WizardBill() = 0;
  virtual void UpdateAdminFeeEdit() = 0;
  // A levy amount the bill refused, the cell already reset.
  virtual void ReportLevyRefusal(const std::exception& error) = 0;
  // The page of the new step is current; its grid not reloaded yet.
  virtual void PageShown() {}
  // The value step's boxes as the bill holds them.
  virtual void ShowValues() = 0;

  // The tax unit and village combos filled from their lists.
  void LoadUnitAndVillageCombos();
  // The bill's values in the value step's boxes and its exemption chosen
  // (whether the exemption may change is the wizard's).
  void ShowValueTexts();
  // The bill's fee in its edit and its tax and total in the labels given.
  void ShowTotalTexts(QLabel* totalTax, QLabel* totalBill);
  // The bill's levy lines changed: its levy-exemption code and the grid.
  void ShowLevyLineChanges(TQVTaxBillUIChanges changes);
  // Leaving the exemption type box: a type other than the bill's goes to
  // the bill; a text naming no type shows the bill's again and keeps the
  // focus.
  void ExemptionTypeLeft();
  // A value box's text into the bill, the values shown again; the box
  // keeps the focus when the bill refused it or the clerk declined.
  bool EnterValueEdit(QLineEdit* edit);
  // The buttons that follow the grid's rows and selection.
  virtual void UpdateLevyButtons() {}

  int FStep = 0;
  bool FReloadGrid = true;
  bool FFilling = false;

 private:
  bool ApplyLevyAmount(int32_t taxID, const std::string& text);
  // The levy's amount in its cell and, inEditor, in the editor over its row.
  void ShowLevyAmount(int32_t taxID, bool inEditor);

  const char* FTitlePrefix;
  const char* const* FStepTitles;
  bool FWithOriginal;
  // The levy whose amount the editor holds typed and not yet entered.
  std::optional<int32_t> FTypedLevy;
};
