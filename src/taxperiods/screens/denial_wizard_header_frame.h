#pragma once

#include "framework/screens/ui_frame.h"

class QLabel;
class TQORMaskEdit;

// The denial wizard's header: the bill's parcel number (under the system
// options' partial parcel-number mask, checked when left) with its denial
// date and year.
class TVNSManagePAHeaderFrame : public TQORUIFrame {
 public:
  explicit TVNSManagePAHeaderFrame(QWidget* parent = nullptr);

  TQORMaskEdit* edtParcelNbr;
  QLabel* lbDenialDate;
  QLabel* lbDenialYear;
};
