#pragma once

#include "platform/ui/framework/child_form.h"

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The three steps of a tax bill wizard: the pages, the levy grid, the admin
// fee edit and the Back, forward and Cancel buttons.
class TQVTaxBillWizardForm : public TVNSSecondaryForm {
 public:
  static constexpr int LastStep = 2;

  int Step() const { return FStep; }
  // The forward button's caption on a step.
  static const char* ForwardCaption(int step);

  QStackedWidget* pcPages = nullptr;
  QTableWidget* lvTaxDetail = nullptr;
  QLineEdit* edtAdminFee = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  // The window title is titlePrefix and the step's title.
  TQVTaxBillWizardForm(QWidget* owner, const char* titlePrefix, const char* const* stepTitles);

  // Shows a step once its checks are passed: buttons, page, grid, title.
  void TurnToStep(int target);
  void SetGridEditable(bool editable);
  // The bill's levy lines changed: the grid now on the last step, else
  // once the last step is shown; an added levy is selected.
  void LevyLinesChanged(bool added);
  virtual void UpdateAdminFeeEdit() = 0;
  virtual void ReloadDetailGrid() = 0;
  // The page of the new step is current; its grid not reloaded yet.
  virtual void PageShown() {}

  int FStep = 0;
  bool FReloadGrid = true;
  bool FFilling = false;

 private:
  const char* FTitlePrefix;
  const char* const* FStepTitles;
};
