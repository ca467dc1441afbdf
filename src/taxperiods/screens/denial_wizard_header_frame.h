#pragma once

#include "framework/screens/ui_frame.h"

class QLabel;
class QLineEdit;

// The denial wizard's header: the bill's parcel number (upper case, checked
// when left) with its denial date and year.
class TVNSManagePAHeaderFrame : public TQORUIFrame {
 public:
  explicit TVNSManagePAHeaderFrame(QWidget* parent = nullptr);

  QLineEdit* edtParcelNbr;
  QLabel* lbDenialDate;
  QLabel* lbDenialYear;
};
