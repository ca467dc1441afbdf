#pragma once

#include <cstdint>
#include <string>

#include "cashiering/screens/tax_bill_wizard_form.h"
#include "taxrules/rules/taxbills/qv_tax_bill_ui_changes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TQORTestCustomComboBox;
class TQVTaxBill;
class TQVTaxBillBusinessRules;

// "Edit Tax Bill": general data, property values, then the levy amounts and
// the fee, each change made through the bill's rules in memory. Finish only
// validates; the caller commits.
class TQVEditTaxBillForm : public TQVTaxBillWizardForm {
 public:
  // Neither the rules nor their bill are owned.
  explicit TQVEditTaxBillForm(TQVTaxBillBusinessRules& rules, QWidget* owner = nullptr);
  ~TQVEditTaxBillForm() override;

  // Fills every control from the bill; lock disables the unit and village.
  void DisplayData(TQVTaxBill& bill, bool lock);
  // "B" or "M", empty when no reason is chosen.
  std::string GetReceipttype() const;
  std::string GetAuditComments() const;
  void SetAuditComments(const std::string& text);
  // The bill's change handler.
  void HandleUIUpdates(TQVTaxBillUIChanges changes);

  void SwitchPage(int move) override;
  void ForwardClick() override;
  void AddNewLevyClick();
  // The add handler of the new-levy dialog.
  void OnAddLevy(int32_t taxID);
  // A value edit left or confirmed; false when the value was refused or
  // the clerk declined, the edit then showing the bill's value again.
  bool ValueEdited(QLineEdit* edit);

  QLabel* lblParcelNbr;
  QLabel* lblTaxPeriod;
  // Step 0.
  QPlainTextEdit* memNameAddress;
  QPlainTextEdit* memComments;
  QLineEdit* edtReceiptComment;
  QCheckBox* chkDeferInterest;
  QLabel* lblReason;
  TQORTestCustomComboBox* cbReason;
  TQORTestCustomComboBox* cbBillingCycle;
  QLabel* lblBillingCycle;
  QCheckBox* chkBasePIWaiver;
  QCheckBox* chkBankruptcy;
  // Step 1: the values before the edit, beside the base's boxes.
  QLineEdit* edtPercentOld;
  QLineEdit* edtExemptionTypeOld;
  QLineEdit* edtAssessedOld;
  QLineEdit* edtEqFactorOld;
  QLineEdit* edtEqualizedOld;
  QLineEdit* edtTaxableOld;
  QLineEdit* edtHomesteadOld;
  QLineEdit* edtLevyXOld;
  // Step 2.
  QPushButton* btnAddLevy;
  // Totals (steps 1 and 2) and the prior amounts.
  QWidget* pnlTotals;
  QLabel* lblTotalTaxOld;
  QLabel* lblTotalTaxNew;
  QLabel* lblTotalTaxChange;
  QLabel* lblAdminFeeOld;
  QLabel* lblAdminFeeChange;
  QLabel* lblTotalBillOld;
  QLabel* lblTotalBillNew;
  QLabel* lblTotalBillChange;
  QCheckBox* chkAdminFeeApplies;
  QLabel* lblOriginalBill;
  QLabel* lblPriorPayments;
  QLabel* lblPriorChanges;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGeneralPage(QWidget* page) override;
  void BuildValuesPage(QWidget* page) override;
  void BuildDetailPage(QWidget* page) override;
  QWidget* BuildTotals();
  void LoadCombos();
  void LoadBillingCycles();
  void ReloadSchools();
  void ShowValues() override;
  void ShowTotals();
  TQVTaxBill& WizardBill() override { return FBill; }
  void ReportLevyRefusal(const std::exception& error) override;
  void PageShown() override;
  void UpdateAdminFeeEdit() override;
  // Shows a refused change's message and gives the value back.
  void ShowRefusal(const std::exception& error) const;
  // The code combos as the bill holds them.
  void ShowCodes();
  // A refused entry shown and its control focused again, unless the clerk
  // is on the way to Cancel.
  void FieldError(QWidget* control, const std::exception& error);

  TQVTaxBillBusinessRules& FRules;
  TQVTaxBill& FBill;
  bool FExemptionLocked = false;
};
