#pragma once

#include <functional>

#include "foundation/services/dialogs/msg_dlg_types.h"

#include <array>
#include <memory>
#include <string>

#include "ground/values/currency.h"
#include "ui/widgets/forms/secondary_form.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TLevyLinesModel;
class TQORCurrencyEdit;
class TQVTaxBillPaymentDistributionFormUpdater;
class TQVTaxBillPaymentHeaderFrame;
class TTaxReceiptPayment;
class TTaxReceiptPayments;

// One pay-list entry at a time: the bill, its payment and parts, the money
// received and the over/under payment, the tender (header frame), and on
// the second page the spread of the base payment over the levies.
class TQVTaxBillPaymentDistributionForm : public TQorSecondaryForm {
 public:
  enum TState { stSummary = 0, stLevyEdit = 1 };
  // "P&ost Payment" outside post mode.
  static constexpr int RetryResult = 4;

  TQVTaxBillPaymentDistributionForm(TTaxReceiptPayments& list, bool postMode, QWidget* parent = nullptr);
  ~TQVTaxBillPaymentDistributionForm() override;

  void DisplayData(TTaxReceiptPayment& entry);
  TTaxReceiptPayment* Entry() const { return FEntry; }
  TState State() const { return FState; }
  void SetState(TState state);

  // The updater's hooks.
  void UpdateAdjust();
  void UpdateBillSummary();
  void UpdateDistributionGrid();

  // The grid's sums; with load the entry takes the spread of the rows.
  void RecalcGrid(bool load);
  void LevyDistributionClick();
  void SaveClick();
  void SetPaymentClick();
  void CancelClick();
  void PostClick();
  void MoveTo(int selectedIndex);
  void FocusFirstBox();
  // A run opened on the levy page in levy edit: "Pa&y Distributed Amount"
  // and "&Save" also end it, and Esc clicks whichever of them is enabled.
  void StartLevyPageRun();
  // Whether the form may close; a refusal is shown.
  bool CanClose();
  // Closes only when CanClose allows it.
  void done(int result) override;

  QTabWidget* pcReceiptDetails;
  QWidget* tsPaymentSummary;
  QWidget* tsLevyDistribution;
  QPushButton* btnEdit;
  QPushButton* sbFirst;
  QPushButton* sbLast;
  QPushButton* sbPrior;
  QPushButton* sbNext;
  QLabel* lbParcelNbr;
  QLabel* lbTaxPeriod;
  QLabel* lbParcelOwner;
  QLabel* lbPropAddress;
  QLabel* lbTotalTaxDue;
  QLabel* lbTotalTaxAfter;
  TQORCurrencyEdit* edtPayThisTotal;
  QLineEdit* edtTotalBaseTaxPay;
  TQORCurrencyEdit* edtTotalAdminFee;
  TQORCurrencyEdit* edtTotalPenalty;
  TQORCurrencyEdit* edtTotalInterest;
  TQORCurrencyEdit* edtTotalCollectFee;
  QLineEdit* editTotalFees;
  QPushButton* btnPIARecalc;
  QPushButton* btnPayInFull;
  TQORCurrencyEdit* edtOtherPayment;
  TQORCurrencyEdit* edtAmountRcvd;
  QCheckBox* chkOverUnderAdj;
  QCheckBox* chkChange;
  QCheckBox* chkOverpayment;
  QLineEdit* edtOverUnderAmount;
  QWidget* grpOverUnder;
  QComboBox* cbDiscounts;
  TQVTaxBillPaymentHeaderFrame* frameTaxPaymentHeader;
  QTableView* cxgvTaxDetail;
  QLineEdit* edtyourPay;
  QLineEdit* edtDifference;
  QLineEdit* edtAdminFee;
  QPushButton* btnCancel;
  QPushButton* btnSetPayment;
  QPushButton* btnSave;
  QWidget* pnlBottom;
  QPushButton* btnPrintReceipt;
  QPushButton* btnBackToList;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetupLayout();
  // The edits whose value goes to the entry on leaving them.
  std::array<TQORCurrencyEdit*, 7> MoneyEdits() const;
  bool IsMoneyEdit(const QObject* control) const;
  // Gives a changed amount to the entry; false when the entry refused it.
  bool ApplyMoneyEdit(QObject* control);
  // ApplyOrRestore, then the typed tenders the rules moved are told.
  bool ApplyToEntry(QWidget* control, const std::function<void()>& apply, const std::function<void()>& restore,
                    TMsgDlgType boxType);
  void AdjustmentChecked(QCheckBox* box);
  void UpdateTaxAfter();
  void ShowCollectFee(bool shown);
  void UpdateNavigation();
  int SelectedIndexOfEntry() const;

  TTaxReceiptPayments& FList;
  bool FPostMode;
  TTaxReceiptPayment* FEntry = nullptr;
  TState FState = stSummary;
  bool FLevyPageRun = false;
  std::shared_ptr<TQVTaxBillPaymentDistributionFormUpdater> FUpdater;
  TLevyLinesModel* FLevyLines;
  QLabel* FFeesLabel;
  QLabel* FCollectFeeLabel;
  QLabel* FOtherLabel;
  QLabel* FReceivedLabel;
};

// Shows the pay list's entry at `position` on the summary page, modally;
// answers the modal result (1 OK: post the list).
int ShowReceiptsSummaryForm(TTaxReceiptPayments& list, int position, bool postMode);
// The same on the levy page in levy edit; the edit is cancelled afterwards.
int ShowTaxLevyDistribForm(TTaxReceiptPayments& list, int position, bool postMode);
