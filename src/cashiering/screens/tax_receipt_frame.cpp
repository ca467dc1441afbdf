/*
 * Builds a read-only, two-page view of one tax receipt and fills it from a TTaxReceipt. The
 * constructor makes the widgets once; after that DisplayData writes the General page and
 * DisplayPaymentLevyInfo the Taxing Units page, and neither calls the other, so a caller that
 * wants both pages current calls both. The totals under the levy lists are labels in separate
 * panels, not list rows, so their places are computed from the list headers. That is done again
 * after a levy fill, when a list is resized and when a column width changes.
 */
#include "cashiering/screens/tax_receipt_frame.h"

#include <algorithm>

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cashiering/screens/tax_receipt_amounts.h"
#include "data/procedures/procedure_results.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/layout_routines.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

namespace {

QLineEdit* ReceiptTextField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  return edit;
}

TQORTestCurrencyEditv3* ReceiptMoneyField(QWidget* parent, const char* name) {
  auto* edit = new TQORTestCurrencyEditv3(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight);
  return edit;
}

QTreeWidget* ReceiptLevyList(QWidget* parent, const char* name, const QStringList& columns) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setRootIsDecorated(false);
  list->setAlternatingRowColors(true);
  // The labels also set the number of columns, which DisplayPaymentLevyInfo later loops over.
  list->setHeaderLabels(columns);
  // The last column must not stretch by itself: SizeDetailGrids chooses which column takes the
  // spare width, and the totals follow the columns' right edges.
  list->header()->setStretchLastSection(false);
  return list;
}

// The totals row under a levy list: its labels are placed under their columns.
QWidget* ReceiptTotalsPanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  // The panel has no layout, so its labels keep the geometry set by hand. Without a layout it also
  // has no size hint, and the fixed height is what holds its grid row open.
  panel->setFixedHeight(22);
  return panel;
}

// Right-aligns a total under its column, 4 pixels in from the column's right edge.
void AlignReceiptTotal(QTreeWidget* list, int column, QLabel* total) {
  QHeaderView* header = list->header();
  QWidget* panel = total->parentWidget();
  // Section positions count from the list's viewport and move with horizontal scrolling. The list
  // and the panel are siblings, so the point goes up to their common parent and down into the
  // panel; mapFrom needs that parent to be an ancestor of the panel.
  const QPoint right = panel->mapFrom(
      list->parentWidget(),
      list->viewport()->mapTo(list->parentWidget(),
                              QPoint(header->sectionViewportPosition(column) + header->sectionSize(column), 0)));
  // The right edge stays fixed and a long total grows to the left. With the column's right edge at
  // 300, a column width of 90 and a text width of 60, the label is max(60, 86) = 86 wide and runs
  // from 210 to 296; a text width of 110 would start it at 186.
  const int width = std::max(total->sizeHint().width(), header->sectionSize(column) - 4);
  total->setGeometry(right.x() - 4 - width, 0, width, panel->height());
}

// A money column at least as wide as its total, with room to part it from its neighbour.
void WidenReceiptColumnForTotal(QTreeWidget* list, int column, const QLabel* total) {
  // Only widens, never narrows. A total 80 wide in a column of 70 makes the column 92;
  // AlignReceiptTotal then takes 4 off the right, which leaves the label 8 wider than its text.
  list->setColumnWidth(column, std::max(list->columnWidth(column), total->sizeHint().width() + 12));
}

// "Total:" just left of the first total of its row.
void PlaceReceiptTotalCaption(QLabel* caption, const QLabel* firstTotal) {
  // Reads the total's geometry, so the total must have been placed first. With the total starting
  // at 210 and a caption 34 wide, the caption starts at 210 - 8 - 34 = 168.
  const int width = caption->sizeHint().width();
  caption->setGeometry(firstTotal->geometry().left() - 8 - width, 0, width, caption->parentWidget()->height());
}

QLabel* ReceiptTotalLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

void AddReceiptLevyRow(QTreeWidget* list, const QStringList& texts, int firstMoneyColumn) {
  // Constructing the item with the list as parent appends it and gives the list ownership, so
  // clearing the list deletes it.
  auto* item = new QTreeWidgetItem(list, texts);
  for (int column = firstMoneyColumn; column < texts.size(); ++column)
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

std::string ReceiptPayMethodText(int32_t methodID) {
  // A missing payment method table and an ID it does not hold both end as empty text, so a receipt
  // with an unknown method can still be shown.
  const TTblPaymentMethod* method = gPaymentMethods() ? gPaymentMethods()->FindMethodID(methodID) : nullptr;
  return method ? method->GetPaymentMethodCodeAndDesc() : std::string();
}

}  // namespace

TQVTaxReceiptFrame::TQVTaxReceiptFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameTaxReceipt"));
  pcReceipt = new QTabWidget(this);
  pcReceipt->setObjectName(QStringLiteral("pcReceipt"));
  // The pages start without a parent; addTab hands them to the tab widget, which then owns them
  // and the fields created on them.
  tsGeneral = new QWidget;
  tsGeneral->setObjectName(QStringLiteral("tsGeneral"));
  tsTaxingUnits = new QWidget;
  tsTaxingUnits->setObjectName(QStringLiteral("tsTaxingUnits"));
  pcReceipt->addTab(tsGeneral, QStringLiteral("General"));
  pcReceipt->addTab(tsTaxingUnits, QStringLiteral("Taxing Units"));
  (new QVBoxLayout(this))->addWidget(pcReceipt);

  edtReceiptNbr = ReceiptTextField(tsGeneral, "edtReceiptNbr");
  edtAccountingDate = ReceiptTextField(tsGeneral, "edtAccountingDate");
  edtTransactionDate = ReceiptTextField(tsGeneral, "edtTransactionDate");
  edtClerk = ReceiptTextField(tsGeneral, "edtClerk");
  edtPayoffDate = ReceiptTextField(tsGeneral, "edtPayoffDate");
  memPayer = new QPlainTextEdit(tsGeneral);
  memPayer->setObjectName(QStringLiteral("memPayer"));
  memPayer->setReadOnly(true);
  // Tab leaves the memo instead of being taken as input, so keyboard users are not caught in it.
  memPayer->setTabChangesFocus(true);
  edtPayMethod = ReceiptTextField(tsGeneral, "edtPayMethod");
  edtCheckNbr = ReceiptTextField(tsGeneral, "edtCheckNbr");
  memComments = new QPlainTextEdit(tsGeneral);
  memComments->setObjectName(QStringLiteral("memComments"));
  memComments->setReadOnly(true);
  memComments->setTabChangesFocus(true);

  auto* left = new QFormLayout;
  left->addRow(QStringLiteral("Receipt Number:"), edtReceiptNbr);
  left->addRow(QStringLiteral("Accounting Date:"), edtAccountingDate);
  left->addRow(QStringLiteral("Transaction Date:"), edtTransactionDate);
  left->addRow(QStringLiteral("Clerks Initials:"), edtClerk);
  left->addRow(QStringLiteral("Payoff Date:"), edtPayoffDate);
  left->addRow(new QLabel(QStringLiteral("Payer's Name and Address"), tsGeneral));
  left->addRow(memPayer);
  left->addRow(QStringLiteral("Pay Method:"), edtPayMethod);
  left->addRow(QStringLiteral("Check Nbr:"), edtCheckNbr);
  left->addRow(new QLabel(QStringLiteral("Comments"), tsGeneral));
  left->addRow(memComments);

  auto* right = new QFormLayout;
  // Creates the edit and appends its row in one step, so the order of the calls below is the order
  // of the rows on the page.
  const auto money = [&](const char* caption, const char* name) {
    TQORTestCurrencyEditv3* edit = ReceiptMoneyField(tsGeneral, name);
    right->addRow(QString::fromLatin1(caption), edit);
    return edit;
  };
  edtTaxPaid = money("Tax Payment Amount:", "edtTaxPaid");
  edtAdminFeePaid = money("Admin Fee Amount:", "edtAdminFeePaid");
  edtPenaltyPaid = money("Penalty Amount:", "edtPenaltyPaid");
  edtInterestPaid = money("Interest Amount:", "edtInterestPaid");
  edtCollectFeePaid = money("County Admin Fee:", "edtCollectFeePaid");
  edtTaxBillPaid = money("Tax Bill Payment:", "edtTaxBillPaid");
  edtOtherPaid = money("Other Payment:", "edtOtherPaid");
  edtTotalDue = money("Total Amount Due:", "edtTotalDue");
  edtTaxYetDue = money("Tax Due After Payment:", "edtTaxYetDue");
  edtAmountReceived = money("Amount Received:", "edtAmountReceived");
  edtTotalCash = money("Total Cash:", "edtTotalCash");
  edtTotalChecks = money("Tot. Checks:", "edtTotalChecks");
  // This caption is only a starting text: DisplayData replaces it for each receipt.
  lblOverUnder = new QLabel(QStringLiteral("Under Adjustment:"), tsGeneral);
  lblOverUnder->setObjectName(QStringLiteral("lblOverUnder"));
  edtOverUnder = ReceiptMoneyField(tsGeneral, "edtOverUnder");
  right->addRow(lblOverUnder, edtOverUnder);

  auto* general = new QGridLayout(tsGeneral);
  general->addLayout(left, 0, 0);
  // Keeps the amounts together at the top when the left column, with its two memos, is taller.
  general->addLayout(right, 0, 1, Qt::AlignTop);

  lblLevyReceiptNbr = new QLabel(tsTaxingUnits);
  lblLevyReceiptNbr->setObjectName(QStringLiteral("lblLevyReceiptNbr"));
  lvLevies = ReceiptLevyList(tsTaxingUnits, "lvLevies",
                             {QStringLiteral("Tax#"), QStringLiteral("Tax Description"), QStringLiteral("Millage"),
                              QStringLiteral("Tax Amount"), QStringLiteral("Amt Paid")});
  lvAuthorities =
      ReceiptLevyList(tsTaxingUnits, "lvAuthorities", {QStringLiteral("Authority Code"), QStringLiteral("Amt Paid")});
  // Both panels share their parent with the lists, which AlignReceiptTotal relies on when it maps
  // between them.
  pnlLevyTotals = ReceiptTotalsPanel(tsTaxingUnits, "pnlLevyTotals");
  pnlAuthorityTotals = ReceiptTotalsPanel(tsTaxingUnits, "pnlAuthorityTotals");
  lblLevyTotalCaption = new QLabel(QStringLiteral("Total:"), pnlLevyTotals);
  lblLevyTotal = ReceiptTotalLabel(pnlLevyTotals, "lblLevyTotal");
  lblLevyPaidTotal = ReceiptTotalLabel(pnlLevyTotals, "lblLevyPaidTotal");
  lblAuthorityTotalCaption = new QLabel(QStringLiteral("Total:"), pnlAuthorityTotals);
  lblAuthorityPaidTotal = ReceiptTotalLabel(pnlAuthorityTotals, "lblAuthorityPaidTotal");
  auto* units = new QGridLayout(tsTaxingUnits);
  units->addWidget(lblLevyReceiptNbr, 0, 0, 1, 2);
  units->addWidget(new QLabel(QStringLiteral("Payment Distribution by Levy"), tsTaxingUnits), 1, 0);
  units->addWidget(new QLabel(QStringLiteral("Payment Distribution by Taxing Unit"), tsTaxingUnits), 1, 1);
  units->addWidget(lvLevies, 2, 0);
  units->addWidget(lvAuthorities, 2, 1);
  units->addWidget(pnlLevyTotals, 3, 0);
  units->addWidget(pnlAuthorityTotals, 3, 1);
  units->setColumnStretch(0, 3);
  units->setColumnStretch(1, 2);

  // Connected last because the handlers use the lists, panels and labels made above. A resized
  // list refits its columns, while a changed column width only moves the totals; AlignTotals
  // changes no column, so the signal cannot set itself off again.
  for (QTreeWidget* list : {lvLevies, lvAuthorities}) {
    list->installEventFilter(this);
    connect(list->header(), &QHeaderView::sectionResized, this, [this] { AlignTotals(); });
  }
}

bool TQVTaxReceiptFrame::eventFilter(QObject* watched, QEvent* event) {
  // The columns are refitted on the way past; the event still goes to the base class and is not
  // swallowed here.
  if (event->type() == QEvent::Resize && (watched == lvLevies || watched == lvAuthorities)) SizeDetailGrids();
  return TQORFrame::eventFilter(watched, event);
}

void TQVTaxReceiptFrame::SizeDetailGrids() {
  // The spare width goes to the description and the authority code, so the
  // amounts stay next to each other.
  AdjustListViewColumnWidths(lvLevies, 1, false);
  AdjustListViewColumnWidths(lvAuthorities, 0, false);
  // Header signals come only for widths that really change, so the totals are placed once more
  // here for the case where the columns stay as they were.
  AlignTotals();
}

// The column numbers follow the header labels given in the constructor: 3 is Tax Amount, 4 is Amt
// Paid, and 1 is the authority's Amt Paid. A change to the column order has to be repeated here
// and in DisplayPaymentLevyInfo. The captions come last because they are placed from the totals'
// new geometry.
void TQVTaxReceiptFrame::AlignTotals() {
  AlignReceiptTotal(lvLevies, 3, lblLevyTotal);
  AlignReceiptTotal(lvLevies, 4, lblLevyPaidTotal);
  AlignReceiptTotal(lvAuthorities, 1, lblAuthorityPaidTotal);
  PlaceReceiptTotalCaption(lblLevyTotalCaption, lblLevyTotal);
  PlaceReceiptTotalCaption(lblAuthorityTotalCaption, lblAuthorityPaidTotal);
}

// Overwrites the fields of the General page, so nothing from the receipt shown before needs
// clearing first. The Taxing Units page is left alone.
void TQVTaxReceiptFrame::DisplayData(const TTaxReceipt& receipt) {
  edtReceiptNbr->setText(ToQString(receipt.GetUireceiptnbr()));
  edtAccountingDate->setText(ToQString(DateToString(receipt.GetAccountingdate())));
  edtTransactionDate->setText(ToQString(DateToString(receipt.GetTransactiondate())));
  edtClerk->setText(ToQString(receipt.GetLastedituser()));
  edtPayoffDate->setText(ToQString(DateandTimeToString(receipt.GetPayoffdate())));
  // The four lines are joined whether filled or not, so an empty name field leaves a blank line
  // and the later ones keep their position.
  memPayer->setPlainText(ToQString(receipt.GetReceiptname1() + "\n" + receipt.GetReceiptname2() + "\n" +
                                   receipt.GetReceiptname3() + "\n" + receipt.GetReceiptname4()));
  edtTaxPaid->SetCurrencyValue(receipt.GetTaxpaid());
  edtAdminFeePaid->SetCurrencyValue(receipt.GetAdminfeepaid());
  edtPenaltyPaid->SetCurrencyValue(receipt.GetPenaltypaid());
  edtInterestPaid->SetCurrencyValue(receipt.GetInterestpaid());
  edtCollectFeePaid->SetCurrencyValue(receipt.GetCollectfeepaid());
  edtTaxBillPaid->SetCurrencyValue(receipt.GetTaxbillpaid());
  edtOtherPaid->SetCurrencyValue(receipt.GetOtherpaid1amount());
  edtTotalDue->SetCurrencyValue(receipt.GetTotaldue());
  edtTaxYetDue->SetCurrencyValue(receipt.GetTaxyetdue());
  edtAmountReceived->SetCurrencyValue(receipt.GetAmountreceived());
  edtTotalCash->SetCurrencyValue(receipt.GetTotalcash());
  edtTotalChecks->SetCurrencyValue(receipt.GetTotalchecks());
  // Change returned, overpayment and adjustment share one row. Caption and amount come from the
  // same result, so both must be set together or the label would describe another figure.
  const TTaxReceiptOverUnder overUnder =
      TaxReceiptOverUnder(receipt.GetChangereturned(), receipt.GetOverpayment(), receipt.GetAdjustment());
  lblOverUnder->setText(ToQString(overUnder.Caption));
  edtOverUnder->SetCurrencyValue(overUnder.Amount);
  edtPayMethod->setText(ToQString(ReceiptPayMethodText(receipt.GetPaymentmethodid())));
  edtCheckNbr->setText(ToQString(receipt.GetChecknbr()));
  memComments->setPlainText(ToQString(receipt.GetComments()));
}

void TQVTaxReceiptFrame::DisplayDataEmpty() {
  // Finds the edits by type, so a QLineEdit added to the General page later is cleared too; the
  // memos are no QLineEdit and are cleared by name.
  for (QLineEdit* edit : tsGeneral->findChildren<QLineEdit*>()) edit->clear();
  memPayer->clear();
  memComments->clear();
  // Clearing deletes the rows but keeps the header, so the columns need no new setup.
  lvLevies->clear();
  lvAuthorities->clear();
}

void TQVTaxReceiptFrame::DisplayPaymentLevyInfo(const TTaxReceipt& receipt) {
  // The lists are rebuilt unseen; the lock goes whatever the levy lines raise.
  TScreenLockScope lock;
  lblLevyReceiptNbr->setText(ToQString("Receipt Number: " + receipt.GetUireceiptnbr()));
  // Both lists are emptied before the levy lines are looked at, so rows of an earlier receipt do
  // not stay when this one has none.
  lvLevies->clear();
  lvAuthorities->clear();
  const TQvRcptGetdetailResultSet* lines = receipt.GetBillDetails();
  if (!lines) return;
  for (int i = 0; i < lines->Count(); ++i) {
    const TQvRcptGetdetailResult& line = *lines->GetItem(i);
    // Alignment to the right starts at column 2, so the millage lines up like the two amounts
    // after it.
    AddReceiptLevyRow(lvLevies,
                      {ToQString(line.PAYDTLUITAXCODE), ToQString(line.PAYDTLDESCRIPTION),
                       ToQString(TaxReceiptMillageText(line.PAYDTLMILLAGERATE)),
                       ToQString(CurToString(line.PAYDTLLEVY_CURRENT)), ToQString(CurToString(line.PAYDTLPAYMENT))},
                      2);
  }
  // The authority rows and the totals are computed from the same lines as the levy rows. Both
  // lists split one payment in two ways, which is why TotalPaid stands under each of them.
  const TTaxReceiptDistribution distribution = TaxReceiptDistribution(*lines);
  for (const TTaxReceiptAuthorityPayment& authority : distribution.Authorities)
    AddReceiptLevyRow(lvAuthorities, {ToQString(authority.AuthorityCode), ToQString(CurToString(authority.Paid))}, 1);
  // The totals need their text before the columns are widened, because a label's size hint comes
  // from its text.
  lblLevyTotal->setText(ToQString(CurToString(distribution.TotalLevy)));
  lblLevyPaidTotal->setText(ToQString(CurToString(distribution.TotalPaid)));
  lblAuthorityPaidTotal->setText(ToQString(CurToString(distribution.TotalPaid)));
  // The order matters: fitting to the contents looks only at header and rows and would undo a
  // widening for the totals, so it comes first. SizeDetailGrids then deals with the list's width
  // and places the totals by the resulting columns.
  for (QTreeWidget* list : {lvLevies, lvAuthorities})
    for (int column = 0; column < list->columnCount(); ++column) list->resizeColumnToContents(column);
  WidenReceiptColumnForTotal(lvLevies, 3, lblLevyTotal);
  WidenReceiptColumnForTotal(lvLevies, 4, lblLevyPaidTotal);
  WidenReceiptColumnForTotal(lvAuthorities, 1, lblAuthorityPaidTotal);
  SizeDetailGrids();
}
