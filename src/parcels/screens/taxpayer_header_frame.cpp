/*
 * Shows the parcel, owner, address and tax period of a parcel, receipt or bill in read-only
 * fields, with an alert marker and a paper clip. The DisplayData overloads clear the fields first,
 * which also hides the alert, so SetAlertsIndicator has to be called after them. The paper clip
 * depends on two flags, one for whether it may show and one for whether the parcel has images.
 * Bill displays take their period text from a small cache that spares repeated reads.
 */
#include "parcels/screens/taxpayer_header_frame.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "data/dictionary/domain_renderers.h"
#include "data/models/views/view_parcel_notes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/os_version.h"

namespace {

QLineEdit* HeaderField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  // Keeps the field out of both Tab and mouse focus, so the header takes no keyboard input from
  // the screen around it.
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

QLabel* HeaderCaption(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// A grey paper clip, 10 by 20 pixels.
QPixmap PaperClipPixmap() {
  QPixmap pixmap(10, 20);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The clip is one unbroken stroke, as arcTo starts where the line before it ends. The first
  // arc's box spans x 3.5 to 6.5 with its middle at y 15, so angle 0 is the point (6.5, 15) just
  // reached, and the sweep of -180 runs clockwise through the bottom to (3.5, 15). Moving a line
  // end without its arc box would add a joining line.
  QPainterPath clip(QPointF(6.5, 6));
  clip.lineTo(6.5, 15);
  clip.arcTo(QRectF(3.5, 13, 3, 4), 0, -180);
  clip.lineTo(3.5, 4);
  clip.arcTo(QRectF(3.5, 1.5, 5, 5), 180, -180);
  clip.lineTo(8.5, 16);
  clip.arcTo(QRectF(1.5, 13, 7, 6), 0, -180);
  clip.lineTo(1.5, 6);
  painter.drawPath(clip);
  return pixmap;
}

}  // namespace

TVNSTaxpayerHeaderframe::TVNSTaxpayerHeaderframe(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameTaxpayerHeader"));
  lbParcelNumber = HeaderCaption(this, "lbParcelNumber", "Parcel Number:");
  lbPropertyOwner = HeaderCaption(this, "lbPropertyOwner", "Property Owner:");
  lbPropertyAddrHeader = HeaderCaption(this, "lbPropertyAddrHeader", "Property Address:");
  lbTaxPeriod = HeaderCaption(this, "lbTaxPeriod", "Tax Period:");
  lblParcel = HeaderField(this, "lblParcel");
  lbPropertyOwnerValue = HeaderField(this, "lbPropertyOwnerValue");
  lblPropertyAddress = HeaderField(this, "lblPropertyAddress");
  lblTaxPeriod = HeaderField(this, "lblTaxPeriod");
  shpAlertsBanner = new QWidget(this);
  shpAlertsBanner->setObjectName(QStringLiteral("shpAlertsBanner"));
  // Has the style sheet's background painted on this plain widget.
  shpAlertsBanner->setAttribute(Qt::WA_StyledBackground);
  shpAlertsBanner->setStyleSheet(QStringLiteral("background: red; border-radius: 3px;"));
  shpAlertsBanner->hide();
  lbAlerts = HeaderCaption(this, "lbAlerts", "Alerts !!");
  lbAlerts->setStyleSheet(
      QStringLiteral("QLabel { background: red; color: white; font-weight: bold; padding: 1px 4px; }"));
  lbAlerts->setToolTip(QStringLiteral("This parcel has an alert."));
  // A label has no double-click signal, so the frame watches the label's events in eventFilter.
  lbAlerts->installEventFilter(this);
  lbAlerts->hide();
  imgPaperClip = HeaderCaption(this, "imgPaperClip", "");
  imgPaperClip->setPixmap(PaperClipPixmap());
  imgPaperClip->setToolTip(QStringLiteral("Images exist for this Parcel"));
  imgPaperClip->hide();
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(lbParcelNumber, 0, 0);
  layout->addWidget(lblParcel, 0, 1);
  // The banner spans the first two columns of the second row and shares its cells with the marker
  // on the left and the paper clip on the right, so all three can show at once.
  layout->addWidget(shpAlertsBanner, 1, 0, 1, 2);
  layout->addWidget(lbAlerts, 1, 1, Qt::AlignLeft);
  layout->addWidget(imgPaperClip, 1, 1, Qt::AlignRight);
  layout->addWidget(lbPropertyOwner, 0, 3);
  layout->addWidget(lbPropertyOwnerValue, 0, 4);
  layout->addWidget(lbTaxPeriod, 0, 5);
  layout->addWidget(lblTaxPeriod, 0, 6);
  layout->addWidget(lbPropertyAddrHeader, 1, 3);
  layout->addWidget(lblPropertyAddress, 1, 4);
  // Owner and address stand in this column and take the spare width.
  layout->setColumnStretch(4, 1);
  // The banner lies behind the marker.
  shpAlertsBanner->lower();
  SetTaxPeriodVisible(false);
  setTabOrder(lblParcel, lbPropertyOwnerValue);
}

// Empties the values and hides the alert. Captions, the paper clip and its flag are left to the
// callers.
void TVNSTaxpayerHeaderframe::ClearFields() {
  lblParcel->clear();
  lbPropertyOwnerValue->clear();
  lblPropertyAddress->clear();
  lblTaxPeriod->clear();
  SetAlert(false);
}

void TVNSTaxpayerHeaderframe::DisplayData(const std::string& parcelNbr, const std::string& taxPeriod,
                                          const TCustomQvParcel* parcel) {
  ClearFields();
  lblParcel->setText(ToQString(parcelNbr));
  lblTaxPeriod->setText(ToQString(taxPeriod));
  // Reset before the parcel is looked at, so a missing parcel cannot keep the paper clip of the
  // one before.
  FParcelHasImages = false;
  imgPaperClip->hide();
  // The cast gives null for a null parcel and for one of another class; both leave owner and
  // address empty while number and period still show.
  if (const auto* row = dynamic_cast<const TParcel*>(parcel)) {
    lbPropertyOwnerValue->setText(ToQString(row->OwnerName()));
    lblPropertyAddress->setText(ToQString(row->PropertyAddress()));
    FParcelHasImages = row->GetAnyImages();
    imgPaperClip->setVisible(FShowImageIndicator && FParcelHasImages);
  }
}

void TVNSTaxpayerHeaderframe::DisplayData(TTblParcel* parcel) {
  ClearFields();
  FParcelHasImages = false;
  imgPaperClip->hide();
  if (parcel == nullptr) return;
  lblParcel->setText(ToQString(parcel->GetParcelnbr()));
  lbPropertyOwnerValue->setText(ToQString(parcel->GetOwnerName()));
  lblPropertyAddress->setText(ToQString(parcel->GetPropertyAddress()));
  // Here the images are counted in storage, whereas the overload above asks the parcel row.
  ShowImageIndicatorFor(parcel->GetParcelnbr());
}

void TVNSTaxpayerHeaderframe::DisplayData(const TCustomQvJxtaxreceipt* receipt) {
  ClearFields();
  const auto* taxReceipt = dynamic_cast<const TTaxReceipt*>(receipt);
  if (!receipt) return;
  // A receipt of another class than TTaxReceipt still shows its number and period, but has no
  // parcel to give owner and address. The overload called clears the fields once more, which does
  // no harm.
  DisplayData(receipt->GetParcelnbr(), receipt->GetTaxperiod(), taxReceipt ? taxReceipt->GetParcel() : nullptr);
}

void TVNSTaxpayerHeaderframe::DisplayData(const TQVTaxBillParcelOwnerView* bill) {
  ClearFields();
  if (!bill) return;
  lblParcel->setText(ToQString(bill->GetParcelnbr()));
  ShowBillName(bill->GetOwnersortname(), bill->GetTbillsortname());
  lblPropertyAddress->setText(ToQString(bill->GetPropertyAddress()));
  lblTaxPeriod->setText(ToQString(TaxPeriodWithDenialCheck(bill->GetParcelnbr(), bill->GetTaxperiod())));
}

void TVNSTaxpayerHeaderframe::displayTBIllData(const std::string& parcelNbr, const std::string& taxPeriod,
                                               const std::string& name, const std::string& propertyAddress) {
  // Nothing is cleared first because all four texts are overwritten; an alert already shown stays.
  lblParcel->setText(ToQString(parcelNbr));
  lblTaxPeriod->setText(ToQString(TaxPeriodWithDenialCheck(parcelNbr, taxPeriod)));
  // Given as both names, so the text is the same under either option and the option decides the
  // caption alone.
  ShowBillName(name, name);
  lblPropertyAddress->setText(ToQString(propertyAddress));
}

void TVNSTaxpayerHeaderframe::ShowBillName(const std::string& ownerSortName, const std::string& billSortName) {
  // "O" selects the owner name; every other value selects the bill name. Caption and value follow
  // the same test and so stay in step.
  const bool ownerNames = TCachedSysOption().GetTaxBillNameSearchPref() == "O";
  lbPropertyOwner->setText(ownerNames ? QStringLiteral("Owner Name") : QStringLiteral("TBill Name"));
  lbPropertyOwnerValue->setText(ToQString(ownerNames ? ownerSortName : billSortName));
}

void TVNSTaxpayerHeaderframe::SetAlert(bool alert) {
  lbAlerts->setVisible(alert);
  lbAlerts->setCursor(alert ? Qt::PointingHandCursor : Qt::ArrowCursor);
  // Elsewhere the marker's own red background has to carry the alert without the banner.
  shpAlertsBanner->setVisible(alert && IsWinVistaOrWin7());
}

void TVNSTaxpayerHeaderframe::SetAlertsIndicator(const std::string& parcelNbr) {
  // Hidden before the count, so a read that fails leaves no alert from the parcel shown before.
  SetAlert(false);
  if (parcelNbr.empty()) return;
  SetAlert(Storage()->CountRows("VIEW_PARCEL_NOTES",
                                "PARCELNBR = " + TSysparcelnbrDomain_AsSqlString(parcelNbr) + " and ALERT = 'Y'",
                                true) > 0);
}

void TVNSTaxpayerHeaderframe::SetTaxPeriodVisible(bool visible) {
  lbTaxPeriod->setVisible(visible);
  lblTaxPeriod->setVisible(visible);
}

void TVNSTaxpayerHeaderframe::ShowImageIndicatorFor(const std::string& parcelNbr) {
  // Counted even while the paper clip is switched off, so that SetShowImageIndicator can show it
  // later without another read.
  FParcelHasImages =
      Storage()->CountRows("PARCELIMAGES", "PARCELNBR = " + TSysparcelnbrDomain_AsSqlString(parcelNbr), true) > 0;
  imgPaperClip->setVisible(FShowImageIndicator && FParcelHasImages);
}

// Changes and shows the caption alone; the value field keeps its visibility, unlike in
// SetTaxPeriodVisible.
void TVNSTaxpayerHeaderframe::displayTaxPeriodArea(const std::string& text) {
  lbTaxPeriod->setText(ToQString(text));
  lbTaxPeriod->adjustSize();
  lbTaxPeriod->show();
}

void TVNSTaxpayerHeaderframe::SetBoldTaxPeriodArea(bool bold) {
  QFont font = lbTaxPeriod->font();
  font.setBold(bold);
  lbTaxPeriod->setFont(font);
}

void TVNSTaxpayerHeaderframe::SetShowImageIndicator(bool on) {
  FShowImageIndicator = on;
  // Applied at once to the parcel already shown, from the remembered flag.
  imgPaperClip->setVisible(on && FParcelHasImages);
}

std::string TVNSTaxpayerHeaderframe::TaxPeriodWithDenialCheck(const std::string& parcelNbr,
                                                              const std::string& taxPeriod) {
  // Remembers one pair of parcel and period: asking for A, B and A again reads three times, asking
  // for A twice reads once. The flag tells an unused cache from one holding empty texts. A change
  // in storage is not noticed while the pair stays the same.
  if (!FTaxPeriodTextKnown || parcelNbr != FLastParcelNbr || taxPeriod != FLastTaxPeriod) {
    // Read before the keys are stored, so a failing read does not tie the old text to the new
    // pair.
    FLastTaxPeriodText = TTaxPeriod::PeriodNameWithDenialFlag(parcelNbr, taxPeriod);
    FLastParcelNbr = parcelNbr;
    FLastTaxPeriod = taxPeriod;
    FTaxPeriodTextKnown = true;
  }
  return FLastTaxPeriodText;
}

bool TVNSTaxpayerHeaderframe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbAlerts && event->type() == QEvent::MouseButtonDblClick && FOnAlertDblClick) {
    FOnAlertDblClick(lbAlerts);
    // Returning true ends the event here. Without a handler the double-click goes the usual way
    // through the base class.
    return true;
  }
  return TQORFrame::eventFilter(watched, event);
}
