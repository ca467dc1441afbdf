/*
 * Moves a tax bill wizard between its three steps and keeps buttons, page and levy grid in line
 * with the current one, while derived classes fill the grid and set the fee edit.
 */
#include "cashiering/tax_bill_wizard_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

#include "cashiering/tax_bill_wizard_support.h"

TQVTaxBillWizardForm::TQVTaxBillWizardForm(QWidget* owner, const char* titlePrefix, const char* const* stepTitles)
    : TVNSSecondaryForm(owner), FTitlePrefix(titlePrefix), FStepTitles(stepTitles) {}

const char* TQVTaxBillWizardForm::ForwardCaption(int step) {
  static const char* const captions[] = {"&Values >", "De&tail >", "&Finish"};
  // The step is used as an index unchecked, so it must be 0 to LastStep.
  return captions[step];
}

void TQVTaxBillWizardForm::TurnToStep(int target) {
  // Tested before FStep changes, since it needs the step being left.
  if (FStep == LastStep && target != LastStep) SetGridEditable(false);
  FStep = target;
  btnBack->setVisible(FStep >= 1);
  btnNext->setText(ForwardCaption(FStep));
  UpdateAdminFeeEdit();
  // Follows UpdateAdminFeeEdit, which may change whether the edit is enabled.
  setTabOrder(lvTaxDetail, edtAdminFee->isEnabled() ? static_cast<QWidget*>(edtAdminFee) : btnNext);
  pcPages->setCurrentIndex(FStep);
  PageShown();
  if (FStep == LastStep) {
    ReloadDetailGrid();
    SetGridEditable(true);
  }
  setWindowTitle(QString(FTitlePrefix) + FStepTitles[FStep]);
}

void TQVTaxBillWizardForm::LevyLinesChanged(bool added) {
  if (FStep == LastStep) {
    ReloadDetailGrid();
    if (added) ShowAddedTaxBillLevy(lvTaxDetail);
  } else {
    // The grid is not on show, so the change is only noted.
    FReloadGrid = true;
  }
}

void TQVTaxBillWizardForm::SetGridEditable(bool editable) { SetTaxBillLevyGridEditable(lvTaxDetail, editable); }
