/*
 * Builds the wizard's steps in two nested page stacks and ties their controls to the bill in split
 * mode. An entry goes from its control to the bill or its split info; the bill answers through
 * OnUIChange, and HandleUIUpdates redraws the parts whose bits are set. While the frame writes to
 * its own controls it raises FFilling, so that the entry handlers do not send those values back.
 * SetButtons has to come before DisplayData if the buttons are to follow the steps. Refused
 * entries end in FieldError, which shows no message when the clerk is heading for Cancel.
 */
#include "cashiering/screens/split_tax_bill_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "cashiering/screens/split_tax_bill_levy_list.h"
#include "cashiering/screens/tax_bill_wizard_support.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/string_list.h"
#include "parcels/screens/contact_select_frame.h"
#include "reportframework/screens/parcel_number_edit.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/tax_bill_split_info.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/focus_control.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

TQORTestCurrencyEditv3* SplitValueEdit(QWidget* parent, const char* name, int decimals, int maxLength) {
  auto* edit = new TQORTestCurrencyEditv3(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetShowButton(false);
  edit->SetDecimalPlaces(decimals);
  // Of the three child boxes just the factor has decimals; it is a plain ratio, so it is shown
  // without dollar sign and commas.
  if (decimals > 0) {
    edit->SetShowDollarSign(false);
    edit->SetShowCommas(false);
  }
  edit->SetMaxLength(maxLength);
  return edit;
}

QLabel* SplitAmountLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(110);
  return label;
}

}  // namespace

TQVTaxBillSplitScreen1Frame::TQVTaxBillSplitScreen1Frame(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  header->addWidget(new QLabel("Tax Period:", this), 0, 0);
  lblTaxPeriod = new QLabel(this);
  header->addWidget(lblTaxPeriod, 0, 1);
  header->addWidget(new QLabel("Parent Parcel Number:", this), 0, 2);
  lblParentParcel = new QLabel(this);
  header->addWidget(lblParentParcel, 0, 3);
  lblChildParcelCaption = new QLabel("Child Parcel Number:", this);
  lblChildParcel = new QLabel(this);
  header->addWidget(lblChildParcelCaption, 1, 2);
  header->addWidget(lblChildParcel, 1, 3);
  header->setColumnStretch(4, 1);
  layout->addLayout(header);

  pcOuter = new QStackedWidget(this);
  // The order of the pages matters: Step adds up the stack indexes, so the parcel page must be
  // index 0 and the values page index 1.
  pcOuter->addWidget(BuildParcelPage());
  pcOuter->addWidget(BuildValuesPage());
  layout->addWidget(pcOuter, 1);
  pnlTotals = BuildTotals();
  layout->addWidget(pnlTotals);
}

TQVTaxBillSplitScreen1Frame::~TQVTaxBillSplitScreen1Frame() {
  // The handler captures this frame and the bill is not owned here, so the bill must not keep it
  // once the frame is gone.
  if (FBill != nullptr) FBill->OnUIChange = nullptr;
}

QWidget* TQVTaxBillSplitScreen1Frame::BuildParcelPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* areas = new QHBoxLayout;
  const TQorSetControlColors colours;

  auto* parent = new QGroupBox("Parent Parcel", page);
  auto* parentForm = new QFormLayout(parent);
  memParentOwner = new QPlainTextEdit(parent);
  memParentOwner->setReadOnly(true);
  memParentOwner->setFocusPolicy(Qt::NoFocus);
  memParentOwner->setMaximumHeight(90);
  parentForm->addRow("Owner Name && Address:", memParentOwner);
  areas->addWidget(parent);

  auto* child = new QGroupBox("Child Parcel", page);
  // A child widget does not paint its own palette background unless this is set, and the panel
  // colour below would not show.
  child->setAutoFillBackground(true);
  QPalette childColour = child->palette();
  childColour.setColor(QPalette::Window, colours.PanelColor);
  child->setPalette(childColour);
  auto* childForm = new QFormLayout(child);
  edtChildParcel = NewPartialParcelNbrEdit(child, "edtChildParcel");
  childForm->addRow("Parcel Number:", edtChildParcel);
  // Locked while the child's owners on file decide it.
  frmChildOwner = new TVNSContactSelectFrame(child);
  frmChildOwner->SetBackColor(colours.PanelColor);
  frmChildOwner->SetEditMode(true);
  frmChildOwner->SetOnChange([this](TVNSContactSelectFrame&) { OwnerChanged(); });
  childForm->addRow("Owner Name && Address:", frmChildOwner);
  memComments = new QPlainTextEdit(child);
  memComments->setMaximumHeight(50);
  memComments->setTabChangesFocus(true);
  childForm->addRow("Comments:", memComments);
  chkSpecials = new QCheckBox("Assign special assessments      (if any) to child parcel", child);
  childForm->addRow(chkSpecials);
  areas->addWidget(child);
  // With a Maximum height the two boxes keep to the height of their content, and the stretch below
  // them takes the spare room.
  for (QGroupBox* area : {parent, child}) area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  areas->setAlignment(parent, Qt::AlignTop);
  areas->setAlignment(child, Qt::AlignTop);
  layout->addLayout(areas);
  layout->addStretch(1);

  auto* cycle = new QGroupBox("Billing Cycle", page);
  auto* cycleRow = new QHBoxLayout(cycle);
  cycleRow->addWidget(new QLabel("Cycle in Which Change Occurred:", cycle));
  cbBillingCycle = new TQORTestCustomComboBox(cycle);
  lblBillingCycle = new QLabel(cycle);
  cycleRow->addWidget(cbBillingCycle);
  cycleRow->addWidget(lblBillingCycle);
  cycleRow->addStretch();
  layout->addWidget(cycle);

  // Neither control reports through a signal here; the event filter passes their text on when they
  // lose the focus.
  edtChildParcel->installEventFilter(this);
  memComments->installEventFilter(this);
  SetMemoMaxLength(memComments, 50);
  // The clicked signal comes from the clerk's action and not from setChecked, so LoadSplitInfo
  // does not set it off.
  connect(chkSpecials, &QCheckBox::clicked, this, [this](bool on) {
    if (FFilling || FBill == nullptr) return;
    try {
      FBill->GetSplitInfo().SetAssignSpecialAssessments(on);
    } catch (const std::exception& error) {
      FieldError(chkSpecials, error);
    }
  });
  // Unlike clicked, this signal also comes when the code fills the combo or picks an entry, hence
  // the FFilling test. An emptied combo reports index -1, which is no choice.
  connect(cbBillingCycle, &QComboBox::currentIndexChanged, this, [this] {
    if (FFilling || FRules == nullptr || cbBillingCycle->currentIndex() < 0) return;
    try {
      // The combo's key is the cycle's enum number as text; a key that is no number makes stoi
      // throw and lands in the same handler as a refusal.
      FRules->SetEditBillingCycle(static_cast<TBillingCycle>(std::stoi(cbBillingCycle->GetKeyValue())));
    } catch (const std::exception& error) {
      // Puts the combo back on the cycle the rules still hold. FFilling is raised because this
      // selection would otherwise call the rules again.
      FFilling = true;
      cbBillingCycle->SetKeyValue(std::to_string(static_cast<int>(FRules->GetEditBillingCycle())));
      FFilling = false;
      FieldError(cbBillingCycle, error);
    }
  });
  return page;
}

QWidget* TQVTaxBillSplitScreen1Frame::BuildValuesPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // Values come first and levy details second: inner index 1 together with outer index 1 makes
  // step 2.
  pcInner = new QStackedWidget(page);
  layout->addWidget(pcInner);

  auto* values = new QWidget(pcInner);
  auto* grid = new QGridLayout(values);
  const char* columns[] = {"Parent Amount", "Remaining Amount", "Child Amount"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(columns[c], values), 0, c + 1, Qt::AlignRight);
  const char* rows[] = {"Tax Exemption %:", "Tax Exemption Type:", "Assessed Value:",
                        "Equalization Factor:", "Equalized Value:", "Taxable Value:"};
  for (int r = 0; r < 6; ++r) grid->addWidget(new QLabel(rows[r], values), r + 1, 0);
  for (int c = 0; c < 3; ++c) {
    edtPercent[c] = TaxBillReadOnlyBox(values, Qt::AlignRight);
    edtEqualized[c] = TaxBillReadOnlyBox(values, Qt::AlignRight);
    grid->addWidget(edtPercent[c], 1, c + 1);
    grid->addWidget(edtEqualized[c], 5, c + 1);
  }
  // These arrays have two boxes for three columns. The exemption type starts one column later, so
  // c = 0 lands in grid column 2 (remaining) and c = 1 in column 3 (child), with none for the
  // parent. The others fill columns 1 and 2, and column 3 takes the edits made below.
  for (int c = 0; c < 2; ++c) {
    edtExemptionType[c] = TaxBillReadOnlyBox(values, Qt::AlignRight);
    grid->addWidget(edtExemptionType[c], 2, c + 2);
    edtAssessed[c] = TaxBillReadOnlyBox(values, Qt::AlignRight);
    edtEqFactor[c] = TaxBillReadOnlyBox(values, Qt::AlignRight);
    edtTaxable[c] = TaxBillReadOnlyBox(values, Qt::AlignRight);
    grid->addWidget(edtAssessed[c], 3, c + 1);
    grid->addWidget(edtEqFactor[c], 4, c + 1);
    grid->addWidget(edtTaxable[c], 6, c + 1);
  }
  edtChildAssessed = SplitValueEdit(values, "edtChildAssessed", 0, 13);
  edtChildEqFactor = SplitValueEdit(values, "edtChildEqFactor", 5, 9);
  edtChildTaxable = SplitValueEdit(values, "edtChildTaxable", 0, 13);
  grid->addWidget(edtChildAssessed, 3, 3);
  grid->addWidget(edtChildEqFactor, 4, 3);
  grid->addWidget(edtChildTaxable, 6, 3);
  grid->setRowStretch(7, 1);
  for (TQORTestCurrencyEditv3* edit : {edtChildAssessed, edtChildEqFactor, edtChildTaxable}) {
    edit->installEventFilter(this);
    connect(edit, &TQORTestCurrencyEditv3::OnBeforeExit, this, [this, edit] {
      // On the way to Cancel the typed value is left unread, so a half-typed entry raises no
      // message.
      if (!CancelActive()) ChildValueEdited(edit);
    });
  }
  pcInner->addWidget(values);

  auto* details = new QWidget(pcInner);
  auto* detailLayout = new QVBoxLayout(details);
  detailLayout->addWidget(new QLabel("Tax Detail Amounts", details));
  lvTaxDetail = new TQVSplitLevyList(details);
  detailLayout->addWidget(lvTaxDetail, 1);
  pcInner->addWidget(details);
  return page;
}

QWidget* TQVTaxBillSplitScreen1Frame::BuildTotals() {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  const char* columns[] = {"Parent Amount", "Remaining Amount", "Child Amount"};
  const char* rows[] = {"Total Tax:", "Administration Fee:", "Total Tax Bill:"};
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(columns[c], panel), 0, c + 1, Qt::AlignRight);
  for (int r = 0; r < 3; ++r) grid->addWidget(new QLabel(rows[r], panel), r + 1, 0);
  for (int c = 0; c < 3; ++c) {
    lblTotalTax[c] = SplitAmountLabel(panel);
    lblAdminFee[c] = SplitAmountLabel(panel);
    lblTotalBill[c] = SplitAmountLabel(panel);
    grid->addWidget(lblTotalTax[c], 1, c + 1);
    grid->addWidget(lblAdminFee[c], 2, c + 1);
    grid->addWidget(lblTotalBill[c], 3, c + 1);
  }
  return panel;
}

void TQVTaxBillSplitScreen1Frame::SetButtons(QPushButton* back, QPushButton* forward, QPushButton* again,
                                             QPushButton* cancel) {
  FBack = back;
  FForward = forward;
  FAgain = again;
  FCancel = cancel;
}

// Fills the parent column once, from the bill's Current figures. ShowValues and ShowTotals later
// read the same getters for the remaining column, so this has to run after the split has begun and
// before anything has moved to the child; otherwise the parent column would show reduced figures.
void TQVTaxBillSplitScreen1Frame::DisplayData(TQVTaxBillBusinessRules& rules) {
  FRules = &rules;
  FBill = rules.GetQVTaxBill();
  TQVTaxBill& bill = *FBill;
  FFilling = true;
  lblTaxPeriod->setText(ToQString(TTaxPeriod::PeriodNameWithDenialFlag(bill.GetParcelnbr(), bill.GetTaxperiod())));
  lblParentParcel->setText(ToQString(bill.GetParcelnbr()));
  memParentOwner->setPlainText(ToQString(bill.OwnerNameAddress().Text()).trimmed());
  // FFilling is a plain flag and not a counter: LoadSplitInfo lowers it when it ends, so it is
  // raised again after that call.
  FFilling = false;
  LoadSplitInfo();
  FFilling = true;
  edtPercent[0]->setText(ToQString(bill.GetHomesteadpercentCurrent().ToFixed(4)));
  edtAssessed[0]->setText(ToQString(TaxBillWholeDollars(bill.GetAssessedCurrent())));
  edtEqFactor[0]->setText(ToQString(TaxBillFactorText(bill.GetEqualizationFactorCurrent())));
  edtEqualized[0]->setText(ToQString(TaxBillWholeDollars(bill.GetEqualizedCurrent())));
  edtTaxable[0]->setText(ToQString(TaxBillWholeDollars(bill.GetTaxableCurrent())));
  edtExemptionType[0]->setText(ToQString(gCachedTaxesExemptions().TaxExemptionIDToCode(bill.GetTaxexemptionidCurrent())));
  lblTotalTax[0]->setText(ToQString(CurToString(bill.LevyCurrent - bill.AdminfeeCurrent)));
  lblAdminFee[0]->setText(ToQString(CurToString(bill.AdminfeeCurrent)));
  lblTotalBill[0]->setText(ToQString(CurToString(bill.LevyCurrent)));
  FFilling = false;
  // The first fill takes the same path as later changes. The levy lines are left out because
  // SwitchPage loads them on reaching the last step.
  HandleUIUpdates(UIChangeBit(tbuiSplitInfo) | UIChangeBit(tbuiParcelAccepted));
  HandleUIUpdates(UIChangeBit(tbuiValues) | UIChangeBit(tbuiTotals) | UIChangeBit(tbuiOwnerSelectable));
  // From here on the bill drives the screen. The lambda holds this frame, so it has to be taken
  // off before the frame goes, as the destructor does.
  bill.OnUIChange = [this](TQVTaxBill&, TQVTaxBillUIChanges changes) { HandleUIUpdates(changes); };
  LoadBillingCycles();
}

void TQVTaxBillSplitScreen1Frame::LoadSplitInfo() {
  const TQVTaxBillSplitInfo& info = FBill->GetSplitInfo();
  FFilling = true;
  ShowParcelNbr(*edtChildParcel, info.GetParcelNbr());
  frmChildOwner->SetContact(info.GetOwnerContact());
  memComments->setPlainText(ToQString(info.GetComments()));
  chkSpecials->setChecked(info.GetAssignSpecialAssessments());
  FFilling = false;
}

void TQVTaxBillSplitScreen1Frame::LoadBillingCycles() {
  FFilling = true;
  FillTaxBillCycleChoice(*FRules, cbBillingCycle, lblBillingCycle);
  FFilling = false;
}

// In split mode the Current figures are what stays with the parent and the Split figures what goes
// to the child. All the boxes are rewritten, since one entry can change others. FFilling is raised
// so that setting the three edits does not count as an entry by the clerk.
void TQVTaxBillSplitScreen1Frame::ShowValues() {
  const TQVTaxBill& bill = *FBill;
  FFilling = true;
  edtPercent[1]->setText(ToQString(bill.GetHomesteadpercentCurrent().ToFixed(4)));
  edtPercent[2]->setText(ToQString(bill.GetHomesteadpercentSplit().ToFixed(4)));
  edtExemptionType[0]->setText(ToQString(gCachedTaxesExemptions().TaxExemptionIDToCode(bill.GetTaxexemptionidCurrent())));
  edtExemptionType[1]->setText(ToQString(gCachedTaxesExemptions().TaxExemptionIDToCode(bill.GetTaxexemptionidSplit())));
  edtAssessed[1]->setText(ToQString(TaxBillWholeDollars(bill.GetAssessedCurrent())));
  edtChildAssessed->SetIntegerValue(bill.GetAssessedSplit());
  edtEqFactor[1]->setText(ToQString(TaxBillFactorText(bill.GetEqualizationFactorCurrent())));
  edtChildEqFactor->SetFloatValue(bill.GetEqualizationFactorSplit());
  edtEqualized[1]->setText(ToQString(TaxBillWholeDollars(bill.GetEqualizedCurrent())));
  edtEqualized[2]->setText(ToQString(TaxBillWholeDollars(bill.GetEqualizedSplit())));
  edtTaxable[1]->setText(ToQString(TaxBillWholeDollars(bill.GetTaxableCurrent())));
  edtChildTaxable->SetIntegerValue(bill.GetTaxableSplit());
  FFilling = false;
}

// The levy includes the administration fee, so the tax line is the levy less the fee and the three
// lines add up: a levy of 1010.00 with a fee of 10.00 shows 1000.00, 10.00 and 1010.00.
void TQVTaxBillSplitScreen1Frame::ShowTotals() {
  const TQVTaxBill& bill = *FBill;
  lblTotalTax[1]->setText(ToQString(CurToString(bill.LevyCurrent - bill.AdminfeeCurrent)));
  lblAdminFee[1]->setText(ToQString(CurToString(bill.AdminfeeCurrent)));
  lblTotalBill[1]->setText(ToQString(CurToString(bill.LevyCurrent)));
  lblTotalTax[2]->setText(ToQString(CurToString(bill.LevySplit - bill.GetAdminfeeSplit())));
  lblAdminFee[2]->setText(ToQString(CurToString(bill.GetAdminfeeSplit())));
  lblTotalBill[2]->setText(ToQString(CurToString(bill.LevySplit)));
}

// One report can carry several bits, so each is tested on its own instead of in an else chain.
// Bits without a branch here are ignored.
void TQVTaxBillSplitScreen1Frame::HandleUIUpdates(TQVTaxBillUIChanges changes) {
  if (FBill == nullptr) return;
  if (changes & UIChangeBit(tbuiValues)) ShowValues();
  if (changes & UIChangeBit(tbuiTotals)) ShowTotals();
  if (changes & UIChangeBit(tbuiLevyLines)) lvTaxDetail->Load(*FBill);
  if (changes & UIChangeBit(tbuiSplitInfo)) LoadSplitInfo();
  // Next stays disabled until the split info holds a valid child parcel, which keeps the clerk on
  // step 0. FForward is null until SetButtons has run.
  if ((changes & UIChangeBit(tbuiParcelAccepted)) && FForward != nullptr)
    FForward->setEnabled(FBill->GetSplitInfo().GetParcelValid());
  if (changes & UIChangeBit(tbuiOwnerSelectable)) frmChildOwner->setEnabled(FBill->GetSplitInfo().GetOwnerSelectable());
}

// Outer 0 with inner 0 is step 0, outer 1 with inner 0 is step 1, and outer 1 with inner 1 is step
// 2. The sum holds because SwitchPage sets the inner stack back to 0 for step 0.
int TQVTaxBillSplitScreen1Frame::Step() const { return pcOuter->currentIndex() + pcInner->currentIndex(); }

// Moves by the given number of steps, and 0 sets up the current step again. The checks come before
// any page or button changes, so a refused move leaves the wizard as it was.
void TQVTaxBillSplitScreen1Frame::SwitchPage(int move) {
  TScreenLockScope lock;
  const int current = Step();
  // Keeps the target in range: from step 2 a move of 1 stays at 2, and from step 0 a move of -1
  // stays at 0.
  const int target = std::clamp(current + move, 0, LastStep);
  // The owner is read from the selector once more here, so that the bill holds what the screen
  // shows when the clerk goes on. Without an owner the move ends here.
  if (current == 0 && target > 0) {
    TQVTaxBillSplitInfo& info = FBill->GetSplitInfo();
    info.SetOwnerContact(frmChildOwner->Contact());
    if (info.GetOwnerContact() == nullptr) {
      MsgDlg("An Owner (or Unknown) must be specified", mtWarning, TMsgDlgButtons{mbOK}, 0);
      frmChildOwner->edtFullName->setFocus();
      return;
    }
  }
  // Asked on the way forward from the values; going back to the parcel needs no confirmation.
  if (current == 1 && target > 1 && !TaxBillValuesConfirmed(*FBill, edtChildTaxable)) return;
  const bool last = target == LastStep;
  if (FBack != nullptr) FBack->setVisible(target >= 1);
  if (FForward != nullptr) FForward->setText(last ? "&Finish" : "&Next >");
  if (FAgain != nullptr) {
    FAgain->setVisible(last);
    // The bill's own test of the split is read on arrival at the last step, after the values have
    // been confirmed.
    FAgain->setEnabled(last && FBill->SplitValid());
  }
  lblChildParcelCaption->setVisible(target >= 1);
  lblChildParcel->setVisible(target >= 1);
  lblChildParcel->setText(edtChildParcel->displayText());
  pcOuter->setCurrentIndex(target == 0 ? 0 : 1);
  // Goes back to 0 for steps 0 and 1. Left at 1, it would make Step answer 1 while the parcel page
  // is showing.
  pcInner->setCurrentIndex(target == 2 ? 1 : 0);
  pnlTotals->setVisible(target >= 1);
  // Loaded again on arrival, so that values changed on step 1 are reflected in the levy amounts.
  if (target == LastStep) lvTaxDetail->Load(*FBill);
  window()->setWindowTitle(QString("Split Tax Bill - ") + TaxBillStepTitles[target]);
  if (target == 0) {
    // isVisible is false until the window itself is shown, so the first call, made from
    // DisplayData, falls through to the comments box; the form then moves the focus to the child
    // parcel.
    if (cbBillingCycle->isVisible() && cbBillingCycle->isEnabled())
      cbBillingCycle->setFocus();
    else
      memComments->setFocus();
  } else if (target == 1) {
    edtChildAssessed->setFocus();
  } else {
    lvTaxDetail->setFocus();
  }
}

// The mode test keeps the selector from writing an owner into a bill that is not being split.
void TQVTaxBillSplitScreen1Frame::OwnerChanged() {
  if (FBill != nullptr && FBill->GetMode() == TQVTaxBillMode::tbmSplit)
    FBill->GetSplitInfo().SetOwnerContact(frmChildOwner->Contact());
}

void TQVTaxBillSplitScreen1Frame::ChildParcelEdited() {
  if (FFilling || FBill == nullptr) return;
  const std::string typed = TypedParcelNbr(*edtChildParcel);
  // Leaving the box without a change does not set a valid number again. A number that is not valid
  // is tried again even when unchanged, so its refusal is repeated.
  if (typed == FBill->GetSplitInfo().GetParcelNbr() && FBill->GetSplitInfo().GetParcelValid()) return;
  // An EAbort ends the attempt without a message; other refusals become a field error.
  try {
    FBill->GetSplitInfo().SetParcelnbr(typed);
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    // Cancel closes the wizard without a word on the number.
    if (!CancelActive()) FieldError(edtChildParcel, error);
  }
}

bool TQVTaxBillSplitScreen1Frame::ChildValueEdited(QWidget* edit) {
  if (FFilling || FBill == nullptr) return true;
  try {
    if (edit == edtChildEqFactor) {
      // An empty or zero factor is shown as 0.00000 and handed to the bill as zero, so it is for
      // the rules to accept or refuse it. FFilling covers the rewrite of the text.
      if (edtChildEqFactor->Text().empty() || edtChildEqFactor->FloatValue() == 0) {
        FFilling = true;
        edtChildEqFactor->SetText("0.00000");
        FFilling = false;
      }
      FBill->SetEqualizationFactorSplit(edtChildEqFactor->FloatValue());
    } else {
      auto* money = static_cast<TQORTestCurrencyEditv3*>(edit);
      // The bill takes whole dollars. Halves go to the even dollar: 1250.50 becomes 1250 and
      // 1251.50 becomes 1252.
      const auto dollars =
          static_cast<int32_t>(money->CurrencyValue().Round(0, RoundingMode::HalfEven).Units());
      if (edit == edtChildAssessed)
        FBill->SetAssessedSplit(dollars);
      else
        FBill->SetTaxableSplit(dollars);
    }
  } catch (const std::exception& error) {
    // Brings back the bill's figures before the message, so the box already reads the accepted
    // value when it gets the focus again.
    ShowValues();
    FieldError(edit, error);
    return false;
  }
  return true;
}

// The clerk counts as cancelling when the focus has reached the button or the button is being
// pressed. Without SetButtons there is no button to ask, and the answer is false.
bool TQVTaxBillSplitScreen1Frame::CancelActive() const {
  return FCancel != nullptr && (FCancel->hasFocus() || BeingPressed(FCancel));
}

void TQVTaxBillSplitScreen1Frame::FieldError(QWidget* control, const std::exception& error) {
  // The connection test comes first on purpose: a lost connection is dealt with even while the
  // clerk is cancelling.
  if (HandledAsConnectionLoss(error) || CancelActive()) return;
  MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
  // A hidden or locked control cannot usefully take the focus, for instance the owner-dependent
  // ones or those of another step.
  if (control->isVisible() && control->isEnabled()) control->setFocus();
}

// Sends the parcel number and the comments to the bill when their box loses the focus. The value
// boxes are missing from that branch because OnBeforeExit serves them.
bool TQVTaxBillSplitScreen1Frame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == edtChildParcel) ChildParcelEdited();
    if (watched == memComments && !FFilling && FBill != nullptr) {
      try {
        FBill->GetSplitInfo().SetComments(ToLatin1(memComments->toPlainText()));
      } catch (const std::exception& error) {
        FieldError(memComments, error);
      }
    }
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The key is not consumed here and goes on to the edit. Leaving the box afterwards does not
      // set a valid number twice, as ChildParcelEdited compares first.
      if (watched == edtChildParcel) ChildParcelEdited();
      if (watched == edtChildAssessed || watched == edtChildEqFactor || watched == edtChildTaxable) {
        ChildValueEdited(static_cast<QWidget*>(watched));
        // Consumes Enter, so that it confirms the value without travelling on to the dialog.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
