#pragma once

#include "framework/screens/ui_frame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TQORCalendarEdit;
class TQorBandedTableView;
class TWGDenialBill;

// The wizard's "Bill Summary" page: the denied periods with their payments
// and interest, the bill's amounts, the interest date, and on an edit the
// reason receipts are voided for.
class TDenialWizardSummaryFrame : public TQORUIFrame {
 public:
  explicit TDenialWizardSummaryFrame(QWidget* parent = nullptr);

  TQorBandedTableView* cxgDeniedPeriods;
  QLineEdit* edtDenialBilledTotal;
  QLineEdit* edtDenialPaidTotalWGStr;
  QLabel* lblDenialBaseDueWGStr;
  QLineEdit* edtAdminFeeDueWGStr;
  QLabel* lbDenialBillBaseWithAdminWGStr;
  TQORCalendarEdit* txtPaymentDate;
  QLineEdit* edtTotalInterestWGStr;
  QLineEdit* edtTotalPenaltyWGStr;
  QLabel* lblDenialBillTotalDueWGStr;
  QLineEdit* txtEndOfGrace;
  QCheckBox* ckBasePIOverride;
  QWidget* frameVoidReason;
  QComboBox* cbVoidReason;

  bool SupportsBR(TQORCustomBusinessRules* rules) const override;
  // The void-reason panel shows when the bill asks for a reason (an edit);
  // its combo is filled on its first showing.
  void UpdateControlMetadata(IQORUISubscriber* sender) override;

 private:
  bool FVoidReasonsLoaded = false;
};
