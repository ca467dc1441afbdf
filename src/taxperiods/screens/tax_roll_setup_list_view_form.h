#pragma once

#include "framework/screens/list_view.h"

class TTaxPeriodUnit;
class TVNSTaxPeriodUnitHeaderFrame;

// "Tax Roll Set Up List View": the selected row's period and unit above the
// list of control rows.
class TQVTaxRollSetUpListViewForm : public TVNSListViewForm {
  Q_OBJECT

 public:
  explicit TQVTaxRollSetUpListViewForm(QWidget* owner = nullptr);

  // The header shows the row; none clears it.
  void DisplayData(const TTaxPeriodUnit* row);

  TVNSTaxPeriodUnitHeaderFrame* frameHeader;
};
