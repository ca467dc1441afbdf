#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;
class TWGDenialBill;

// "General Information" of a denial bill, read-only: who and why it was denied.
class TVNSManagePADenialGeneralFrame : public QWidget {
 public:
  explicit TVNSManagePADenialGeneralFrame(QWidget* parent = nullptr);
  // None clears the page.
  void ShowBill(const TWGDenialBill* bill);

  QLabel* lblOwner;
  QLabel* lblCoowner;
  QLabel* lblDenialDate;
  QLabel* lblEndOfGrace;
  QLabel* lblDeniedBy;
  QLabel* lblAuthority;
  QLabel* lblReasons;
  QLabel* lblAmnesty;
};

// "Tax Period Summary" of a denial bill, read-only: its periods and totals.
class TVNSManagePADenialTaxBillsSummaryFrame : public QWidget {
 public:
  explicit TVNSManagePADenialTaxBillsSummaryFrame(QWidget* parent = nullptr);
  void ShowBill(const TWGDenialBill* bill);

  QTreeWidget* lvPeriods;
  QLabel* lblInterestAsOf;
  QLabel* lblDeniedAmount;
  QLabel* lblDeniedPaid;
  QLabel* lblDeniedBalance;
  QLabel* lblInterest;
  QLabel* lblPenalty;
  QLabel* lblAdminFee;
  QLabel* lblPaymentsToDate;
  QLabel* lblTotalDue;
};
