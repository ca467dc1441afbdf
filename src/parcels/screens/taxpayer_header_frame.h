#pragma once

#include <functional>
#include <string>

#include "framework/screens/ui_frame.h"

class QLabel;
class QLineEdit;
class TCustomQvJxtaxreceipt;
class TCustomQvParcel;
class TQVTaxBillParcelOwnerView;
class TTblParcel;

// The header of the counter screens: parcel number, owner, property address
// and tax period of the bill or receipt shown, with the parcel's alert
// indicator.
class TVNSTaxpayerHeaderframe : public TQORFrame {
 public:
  using TAlertDblClickEvent = std::function<void(QObject* sender)>;

  explicit TVNSTaxpayerHeaderframe(QWidget* parent = nullptr);

  // A bill's parcel number and tax period with its parcel's owner and
  // address; no parcel leaves those two empty.
  void DisplayData(const std::string& parcelNbr, const std::string& taxPeriod, const TCustomQvParcel* parcel);
  // A parcel row: its owner line and property address line (masked when
  // secure), no tax period; with the image marker on, the paper clip shows
  // whether the parcel has images.
  void DisplayData(TTblParcel* parcel);
  // The receipt's parcel number and period with its parcel's owner and
  // address; no receipt leaves the header cleared.
  void DisplayData(const TCustomQvJxtaxreceipt* receipt);
  // A found bill: its parcel, its owner or bill name (as the name-search
  // option says), its property address and its denial-aware tax period; no
  // row leaves the header cleared.
  void DisplayData(const TQVTaxBillParcelOwnerView* bill);
  // The four texts as given, the period denial-aware.
  void displayTBIllData(const std::string& parcelNbr, const std::string& taxPeriod, const std::string& name,
                        const std::string& propertyAddress);
  void ClearFields();
  void SetAlert(bool alert);
  // Shows the alert marker when the parcel has a note marked as an alert;
  // an empty number hides it without reading.
  void SetAlertsIndicator(const std::string& parcelNbr);
  // Called with the marker when the shown marker is double-clicked.
  void SetOnAlertDblClick(TAlertDblClickEvent handler) { FOnAlertDblClick = std::move(handler); }
  // Shows or hides the "Tax Period:" caption and its value together.
  void SetTaxPeriodVisible(bool visible);
  // Shows the "Tax Period:" caption with the text instead of its own.
  void displayTaxPeriodArea(const std::string& text);
  void SetBoldTaxPeriodArea(bool bold);
  // Whether the paper clip may show; off at creation.
  void SetShowImageIndicator(bool on);
  // The period followed by the denial period that bills its denied levies,
  // if any; read again only for another parcel or period.
  std::string TaxPeriodWithDenialCheck(const std::string& parcelNbr, const std::string& taxPeriod);

  QLabel* lbParcelNumber;
  QLabel* lbPropertyOwner;
  QLabel* lbPropertyAddrHeader;
  QLabel* lbTaxPeriod;
  QLineEdit* lblParcel;
  QLineEdit* lbPropertyOwnerValue;
  QLineEdit* lblPropertyAddress;
  // The tax period value, hidden with its caption until the host shows them.
  QLineEdit* lblTaxPeriod;
  // "Alerts !!" on red, the red banner behind it on Windows.
  QLabel* lbAlerts;
  QWidget* shpAlertsBanner;
  QLabel* imgPaperClip;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Caption and value of the name by the name-search option.
  void ShowImageIndicatorFor(const std::string& parcelNbr);
  void ShowBillName(const std::string& ownerSortName, const std::string& billSortName);

  TAlertDblClickEvent FOnAlertDblClick;
  std::string FLastParcelNbr;
  std::string FLastTaxPeriod;
  std::string FLastTaxPeriodText;
  bool FTaxPeriodTextKnown = false;
  bool FShowImageIndicator = false;
  // Whether the parcel shown last has images.
  bool FParcelHasImages = false;
};
