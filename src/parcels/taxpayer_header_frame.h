#pragma once

#include <string>

#include "platform/ui/framework/ui_frame.h"

class QLabel;
class QLineEdit;
class TCustomQvJxtaxreceipt;
class TCustomQvParcel;

// The header of the counter screens: parcel number, owner, property address
// and tax period of the bill or receipt shown, with the parcel's alert
// indicator.
class TVNSTaxpayerHeaderframe : public TQORFrame {
 public:
  explicit TVNSTaxpayerHeaderframe(QWidget* parent = nullptr);

  // A bill's parcel number and tax period with its parcel's owner and
  // address; no parcel leaves those two empty.
  void DisplayData(const std::string& parcelNbr, const std::string& taxPeriod, const TCustomQvParcel* parcel);
  // The receipt's parcel number and period with its parcel's owner and
  // address; no receipt leaves the header cleared.
  void DisplayData(const TCustomQvJxtaxreceipt* receipt);
  void ClearFields();
  void SetAlert(bool alert);
  void SetShowTaxPeriod(bool show);

  QLineEdit* edtParcelNbr;
  QLineEdit* edtOwner;
  QLineEdit* edtPropertyAddress;
  QLabel* lblTaxPeriod;
  QLineEdit* edtTaxPeriod;
  QLabel* imgAlert;
};
