/*
 * Shows whose bill or receipt is on screen: parcel number, owner, address, tax period and an alert
 * mark, all read-only. Both DisplayData forms start from a cleared header, and the receipt form
 * hands its values on to the parcel form. Clearing also hides the alert mark, so SetAlert has to
 * be called after DisplayData, not before.
 */
#include "parcels/taxpayer_header_frame.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/latin1_text.h"
#include "taxrules/parcels/parcel.h"
#include "taxrules/receipts/tax_receipt.h"

namespace {

// Read-only and without focus, so neither a click nor the Tab key stops in the header.
QLineEdit* HeaderField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

}  // namespace

TVNSTaxpayerHeaderframe::TVNSTaxpayerHeaderframe(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameTaxpayerHeader"));
  edtParcelNbr = HeaderField(this, "edtParcelNbr");
  edtOwner = HeaderField(this, "edtOwner");
  edtPropertyAddress = HeaderField(this, "edtPropertyAddress");
  edtTaxPeriod = HeaderField(this, "edtTaxPeriod");
  lblTaxPeriod = new QLabel(QStringLiteral("Tax Period:"), this);
  lblTaxPeriod->setObjectName(QStringLiteral("lblTaxPeriod"));
  imgAlert = new QLabel(QStringLiteral("!"), this);
  imgAlert->setObjectName(QStringLiteral("imgAlert"));
  imgAlert->setToolTip(QStringLiteral("This parcel has an alert."));
  imgAlert->hide();
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(new QLabel(QStringLiteral("Parcel:"), this), 0, 0);
  layout->addWidget(edtParcelNbr, 0, 1);
  layout->addWidget(imgAlert, 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("Owner:"), this), 0, 3);
  layout->addWidget(edtOwner, 0, 4);
  layout->addWidget(lblTaxPeriod, 0, 5);
  layout->addWidget(edtTaxPeriod, 0, 6);
  layout->addWidget(new QLabel(QStringLiteral("Address:"), this), 1, 3);
  layout->addWidget(edtPropertyAddress, 1, 4);
  layout->setColumnStretch(4, 1);
  setTabOrder(edtParcelNbr, edtOwner);
}

// The tax period's visibility is left as SetShowTaxPeriod set it; only the texts and the alert
// mark are reset.
void TVNSTaxpayerHeaderframe::ClearFields() {
  edtParcelNbr->clear();
  edtOwner->clear();
  edtPropertyAddress->clear();
  edtTaxPeriod->clear();
  imgAlert->hide();
}

void TVNSTaxpayerHeaderframe::DisplayData(const std::string& parcelNbr, const std::string& taxPeriod,
                                          const TCustomQvParcel* parcel) {
  ClearFields();
  edtParcelNbr->setText(ToQString(parcelNbr));
  edtTaxPeriod->setText(ToQString(taxPeriod));
  // The cast gives null for a null parcel as well as for one of another class; in both cases owner
  // and address stay blank.
  if (const auto* row = dynamic_cast<const TParcel*>(parcel)) {
    edtOwner->setText(ToQString(row->OwnerName()));
    edtPropertyAddress->setText(ToQString(row->PropertyAddress()));
  }
}

void TVNSTaxpayerHeaderframe::DisplayData(const TCustomQvJxtaxreceipt* receipt) {
  ClearFields();
  // Casting a null receipt just gives null, so this may stand before the check below.
  const auto* taxReceipt = dynamic_cast<const TTaxReceipt*>(receipt);
  if (!receipt) return;
  DisplayData(receipt->GetParcelnbr(), receipt->GetTaxperiod(), taxReceipt ? taxReceipt->GetParcel() : nullptr);
}

void TVNSTaxpayerHeaderframe::SetAlert(bool alert) {
  imgAlert->setVisible(alert);
}

// Label and field are switched together; the field's text is kept while hidden.
void TVNSTaxpayerHeaderframe::SetShowTaxPeriod(bool show) {
  lblTaxPeriod->setVisible(show);
  edtTaxPeriod->setVisible(show);
}
