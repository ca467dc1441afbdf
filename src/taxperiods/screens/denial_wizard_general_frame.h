#pragma once

#include "framework/screens/ui_frame.h"

class QGroupBox;
class QLabel;
class TCustomQvContact;
class TVNSContactSelectFrame;
class TWGDenialBill;

// The wizard's general page: its bound controls plus the owner the denial is
// raised for, shown and chosen in a contact selector. A current owner shows
// its contact, a former one the parcel's owner history; choosing a contact
// makes it the bill's (current) owner, which rebuilds the bill's periods.
class TDenialWizardGeneralFrame : public TQORUIFrame {
 public:
  explicit TDenialWizardGeneralFrame(QWidget* parent = nullptr);

  TVNSContactSelectFrame* ContactSelectFrame;
  // "Current Denied Base Summary": the amounts denied, paid and unpaid.
  QGroupBox* pnlDeniedBase;
  QLabel* lblDenialBilledTotalWGStr;
  QLabel* lblDenialPaidTotalWGStr;
  QLabel* lblDenialBaseDueWGStr;

  bool SupportsBR(TQORCustomBusinessRules* rules) const override;
  void UpdateControls(IQORUISubscriber* sender, const TStringList* names) override;
  void UpdateControlMetadata(IQORUISubscriber* sender) override;

 private:
  TWGDenialBill* Bill() const;
  void ShowOwner();
  void OwnerContactChange();
  void ContactSelectFramebtnSearchClick();

  TCustomQvContact* FContact = nullptr;
  bool FDenialDateEditable = false;
};
