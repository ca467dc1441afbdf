/*
 * Shows the tax-bill and collection options on one scrolling page and writes them back to the
 * option record that Options() returns. The constructor builds the controls, lays them out in
 * captioned boxes and fills FMoneyFields, the table that LoadOptions, the exit handlers and
 * ValidateUpdates share for the money boxes. Values come in through LoadOptions and go out through
 * StoreOptions, so a new option needs a line in both. CheckMoneyField resets a refused amount from
 * the stored option and leaves the message to its caller. ValidateUpdates belongs before
 * StoreOptions, which checks no amounts itself.
 */
#include "admin/screens/collections_prefs_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/screens/panel_helpers.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration CollectionsPrefsRegistration = PanelRegistration<TQVSysPrefTBCForm>("TQVSysPrefTBCForm");

TQORCurrencyEdit* NewMoneyEdit(QWidget* parent, const char* name) {
  auto* edit = new TQORCurrencyEdit(parent);
  edit->setObjectName(name);
  return edit;
}

// The rows are made as children of the page and move into the box here. For radio buttons that
// matters: Qt lets sibling radio buttons exclude one another, so a pair needs a box of its own, or
// picking an ePay choice would clear the name-search choice.
QGroupBox* NewGroup(QWidget* parent, const char* title, std::initializer_list<QWidget*> rows) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  auto* layout = new QVBoxLayout(group);
  for (QWidget* row : rows) {
    row->setParent(group);
    layout->addWidget(row);
  }
  return group;
}

}  // namespace

TQVSysPrefTBCForm::TQVSysPrefTBCForm() {
  setObjectName("TQVSysPrefTBCForm");
  ckPayPromptDetail = NewCheckBox(this, "ckPayPromptDetail", "Always prompt for Detail on Pay Tax Bill");
  ckTrackBankruptcies = NewCheckBox(this, "ckTrackBankruptcies", "Track Bankruptcies");
  rbTBCByOwner = NewRadioButton(this, "rbTBCByOwner", "Quick Search by Owner");
  rbTBCByTaxpayer = NewRadioButton(this, "rbTBCByTaxpayer", "Quick Search by Taxpayer");
  ckbDTTransferInclICFT = NewCheckBox(this, "ckbDTTransferInclICFT", "IFT-CFT Transfers to County");
  ckbdtTransferInclBLL = NewCheckBox(this, "ckbdtTransferInclBLL", "BLLs and LHIs Transfer to County");
  ckbdtTransferInclPP = NewCheckBox(this, "ckbdtTransferInclPP", "Personal Property Transfer to County");
  edtTaxReceiptPrefix = NewUpperCaseEdit(this, "edtTaxReceiptPrefix");
  edtTaxReceiptPrefix->setMaxLength(1);
  edtNbrofTaxReceipts = NewCountEdit(this, "edtNbrofTaxReceipts", 2);
  edtNbrofTaxReceipts->SetNoNumberMessage(ReceiptCountNotANumber);
  rbEPayUnpaid = NewRadioButton(this, "rbEPayUnpaid", "Payments on Unpaid Bills Only ");
  rbEPayReturnRcpts = NewRadioButton(this, "rbEPayReturnRcpts", "Allow Overpayment on Paid in Full Bills ");
  ckbAdjDiscount = NewCheckBox(this, "ckbAdjDiscount", "ePay Adj Discount if over");
  ckbRefundAllOverpay = NewCheckBox(this, "ckbRefundAllOverpay", "ePay Refund All Over Pay");
  edtMaxAdjustment = NewMoneyEdit(this, "edtMaxAdjustment");
  edtMinAdjustment = NewMoneyEdit(this, "edtMinAdjustment");
  edtMaxChangeReturned = NewMoneyEdit(this, "edtMaxChangeReturned");
  edtMaxPIAAdjustment = NewMoneyEdit(this, "edtMaxPIAAdjustment");
  ckbInterestChangesAllowed = NewCheckBox(this, "ckbInterestChangesAllowed", "Interest");
  ckbPenaltyChangesAllowed = NewCheckBox(this, "ckbPenaltyChangesAllowed", "Penalty");
  ckbAdminFeeChangesAllowed = NewCheckBox(this, "ckbAdminFeeChangesAllowed", "Admin Fee");
  // Hidden but still live: LoadOptions fills this box and StoreOptions writes it back, so the
  // stored value survives a save. Without the load line, a save would store it as unticked.
  ckbAdminFeeChangesAllowed->hide();
  // In a hidden box of their own, so that they join no group of the page.
  auto* unused = new QWidget(this);
  unused->setObjectName("pnlUnused");
  unused->hide();
  rbCalcMBOR = NewRadioButton(unused, "rbCalcMBOR", "Calculate tax using Certified TV");
  rbCalcFinal = NewRadioButton(unused, "rbCalcFinal", "Calculate tax using the Final TV");
  cbFeeAuthority = new QComboBox(unused);
  cbFeeAuthority->setObjectName("cbFeeAuthority");
  cbFeeAuthority->addItems({"ALL", "AdValorum", "DNR", "IFT/CFT", "Retired", "TIFA"});

  auto* receipts = new QGroupBox("Receipts", this);
  auto* receiptsLayout = new QGridLayout(receipts);
  // The label is a child of the box that owns the grid, and the field moves into that box when the
  // grid takes it. The buddy makes the caption's & letter work: the shortcut in "Payment &Prefix"
  // puts the focus in the prefix box.
  const auto addLabelled = [](QGridLayout* grid, int row, const char* caption, QWidget* field) {
    auto* label = new QLabel(QString::fromLatin1(caption), grid->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
  };
  addLabelled(receiptsLayout, 0, "Payment &Prefix", edtTaxReceiptPrefix);
  addLabelled(receiptsLayout, 1, "&Number of Payment Receipts", edtNbrofTaxReceipts);
  edtTaxReceiptPrefix->setMaximumWidth(40);
  edtNbrofTaxReceipts->setMaximumWidth(40);

  auto* adjustments = new QGroupBox("Payment Adjustments", this);
  auto* adjustmentsLayout = new QGridLayout(adjustments);
  addLabelled(adjustmentsLayout, 0, "Max Over Payment:", edtMaxAdjustment);
  addLabelled(adjustmentsLayout, 1, "Max Under Payment:", edtMinAdjustment);
  addLabelled(adjustmentsLayout, 2, "Max $ Change to Taxpayer:", edtMaxChangeReturned);
  addLabelled(adjustmentsLayout, 3, "Max $ Adjustment", edtMaxPIAAdjustment);
  adjustmentsLayout->addWidget(new QLabel("Allow Adjustments To:", adjustments), 4, 0);
  auto* allowed = new QVBoxLayout;
  allowed->addWidget(ckbInterestChangesAllowed);
  allowed->addWidget(ckbPenaltyChangesAllowed);
  allowed->addWidget(ckbAdminFeeChangesAllowed);
  adjustmentsLayout->addLayout(allowed, 4, 1);

  auto* layout = new QVBoxLayout(ScrolledPageContent(this));
  layout->addWidget(NewPanelCaption(this, "Tax Bills and Collections Workspace"));
  layout->addWidget(NewGroup(this, "Cashiering", {ckPayPromptDetail, ckTrackBankruptcies}));
  layout->addWidget(NewGroup(this, "Tax Bill Name Search", {rbTBCByOwner, rbTBCByTaxpayer}));
  layout->addWidget(
      NewGroup(this, "Transfers to County", {ckbDTTransferInclICFT, ckbdtTransferInclBLL, ckbdtTransferInclPP}));
  layout->addWidget(receipts);
  layout->addWidget(NewGroup(this, "ePay", {rbEPayUnpaid, rbEPayReturnRcpts, ckbAdjDiscount, ckbRefundAllOverpay}));
  layout->addWidget(adjustments);
  layout->addStretch(1);

  // An entry ties an editor to the getter of its stored value and to the texts of its refusal. The
  // setters are not in the table, so a further money option also needs its line in StoreOptions.
  // Despite its name, edtMinAdjustment holds a ceiling, as its caption "Max Under Payment:" says.
  // The table must be filled before the loop below connects the handlers.
  FMoneyFields = {{edtMaxAdjustment, &TCustomSysOption::GetReceiptMaxAdjust, &MaxOverPaymentTexts},
                  {edtMinAdjustment, &TCustomSysOption::GetReceiptMinAdjust, &MaxUnderPaymentTexts},
                  {edtMaxChangeReturned, &TCustomSysOption::GetReceiptMaxChange, &MaxChangeReturnedTexts},
                  {edtMaxPIAAdjustment, &TCustomSysOption::GetReceiptMaxPIAChange, &MaxAdjustmentTexts}};
  for (const TMoneyField& field : FMoneyFields) {
    // The lambda copies the entry, so it does not depend on where the vector keeps its elements.
    connect(field.edit, &TQorComboEdit::OnExit, this, [this, field] {
      const std::string refusal = CheckMoneyField(field);
      if (!refusal.empty()) MsgDlg(refusal, mtError, TMsgDlgButtons{mbOK}, 0);
    });
  }
  connect(edtNbrofTaxReceipts, &TQorComboEdit::OnExit, this, [this] { CheckReceiptCount(); });
}

void TQVSysPrefTBCForm::LoadOptions() {
  TSysOption& options = Options();
  ckPayPromptDetail->setChecked(options.GetPayPromptDetail());
  ckTrackBankruptcies->setChecked(options.GetTrackBankruptcies());
  // Anything but "O", an empty preference included, shows as Taxpayer and is stored as "T" at the
  // next save. Qt does not let the checked button of an exclusive pair be unchecked directly; one
  // of the two calls below passes true, and that one switches the other button off.
  const bool byOwner = options.GetTaxBillNameSearchPref() == "O";
  rbTBCByOwner->setChecked(byOwner);
  rbTBCByTaxpayer->setChecked(!byOwner);
  ckbDTTransferInclICFT->setChecked(options.GetwgTransferInclICFT());
  ckbdtTransferInclBLL->setChecked(options.GetwgTransferInclBLL());
  ckbdtTransferInclPP->setChecked(options.GetwgTransferInclPP());
  edtTaxReceiptPrefix->setText(ToQString(options.GetReceiptPrefix()));
  edtNbrofTaxReceipts->SetText(std::to_string(options.GetReceiptNbrtoPrint()));
  // Two separate options feed this exclusive pair. If both are stored as true, the second call
  // wins and the next save writes the first as false.
  rbEPayUnpaid->setChecked(options.GetReceiptEPayOnUnpaidOnly());
  rbEPayReturnRcpts->setChecked(options.GetReceiptEPayGenerateReturnRcpts());
  ckbAdjDiscount->setChecked(options.GetEPayTryDiscountAdj());
  ckbRefundAllOverpay->setChecked(options.GetEPayTryOverAdj());
  for (const TMoneyField& field : FMoneyFields) field.edit->SetCurrencyValue((options.*field.stored)());
  ckbInterestChangesAllowed->setChecked(options.GetReceiptAllowInterestChange());
  ckbPenaltyChangesAllowed->setChecked(options.GetReceiptAllowPenaltyChange());
  ckbAdminFeeChangesAllowed->setChecked(options.GetReceiptAllowAdminChange());
}

std::string TQVSysPrefTBCForm::CheckMoneyField(const TMoneyField& field) {
  std::string refusal = AmountRefusal(field.edit->GetCurrencyValue(), *field.texts);
  if (!refusal.empty()) {
    field.edit->SetCurrencyValue((Options().*field.stored)());
    field.edit->setFocus();
  }
  return refusal;
}

// The entry is judged as text, so one that is not a number can be refused too. The box gets the
// stored count back before the message opens.
void TQVSysPrefTBCForm::CheckReceiptCount() {
  const int stored = Options().GetReceiptNbrtoPrint();
  const std::string refusal = ReceiptCountRefusal(edtNbrofTaxReceipts->Text(), stored);
  if (refusal.empty()) return;
  edtNbrofTaxReceipts->SetText(std::to_string(stored));
  edtNbrofTaxReceipts->setFocus();
  MsgDlg(refusal, mtError, TMsgDlgButtons{mbOK}, 0);
}

// Runs the same check as leaving a box does, once more before the save. The first refusal ends the
// loop, so an attempt shows one message at most, and the boxes after the refused one keep what was
// typed.
bool TQVSysPrefTBCForm::ValidateUpdates() {
  for (const TMoneyField& field : FMoneyFields) {
    const std::string refusal = CheckMoneyField(field);
    if (refusal.empty()) continue;
    MsgDlg(refusal, mtWarning, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  return true;
}

void TQVSysPrefTBCForm::StoreOptions() {
  TSysOption& options = Options();
  options.SetwgTransferInclPP(ckbdtTransferInclPP->isChecked());
  options.SetwgTransferInclBLL(ckbdtTransferInclBLL->isChecked());
  options.SetwgTransferInclICFT(ckbDTTransferInclICFT->isChecked());
  options.SetPayPromptDetail(ckPayPromptDetail->isChecked());
  options.SetTrackBankruptcies(ckTrackBankruptcies->isChecked());
  options.SetReceiptPrefix(ToLatin1(edtTaxReceiptPrefix->text()));
  options.SetReceiptNbrtoPrint(IntegerTextOr(edtNbrofTaxReceipts->Text(), 1));
  options.SetReceiptMaxAdjust(edtMaxAdjustment->GetCurrencyValue());
  options.SetReceiptMinAdjust(edtMinAdjustment->GetCurrencyValue());
  options.SetReceiptMaxChange(edtMaxChangeReturned->GetCurrencyValue());
  options.SetReceiptEPayOnUnpaidOnly(rbEPayUnpaid->isChecked());
  options.SetReceiptEPayGenerateReturnRcpts(rbEPayReturnRcpts->isChecked());
  options.SetReceiptAllowAdminChange(ckbAdminFeeChangesAllowed->isChecked());
  options.SetReceiptAllowInterestChange(ckbInterestChangesAllowed->isChecked());
  options.SetReceiptAllowPenaltyChange(ckbPenaltyChangesAllowed->isChecked());
  options.SetReceiptMaxPIAChange(edtMaxPIAAdjustment->GetCurrencyValue());
  options.SetEPayTryDiscountAdj(ckbAdjDiscount->isChecked());
  options.SetEPayTryOverAdj(ckbRefundAllOverpay->isChecked());
  // Pairs with the test for "O" in LoadOptions; the letters must stay in step.
  options.SetTaxBillNameSearchPref(rbTBCByOwner->isChecked() ? "O" : "T");
}
