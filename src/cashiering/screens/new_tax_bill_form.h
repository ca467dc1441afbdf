#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cashiering/screens/tax_bill_wizard_form.h"
#include "taxrules/rules/taxbills/qv_tax_bill_ui_changes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TQORMaskEdit;
class TQORTestCustomComboBox;
class TQVTaxBill;
class TQVTaxBillBusinessRules;
class TQVTaxBillNewInfo;
class TVNSContactSelectFrame;
class TVNSIFTCertTypeFrame;

// "New Tax Bill": the parcel and its codes, the property values, then the
// levies and the fee of a bill the roll did not bring, each entry made
// through the bill's rules in new mode. Opened by NewTaxBill over its rules
// (Finish only validates), or by class name owning rules of its own (Finish
// commits and asks the main window to show the new bill).
class TQVTaxBillNewForm : public TQVTaxBillWizardForm {
 public:
  // Asks the main window to show the bill whose key is the parameter.
  static constexpr int ShowTaxBillMessage = 1127;

  // Self-contained: empty rules of its own in new mode; raises when no tax
  // period can take a new bill.
  explicit TQVTaxBillNewForm(QWidget* owner = nullptr);
  // Over rules in new mode that the caller keeps.
  TQVTaxBillNewForm(TQVTaxBillBusinessRules& rules, QWidget* owner);
  ~TQVTaxBillNewForm() override;

  // The right to edit tax bills.
  static bool Permits();

  TQVTaxBillBusinessRules& Rules() const { return *FRules; }
  // Fills every control from the bill and becomes its change handler.
  void DisplayData();
  // "B" or "M", empty when no reason is chosen.
  std::string GetReceipttype() const;
  std::string GetAuditComments() const;
  void SetAuditComments(const std::string& text);
  // The bill's change handler.
  void HandleUIUpdates(TQVTaxBillUIChanges changes);

  void SwitchPage(int move) override;
  void ForwardClick() override;
  void CancelClick() override;
  void AddNewLevyClick();
  void RemoveLevyClick();
  // The add handler of the new-levy dialog.
  void OnAddLevy(int32_t taxID);
  // The parcel number left: codes of a parcel on file, then the number.
  void ParcelNbrExit();
  // A value edit left or confirmed; false when refused or declined.
  bool ValueEdited(QLineEdit* edit);
  // Shows one refusal at a time, after the current event, at its control
  // (none: no refocusing).
  void ReportFieldError(QWidget* control, const std::string& text);
  bool FieldErrorPending() const { return FFieldError.Pending; }

  QLabel* lblParcelNbr;
  QLabel* lblTaxPeriod;
  // Step 0.
  TQORMaskEdit* edtParcelNbr;
  QLineEdit* edtTown;
  QLineEdit* edtRange;
  QLineEdit* edtSection;
  TQORTestCustomComboBox* cbTaxPeriod;
  TVNSContactSelectFrame* frameContact;
  QPlainTextEdit* memComments;
  QPlainTextEdit* memReceiptComment;
  QCheckBox* chkDeferInterest;
  QLabel* lblReason;
  TQORTestCustomComboBox* cbReason;
  TVNSIFTCertTypeFrame* frameIFTCertType;
  // Step 1, beside the base's boxes.
  QLabel* lblTaxable;
  // Step 2.
  QPushButton* btnAddLevy;
  QPushButton* btnRemoveLevy;
  QLabel* lblTotalTax;
  QLabel* lblTotalBill;
  QCheckBox* chkAdminFeeApplies;

  // Leaving for "&Cancel" checks nothing.
  bool BlocksValidation(QWidget* activeControl) const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Showing the form shows the first step.
  void FormStartupActionExecute() override { SwitchPage(0); }

 private:
  struct TPendingFieldError {
    bool Pending = false;
    QPointer<QWidget> Control;
    std::string Text;
  };

  void BuildForm();
  void BuildGeneralPage(QWidget* page) override;
  void BuildValuesPage(QWidget* page) override;
  void BuildDetailPage(QWidget* page) override;
  void ConnectGeneralPage();
  void LoadCombos();
  void LoadPropertyClasses(bool all);
  void ReloadSchools(const std::string& taxUnit);
  void ShowNewInfo();
  void ShowValues() override;
  void ShowTotals();
  void ShowIFT();
  TQVTaxBill& WizardBill() override { return FBill; }
  void ReportLevyRefusal(const std::exception& error) override;
  void UpdateLevyButtons() override;
  void UpdateAdminFeeEdit() override;
  void ShowPendingFieldError();
  // Runs apply; a refusal shows the bill's value again (restore) and is
  // reported as the control's field error.
  void ApplyField(QWidget* control, const std::function<void()>& apply, const std::function<void()>& restore);
  // Step 0 left forward: the codes into the bill, then the checks.
  bool LeaveGeneralStep();
  bool WarnAndFocus(const char* text, QWidget* control);
  bool CancelActive() const;

  std::unique_ptr<TQVTaxBillBusinessRules> FOwnedRules;
  TQVTaxBillBusinessRules* FRules;
  TQVTaxBill& FBill;
  TQVTaxBillNewInfo& FInfo;
  TPendingFieldError FFieldError;
};
