#pragma once

#include <string>

#include "framework/rules/ui_publisher.h"

// The publisher of the pay list and of each entry: flags 100 to 103 also
// queue the property names the screens bind.
class TPayListPublisher : public TQORUIPublisher {
 protected:
  void MapFlagsToProps() override;
};

// The base of every screen updater of the pay list: each pending flag calls
// its hook once, in the order 106, 100, 101, 102, 103, 104/105, 107.
class TTaxReceiptPaymentUIUpdater : public TQORUIUpdater {
 public:
  void DoUpdates(const TQorUIFlags& flags) override;
  void DoUpdates(const TStringList& names) override {}
  void SetUI(QObject* ui) override {}

 protected:
  virtual void FocusCheckAmount() {}
  virtual void UpdateAdjust() {}
  virtual void UpdateBatches() {}
  virtual void UpdateBillSummary() {}
  virtual void UpdateCashbox() {}
  virtual void UpdateDistributionGrid() {}
  virtual void UpdateHeaderMisc() {}
};

// Passes every change of the header entry on to the list's publisher, so
// that screens on the list hear it.
class TQVTaxBillPaymentProxyUpdater : public TTaxReceiptPaymentUIUpdater {
 public:
  explicit TQVTaxBillPaymentProxyUpdater(TQORUIPublisher& listPublisher) : FListPublisher(listPublisher) {}

  void DoUpdates(const TQorUIFlags& flags) override;
  void DoUpdates(const TStringList& names) override;

 private:
  TQORUIPublisher& FListPublisher;
};
