/*
 * Draws a pay list as a table with totals and two date edits, and carries the clerk's ticks, dates
 * and commands back to it. Rows and entries are matched by position: row i stands for entry i, so
 * both must grow and empty together. LoadPayments comes first, since it sets FList, which the rest
 * works on. Changes mostly end in UpdateBillSummary, which rewrites the rows from the entries,
 * then the totals and the control states; the list's publisher reaches it through the updater.
 * FLoading marks writes made by the code, so that they are not taken for the clerk's.
 */
#include "cashiering/screens/pay_list_frame.h"

#include "ui/controls/calendar_edit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "cashiering/screens/collect_fee_display.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/setter_refusal.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/list_view.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/report_files.h"
#include "taxrules/rules/payments/accounting_date_check.h"
#include "taxrules/rules/payments/pay_list_publisher.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/calendar_edit.h"
#include "ui/widgets/latin1_text.h"

// Passes the publisher's notice on to the frame. It stands outside the unnamed namespaces because
// the header declares it by name for FUpdater.
class TQVTaxReceiptBatchFrameUpdater : public TTaxReceiptPaymentUIUpdater {
 public:
  explicit TQVTaxReceiptBatchFrameUpdater(TQVTaxReceiptBatchFrame* frame) { SetUI(frame); }
  // An object that is not a pay list frame, or null, leaves FFrame null, and later notices then do
  // nothing.
  void SetUI(QObject* ui) override { FFrame = dynamic_cast<TQVTaxReceiptBatchFrame*>(ui); }

 protected:
  void UpdateBillSummary() override {
    if (FFrame) FFrame->UpdateBillSummary();
  }

 private:
  TQVTaxReceiptBatchFrame* FFrame = nullptr;
};

namespace {

// The order must match the captions given to setHeaderLabels. plcPeriod is column 0, which also
// holds the check box and the pointer to the entry.
enum TPayListColumn { plcPeriod, plcParcel, plcName, plcDue, plcPay, plcDifference };

QLabel* TotalPanel(QWidget* parent, const char* name) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setAlignment(Qt::AlignCenter);
  // A narrow panel puts its caption on two lines rather than cut it.
  panel->setWordWrap(true);
  return panel;
}

// Trimming drops the leading space that some captions carry, so " Total Tax Pay" becomes "Total
// Tax Pay" with the amount on the line below.
void ShowTotal(QLabel* panel, const char* caption, Currency value) {
  panel->setText(QString::fromLatin1(caption).trimmed() + QStringLiteral("\n") + ToQString(CurToString(value)));
}

}  // namespace

// The updater can be given the frame this early because the base class is already built when
// members are initialized, so the dynamic_cast in SetUI succeeds.
TQVTaxReceiptBatchFrame::TQVTaxReceiptBatchFrame(QWidget* parent)
    : TQORUIFrame(parent), FUpdater(std::make_shared<TQVTaxReceiptBatchFrameUpdater>(this)) {
  setObjectName(QStringLiteral("framePayList"));
  // "O", also the default when the option is not set, shows owner names; another value shows the
  // name on the bill. The choice is read once and sets both the caption and the text ShowRow puts
  // in the column.
  FOwnerNames = TCachedSysOption().ReadOption("QV.TAXBILLNAME.SEARCHPREF", "O") == "O";
  lvTaxBillBatchListView = new TQORListView(this);
  lvTaxBillBatchListView->setObjectName(QStringLiteral("lvTaxBillBatchListView"));
  lvTaxBillBatchListView->setRootIsDecorated(false);
  // Captions on two lines where that leaves the name more room.
  lvTaxBillBatchListView->setHeaderLabels({QStringLiteral("Tax\nPeriod"), QStringLiteral("Parcel\nNumber"),
                                           FOwnerNames ? QStringLiteral("Owner Name") : QStringLiteral("TBill Name"),
                                           QStringLiteral("Amount\nDue"), QStringLiteral("Payment"),
                                           QStringLiteral("Difference")});
  // The money stays whole; the name takes the room left, over more lines when long.
  lvTaxBillBatchListView->ShareRoomAmong({plcName});
  edtPayoffDate = new TQORCalendarEdit(this);
  edtPayoffDate->setObjectName(QStringLiteral("edtPayoffDate"));
  edtAccountingDate = new TQORCalendarEdit(this);
  edtAccountingDate->setObjectName(QStringLiteral("edtAccountingDate"));
  btnPrintRctBatchRpt = new QPushButton(QStringLiteral("Print Repor&t"), this);
  btnPrintRctBatchRpt->setObjectName(QStringLiteral("btnPrintRctBatchRpt"));
  // Decided once, when the frame is built; PrintReport looks the prints up again at each click.
  if (!FormPrints()) {
    btnPrintRctBatchRpt->setEnabled(false);
    btnPrintRctBatchRpt->setToolTip(QString::fromLatin1(ReportPrintingUnavailable));
  }
  btnAdjustThisPay = new QPushButton(QStringLiteral("Rece&ipt Details"), this);
  btnAdjustThisPay->setObjectName(QStringLiteral("btnAdjustThisPay"));
  pnlTotalTaxPay = TotalPanel(this, "pnlTotalTaxPay");
  pnlTotalAdminPay = TotalPanel(this, "pnlTotalAdminPay");
  pnlTotalPenaltyPay = TotalPanel(this, "pnlTotalPenaltyPay");
  pnlTotalInterestPay = TotalPanel(this, "pnlTotalInterestPay");
  pnlTotalCollectFee = TotalPanel(this, "pnlTotalCollectFee");
  pnlTotalDuePay = TotalPanel(this, "pnlTotalDuePay");
  // Nothing is loaded yet, so a zero fee decides here; UpdatePaymentTotals decides again from the
  // list's own fee total.
  pnlTotalCollectFee->setVisible(ShowsCollectFee(Currency()));

  // The dates, each under its caption, then the commands on a row of their
  // own: the pay list keeps its room beside the found bills. The dates are
  // typed (no calendar button beside them), each at least its caption's width.
  for (TQORCalendarEdit* date : {edtPayoffDate, edtAccountingDate}) date->SetShowButton(false);
  auto* dates = new QGridLayout();
  dates->setVerticalSpacing(0);
  dates->addWidget(new QLabel(QStringLiteral("Payment Date:"), this), 0, 0);
  dates->addWidget(edtPayoffDate, 1, 0);
  dates->addWidget(new QLabel(QStringLiteral("Acctng Date:"), this), 0, 1);
  dates->addWidget(edtAccountingDate, 1, 1);
  dates->setColumnStretch(2, 1);
  auto* commands = new QHBoxLayout();
  commands->addStretch(1);
  commands->addWidget(btnAdjustThisPay);
  commands->addWidget(btnPrintRctBatchRpt);
  QWidget* const tabOrder[] = {edtPayoffDate, edtAccountingDate, btnAdjustThisPay, btnPrintRctBatchRpt,
                               lvTaxBillBatchListView};
  // Links each widget to the one before it, hence the start at 1: five widgets make four links.
  // Without this the table, created first, would also come first in the tab order.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
  auto* totals = new QHBoxLayout();
  for (QLabel* panel : {pnlTotalTaxPay, pnlTotalAdminPay, pnlTotalPenaltyPay, pnlTotalInterestPay, pnlTotalCollectFee,
                        pnlTotalDuePay})
    totals->addWidget(panel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(dates);
  layout->addLayout(commands);
  layout->addWidget(lvTaxBillBatchListView, 1);
  layout->addLayout(totals);

  // Once the edit has read what was typed as a date (or refused it).
  connect(edtPayoffDate, &TQorComboEdit::OnExit, this, [this] { PayoffDateExit(); });
  connect(edtAccountingDate, &TQorComboEdit::OnExit, this, [this] { AccountingDateExit(); });
  // itemChanged also fires for texts and flags that ShowRow writes. Only a change in the check box
  // column made while FLoading is off counts as the clerk's tick.
  connect(lvTaxBillBatchListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
    if (column == plcPeriod && !FLoading) RowChecked(row);
  });
  connect(lvTaxBillBatchListView, &QTreeWidget::currentItemChanged, this, [this] { UpdateControls(); });
  connect(btnPrintRctBatchRpt, &QPushButton::clicked, this, [this] { PrintReport(); });
  connect(btnAdjustThisPay, &QPushButton::clicked, this,
          [this] { ShowDistribForm(false, FList && FList->GetPILTPayList()); });
}

namespace {

constexpr const char* PayListReport = "other/PayList2.rtm";
constexpr const char* TenderedPayListReport = "other/PayList.rtm";

}  // namespace

// The checks run from the general to the particular: prints installed, entries present, one of
// them selected, report file on disk. Each but the first tells the clerk why nothing prints. The
// path is joined without a separator, so GetReportFilesPath must end in one.
void TQVTaxReceiptBatchFrame::PrintReport() {
  IFormPrints* prints = FormPrints();
  if (!prints) return;
  if (!FList || FList->GetCount() == 0)
    return void(MsgDlg("Please add tax bills to the pay list before printing the report", mtInformation, {mbOK}, 0));
  if (!FList->AtLeastOneSelected())
    return void(MsgDlg("Please select one or more tax bills in the pay list before printing the report", mtInformation,
                       {mbOK}, 0));
  const std::string path = GetReportFilesPath() + (TenderedAmountsReport ? TenderedPayListReport : PayListReport);
  if (!std::filesystem::exists(path)) return void(MsgDlg("Unable to locate report " + path, mtError, {mbOK}, 0));
  const TStringList noValues;
  prints->EditViewExistingReport(path, "VIEW", noValues, TenderedAmountsReport ? shTenderedAmts : TStringList(), false,
                                 false);
}

// Being static, it takes the choice of report as an argument and does not look at
// TenderedAmountsReport. Without installed prints it does nothing.
void TQVTaxReceiptBatchFrame::EditReport(bool tendered) {
  if (IFormPrints* prints = FormPrints())
    prints->EditViewExistingReport(GetReportFilesPath() + (tendered ? TenderedPayListReport : PayListReport), "EDIT",
                                   TStringList(), TStringList(), false, false);
}

// The list is not owned, yet it is used here, so it must outlive the frame. The updater is shared
// and could outlive the frame too; detaching it as well as unsubscribing keeps it from calling a
// destroyed frame.
TQVTaxReceiptBatchFrame::~TQVTaxReceiptBatchFrame() {
  if (FList) FList->GetPublisher().UnSubscribe(FUpdater.get());
  FUpdater->DetachUI();
}

// A null list throws before anything is changed. The frame keeps the plain pointer, so the caller
// goes on owning the list.
void TQVTaxReceiptBatchFrame::LoadPayments(TTaxReceiptPayments* list) {
  if (!list) throw std::logic_error("Payment list does not exist");
  FList = list;
  FLoading = true;
  edtPayoffDate->setText(ToQString(DateToString(list->GetPayoffDate())));
  edtAccountingDate->setText(ToQString(DateToString(list->GetAccountingDate())));
  lvTaxBillBatchListView->clear();
  for (int i = 0; i < list->GetCount(); ++i) ShowRow(new QTreeWidgetItem(lvTaxBillBatchListView), *list->GetPayments(i));
  FitColumns();
  FLoading = false;
  // Selecting the first row fires currentItemChanged and so UpdateControls, which needs FList and
  // the rows in place by now.
  if (lvTaxBillBatchListView->topLevelItemCount() > 0)
    lvTaxBillBatchListView->setCurrentItem(lvTaxBillBatchListView->topLevelItem(0));
  list->GetPublisher().Subscribe(FUpdater);
  UpdatePaymentTotals();
  UpdateControls();
}

// Writes one entry into its row, for new rows and refreshed ones alike. The former FLoading is put
// back at the end, not simply cleared, so a call from within LoadPayments leaves the flag on for
// the rows still to come.
void TQVTaxReceiptBatchFrame::ShowRow(QTreeWidgetItem* row, TTaxReceiptPayment& entry) {
  const bool loading = FLoading;
  FLoading = true;
  const auto* bill = dynamic_cast<const TQVTaxReceiptPayment*>(&entry);
  row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&entry)));
  if (FCheckBoxes) {
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(plcPeriod, entry.GetSelected() ? Qt::Checked : Qt::Unchecked);
  } else {
    row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
    // Dropping the checkable flag alone would leave the box drawn; Qt stops drawing it once the
    // check state holds no value.
    row->setData(plcPeriod, Qt::CheckStateRole, QVariant());
  }
  // Only a TQVTaxReceiptPayment has a tax period; other kinds of entry show a blank.
  row->setText(plcPeriod, ToQString(bill ? bill->TaxPeriod : std::string()));
  row->setText(plcParcel, ToQString(entry.ParcelNbr));
  row->setText(plcName, ToQString(FOwnerNames ? entry.OwnerName : entry.TBillName));
  row->setText(plcDue, ToQString(CurToString(entry.GetDueCurrentPlusPI())));
  row->setText(plcPay, ToQString(CurToString(entry.GetTotalBasePayPlusPIA())));
  const Currency difference = entry.GetDueCurrentPlusPI() - entry.GetTotalBasePayPlusPIA();
  // With 100 due and 60 paid the cell shows the difference of 40; with 100 paid it stays empty.
  // FitColumns relies on that empty text to decide whether the column is needed.
  row->setText(plcDifference, difference.IsZero() ? QString() : ToQString(CurToString(difference)));
  for (int column : {plcDue, plcPay, plcDifference}) row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  FLoading = loading;
}

// Judges by the texts in the rows, so it must run after ShowRow. One row with a difference is
// enough to show the column, and the search stops there.
void TQVTaxReceiptBatchFrame::FitColumns() {
  bool differences = false;
  for (int i = 0; i < lvTaxBillBatchListView->topLevelItemCount() && !differences; ++i)
    differences = !lvTaxBillBatchListView->topLevelItem(i)->text(plcDifference).isEmpty();
  lvTaxBillBatchListView->setColumnHidden(plcDifference, !differences);
  lvTaxBillBatchListView->FitToColumns();
}

// The row goes to the end, so the entry must already be the last one in the list for the positions
// to agree. LoadPayments must have run, as the popup reads FList unchecked.
void TQVTaxReceiptBatchFrame::AddPaymenttoList(TTaxReceiptPayment& entry, bool focus) {
  auto* row = new QTreeWidgetItem(lvTaxBillBatchListView);
  ShowRow(row, entry);
  FitColumns();
  if (focus) lvTaxBillBatchListView->setCurrentItem(row);
  UpdatePaymentTotals();
  UpdateControls();
  const std::string warnings = entry.GetWarnings();
  if (!warnings.empty()) MsgWarning(warnings);
  // The form opens on the current row, which is the new entry when focus is true.
  if (FPopupOnAdd) ShowDistribForm(false, FList->GetPILTPayList());
}

// The form works on the list itself, so the rows are refreshed whether it was accepted or
// cancelled. Only an accepted form goes on to the pay handler, and only after that refresh.
void TQVTaxReceiptBatchFrame::ShowDistribForm(bool postMode, bool levyPage) {
  QTreeWidgetItem* row = lvTaxBillBatchListView->currentItem();
  if (!row || !FList) {
    MsgDlg("You must select a parcel to adjust.", mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  const int position = lvTaxBillBatchListView->indexOfTopLevelItem(row);
  const int result = levyPage ? ShowTaxLevyDistribForm(*FList, position, postMode)
                              : ShowReceiptsSummaryForm(*FList, position, postMode);
  UpdateBillSummary();
  if (result == QDialog::Accepted && FOnPayBills) FOnPayBills();
}

void TQVTaxReceiptBatchFrame::GoToFirstSelectedDetail() {
  if (!FList || FList->GetCount() == 0) {
    MsgDlg("Please add tax bills to the pay list before paying bills", mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  if (!FList->AtLeastOneSelected()) {
    MsgDlg("Please select one or more tax bills in the pay list before paying bills", mtInformation,
           TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // Finds the row by comparing entries: with the second and third of three selected, row 1 becomes
  // current. ShowDistribForm then opens on it in post mode.
  const TTaxReceiptPayment* first = FList->GetSelectedPayment(0);
  for (int i = 0; i < lvTaxBillBatchListView->topLevelItemCount(); ++i)
    if (FList->GetPayments(i) == first) lvTaxBillBatchListView->setCurrentItem(lvTaxBillBatchListView->topLevelItem(i));
  ShowDistribForm(true, false);
}

// The rows go before the entries because each row holds a plain pointer to its entry.
void TQVTaxReceiptBatchFrame::EmptyList() {
  lvTaxBillBatchListView->clear();
  if (FList) FList->Clear();
  UpdatePaymentTotals();
  UpdateControls();
}

void TQVTaxReceiptBatchFrame::UpdatePaymentTotals() {
  if (!FList) return;
  ShowTotal(pnlTotalTaxPay, " Total Tax Pay", FList->GetTotalBasePay());
  ShowTotal(pnlTotalAdminPay, " Total Admin Pay", FList->GetTotalAdminPay());
  ShowTotal(pnlTotalPenaltyPay, "Total Penalty Pay", FList->GetTotalPenaltyPay());
  ShowTotal(pnlTotalInterestPay, " Total Interest Pay", FList->GetTotalInterestPay());
  ShowTotal(pnlTotalCollectFee, " Total Collect Fee", FList->GetTotalCollectFeePay());
  pnlTotalCollectFee->setVisible(ShowsCollectFee(FList->GetTotalCollectFeePay()));
  ShowTotal(pnlTotalDuePay, " Total Due Pay", FList->GetTotalDuePay());
}

// Stops at the shorter of rows and entries, so a notice that comes between adding an entry and
// adding its row is harmless: with three entries and two rows, two are redrawn.
void TQVTaxReceiptBatchFrame::UpdateBillSummary() {
  if (!FList) return;
  for (int i = 0; i < lvTaxBillBatchListView->topLevelItemCount() && i < FList->GetCount(); ++i)
    ShowRow(lvTaxBillBatchListView->topLevelItem(i), *FList->GetPayments(i));
  FitColumns();
  UpdatePaymentTotals();
  UpdateControls();
}

// Before a list is loaded only the flag is kept, and LoadPayments then builds the rows by it.
void TQVTaxReceiptBatchFrame::SetShowCheckBoxes(bool value) {
  FCheckBoxes = value;
  if (FList) UpdateBillSummary();
}

// The entry may refuse the change by throwing. The row is then drawn again from the entry, which
// takes back the clerk's tick, and the refusal is passed on.
void TQVTaxReceiptBatchFrame::RowChecked(QTreeWidgetItem* row) {
  const int position = lvTaxBillBatchListView->indexOfTopLevelItem(row);
  if (!FCheckBoxes || !FList || position < 0 || position >= FList->GetCount()) return;
  TTaxReceiptPayment& entry = *FList->GetPayments(position);
  try {
    entry.SetSelected(row->checkState(plcPeriod) == Qt::Checked);
  } catch (const std::exception& refusal) {
    ShowRow(row, entry);
    UpdatePaymentTotals();
    UpdateControls();
    throw;
  }
  // Selecting can change the entry's amounts as well as its tick, so the whole row is written
  // again.
  ShowRow(row, entry);
  UpdatePaymentTotals();
  UpdateControls();
}

// Once distributions were modified, the payoff date is locked, except in the escrow batch and
// agent-per-bill modes. An empty list is never locked. With no current row the position is -1,
// which disables the details button.
void TQVTaxReceiptBatchFrame::UpdateControls() {
  const bool hasEntries = FList && FList->GetCount() > 0;
  const uint8_t mode = FList ? FList->GetMode() : 0;
  const bool locked = hasEntries && mode != pay_list_mode::EscrowBatch && mode != pay_list_mode::AgentPerBill &&
                      FList->GetDistributionsModified();
  edtPayoffDate->setReadOnly(locked);
  edtPayoffDate->setBackgroundRole(locked ? QPalette::Window : QPalette::Base);
  const int position = lvTaxBillBatchListView->indexOfTopLevelItem(lvTaxBillBatchListView->currentItem());
  btnAdjustThisPay->setEnabled(FList && position >= 0 && position < FList->GetCount() &&
                               FList->GetPayments(position)->GetSelected());
  if (FOnControlsChanged) FOnControlsChanged();
}

// A read-only edit is ignored, which is how the lock set by UpdateControls takes effect. On any
// exception the edit shows the list's date again and the exception goes on to the caller.
void TQVTaxReceiptBatchFrame::PayoffDateExit() {
  if (!FList || edtPayoffDate->isReadOnly() || FLoading) return;
  const TDateTime date = edtPayoffDate->GetDate();
  try {
    if (FOnPayoffDateChange) {
      // Compares days without the time of day. An empty date (0) is not filtered out here and
      // reaches the handler.
      if (date != 0 && DateOf(date) == DateOf(FList->GetPayoffDate())) return;
      FOnPayoffDateChange(date);
      TellMovedTenders(*FList);
      return;
    }
    FList->SetPayoffDate(date);
  } catch (...) {
    edtPayoffDate->setText(ToQString(DateToString(FList->GetPayoffDate())));
    throw;
  }
  UpdateBillSummary();
  // The bills were read again as of the date: the amounts due moved.
  TellMovedTenders(*FList);
}

void TQVTaxReceiptBatchFrame::AccountingDateExit() {
  // A message box takes the focus from the edit, which can fire OnExit again while the first check
  // is still running; the flag turns that second call away. The rollback clears it on each way
  // out, exceptions included.
  if (!FList || FCheckingAccountingDate) return;
  const TDateTime date = edtAccountingDate->GetDate();
  // An unchanged day needs no check. An empty date goes on to the list, whose rules refuse it.
  if (date != 0 && DateOf(date) == DateOf(FList->GetAccountingDate())) return;
  // The list's rules hold the date to its window and ask the clerk about a
  // far one; what they do not take leaves the list's date.
  const QScopedValueRollback<bool> checking(FCheckingAccountingDate, true);
  try {
    FList->SetAccountingDate(date);
  } catch (const EAccountingDateRefused& refusal) {
    // When the clerk declined the question there is nothing more to tell; other refusals are
    // explained first. Either way the list's date returns and the focus goes back to the edit.
    if (!refusal.Declined()) MsgDlg(refusal.what(), mtWarning, {mbOK}, 0);
    edtAccountingDate->setText(ToQString(DateToString(FList->GetAccountingDate())));
    edtAccountingDate->setFocus();
  } catch (...) {
    // The list's date comes back and any other refusal is said, never swallowed.
    edtAccountingDate->setText(ToQString(DateToString(FList->GetAccountingDate())));
    throw;
  }
}
