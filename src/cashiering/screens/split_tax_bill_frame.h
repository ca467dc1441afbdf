#pragma once

#include <QWidget>

#include "taxrules/rules/taxbills/qv_tax_bill_ui_changes.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TQORMaskEdit;
class TQORTestCustomComboBox;
class TQORTestCurrencyEditv3;
class TQVSplitLevyList;
class TQVTaxBill;
class TQVTaxBillBusinessRules;
class TVNSContactSelectFrame;

// The split wizard's steps: the child parcel, its owner and the cycle; the
// values that move; the levy amounts that move. Every entry goes at once to
// the bill in split mode, whose change report refreshes the columns. The
// step is the outer page's index plus the inner page's.
class TQVTaxBillSplitScreen1Frame : public QWidget {
 public:
  static constexpr int LastStep = 2;

  explicit TQVTaxBillSplitScreen1Frame(QWidget* parent = nullptr);
  ~TQVTaxBillSplitScreen1Frame() override;

  // The form's buttons, which the steps name, show and enable.
  void SetButtons(QPushButton* back, QPushButton* forward, QPushButton* again, QPushButton* cancel);
  // Fills every step from the rules' bill (neither owned) and follows its changes.
  void DisplayData(TQVTaxBillBusinessRules& rules);
  void HandleUIUpdates(TQVTaxBillUIChanges changes);
  int Step() const;
  void SwitchPage(int move);

  // The contact selector's change: the split's owner.
  void OwnerChanged();
  // The child parcel edit left; a refusal is a field error.
  void ChildParcelEdited();
  // A child value edit left or confirmed; false when refused.
  bool ChildValueEdited(QWidget* edit);

  QLabel* lblTaxPeriod;
  QLabel* lblParentParcel;
  QLabel* lblChildParcelCaption;
  QLabel* lblChildParcel;
  QStackedWidget* pcOuter;
  QStackedWidget* pcInner;
  // Step 0.
  QPlainTextEdit* memParentOwner;
  TQORMaskEdit* edtChildParcel;
  TVNSContactSelectFrame* frmChildOwner;
  QPlainTextEdit* memComments;
  QCheckBox* chkSpecials;
  TQORTestCustomComboBox* cbBillingCycle;
  QLabel* lblBillingCycle;
  // Step 1: parent, remaining and child columns.
  QLineEdit* edtPercent[3];
  QLineEdit* edtExemptionType[2];  // remaining and child
  QLineEdit* edtAssessed[2];       // parent and remaining
  QLineEdit* edtEqFactor[2];
  QLineEdit* edtEqualized[3];
  QLineEdit* edtTaxable[2];
  TQORTestCurrencyEditv3* edtChildAssessed;
  TQORTestCurrencyEditv3* edtChildEqFactor;
  TQORTestCurrencyEditv3* edtChildTaxable;
  // Step 2.
  TQVSplitLevyList* lvTaxDetail;
  // Totals (steps 1 and 2), parent, remaining and child.
  QWidget* pnlTotals;
  QLabel* lblTotalTax[3];
  QLabel* lblAdminFee[3];
  QLabel* lblTotalBill[3];

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildParcelPage();
  QWidget* BuildValuesPage();
  QWidget* BuildTotals();
  void LoadSplitInfo();
  void LoadBillingCycles();
  void ShowValues();
  void ShowTotals();
  // Shows a refused entry and gives the control the focus back, unless the
  // clerk is on the way to Cancel.
  void FieldError(QWidget* control, const std::exception& error);
  bool CancelActive() const;

  TQVTaxBillBusinessRules* FRules = nullptr;
  TQVTaxBill* FBill = nullptr;
  QPushButton* FBack = nullptr;
  QPushButton* FForward = nullptr;
  QPushButton* FAgain = nullptr;
  QPushButton* FCancel = nullptr;
  bool FFilling = false;
};
