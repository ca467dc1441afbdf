#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/screens/ui_frame.h"

class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class TQORCurrencyEdit;
class TQORTestCustomComboBox;
class TQorMemo;
class TQVTaxBillPaymentHeaderFrameUpdater;
class TTaxReceiptPayments;

// The tender of a payment: method, checks, cash, payer and comments, with
// the pay list's counts, dates and totals. It reads and writes the pay
// list's header values only and redraws from the list's publisher.
class TQVTaxBillPaymentHeaderFrame : public TQORUIFrame {
 public:
  explicit TQVTaxBillPaymentHeaderFrame(QWidget* parent = nullptr);
  ~TQVTaxBillPaymentHeaderFrame() override;

  // Subscribes to list's publisher (once) and sets the controls up for its
  // mode; the method list is filled again.
  void SetupLayout(TTaxReceiptPayments& list);
  TTaxReceiptPayments* PayList() const { return FList; }

  // The updater's hooks.
  void UpdateBatches();
  void UpdateCashbox();
  void UpdateHeaderMisc();
  void FocusCheckAmount();

  QLabel* lblBatchCaption;
  QLabel* lblTaxBillPayments;
  QLineEdit* edtPayoffDate;
  QLineEdit* edtAccountingDate;
  TQORCurrencyEdit* edtListTaxBill;
  TQORCurrencyEdit* edtListOther;
  TQORCurrencyEdit* edtListReceived;
  TQORCurrencyEdit* edtListOverUnder;
  TQORCurrencyEdit* edtListChangeRefund;
  TQORTestCustomComboBox* cbpaymentType;
  QLabel* lblCheckNumber;
  QLineEdit* edtCheckNumber;
  QLabel* lblCheckAmount;
  TQORCurrencyEdit* edtCheckAmount;
  QLabel* lblTotalCash;
  TQORCurrencyEdit* edtTotalCash;
  TQorMemo* memTaxPayer;
  QPlainTextEdit* memComments;
  QPushButton* btnCopyPrevious;
  QLabel* lblListOther;
  QLabel* lblListOverUnder;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a setter of the list; a refusal shows the list's value again, a
  // warning box with the message, and focuses the control.
  void ApplyToList(QWidget* control, const std::function<void()>& apply, const std::function<void()>& restore);
  void ApplyControl(QObject* control);
  void FillPaymentMethods();
  void PaymentMethodChanged();

  TTaxReceiptPayments* FList = nullptr;
  std::shared_ptr<TQVTaxBillPaymentHeaderFrameUpdater> FUpdater;
  bool FFilling = false;
};
