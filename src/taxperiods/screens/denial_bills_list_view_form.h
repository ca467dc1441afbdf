#pragma once

#include "framework/screens/list_view.h"

class QLabel;
class TCustomWgTaxbillsDenialsTotal;

// The denial bills' list with the selected bill's parcel, owner, denial date
// and year above it.
class TVNSManagePAListViewForm : public TVNSListViewForm {
  Q_OBJECT

 public:
  explicit TVNSManagePAListViewForm(QWidget* owner = nullptr);
  // None clears the labels.
  void DisplayData(const TCustomWgTaxbillsDenialsTotal* row);

  QLabel* lblParcelNbr;
  QLabel* lblOwnerName;
  QLabel* lblDenialDate;
  QLabel* lblDenialYear;
};

// The four labels of a bill's header, filled from its list row (none clears them).
void ShowDenialHeader(const TCustomWgTaxbillsDenialsTotal* row, QLabel* parcel, QLabel* owner, QLabel* date,
                      QLabel* year);
// A header of the four labels in a row, made in parent.
void AddDenialHeader(QWidget* parent, QLabel*& parcel, QLabel*& owner, QLabel*& date, QLabel*& year);
