/*
 * Lets a clerk pay one tax bill at a time out of a pay list, holding no payment rules of its own.
 * Amounts typed on the summary page go to the current entry through ApplyToEntry, and the entry's
 * publisher answers through the updater, which calls the form's Update methods to redraw the boxes
 * and the levy grid. Grid edits stay in the levy model until Save or Pay Distributed Amount
 * applies them and has the entry recompute from its base amounts. SetState switches between
 * summary and levy edit and sets the buttons to match. DisplayData must run before the form is
 * shown, because it sets the entry that nearly everything else works on.
 */
#include "cashiering/screens/payment_distribution_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "cashiering/screens/collect_fee_display.h"
#include "cashiering/screens/levy_lines_model.h"
#include "cashiering/screens/payment_header_frame.h"
#include "cashiering/screens/setter_refusal.h"
#include "data/procedures/procedure_result_set.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/money_texts.h"
#include "ground/values/null_values.h"
#include "taxrules/rules/payments/pay_list_publisher.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/number_cell_delegate.h"
#include "ui/widgets/latin1_text.h"

// Stands between an entry's publisher and the form, so that the publisher needs to know only the
// general updater type. Each hook does nothing once the form pointer is null.
class TQVTaxBillPaymentDistributionFormUpdater : public TTaxReceiptPaymentUIUpdater {
 public:
  explicit TQVTaxBillPaymentDistributionFormUpdater(TQVTaxBillPaymentDistributionForm* form) { SetUI(form); }
  // The cast gives null for a null or foreign object, which switches the hooks off. The form
  // passes itself in while its own members are still being initialised; the cast works even then,
  // because the form's base class is already complete.
  void SetUI(QObject* ui) override { FForm = dynamic_cast<TQVTaxBillPaymentDistributionForm*>(ui); }

 protected:
  void UpdateAdjust() override {
    if (FForm) FForm->UpdateAdjust();
  }
  void UpdateBillSummary() override {
    if (FForm) FForm->UpdateBillSummary();
  }
  void UpdateDistributionGrid() override {
    if (FForm) FForm->UpdateDistributionGrid();
  }

 private:
  TQVTaxBillPaymentDistributionForm* FForm = nullptr;
};

namespace {

template <class Control>
Control* DistributionControl(QWidget* parent, const char* name) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QPushButton* DistributionButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then click
  // whichever has the focus. Turning that off leaves the choice to UpdateNavigation and
  // StartLevyPageRun.
  button->setAutoDefault(false);
  return button;
}

QLineEdit* ReadOnlyMoney(QWidget* parent, const char* name) {
  auto* edit = DistributionControl<QLineEdit>(parent, name);
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight);
  // Without focus the box is skipped by Tab, so the clerk moves only between fields that take
  // input.
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

QString MoneyText(Currency value) { return ToQString(CurToString(value)); }

}  // namespace

// Builds the widgets and wiring but shows no entry yet. The list is kept by reference and has to
// outlive the form. The updater is a shared pointer because that is what the entry's publisher is
// given on subscribing.
TQVTaxBillPaymentDistributionForm::TQVTaxBillPaymentDistributionForm(TTaxReceiptPayments& list, bool postMode,
                                                                     QWidget* parent)
    : TQorSecondaryForm(parent),
      FList(list),
      FPostMode(postMode),
      FUpdater(std::make_shared<TQVTaxBillPaymentDistributionFormUpdater>(this)) {
  setObjectName(QStringLiteral("QVTaxBillPaymentDistributionForm"));
  setWindowTitle(QStringLiteral("Tax Receipt Distribution"));
  pcReceiptDetails = DistributionControl<QTabWidget>(this, "pcReceiptDetails");
  tsPaymentSummary = DistributionControl<QWidget>(pcReceiptDetails, "tsPaymentSummary");
  tsLevyDistribution = DistributionControl<QWidget>(pcReceiptDetails, "tsLevyDistribution");
  pcReceiptDetails->addTab(tsPaymentSummary, QStringLiteral("Payment S&ummary"));
  // Alt+L is the summary page's button, which opens the page for editing.
  pcReceiptDetails->addTab(tsLevyDistribution, QStringLiteral("Le&vy Distribution"));

  // The summary page: the bill, the payment's parts and the money received.
  QWidget* page = tsPaymentSummary;
  lbParcelNbr = DistributionControl<QLabel>(page, "lbParcelNbr");
  lbTaxPeriod = DistributionControl<QLabel>(page, "lbTaxPeriod");
  lbParcelOwner = DistributionControl<QLabel>(page, "lbParcelOwner");
  lbPropAddress = DistributionControl<QLabel>(page, "lbPropAddress");
  lbTotalTaxDue = DistributionControl<QLabel>(page, "lbTotalTaxDue");
  lbTotalTaxAfter = DistributionControl<QLabel>(page, "lbTotalTaxAfter");
  edtPayThisTotal = DistributionControl<TQORCurrencyEdit>(page, "edtPayThisTotal");
  edtTotalBaseTaxPay = ReadOnlyMoney(page, "edtTotalBaseTaxPay");
  edtTotalAdminFee = DistributionControl<TQORCurrencyEdit>(page, "edtTotalAdminFee");
  edtTotalPenalty = DistributionControl<TQORCurrencyEdit>(page, "edtTotalPenalty");
  edtTotalInterest = DistributionControl<TQORCurrencyEdit>(page, "edtTotalInterest");
  edtTotalCollectFee = DistributionControl<TQORCurrencyEdit>(page, "edtTotalCollectFee");
  editTotalFees = ReadOnlyMoney(page, "editTotalFees");
  btnPIARecalc = DistributionButton(page, "btnPIARecalc", "Re Calc");
  btnPayInFull = DistributionButton(page, "btnPayInFull", "Pay In &Full");
  btnEdit = DistributionButton(page, "btnEdit", "&Levy Distribution");
  edtOtherPayment = DistributionControl<TQORCurrencyEdit>(page, "edtOtherPayment");
  edtAmountRcvd = DistributionControl<TQORCurrencyEdit>(page, "edtAmountRcvd");
  grpOverUnder = DistributionControl<QWidget>(page, "grpOverUnder");
  chkOverUnderAdj = DistributionControl<QCheckBox>(grpOverUnder, "chkOverUnderAdj");
  chkChange = DistributionControl<QCheckBox>(grpOverUnder, "chkChange");
  chkOverpayment = DistributionControl<QCheckBox>(grpOverUnder, "chkOverpayment");
  edtOverUnderAmount = ReadOnlyMoney(grpOverUnder, "edtOverUnderAmount");
  cbDiscounts = DistributionControl<QComboBox>(page, "cbDiscounts");
  cbDiscounts->setEnabled(false);
  frameTaxPaymentHeader = new TQVTaxBillPaymentHeaderFrame(page);

  auto* overUnder = new QGridLayout(grpOverUnder);
  overUnder->setContentsMargins(0, 0, 0, 0);
  overUnder->addWidget(new QLabel(QStringLiteral("Over/\nUnder"), grpOverUnder), 0, 0, 2, 1);
  overUnder->addWidget(new QLabel(QStringLiteral("Counter"), grpOverUnder), 0, 1);
  overUnder->addWidget(new QLabel(QStringLiteral("Change"), grpOverUnder), 0, 2);
  overUnder->addWidget(new QLabel(QStringLiteral("Refund\nDue"), grpOverUnder), 0, 3);
  overUnder->addWidget(chkOverUnderAdj, 1, 1);
  overUnder->addWidget(chkChange, 1, 2);
  overUnder->addWidget(chkOverpayment, 1, 3);
  overUnder->addWidget(new QLabel(QStringLiteral("Over/Under Amount:"), grpOverUnder), 2, 0, 1, 2);
  overUnder->addWidget(edtOverUnderAmount, 2, 2, 1, 2);

  FFeesLabel = new QLabel(QStringLiteral("Admin, P, I & C: "), page);
  FCollectFeeLabel = new QLabel(QStringLiteral("Cnty Admin:"), page);
  FOtherLabel = new QLabel(QStringLiteral("Other Payment:"), page);
  FReceivedLabel = new QLabel(QStringLiteral("Amount Received:"), page);
  auto* money = new QGridLayout();
  int row = 0;
  // The counter is captured by reference, so each call takes the next grid row. The nine calls
  // below fill rows 0 to 8, which puts the over/under group on row 9, the discounts on row 10 and
  // the stretch on row 11.
  const auto addRow = [&](QWidget* label, QWidget* field, QWidget* extra = nullptr) {
    money->addWidget(label, row, 0);
    money->addWidget(field, row, 1);
    if (extra) money->addWidget(extra, row, 2);
    ++row;
  };
  addRow(new QLabel(QStringLiteral("Total Payment:"), page), edtPayThisTotal, btnPayInFull);
  addRow(new QLabel(QStringLiteral("Total Base Tax Pay:"), page), edtTotalBaseTaxPay, btnEdit);
  addRow(new QLabel(QStringLiteral("Admin Fee:"), page), edtTotalAdminFee);
  addRow(new QLabel(QStringLiteral("Penalty:"), page), edtTotalPenalty);
  addRow(new QLabel(QStringLiteral("Interest:"), page), edtTotalInterest);
  addRow(FCollectFeeLabel, edtTotalCollectFee);
  addRow(FFeesLabel, editTotalFees, btnPIARecalc);
  addRow(FOtherLabel, edtOtherPayment);
  addRow(FReceivedLabel, edtAmountRcvd);
  money->addWidget(grpOverUnder, row++, 0, 1, 3);
  money->addWidget(cbDiscounts, row++, 0, 1, 2);
  // The empty row after the last field takes the spare height, so the rows above stay together
  // when the form grows.
  money->setRowStretch(row, 1);

  auto* bill = new QGridLayout();
  bill->addWidget(lbParcelNbr, 0, 0);
  bill->addWidget(lbTaxPeriod, 0, 1);
  bill->addWidget(lbParcelOwner, 1, 0, 1, 2);
  bill->addWidget(lbPropAddress, 2, 0, 1, 2);
  bill->addWidget(lbTotalTaxDue, 3, 0);
  bill->addWidget(lbTotalTaxAfter, 3, 1);

  auto* left = new QVBoxLayout();
  left->addLayout(bill);
  left->addLayout(money);
  auto* summary = new QHBoxLayout(page);
  summary->addLayout(left, 1);
  auto* headerGroup = new QGroupBox(QStringLiteral("Header Information"), page);
  headerGroup->setObjectName(QStringLiteral("grpHeaderInformation"));
  auto* headerLayout = new QVBoxLayout(headerGroup);
  headerLayout->setContentsMargins(2, 2, 2, 2);
  headerLayout->addWidget(frameTaxPaymentHeader);
  summary->addWidget(headerGroup, 1);

  // The levy page: the grid, its sums and the buttons that end an edit.
  FLevyLines = new TLevyLinesModel(this);
  cxgvTaxDetail = DistributionControl<QTableView>(tsLevyDistribution, "cxgvTaxDetail");
  cxgvTaxDetail->setModel(FLevyLines);
  // The delegate is given the base pay column alone, together with a factory that makes a currency
  // edit for its cells.
  cxgvTaxDetail->setItemDelegate(new TQorNumberCellDelegate(
      cxgvTaxDetail, {TLevyLinesModel::BasePayColumn}, [](QWidget* parent) { return new TQORCurrencyEdit(parent); }));
  cxgvTaxDetail->setAlternatingRowColors(true);
  cxgvTaxDetail->setSelectionMode(QAbstractItemView::SingleSelection);
  // All triggers include a change of the current cell, so moving to an editable cell opens its
  // editor at once. SetState counts on this when it selects the first row.
  cxgvTaxDetail->setEditTriggers(QAbstractItemView::AllEditTriggers);
  cxgvTaxDetail->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Has to follow the call for the whole header, which would otherwise set this column back to its
  // contents' width. The model must already be set too, since the column does not exist before
  // that.
  cxgvTaxDetail->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  cxgvTaxDetail->verticalHeader()->hide();
  // The filter catches Enter and Down on the last row; see eventFilter.
  cxgvTaxDetail->installEventFilter(this);
  edtyourPay = ReadOnlyMoney(tsLevyDistribution, "edtyourPay");
  edtDifference = ReadOnlyMoney(tsLevyDistribution, "edtDifference");
  edtAdminFee = ReadOnlyMoney(tsLevyDistribution, "edtAdminFee");
  btnCancel = DistributionButton(tsLevyDistribution, "btnCancel", "&Cancel");
  btnSetPayment = DistributionButton(tsLevyDistribution, "btnSetPayment", "Pa&y Distributed Amount");
  btnSave = DistributionButton(tsLevyDistribution, "btnSave", "&Save");
  auto* sums = new QGridLayout();
  sums->addWidget(new QLabel(QStringLiteral("Base Amount Distributed:"), tsLevyDistribution), 0, 0);
  sums->addWidget(edtyourPay, 0, 1);
  sums->addWidget(new QLabel(QStringLiteral("Still to be Distributed:"), tsLevyDistribution), 1, 0);
  sums->addWidget(edtDifference, 1, 1);
  sums->addWidget(new QLabel(QStringLiteral("Admin Fee to be Applied:"), tsLevyDistribution), 2, 0);
  sums->addWidget(edtAdminFee, 2, 1);
  auto* levyButtons = new QHBoxLayout();
  levyButtons->addStretch(1);
  for (auto* button : {btnSetPayment, btnSave, btnCancel}) levyButtons->addWidget(button);
  auto* levy = new QVBoxLayout(tsLevyDistribution);
  levy->addWidget(cxgvTaxDetail, 1);
  levy->addLayout(sums);
  levy->addLayout(levyButtons);

  // The bottom panel: navigation and the closing buttons.
  pnlBottom = DistributionControl<QWidget>(this, "pnlBottom");
  sbFirst = DistributionButton(pnlBottom, "sbFirst", "|<");
  sbPrior = DistributionButton(pnlBottom, "sbPrior", "<< &Prior Receipt");
  sbNext = DistributionButton(pnlBottom, "sbNext", "&Next Receipt >>");
  sbLast = DistributionButton(pnlBottom, "sbLast", ">|");
  btnPrintReceipt = DistributionButton(pnlBottom, "btnPrintReceipt", "P&ost Payment");
  btnBackToList = DistributionButton(pnlBottom, "btnBackToList", "&Back to List");
  auto* bottom = new QHBoxLayout(pnlBottom);
  for (auto* button : {sbFirst, sbPrior, sbNext, sbLast}) bottom->addWidget(button);
  bottom->addStretch(1);
  bottom->addWidget(btnPrintReceipt);
  bottom->addWidget(btnBackToList);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pcReceiptDetails, 1);
  layout->addWidget(pnlBottom);

  // The filter is what carries typed amounts to the entry, on leaving a box or on Enter. An edit
  // without it would show a value that the entry never gets.
  for (TQORCurrencyEdit* edit : MoneyEdits()) edit->installEventFilter(this);
  // Uses clicked and not toggled, because UpdateAdjust ticks the boxes from code. That does not
  // emit clicked, so a redraw cannot come back here as if the clerk had chosen.
  for (QCheckBox* box : {chkOverUnderAdj, chkChange, chkOverpayment})
    connect(box, &QCheckBox::clicked, this, [this, box] { AdjustmentChecked(box); });
  // Hands over the largest Currency value instead of a figure worked out here, so how much is
  // taken is left to the entry. There is no typed text to put back on a refusal, hence the empty
  // restore; the redraw runs either way and shows what the entry now holds.
  connect(btnPayInFull, &QPushButton::clicked, this, [this] {
    if (!FEntry) return;
    ApplyToEntry(
        btnPayInFull, [this] { FEntry->RecomputeDistributions(Currency::Max()); }, [] {}, mtError);
    FEntry->GetPublisher().UpdateUI();
    UpdateTaxAfter();
  });
  connect(btnPIARecalc, &QPushButton::clicked, this, [this] {
    if (FEntry)
      ApplyToEntry(
          btnPIARecalc, [this] { FEntry->ResetCustomTotals(); }, [] {}, mtError);
  });
  connect(btnEdit, &QPushButton::clicked, this, [this] { LevyDistributionClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(btnSetPayment, &QPushButton::clicked, this, [this] { SetPaymentClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  connect(btnPrintReceipt, &QPushButton::clicked, this, [this] { PostClick(); });
  // QDialog's reject() goes through the virtual done(), so going back to the list has to pass
  // CanClose as well.
  connect(btnBackToList, &QPushButton::clicked, this, [this] { reject(); });
  connect(sbFirst, &QPushButton::clicked, this, [this] { MoveTo(0); });
  connect(sbLast, &QPushButton::clicked, this, [this] { MoveTo(FList.CountSelected() - 1); });
  // On the first receipt this asks for index -1, and the next button on the last one asks for the
  // count. MoveTo ignores both.
  connect(sbPrior, &QPushButton::clicked, this, [this] { MoveTo(SelectedIndexOfEntry() - 1); });
  connect(sbNext, &QPushButton::clicked, this, [this] { MoveTo(SelectedIndexOfEntry() + 1); });
  // This signal also fires when code changes the selection, not only when the clerk does. The test
  // for an entry covers changes made before the first DisplayData.
  connect(frameTaxPaymentHeader->cbpaymentType, &QComboBox::currentIndexChanged, this, [this] {
    if (FEntry && frameTaxPaymentHeader->cbpaymentType->currentText().startsWith(QLatin1Char('Z')))
      LevyDistributionClick();
  });
  // An empty text means the row's new amount was taken. The sums are worked out again in both
  // cases, so that the totals and buttons match what the rows hold after a refusal too.
  FLevyLines->OnRowPayChanged = [this](const std::string& refusal) {
    if (!refusal.empty()) MsgDlg(refusal, mtError, TMsgDlgButtons{mbOK}, 0);
    RecalcGrid(false);
  };
  resize(900, 560);
}

// The entry lives on in the pay list after the form is gone, so its publisher must drop the
// updater first. The updater is shared and may itself outlive the form, which is why it is
// detached as well.
TQVTaxBillPaymentDistributionForm::~TQVTaxBillPaymentDistributionForm() {
  if (FEntry) FEntry->GetPublisher().UnSubscribe(FUpdater.get());
  FUpdater->DetachUI();
}

// Switches the form to another entry. The order matters: the old subscription ends, the new one
// starts, the layout is set for the list's mode, and only then do the publishers fill the screen.
void TQVTaxBillPaymentDistributionForm::DisplayData(TTaxReceiptPayment& entry) {
  FList.SetBatchPayReceipt(&entry);
  // Must come before FEntry changes, while the old entry can still be reached. Otherwise changes
  // to the previous receipt would go on redrawing this form.
  if (FEntry) FEntry->GetPublisher().UnSubscribe(FUpdater.get());
  FEntry = &entry;
  entry.GetPublisher().Subscribe(FUpdater);
  SetupLayout();
  lbParcelNbr->setText(ToQString(entry.ParcelNbr));
  // Only this kind of payment has a tax period here; for others the label stays empty.
  const auto* bill = dynamic_cast<const TQVTaxReceiptPayment*>(&entry);
  lbTaxPeriod->setText(ToQString(bill ? bill->TaxPeriod : std::string()));
  lbParcelOwner->setText(ToQString(entry.OwnerName));
  lbPropAddress->setText(ToQString(entry.PropAddress));
  lbTotalTaxDue->setText(QStringLiteral("Tax+Admin Due is: ") + MoneyText(entry.FullPaymentTotalDueCurrent));
  frameTaxPaymentHeader->cbpaymentType->setEnabled(!FList.GetPILTPayList());
  // Sent after Subscribe, so that this form's updater is among those told and the boxes show the
  // new entry.
  entry.GetPublisher().UpdateAll();
  FList.GetPublisher().UpdateAll();
  // Enters the current state again, not a new one, so the page, the buttons and, in levy edit, the
  // sums are worked out for the entry just shown.
  SetState(FState);
  UpdateNavigation();
  UpdateTaxAfter();
}

// Fits the fields to the list's mode. One bill and cashier show both the other payment and the
// amount received, agent per bill shows only the amount received, and an escrow batch shows
// neither and also hides the over/under group.
void TQVTaxBillPaymentDistributionForm::SetupLayout() {
  const uint8_t mode = FList.GetMode();
  const bool agent = pay_list_mode::IsAgent(mode);
  frameTaxPaymentHeader->SetupLayout(FList);
  frameTaxPaymentHeader->lblBatchCaption->setVisible(mode != pay_list_mode::OneBill);
  grpOverUnder->setVisible(mode != pay_list_mode::EscrowBatch);
  const bool other = mode == pay_list_mode::OneBill || mode == pay_list_mode::Cashier;
  FOtherLabel->setVisible(other);
  edtOtherPayment->setVisible(other);
  const bool received = other || mode == pay_list_mode::AgentPerBill;
  FReceivedLabel->setVisible(received);
  edtAmountRcvd->setVisible(received);
  // Agent modes keep the two amounts on view but closed to typing, and lose the two buttons that
  // would recompute them.
  edtPayThisTotal->setReadOnly(agent);
  edtAmountRcvd->setReadOnly(agent);
  btnPayInFull->setVisible(!agent);
  btnPIARecalc->setVisible(!agent);
  btnPrintReceipt->setText(FPostMode ? QStringLiteral("P&ost Payment") : QStringLiteral("&Save"));
  // Asked with a zero fee, because this step looks at the list alone. UpdateBillSummary asks again
  // with the entry's own fee and may bring the row back.
  ShowCollectFee(ShowsCollectFee(Currency()));
}

// Keeps the label of the fee sum in step with the row: the "C" goes when the collect fee is
// hidden. The sum itself counts that fee in both cases.
void TQVTaxBillPaymentDistributionForm::ShowCollectFee(bool shown) {
  FCollectFeeLabel->setVisible(shown);
  edtTotalCollectFee->setVisible(shown);
  FFeesLabel->setText(shown ? QStringLiteral("Admin, P, I & C: ") : QStringLiteral("Admin, P & I"));
}

// Redraws the three choices from the entry, never from what was clicked. A box is ticked only if
// the adjustment is not zero and the type is its own, so at most one is ticked: 5.00 as change
// returned ticks chkChange, while 0.00 ticks none, whatever type the entry holds.
void TQVTaxBillPaymentDistributionForm::UpdateAdjust() {
  if (!FEntry) return;
  const auto show = [this](QCheckBox* box, TPayDifferentialType type) {
    box->setChecked(!FEntry->GetAdjustment().IsZero() && FEntry->GetAdjustmentType() == type);
    // Enabling is separate from ticking: adjustments must be allowed at all, and this type must be
    // among those valid for the entry now.
    box->setEnabled(FEntry->GetAdjustmentAllowed() && FEntry->GetValidAdjustmentTypes().Contains(type));
  };
  show(chkOverUnderAdj, TPayDifferentialType::dtAdjustment);
  show(chkChange, TPayDifferentialType::dtChangeReturned);
  show(chkOverpayment, TPayDifferentialType::dtRefundDue);
  edtOverUnderAmount->setText(MoneyText(FEntry->GetAdjustment()));
}

// Copies one way, from the entry to the screen, so any text not yet given to the entry is
// overwritten. The entry also says which of the fee boxes may be changed.
void TQVTaxBillPaymentDistributionForm::UpdateBillSummary() {
  if (!FEntry) return;
  TTaxReceiptPayment& entry = *FEntry;
  edtPayThisTotal->SetCurrencyValue(entry.Totalpayment);
  edtTotalBaseTaxPay->setText(MoneyText(entry.GetBasePay()));
  edtTotalAdminFee->SetCurrencyValue(entry.Totaladminfee);
  edtTotalPenalty->SetCurrencyValue(entry.Totalpenalty);
  edtTotalInterest->SetCurrencyValue(entry.Totalinterest);
  edtTotalCollectFee->SetCurrencyValue(entry.Totalcollectfee);
  ShowCollectFee(ShowsCollectFee(entry.Totalcollectfee));
  // Admin 2.00, penalty 5.00, interest 1.50 and collect fee 0.00 show as 8.50.
  editTotalFees->setText(
      MoneyText(entry.Totaladminfee + entry.Totalpenalty + entry.Totalinterest + entry.Totalcollectfee));
  edtOtherPayment->SetCurrencyValue(entry.GetOtherPayment());
  edtAmountRcvd->SetCurrencyValue(entry.GetAmountReceived());
  edtTotalAdminFee->setEnabled(entry.GetAdminFeeChangeAllowed());
  edtTotalInterest->setEnabled(entry.GetInterestChangeAllowed());
  edtTotalCollectFee->setEnabled(entry.GetCollectFeeChangeAllowed());
  edtTotalPenalty->setEnabled(entry.GetPenaltyChangeAllowed());
  // The opposite of the condition RecalcGrid sets for Save and Pay: while the entry allows a
  // distribution, this button is off.
  btnPIARecalc->setEnabled(!entry.GetDistributionAllowed());
  btnEdit->setEnabled(true);
  UpdateTaxAfter();
}

void TQVTaxBillPaymentDistributionForm::UpdateDistributionGrid() { FLevyLines->Load(FEntry); }

// Shows what would still be due after this payment. With 105.00 due and 52.00 from
// GetBasePayPlusAdmin(), the label reads 53.00. Penalty and interest are not subtracted here as
// amounts of their own.
void TQVTaxBillPaymentDistributionForm::UpdateTaxAfter() {
  if (FEntry)
    lbTotalTaxAfter->setText(QStringLiteral("Tax+Admin After: ") +
                             MoneyText(FEntry->FullPaymentTotalDueCurrent - FEntry->GetBasePayPlusAdmin()));
}

// The one place where FState changes, so that page, title and buttons follow it. It neither
// applies nor reverts the rows; the callers do that.
void TQVTaxBillPaymentDistributionForm::SetState(TState state) {
  FState = state;
  const bool editing = state == stLevyEdit;
  if (editing) {
    pcReceiptDetails->setCurrentWidget(tsLevyDistribution);
    // Besides the sums, this decides whether Save or Pay Distributed Amount is enabled, so it has
    // to run on every entry into the edit.
    RecalcGrid(false);
    cxgvTaxDetail->setFocus();
    if (FLevyLines->rowCount() > 0) cxgvTaxDetail->setCurrentIndex(FLevyLines->index(0, TLevyLinesModel::BasePayColumn));
  } else {
    edtyourPay->clear();
    edtDifference->clear();
    pcReceiptDetails->setCurrentWidget(tsPaymentSummary);
  }
  for (QPushButton* button : {btnPrintReceipt, btnBackToList, sbPrior, sbNext}) button->setEnabled(!editing);
  // With the bottom panel hidden, the clerk cannot move to another receipt or post while rows are
  // half edited.
  pnlBottom->setVisible(!editing);
  setWindowTitle(editing ? QStringLiteral("Tax Receipt Distribution Edit") : QStringLiteral("Tax Receipt Distribution"));
  // Comes last because the loop above enables prior and next without regard to position; this call
  // switches them off again at the ends of the list.
  UpdateNavigation();
}

// With load it only hands the rows over and returns, leaving sums and buttons as they were.
// Without load it compares the rows with the entry's base pay, asks the database for the admin fee
// and sets the two buttons. Other methods then read those buttons as the outcome.
void TQVTaxBillPaymentDistributionForm::RecalcGrid(bool load) {
  if (!FEntry) return;
  Currency sum;
  // The call also fills sum with the rows' total; the text it returns goes to the procedure below.
  const std::string basePayList = FLevyLines->BasePayList(sum);
  if (load) {
    FLevyLines->Apply();
    return;
  }
  // With a base pay of 100.00 and rows adding up to 80.00, 20.00 is still to be distributed. Rows
  // adding up to 110.00 give -10.00, which counts as unbalanced just the same.
  const Currency difference = FEntry->GetBasePay() - sum;
  edtDifference->setText(MoneyText(difference));
  edtyourPay->setText(MoneyText(sum));
  bool recalculated = true;
  try {
    auto* rows = Storage()->JxTaxpayParbasepayExec(FEntry->GetBillID(), FEntry->PayoffDate, sum, "N", basePayList, "",
                                                   NullString);
    // The fee is read from a single row, so no result, no rows or several rows all count as a
    // failure.
    if (!rows || rows->Count() != 1) throw EAssertionFailed("Unexpected ParBasePay result");
    edtAdminFee->setText(MoneyText(rows->GetItem(0)->TOTALADMINFEE));
  } catch (const std::exception& error) {
    // A fee that could not be worked out must not be applied.
    recalculated = false;
    edtAdminFee->clear();
    // A lost connection that has already been handled gets no second message.
    if (!HandledAsConnectionLoss(error)) MsgDlg("Could not recalculate admin fee", mtError, TMsgDlgButtons{mbOK}, 0);
  }
  // If the fee is unknown or the entry allows no distribution, both buttons go off. Otherwise
  // exactly one is on: Save when the difference is zero, Pay Distributed Amount when it is not.
  const bool allowed = recalculated && FEntry->GetDistributionAllowed();
  btnSave->setEnabled(allowed && difference.IsZero());
  btnSetPayment->setEnabled(allowed && !difference.IsZero());
}

void TQVTaxBillPaymentDistributionForm::LevyDistributionClick() {
  // Agent modes only look at the levies. FState stays on summary, so the bottom panel remains and
  // PostClick can lead back.
  if (pay_list_mode::IsAgent(FList.GetMode())) {
    pcReceiptDetails->setCurrentWidget(tsLevyDistribution);
    return;
  }
  SetState(stLevyEdit);
}

// Takes a balanced spread. The sums are worked out first so that the test of the button below
// speaks for the rows as they are now.
void TQVTaxBillPaymentDistributionForm::SaveClick() {
  RecalcGrid(false);
  if (!btnSave->isEnabled()) return;
  if (FLevyLines->RowsModified()) RecalcGrid(true);
  // The rows have to be applied before this, because the entry recomputes from its base amounts.
  // On a refusal the form stays in levy edit, so the clerk can correct the rows.
  if (!ApplyToEntry(
          btnSave, [this] { FEntry->RecomputeFromBase(); }, [] {}, mtError))
    return;
  SetState(stSummary);
  FEntry->GetPublisher().UpdateUI();
  UpdateTaxAfter();
}

// Takes a spread that need not match the base pay, and lets the payment follow from it. If the
// distributions were modified, the clerk has to confirm first.
void TQVTaxBillPaymentDistributionForm::SetPaymentClick() {
  if (FEntry->GetDistributionsModified() &&
      MsgDlg("The amount distributed plus Admin Fee does not balance to the Total Payment entered.  Do you wish to "
             "continue?",
             mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  RecalcGrid(false);
  // Either button will do, because the recalculation may have found the rows in balance and moved
  // the permission from this button to Save. Both off means that the fee failed or no distribution
  // is allowed.
  if (!btnSetPayment->isEnabled() && !btnSave->isEnabled()) return;
  Currency sum;
  // Called only for the total it puts in sum. A negative total ends the attempt and leaves the
  // edit open; zero goes through.
  FLevyLines->BasePayList(sum);
  if (sum < Currency()) return;
  // Unchanged rows have nothing to hand over, so the entry is not recomputed and the edit just
  // ends.
  if (FLevyLines->RowsModified()) {
    FLevyLines->Apply();
    if (!ApplyToEntry(
            btnSetPayment, [this] { FEntry->RecomputeFromBase(); }, [] {}, mtError))
      return;
  }
  SetState(stSummary);
  FEntry->GetPublisher().UpdateUI();
  UpdateTaxAfter();
}

// Ends the edit and has the model put its rows back, without asking the entry to recompute.
void TQVTaxBillPaymentDistributionForm::CancelClick() {
  SetState(stSummary);
  FLevyLines->Revert();
}

// For an agent on the levy page this button only returns to the summary. Elsewhere it asks to
// close, with Accepted in post mode and RetryResult otherwise, and done() may still refuse.
void TQVTaxBillPaymentDistributionForm::PostClick() {
  if (pay_list_mode::IsAgent(FList.GetMode()) && pcReceiptDetails->currentWidget() == tsLevyDistribution) {
    pcReceiptDetails->setCurrentWidget(tsPaymentSummary);
    return;
  }
  done(FPostMode ? QDialog::Accepted : RetryResult);
}

// Finds the entry by its address. An entry shown but not selected in the list gives -1.
int TQVTaxBillPaymentDistributionForm::SelectedIndexOfEntry() const {
  for (int i = 0; i < FList.CountSelected(); ++i)
    if (FList.GetSelectedPayment(i) == FEntry) return i;
  return -1;
}

// Takes an index among the selected payments. An entry outside the selection has no neighbours, so
// that is an error, while a target past either end is ignored: with 3 selected, index 3 does
// nothing.
void TQVTaxBillPaymentDistributionForm::MoveTo(int selectedIndex) {
  if (SelectedIndexOfEntry() < 0) throw EAssertionFailed("Payment index not found");
  if (selectedIndex < 0 || selectedIndex >= FList.CountSelected()) return;
  DisplayData(*FList.GetSelectedPayment(selectedIndex));
  FocusFirstBox();
}

// The first box a clerk fills: the check number, as on moving to another
// receipt.
void TQVTaxBillPaymentDistributionForm::FocusFirstBox() {
  // Asks for visibility relative to the form, because RunDistributionForm calls this before the
  // form is on screen, when isVisible() would still be false.
  if (frameTaxPaymentHeader->isVisibleTo(this)) frameTaxPaymentHeader->edtCheckNumber->setFocus();
}

// With 3 selected receipts, index 0 enables next and last, and index 2 enables first and prior.
// Index -1 enables none of them.
void TQVTaxBillPaymentDistributionForm::UpdateNavigation() {
  const int index = SelectedIndexOfEntry();
  const int last = FList.CountSelected() - 1;
  const bool summary = FState == stSummary;
  sbPrior->setEnabled(summary && index > 0);
  sbFirst->setEnabled(summary && index > 0);
  sbNext->setEnabled(summary && index >= 0 && index < last);
  sbLast->setEnabled(summary && index >= 0 && index < last);
  // Enter thus walks the clerk through the receipts, and only on the last one does it fall to the
  // post button.
  QPushButton* defaultButton = index >= 0 && index < last ? sbNext : btnPrintReceipt;
  btnPrintReceipt->setDefault(defaultButton == btnPrintReceipt);
  sbNext->setDefault(defaultButton == sbNext);
}

// Call once per form, after DisplayData: each call would add the connections below again.
void TQVTaxBillPaymentDistributionForm::StartLevyPageRun() {
  LevyDistributionClick();
  // Has to follow LevyDistributionClick, whose SetState ends in UpdateNavigation and sets another
  // default button.
  btnSetPayment->setDefault(true);
  FLevyPageRun = true;
  // Either way out of the levy edit also ends the run.
  for (QPushButton* button : {btnSave, btnSetPayment})
    connect(button, &QPushButton::clicked, this, [this] {
      if (FState == stSummary) done(QDialog::Rejected);
    });
}

void TQVTaxBillPaymentDistributionForm::keyPressEvent(QKeyEvent* event) {
  if (FLevyPageRun && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Esc would otherwise ask the dialog to reject, which CanClose refuses during a levy edit. The
    // test for visibility limits this to the levy page, and with neither button usable Esc keeps
    // its usual meaning.
    for (QPushButton* button : {btnSetPayment, btnSave}) {
      if (button->isVisible() && button->isEnabled()) {
        button->click();
        event->accept();
        return;
      }
    }
  }
  TQorSecondaryForm::keyPressEvent(event);
}

// The tests run in order and the first that fails shows its message. They hold for leaving without
// posting too, since rejecting also comes through done().
bool TQVTaxBillPaymentDistributionForm::CanClose() {
  if (FState == stLevyEdit) {
    MsgDlg("You cannot close this form while editing grid values.", mtError, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  if (!FEntry) return true;
  // A zero amount is refused only if something is due; a bill with 0.00 due may be closed with
  // nothing received.
  if (FEntry->FullPaymentTotalDueCurrent > Currency() && FEntry->GetAmountReceived().IsZero()) {
    MsgDlg("You may not make a payment of zero.  Please recheck your payment amount.", mtError, TMsgDlgButtons{mbOK},
           0);
    return false;
  }
  if (!FEntry->DistributionsInBalance()) {
    MsgDlg("The Total Base Tax Pay must equal the Pay This Total.  Please adjust the distributions, or the Pay This "
           "Total",
           mtInformation, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  return true;
}

// QDialog's accept() and reject() both end here, so one check covers them. A refusal does not call
// the base, and the modal loop goes on.
void TQVTaxBillPaymentDistributionForm::done(int result) {
  if (CanClose()) TQorSecondaryForm::done(result);
}

bool TQVTaxBillPaymentDistributionForm::eventFilter(QObject* watched, QEvent* event) {
  // The result is not needed, since a refused value has already been put back. The event is passed
  // on, as the edit needs it for its own focus handling.
  if (FEntry && event->type() == QEvent::FocusOut && watched != cxgvTaxDetail) ApplyMoneyEdit(watched);
  if (FEntry && event->type() == QEvent::KeyPress && IsMoneyEdit(watched)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter in the total hands it over even when it is unchanged, unlike ApplyMoneyEdit. Success
    // moves the focus to the post button, so posting takes a second Enter. The key is consumed
    // either way, so the default button does not act on the first.
    if (watched == edtPayThisTotal && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      if (ApplyToEntry(
              edtPayThisTotal, [this] { FEntry->SetTotalpayment(edtPayThisTotal->GetCurrencyValue()); },
              [this] { edtPayThisTotal->SetCurrencyValue(FEntry->Totalpayment); }, mtError))
        btnPrintReceipt->setFocus();
      return true;
    }
    // A refused amount keeps the focus; the default button must not act on
    // the entry as it was.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ApplyMoneyEdit(watched)) return true;
  }
  if (event->type() == QEvent::KeyPress && watched == cxgvTaxDetail) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // In an empty grid the current row is -1 and the row count less one is also -1, so the keys
    // leave it for the button as well.
    const bool lastRow = cxgvTaxDetail->currentIndex().row() == FLevyLines->rowCount() - 1;
    if ((key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) && lastRow) {
      btnSetPayment->setFocus();
      return true;
    }
  }
  return TQorSecondaryForm::eventFilter(watched, event);
}

bool TQVTaxBillPaymentDistributionForm::IsMoneyEdit(const QObject* control) const {
  for (const QObject* edit : MoneyEdits())
    if (edit == control) return true;
  return false;
}

// A further money edit has to be added here, with the array size, and in ApplyMoneyEdit. The first
// gives it the event filter, the second its setter.
std::array<TQORCurrencyEdit*, 7> TQVTaxBillPaymentDistributionForm::MoneyEdits() const {
  return {edtPayThisTotal,    edtTotalAdminFee, edtTotalPenalty, edtTotalInterest,
          edtTotalCollectFee, edtOtherPayment,  edtAmountRcvd};
}

// Needs an entry; eventFilter checks that before calling. Each box is paired with the entry's
// setter and with a way to read the value back.
bool TQVTaxBillPaymentDistributionForm::ApplyMoneyEdit(QObject* control) {
  TTaxReceiptPayment& entry = *FEntry;
  // A refusal shows the value the rules hold after it: some refusals put
  // the amount received back to the amount due.
  const auto apply = [&](TQORCurrencyEdit* edit, void (TTaxReceiptPayment::*setter)(Currency),
                         const std::function<Currency()>& current) {
    // Merely passing through a box must not call the setter, which could set off the entry's rules
    // for no change.
    if (edit->GetCurrencyValue() == current()) return true;
    return ApplyToEntry(
        edit, [&] { (entry.*setter)(edit->GetCurrencyValue()); }, [&] { edit->SetCurrencyValue(current()); }, mtError);
  };
  if (control == edtPayThisTotal)
    return apply(edtPayThisTotal, &TTaxReceiptPayment::SetTotalpayment, [&] { return entry.Totalpayment; });
  if (control == edtOtherPayment)
    return apply(edtOtherPayment, &TTaxReceiptPayment::SetOtherPayment, [&] { return entry.GetOtherPayment(); });
  if (control == edtAmountRcvd)
    return apply(edtAmountRcvd, &TTaxReceiptPayment::SetAmountreceived, [&] { return entry.GetAmountReceived(); });
  if (control == edtTotalAdminFee)
    return apply(edtTotalAdminFee, &TTaxReceiptPayment::SetTotaladminfee, [&] { return entry.Totaladminfee; });
  if (control == edtTotalPenalty)
    return apply(edtTotalPenalty, &TTaxReceiptPayment::SetTotalpenalty, [&] { return entry.Totalpenalty; });
  if (control == edtTotalInterest)
    return apply(edtTotalInterest, &TTaxReceiptPayment::SetTotalinterest, [&] { return entry.Totalinterest; });
  if (control == edtTotalCollectFee)
    return apply(edtTotalCollectFee, &TTaxReceiptPayment::SetTotalcollectfee, [&] { return entry.Totalcollectfee; });
  // A control that is no money edit has nothing to refuse, so leaving it counts as success.
  return true;
}

// All changes to the entry's amounts from the summary page come this way. The tenders are told
// after a refusal as well, because the rules may have moved amounts even then.
bool TQVTaxBillPaymentDistributionForm::ApplyToEntry(QWidget* control, const std::function<void()>& apply,
                                                     const std::function<void()>& restore, TMsgDlgType boxType) {
  const bool applied = ApplyOrRestore(control, apply, restore, boxType);
  TellMovedTenders(FList);
  return applied;
}

void TQVTaxBillPaymentDistributionForm::AdjustmentChecked(QCheckBox* box) {
  // Clicking a ticked box clears it, which is not a choice of type. Redrawing from the entry puts
  // the tick back, so the type changes only by ticking another box.
  if (!FEntry || !box->isChecked()) {
    UpdateAdjust();
    return;
  }
  const TPayDifferentialType type = box == chkOverUnderAdj ? TPayDifferentialType::dtAdjustment
                                    : box == chkChange     ? TPayDifferentialType::dtChangeReturned
                                                           : TPayDifferentialType::dtRefundDue;
  // A refusal redraws the boxes from the entry, which clears the tick the clerk has just made.
  ApplyToEntry(
      box, [&] { FEntry->SetAdjustmentType(type); }, [this] { UpdateAdjust(); }, mtError);
  FEntry->GetPublisher().UpdateUI();
}

namespace {

// The position counts through all payments in the list, whereas moving inside the form counts only
// the selected ones. If the entry shown is not selected, the navigation buttons stay off.
int RunDistributionForm(TTaxReceiptPayments& list, int position, bool postMode, bool levyPage) {
  TQVTaxBillPaymentDistributionForm form(list, postMode);
  form.DisplayData(*list.GetPayments(position));
  if (levyPage)
    form.StartLevyPageRun();
  else
    form.FocusFirstBox();
  const int result = form.exec();
  // The result is already taken, so this only tidies up: it returns the form to summary and has
  // the model revert its rows before the form is destroyed.
  if (levyPage) form.CancelClick();
  return result;
}

}  // namespace

int ShowReceiptsSummaryForm(TTaxReceiptPayments& list, int position, bool postMode) {
  return RunDistributionForm(list, position, postMode, false);
}

// Save and Pay end this run with Rejected, so the result does not tell whether a spread was taken.
// Cancel only leads to the summary page, from where the form can still be closed with the bottom
// buttons.
int ShowTaxLevyDistribForm(TTaxReceiptPayments& list, int position, bool postMode) {
  return RunDistributionForm(list, position, postMode, true);
}
