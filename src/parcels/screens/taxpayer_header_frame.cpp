#include "parcels/screens/taxpayer_header_frame.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "data/dictionary/domain_renderers.h"
#include "data/models/views/view_parcel_notes.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxperiods/tax_period.h"

namespace {

QLineEdit* HeaderField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

QLabel* HeaderCaption(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TVNSTaxpayerHeaderframe::TVNSTaxpayerHeaderframe(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameTaxpayerHeader"));
  edtParcelNbr = HeaderField(this, "edtParcelNbr");
  edtOwner = HeaderField(this, "edtOwner");
  edtPropertyAddress = HeaderField(this, "edtPropertyAddress");
  edtTaxPeriod = HeaderField(this, "edtTaxPeriod");
  lbPropertyOwner = HeaderCaption(this, "lbPropertyOwner", "Property Owner:");
  lblTaxPeriod = HeaderCaption(this, "lbTaxPeriod", "Tax Period:");
  imgAlert = HeaderCaption(this, "lbAlerts", "Alerts !!");
  imgAlert->setStyleSheet(QStringLiteral("QLabel { background: red; color: white; font-weight: bold; padding: 1px 4px; }"));
  imgAlert->setToolTip(QStringLiteral("This parcel has an alert."));
  imgAlert->installEventFilter(this);
  imgAlert->hide();
  imgPaperClip = HeaderCaption(this, "imgPaperClip", "");
  imgPaperClip->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
  imgPaperClip->setToolTip(QStringLiteral("Images exist for this Parcel"));
  imgPaperClip->hide();
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(HeaderCaption(this, "lbParcelNumber", "Parcel Number:"), 0, 0);
  layout->addWidget(edtParcelNbr, 0, 1);
  layout->addWidget(imgAlert, 1, 1, Qt::AlignLeft);
  layout->addWidget(imgPaperClip, 1, 1, Qt::AlignRight);
  layout->addWidget(lbPropertyOwner, 0, 3);
  layout->addWidget(edtOwner, 0, 4);
  layout->addWidget(lblTaxPeriod, 0, 5);
  layout->addWidget(edtTaxPeriod, 0, 6);
  layout->addWidget(HeaderCaption(this, "lbPropertyAddrHeader", "Property Address:"), 1, 3);
  layout->addWidget(edtPropertyAddress, 1, 4);
  layout->setColumnStretch(4, 1);
  setTabOrder(edtParcelNbr, edtOwner);
}

void TVNSTaxpayerHeaderframe::ClearFields() {
  edtParcelNbr->clear();
  edtOwner->clear();
  edtPropertyAddress->clear();
  edtTaxPeriod->clear();
  SetAlert(false);
}

void TVNSTaxpayerHeaderframe::DisplayData(const std::string& parcelNbr, const std::string& taxPeriod,
                                          const TCustomQvParcel* parcel) {
  ClearFields();
  edtParcelNbr->setText(ToQString(parcelNbr));
  edtTaxPeriod->setText(ToQString(taxPeriod));
  imgPaperClip->hide();
  if (const auto* row = dynamic_cast<const TParcel*>(parcel)) {
    edtOwner->setText(ToQString(row->OwnerName()));
    edtPropertyAddress->setText(ToQString(row->PropertyAddress()));
    if (FShowImageIndicator) imgPaperClip->setVisible(row->GetAnyImages());
  }
}

void TVNSTaxpayerHeaderframe::DisplayData(TTblParcel* parcel) {
  ClearFields();
  imgPaperClip->hide();
  if (parcel == nullptr) return;
  edtParcelNbr->setText(ToQString(parcel->GetParcelnbr()));
  edtOwner->setText(ToQString(parcel->GetOwnerName()));
  edtPropertyAddress->setText(ToQString(parcel->GetPropertyAddress()));
  ShowImageIndicatorFor(parcel->GetParcelnbr());
}

void TVNSTaxpayerHeaderframe::DisplayData(const TCustomQvJxtaxreceipt* receipt) {
  ClearFields();
  const auto* taxReceipt = dynamic_cast<const TTaxReceipt*>(receipt);
  if (!receipt) return;
  DisplayData(receipt->GetParcelnbr(), receipt->GetTaxperiod(), taxReceipt ? taxReceipt->GetParcel() : nullptr);
}

void TVNSTaxpayerHeaderframe::DisplayData(const TQVTaxBillParcelOwnerView* bill) {
  ClearFields();
  if (!bill) return;
  edtParcelNbr->setText(ToQString(bill->GetParcelnbr()));
  ShowBillName(bill->GetOwnersortname(), bill->GetTbillsortname());
  edtPropertyAddress->setText(ToQString(bill->GetPropertyAddress()));
  edtTaxPeriod->setText(ToQString(TaxPeriodWithDenialCheck(bill->GetParcelnbr(), bill->GetTaxperiod())));
}

void TVNSTaxpayerHeaderframe::displayTBIllData(const std::string& parcelNbr, const std::string& taxPeriod,
                                               const std::string& name, const std::string& propertyAddress) {
  edtParcelNbr->setText(ToQString(parcelNbr));
  edtTaxPeriod->setText(ToQString(TaxPeriodWithDenialCheck(parcelNbr, taxPeriod)));
  ShowBillName(name, name);
  edtPropertyAddress->setText(ToQString(propertyAddress));
}

void TVNSTaxpayerHeaderframe::ShowBillName(const std::string& ownerSortName, const std::string& billSortName) {
  const bool ownerNames = TCachedSysOption().GetTaxBillNameSearchPref() == "O";
  lbPropertyOwner->setText(ownerNames ? QStringLiteral("Owner Name") : QStringLiteral("TBill Name"));
  edtOwner->setText(ToQString(ownerNames ? ownerSortName : billSortName));
}

void TVNSTaxpayerHeaderframe::SetAlert(bool alert) {
  imgAlert->setVisible(alert);
  imgAlert->setCursor(alert ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TVNSTaxpayerHeaderframe::SetAlertsIndicator(const std::string& parcelNbr) {
  SetAlert(false);
  if (parcelNbr.empty()) return;
  SetAlert(Storage()->CountRows("VIEW_PARCEL_NOTES",
                                "PARCELNBR = " + TSysparcelnbrDomain_AsSqlString(parcelNbr) + " and ALERT = 'Y'", true) > 0);
}

void TVNSTaxpayerHeaderframe::SetShowTaxPeriod(bool show) {
  lblTaxPeriod->setVisible(show);
  edtTaxPeriod->setVisible(show);
}

void TVNSTaxpayerHeaderframe::ShowImageIndicatorFor(const std::string& parcelNbr) {
  imgPaperClip->setVisible(
      FShowImageIndicator &&
      Storage()->CountRows("PARCELIMAGES", "PARCELNBR = " + TSysparcelnbrDomain_AsSqlString(parcelNbr), true) > 0);
}

void TVNSTaxpayerHeaderframe::displayTaxPeriodArea(const std::string& text) {
  lblTaxPeriod->setText(ToQString(text));
  lblTaxPeriod->adjustSize();
  lblTaxPeriod->show();
}

void TVNSTaxpayerHeaderframe::SetBoldTaxPeriodArea(bool bold) {
  QFont font = lblTaxPeriod->font();
  font.setBold(bold);
  lblTaxPeriod->setFont(font);
}

void TVNSTaxpayerHeaderframe::SetShowImageIndicator(bool on) {
  FShowImageIndicator = on;
  if (!on) imgPaperClip->hide();
}

std::string TVNSTaxpayerHeaderframe::TaxPeriodWithDenialCheck(const std::string& parcelNbr,
                                                              const std::string& taxPeriod) {
  if (!FTaxPeriodTextKnown || parcelNbr != FLastParcelNbr || taxPeriod != FLastTaxPeriod) {
    FLastTaxPeriodText = TTaxPeriod::PeriodNameWithDenialFlag(parcelNbr, taxPeriod);
    FLastParcelNbr = parcelNbr;
    FLastTaxPeriod = taxPeriod;
    FTaxPeriodTextKnown = true;
  }
  return FLastTaxPeriodText;
}

bool TVNSTaxpayerHeaderframe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == imgAlert && event->type() == QEvent::MouseButtonDblClick && FOnAlertDblClick) {
    FOnAlertDblClick(imgAlert);
    return true;
  }
  return TQORFrame::eventFilter(watched, event);
}
