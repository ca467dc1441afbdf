#pragma once

#include "framework/screens/ui_frame.h"

class QLabel;
class QTreeWidget;
class TQVTaxBill;

// The "Levy Detail" page of a bill: its levies per authority above, each
// levy below, with their totals.
class TQVTaxLevyDetailFrame : public TQORFrame {
 public:
  explicit TQVTaxLevyDetailFrame(QWidget* parent = nullptr);

  void DisplayData(const TQVTaxBill& bill);

  QTreeWidget* lvTaxSummary;
  QTreeWidget* lvTaxDetail;
  QLabel* lblSummaryTotal;
  QLabel* lblMillageTotal;
  QLabel* lblDetailTotal;
};
