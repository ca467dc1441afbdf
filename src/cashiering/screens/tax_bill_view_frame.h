#pragma once

#include "framework/screens/ui_frame.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TQVTaxBill;
class TTestQorCheckBoxv3;

// The "Tax Bill Detail" page of a bill: its amounts and values as they stand
// now, as of settlement and as first billed, its codes, flags, last payment
// and comments. Nothing on it can be edited.
class TQVTaxBillViewFrame : public TQORFrame {
 public:
  explicit TQVTaxBillViewFrame(QWidget* parent = nullptr);

  void DisplayData(const TQVTaxBill& bill);

  // One column of amounts and values: current, as of settlement, original.
  struct TBillColumn {
    QLineEdit* edtTaxAmount;
    QLineEdit* edtAdminFee;
    QLineEdit* edtTotalBill;
    QLineEdit* edtAssessed;
    QLineEdit* edtEqualized;
    QLineEdit* edtTaxable;
    QLineEdit* edtExemptPercent;
    QLineEdit* edtExemptCode;
  };
  TBillColumn Current;
  TBillColumn Settlement;
  TBillColumn Original;
  QLineEdit* edtYetDue;
  QLineEdit* edtPayments;
  QLineEdit* edtTaxUnit;
  QLineEdit* edtVillage;
  QLineEdit* edtPropertyClass;
  QLineEdit* edtSchoolDistrict;
  QLineEdit* edtLastUpdated;
  QLineEdit* edtDescAsOfDate;
  QLabel* lblLastPayment;
  QLineEdit* edtLastReceiptNbr;
  QLineEdit* edtLastDatePaid;
  TTestQorCheckBoxv3* chkDeferInterest;
  TTestQorCheckBoxv3* chkBankruptcy;
  QPlainTextEdit* memComments;
};
