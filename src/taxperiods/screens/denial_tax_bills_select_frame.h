#pragma once

#include "framework/screens/ui_frame.h"

class QTreeWidget;

// The wizard's tax-period page: its bound controls (the periods grid, the
// group percentage) plus the levy lines the marked periods deny, read-only,
// shown again whenever the bill announces a change.
class TVNSManagePADenialTaxBillsSelectFrame : public TQORUIFrame {
 public:
  explicit TVNSManagePADenialTaxBillsSelectFrame(QWidget* parent = nullptr);

  QTreeWidget* cxgDeniableItems;

  void UpdateControls(IQORUISubscriber* sender, const TStringList* names) override;
  // Shows the levy lines of the bound bill (none without one).
  void ShowDeniableItems();
};
