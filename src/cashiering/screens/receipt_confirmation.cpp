/*
 * Lists the receipts just created and prints them. DisplayData parses the ids, saves them as a key
 * list and loads the receipts through that list; PrintReceipts later hands the same key list to
 * the form prints, so the print covers the receipts saved by the last DisplayData. The form wraps
 * the frame in a dialog and gives it its colors before any data is shown.
 */
#include "cashiering/screens/receipt_confirmation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashiering/screens/receipt_id_list.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/money_texts.h"
#include "ui/widgets/forms/control_colors.h"
#include "framework/screens/list_view.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/list_view_columns.h"
#include "reportframework/rules/form_prints.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/receipts/tax_receipt.h"

namespace {

constexpr int ReceiptAmountColumn = 3;

QPushButton* ConfirmationButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Empty when the receipt has no parcel or its parcel is not a TParcel, since the cast then gives
// null.
std::string ReceiptOwnerName(const TTaxReceipt& receipt) {
  const auto* parcel = dynamic_cast<const TParcel*>(receipt.GetParcel());
  return parcel ? parcel->OwnerName() : std::string();
}

// Adds the five paid parts: 100.00 tax, 5.00 penalty, no admin fee, 2.50 interest and no
// collection fee show as 107.50.
Currency ReceiptTotal(const TTaxReceipt& receipt) {
  return receipt.GetTaxpaid() + receipt.GetPenaltypaid() + receipt.GetAdminfeepaid() + receipt.GetInterestpaid() +
         receipt.GetCollectfeepaid();
}

}  // namespace

TQVTaxReceiptConfirmationFrame::TQVTaxReceiptConfirmationFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameConfirmations"));
  Label1 = new QLabel(QStringLiteral("Receipts have been created successfully"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  lvTaxDetail = new TQORListView(this);
  lvTaxDetail->setObjectName(QStringLiteral("lvTaxDetail"));
  lvTaxDetail->setHeaderLabels({QStringLiteral("Parcel Number"), QStringLiteral("Owner Name"),
                                QStringLiteral("Receipt Number"), QStringLiteral("Receipt Amount")});
  WidenColumnsToText(*lvTaxDetail);
  btnClose = ConfirmationButton(this, "btnClose", "&Close");
  btnPrintDirect = ConfirmationButton(this, "btnPrintDirect", "&Print");
  btnExport = ConfirmationButton(this, "btnExport", "&Export");
  btnPrint = ConfirmationButton(this, "btnPrint", "P&rint");
  btnExport->hide();
  btnPrint->hide();
  // Tested once, when the frame is built. PrintReceipts tests again for itself, as it can be
  // called without the button.
  if (!FormPrints()) {
    btnPrintDirect->setEnabled(false);
    btnPrintDirect->setToolTip(QString::fromLatin1(ReceiptPrintingUnavailable));
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(lvTaxDetail, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  for (auto* button : {btnExport, btnPrint, btnPrintDirect, btnClose}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(btnPrintDirect, &QPushButton::clicked, this, [this] { PrintReceipts(); });
}

void TQVTaxReceiptConfirmationFrame::DisplayData(const std::string& receiptIDs) {
  // A malformed text throws here, before anything is stored or cleared, so the receipts shown
  // earlier stay as they were.
  const std::vector<int32_t> ids = ParseReceiptIDs(receiptIDs);
  FReceiptIDs = receiptIDs;
  // Must come before the condition is built, which reads the TempDataID1 of this key list.
  FKeyList.SaveFromList(receiptIDs);
  const std::string condition = ReceiptIDsCondition(ids, FKeyList.TempDataID1);
  TCustomModels* receipts = Storage()->TQvJxtaxreceipts_ByCreateFirstPage(2147483647, condition, "");
  lvTaxDetail->clear();
  bool adjustments = false;
  for (int i = 0; i < receipts->Count(); ++i) {
    // The cast is unchecked and relies on this query returning tax receipts only.
    const auto& receipt = static_cast<const TTaxReceipt&>(*receipts->GetItem(i));
    // The row belongs to the list view, and the clear of the next DisplayData deletes it.
    auto* row = new QTreeWidgetItem(lvTaxDetail);
    row->setText(0, ToQString(receipt.GetParcelnbr()));
    row->setText(1, ToQString(ReceiptOwnerName(receipt)));
    row->setText(2, ToQString(receipt.GetUireceiptnbr()));
    row->setText(ReceiptAmountColumn, ToQString(CurToString(ReceiptTotal(receipt))));
    row->setTextAlignment(ReceiptAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Colors are optional, but SetColors has to come before DisplayData to have an effect on these
    // rows.
    if (FColors) FColors->SetGridRowColors(row);
    // One receipt of another type than "R" is enough to rename the amount column for the whole
    // list.
    if (receipt.GetReceipttype() != "R") adjustments = true;
  }
  for (int column = 0; column < lvTaxDetail->columnCount(); ++column) lvTaxDetail->resizeColumnToContents(column);
  if (adjustments) {
    lvTaxDetail->headerItem()->setText(ReceiptAmountColumn, QStringLiteral("Adjustment Amount"));
    // The column was sized under its former caption, so 20 pixels are added: a width of 90 becomes
    // 110.
    lvTaxDetail->setColumnWidth(ReceiptAmountColumn, lvTaxDetail->columnWidth(ReceiptAmountColumn) + 20);
  }
  WidenColumnsToText(*lvTaxDetail);
  AdjustListViewColumnWidths(*lvTaxDetail);
}

void TQVTaxReceiptConfirmationFrame::PrintReceipts() {
  // Selects by the saved key list, not by the id text, so DisplayData must have run first.
  if (IFormPrints* prints = FormPrints()) prints->PrintReceiptFormForIDs("", FKeyList.TempDataID1);
}

TQVTaxReceiptConfirmationForm::TQVTaxReceiptConfirmationForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName(QStringLiteral("QVTaxReceiptConfirmationForm"));
  setWindowTitle(QStringLiteral("Receipts Created Confirmation"));
  frameConfirmations = new TQVTaxReceiptConfirmationFrame(this);
  frameConfirmations->SetColors(ControlColors());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frameConfirmations);
  resize(560, 320);
  // Closing accepts the dialog, so exec returns QDialog::Accepted.
  connect(frameConfirmations->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}
