#pragma once

#include "framework/screens/ui_frame.h"

class QGroupBox;
class QLabel;
class QTreeWidget;
class TQVTaxBill;

// The "Levy Detail" page of a bill: its levies per authority above, each
// levy below, with their totals under their columns.
class TQVTaxLevyDetailFrame : public TQORFrame {
 public:
  explicit TQVTaxLevyDetailFrame(QWidget* parent = nullptr);

  void DisplayData(const TQVTaxBill& bill);

  QTreeWidget* lvTaxSummary;
  QTreeWidget* lvTaxDetail;
  QLabel* lblSummaryTotalCaption;
  QLabel* lblSummaryTotal;
  QLabel* lblDetailTotalCaption;
  QLabel* lblMillageTotal;
  QLabel* lblDetailTotal;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Sizes both lists' columns by their weights and sets each total under
  // its column.
  void LayoutLists();

  QGroupBox* FUpper;
  QGroupBox* FLower;
};
