#pragma once

#include "framework/screens/ui_frame.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class TQORTestCurrencyEditv3;
class TTaxReceipt;

// One receipt in full: its "General" page (numbers, dates, payer, amounts,
// method, checks, comments) and its "Taxing Units" page (the payment by levy
// and by taxing unit).
class TQVTaxReceiptFrame : public TQORFrame {
 public:
  explicit TQVTaxReceiptFrame(QWidget* parent = nullptr);

  void DisplayData(const TTaxReceipt& receipt);
  void DisplayDataEmpty();
  // Fills the "Taxing Units" page from the receipt's levy lines.
  void DisplayPaymentLevyInfo(const TTaxReceipt& receipt);
  // Fits both levy lists to their width and puts each total under its column.
  void SizeDetailGrids();

  QTabWidget* pcReceipt;
  QWidget* tsGeneral;
  QWidget* tsTaxingUnits;
  QLineEdit* edtReceiptNbr;
  QLineEdit* edtAccountingDate;
  QLineEdit* edtTransactionDate;
  QLineEdit* edtClerk;
  QLineEdit* edtPayoffDate;
  QPlainTextEdit* memPayer;
  TQORTestCurrencyEditv3* edtTaxPaid;
  TQORTestCurrencyEditv3* edtAdminFeePaid;
  TQORTestCurrencyEditv3* edtPenaltyPaid;
  TQORTestCurrencyEditv3* edtInterestPaid;
  TQORTestCurrencyEditv3* edtCollectFeePaid;
  TQORTestCurrencyEditv3* edtTaxBillPaid;
  TQORTestCurrencyEditv3* edtOtherPaid;
  TQORTestCurrencyEditv3* edtTotalDue;
  TQORTestCurrencyEditv3* edtTaxYetDue;
  TQORTestCurrencyEditv3* edtAmountReceived;
  TQORTestCurrencyEditv3* edtTotalCash;
  TQORTestCurrencyEditv3* edtTotalChecks;
  QLabel* lblOverUnder;
  TQORTestCurrencyEditv3* edtOverUnder;
  QLineEdit* edtPayMethod;
  QLineEdit* edtCheckNbr;
  QPlainTextEdit* memComments;
  QLabel* lblLevyReceiptNbr;
  QTreeWidget* lvLevies;
  QTreeWidget* lvAuthorities;
  QWidget* pnlLevyTotals;
  QWidget* pnlAuthorityTotals;
  QLabel* lblLevyTotalCaption;
  QLabel* lblAuthorityTotalCaption;
  QLabel* lblLevyTotal;
  QLabel* lblLevyPaidTotal;
  QLabel* lblAuthorityPaidTotal;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AlignTotals();
};
