/*
 * Runs the wizard that edits a tax bill: general codes, then values, then levy lines with the
 * admin fee. Entries go into the bill through its setters and checks, and the bill answers through
 * OnUIChange, whose bits choose the parts to repaint. FFilling is raised while the form fills its
 * own controls, so that their signals are not taken for the clerk's entries. The constructor
 * builds the pages and fills the lists, DisplayData must follow to show the bill and hook its
 * handler, and accepting the form leaves the commit to the caller.
 */
#include "cashiering/screens/edit_tax_bill_form.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cashiering/screens/tax_bill_new_levy_dialog.h"
#include "cashiering/screens/tax_bill_wizard_support.h"
#include "data/models/rows/taxesexemptions.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/confirm_validation.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/model/custom_models.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/string_list.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/focus_control.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "ui/widgets/text_entry_guard.h"

namespace {}  // namespace

// FBill is a reference taken from the rules object, so both the rules and the bill must outlive
// the form.
TQVEditTaxBillForm::TQVEditTaxBillForm(TQVTaxBillBusinessRules& rules, QWidget* owner)
    : TQVTaxBillWizardForm(owner, "Edit Tax Bill - ", TaxBillStepTitles, true),
      FRules(rules),
      FBill(*rules.GetQVTaxBill()) {
  FormCreate();
  setWindowTitle("Edit Tax Bill - General Information");
  auto* layout = new QVBoxLayout(this);
  AddTaxBillWizardHeader(this, layout, lblParcelNbr, lblTaxPeriod, 0);

  AddStepPages(layout);
  pnlTotals = BuildTotals();
  layout->addWidget(pnlTotals);

  AddStepButtons(layout);
  // The combos come into being while the pages are built, so the lists can be loaded only after
  // that.
  LoadCombos();
  resize(760, 560);
}

// The handler captures this form, and the bill lives on after it. When the wizard is cancelled,
// this is where the handler is taken off.
TQVEditTaxBillForm::~TQVEditTaxBillForm() {
  if (FBill.OnUIChange) FBill.OnUIChange = nullptr;
}

// Comments, check boxes and the billing cycle reach the bill as soon as they change. The code
// combos wait until the clerk leaves them, because a change of unit, school or class runs checks
// that should not start on a half-typed code.
void TQVEditTaxBillForm::BuildGeneralPage(QWidget* page) {
  auto* form = new QFormLayout(page);
  AddCodeCombos(page, form);
  memNameAddress = new QPlainTextEdit(page);
  memNameAddress->setReadOnly(true);
  // The address is for reading only, so the Tab key passes it by.
  memNameAddress->setFocusPolicy(Qt::NoFocus);
  memNameAddress->setMaximumHeight(70);
  form->addRow("Tax Bill Name and Address:", memNameAddress);
  memComments = new QPlainTextEdit(page);
  memComments->setMaximumHeight(50);
  // A plain text box would otherwise take Tab as a character and hold the clerk in the memo.
  memComments->setTabChangesFocus(true);
  SetMemoMaxLength(memComments, 256);
  form->addRow("Tax Bill Comments:", memComments);
  edtReceiptComment = new QLineEdit(page);
  edtReceiptComment->setObjectName(QStringLiteral("edtReceiptComment"));
  edtReceiptComment->setMaxLength(30);
  form->addRow("Receipt Comment:", edtReceiptComment);
  chkDeferInterest = new QCheckBox(page);
  form->addRow("Defer Interest:", chkDeferInterest);
  lblReason = new QLabel("Reason For Edit:", page);
  cbReason = new TQORTestCustomComboBox(page);
  form->addRow(lblReason, cbReason);
  // The combo, or the label naming the one cycle there is.
  auto* cycleBox = new QWidget(page);
  cycleBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* cycleRow = new QHBoxLayout(cycleBox);
  cycleRow->setContentsMargins(0, 0, 0, 0);
  cbBillingCycle = new TQORTestCustomComboBox(cycleBox);
  lblBillingCycle = new QLabel(cycleBox);
  cycleRow->addWidget(cbBillingCycle, 1);
  cycleRow->addWidget(lblBillingCycle, 1);
  form->addRow("Billing Cycle:", cycleBox);
  // The doubled ampersand shows as one; a single one would mark a shortcut key instead.
  chkBasePIWaiver = new QCheckBox("BOR/MTT Base P&&I Waiver:", page);
  form->addRow(chkBasePIWaiver);
  chkBankruptcy = new QCheckBox("In Bankruptcy", page);
  chkBankruptcy->setVisible(TCachedSysOption().GetTrackBankruptcies());
  form->addRow(chkBankruptcy);

  // DisplayData fills this memo too, and without the FFilling test that fill would be written back
  // to the bill as an edit.
  connect(memComments, &QPlainTextEdit::textChanged, this, [this] {
    if (!FFilling) FBill.SetComments(ToLatin1(memComments->toPlainText()));
  });
  connect(chkDeferInterest, &QCheckBox::toggled, this, [this](bool on) {
    if (!FFilling) FBill.SetDeferInterest(on);
  });
  connect(chkBasePIWaiver, &QCheckBox::toggled, this, [this](bool on) {
    if (!FFilling) FBill.SetBasePIOverride(on);
  });
  connect(chkBankruptcy, &QCheckBox::toggled, this, [this](bool on) {
    if (!FFilling) FBill.SetJXInBankRuptcy(on);
  });
  connect(cbBillingCycle, &QComboBox::currentIndexChanged, this, [this] {
    // An index of -1 means that no cycle is chosen, so there is no key to turn into a number.
    if (FFilling || cbBillingCycle->currentIndex() < 0) return;
    try {
      FRules.SetEditBillingCycle(static_cast<TBillingCycle>(std::stoi(cbBillingCycle->GetKeyValue())));
    } catch (const std::exception& error) {
      // The rules refused the cycle, so the combo goes back to the one they still hold. FFilling
      // keeps this correction from entering the handler again and calling the setter a second
      // time.
      FFilling = true;
      cbBillingCycle->SetKeyValue(std::to_string(static_cast<int>(FRules.GetEditBillingCycle())));
      FFilling = false;
      FieldError(cbBillingCycle, error);
    }
  });
  // Unit, district and class changes go through the bill's checks.
  const auto onCombo = [this](TQORTestCustomComboBox* combo, auto apply) {
    connect(combo, &TQORTestCustomComboBox::OnBeforeExit, this, [this, combo, apply] {
      if (FFilling) return;
      if (combo->currentIndex() < 0) {
        // A text naming no code is refused and the bill's own code shows again;
        // a blank one is left to the step's checks.
        if (Trim(combo->Text()).empty()) return;
        ShowCodes();
        FieldError(combo, EValidationException(InvalidComboRecordMessage));
        return;
      }
      // An EAbort puts the bill's codes back without a message; another error puts them back and
      // is then shown. The codes are restored first, so the combo no longer shows the refused code
      // while the message is open.
      try {
        apply(combo->GetKeyValue());
      } catch (const EAbort&) {
        ShowCodes();
      } catch (const std::exception& error) {
        ShowCodes();
        FieldError(combo, error);
      }
    });
  };
  // The school lists depend on the unit, so they are loaded again after the bill has taken it. If
  // the bill refuses the unit, the exception skips the reload and the handler above restores the
  // codes.
  onCombo(cbTaxUnit, [this](const std::string& key) {
    if (key != FBill.GetTaxunit()) FBill.BO_SetTaxUnit(key);
    ReloadSchools();
  });
  onCombo(cbVillage, [this](const std::string& key) { FBill.SetVillagecode(key); });
  onCombo(cbSchool, [this](const std::string& key) {
    if (key != FBill.GetSchooldistrict()) FBill.BO_SetSchooldistrict(key);
  });
  onCombo(cbDebtSchool, [this](const std::string& key) { FBill.SetDebtschooldistrict(key); });
  // Leaving the combo without a change must not run the bill's class change, hence the comparison
  // with the bill's own code.
  onCombo(cbPropertyClass, [this](const std::string& key) {
    if (key != FBill.GetPropertyclass()) FBill.BO_SetPropertyclass(key);
  });
}

// Lays out old and new amounts side by side. In the new column the clerk enters the percentage,
// exemption type, assessed value, factor and taxable value; the equalized, homestead and levy
// exemption boxes are read-only and show what the bill holds.
void TQVEditTaxBillForm::BuildValuesPage(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel("Old Amount", page), 0, 1);
  grid->addWidget(new QLabel("New Amount", page), 0, 2);
  // Row 0 holds the column headings. The helper below raises the number after each line, so lines
  // can be added or moved without renumbering.
  int row = 1;
  const auto addRow = [&](const char* caption, QWidget* oldValue, QWidget* newValue) {
    grid->addWidget(new QLabel(caption, page), row, 0);
    grid->addWidget(oldValue, row, 1);
    grid->addWidget(newValue, row, 2);
    ++row;
  };
  edtPercentOld = TaxBillReadOnlyBox(page);
  edtPercentOld->setObjectName(QStringLiteral("edtPercentOld"));
  edtPercent = new QLineEdit(page);
  edtPercent->setObjectName(QStringLiteral("edtPercent"));
  // Eight characters are just enough for 100.0000, a full percentage with the four decimals the
  // old column shows.
  edtPercent->setMaxLength(8);
  addRow("Tax Exemption %:", edtPercentOld, edtPercent);
  edtExemptionTypeOld = TaxBillReadOnlyBox(page);
  edtExemptionTypeOld->setObjectName(QStringLiteral("edtExemptionTypeOld"));
  cbExemptionType = new TQORTestCustomComboBox(page);
  addRow("Tax Exemption Type:", edtExemptionTypeOld, cbExemptionType);
  edtAssessedOld = TaxBillReadOnlyBox(page);
  edtAssessedOld->setObjectName(QStringLiteral("edtAssessedOld"));
  edtAssessed = new QLineEdit(page);
  edtAssessed->setObjectName(QStringLiteral("edtAssessed"));
  edtAssessed->setMaxLength(12);
  addRow("Assessed $:", edtAssessedOld, edtAssessed);
  edtEqFactorOld = TaxBillReadOnlyBox(page);
  edtEqFactorOld->setObjectName(QStringLiteral("edtEqFactorOld"));
  edtEqFactor = new QLineEdit(page);
  edtEqFactor->setObjectName(QStringLiteral("edtEqFactor"));
  edtEqFactor->setMaxLength(9);
  addRow("Equalization Factor:", edtEqFactorOld, edtEqFactor);
  edtEqualizedOld = TaxBillReadOnlyBox(page);
  edtEqualizedOld->setObjectName(QStringLiteral("edtEqualizedOld"));
  edtEqualized = TaxBillReadOnlyBox(page);
  edtEqualized->setObjectName(QStringLiteral("edtEqualized"));
  addRow("State Equalized $:", edtEqualizedOld, edtEqualized);
  edtTaxableOld = TaxBillReadOnlyBox(page);
  edtTaxableOld->setObjectName(QStringLiteral("edtTaxableOld"));
  edtTaxable = new QLineEdit(page);
  edtTaxable->setObjectName(QStringLiteral("edtTaxable"));
  edtTaxable->setMaxLength(12);
  addRow("Taxable $:", edtTaxableOld, edtTaxable);
  edtHomesteadOld = TaxBillReadOnlyBox(page);
  edtHomesteadOld->setObjectName(QStringLiteral("edtHomesteadOld"));
  edtHomestead = TaxBillReadOnlyBox(page);
  edtHomestead->setObjectName(QStringLiteral("edtHomestead"));
  addRow("PRE\\QAg Exmpt. $:", edtHomesteadOld, edtHomestead);
  edtLevyXOld = TaxBillReadOnlyBox(page);
  edtLevyXOld->setObjectName(QStringLiteral("edtLevyXOld"));
  edtLevyX = TaxBillReadOnlyBox(page);
  edtLevyX->setObjectName(QStringLiteral("edtLevyX"));
  addRow("Levy Exemption:", edtLevyXOld, edtLevyX);
  // After eight lines the number stands at 9, an empty row that takes the spare height and keeps
  // the lines together at the top.
  grid->setRowStretch(row, 1);
  for (QLineEdit* amount : {edtPercentOld, edtPercent, edtAssessedOld, edtAssessed, edtEqFactorOld, edtEqFactor,
                            edtEqualizedOld, edtEqualized, edtTaxableOld, edtTaxable, edtHomesteadOld, edtHomestead})
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The four typed boxes share one handler, which is told which box was edited. The exemption type
  // is a combo and is handled when it is left.
  WatchTaxBillValueEdits(this, {edtPercent, edtAssessed, edtEqFactor, edtTaxable},
                         [this](QLineEdit* edit) { ValueEdited(edit); });
  connect(cbExemptionType, &TQORTestCustomComboBox::OnBeforeExit, this, [this] { ExemptionTypeLeft(); });
}

void TQVEditTaxBillForm::BuildDetailPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("Tax Detail Amounts", page));
  layout->addWidget(BuildLevyGrid(page), 1);
  btnAddLevy = new QPushButton("&Add New Levy", page);
  // Otherwise Enter pressed in a field of the dialog could press this button and open the levy
  // prompt.
  btnAddLevy->setAutoDefault(false);
  layout->addWidget(btnAddLevy, 0, Qt::AlignLeft);
  connect(btnAddLevy, &QPushButton::clicked, this, [this] { AddNewLevyClick(); });
}

// Builds the panel of totals that sits below the pages rather than on one of them, so the same
// figures stay in view on both the values and the detail step.
QWidget* TQVEditTaxBillForm::BuildTotals() {
  auto* panel = new QWidget(this);
  auto* grid = new QGridLayout(panel);
  grid->addWidget(new QLabel("Old Amount", panel), 0, 1);
  grid->addWidget(new QLabel("New Amount", panel), 0, 2);
  grid->addWidget(new QLabel("Current Changes:", panel), 0, 3);
  const auto label = [panel] {
    auto* text = new QLabel(panel);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setMinimumWidth(100);
    return text;
  };
  lblTotalTaxOld = label();
  lblTotalTaxNew = label();
  lblTotalTaxChange = label();
  lblAdminFeeOld = label();
  edtAdminFee = new QLineEdit(panel);
  edtAdminFee->setObjectName(QStringLiteral("edtAdminFee"));
  edtAdminFee->setAlignment(Qt::AlignRight);
  lblAdminFeeChange = label();
  lblTotalBillOld = label();
  lblTotalBillNew = label();
  lblTotalBillChange = label();
  // Each line holds old amount, new amount and change, matching the headings. The loop adds one to
  // both indexes to clear the headings and captions: the fee's change at [1][2] lands in grid row
  // 2, column 3, just left of the check box in column 4.
  const QWidget* rows[3][3] = {{lblTotalTaxOld, lblTotalTaxNew, lblTotalTaxChange},
                               {lblAdminFeeOld, edtAdminFee, lblAdminFeeChange},
                               {lblTotalBillOld, lblTotalBillNew, lblTotalBillChange}};
  const char* captions[] = {"Total Tax:", "Admin Fee:", "Total Tax Bill:"};
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(new QLabel(captions[r], panel), r + 1, 0);
    for (int c = 0; c < 3; ++c) grid->addWidget(const_cast<QWidget*>(rows[r][c]), r + 1, c + 1);
  }
  chkAdminFeeApplies = new QCheckBox("Admin Fee Applies", panel);
  grid->addWidget(chkAdminFeeApplies, 2, 4);
  lblOriginalBill = label();
  lblPriorPayments = label();
  lblPriorChanges = label();
  grid->addWidget(new QLabel("Original Bill", panel), 4, 0);
  grid->addWidget(lblOriginalBill, 4, 1);
  grid->addWidget(new QLabel("Prior Payments", panel), 4, 2);
  grid->addWidget(lblPriorPayments, 4, 3);
  grid->addWidget(new QLabel("Prior Changes", panel), 4, 4);
  grid->addWidget(lblPriorChanges, 4, 5);
  // The two callbacks let the shared fee wiring reach this form: the first decides whether the fee
  // box can be typed in, the second repaints the totals.
  ConnectTaxBillAdminFee(
      this, chkAdminFeeApplies, edtAdminFee, FBill, FFilling, [this] { UpdateAdminFeeEdit(); },
      [this] { ShowTotals(); });
  return panel;
}

// The billing cycle combo is already connected to the rules, so FFilling has to cover the whole
// loading; otherwise selecting a cycle while filling would count as the clerk's choice.
void TQVEditTaxBillForm::LoadCombos() {
  FFilling = true;
  LoadUnitAndVillageCombos();
  TStringList display, codes;
  LoadPropertyClass(&display, &codes, true, true);
  FillTaxBillCombo(cbPropertyClass, display, codes);
  FillTaxBillExemptionCombo(cbExemptionType);
  LoadBillingCycles();
  FRules.LoadReasonEditCombo(*cbReason);
  // The first reason is chosen beforehand, so a clerk who leaves the combo alone still sends one.
  // With no reasons the row is hidden and the receipt type stays empty.
  if (cbReason->count() > 0) cbReason->setCurrentIndex(0);
  const bool reasons = cbReason->count() > 0;
  lblReason->setVisible(reasons);
  cbReason->setVisible(reasons);
  FFilling = false;
}

void TQVEditTaxBillForm::LoadBillingCycles() {
  FillTaxBillCycleChoice(FRules, cbBillingCycle, lblBillingCycle);
  // Past settlement the clerk picks the cycle, unless only one is allowed.
  const TTaxUnitControlBO* control = FBill.GetTaxUnitControl();
  if (cbBillingCycle->count() >= 2 && control != nullptr &&
      control->GetBillingCycle(0) == TBillingCycle::bcPostSettlement) {
    // The choice made while filling is dropped before key 0 is set. If the combo ends up without a
    // choice, the first step's check holds the clerk there until a cycle is picked.
    cbBillingCycle->setCurrentIndex(-1);
    cbBillingCycle->SetKeyValue("0");
  }
}

// Fills both school combos with the districts of the bill's present unit and selects the bill's
// own codes, not what the combos showed before. DisplayData relies on this for the schools, which
// it does not set itself.
void TQVEditTaxBillForm::ReloadSchools() {
  TStringList display, codes;
  LoadSchoolDistrictsForUnit(FBill.GetTaxunit(), &display, &codes);
  FillTaxBillCombo(cbSchool, display, codes);
  FillTaxBillCombo(cbDebtSchool, display, codes);
  cbSchool->SetKeyValue(FBill.GetSchooldistrict());
  cbDebtSchool->SetKeyValue(FBill.GetDebtschooldistrict());
}

// Shows the bill in three stages: the controls are filled under FFilling, the new values and
// totals are painted once, and only then is the change handler hooked. Hooked earlier, it could
// repaint a form that is only half filled. The lock argument disables just the unit and the
// village.
void TQVEditTaxBillForm::DisplayData(TQVTaxBill& bill, bool lock) {
  FFilling = true;
  lblParcelNbr->setText(ToQString(bill.GetParcelnbr()));
  lblTaxPeriod->setText(ToQString(TTaxPeriod::PeriodNameWithDenialFlag(bill.GetParcelnbr(), bill.GetTaxperiod())));
  memNameAddress->setPlainText(ToQString(bill.RecipientNameAddress().Text()));
  cbTaxUnit->SetKeyValue(bill.GetTaxunit());
  cbVillage->SetKeyValue(bill.GetVillagecode());
  cbPropertyClass->SetKeyValue(bill.GetPropertyclass());
  cbTaxUnit->setEnabled(!lock);
  cbVillage->setEnabled(!lock);
  // The XNPHP value exemption is fixed at 100 percent.
  FExemptionLocked = bill.GetTaxexemptionidCurrent() == XNPHPTaxExemptionID;
  // The lock is kept in a field because ShowValues works out anew, at each repaint, whether the
  // combo is enabled, and must not open it again for such a bill.
  cbExemptionType->SetReadOnly(FExemptionLocked);
  edtPercent->setEnabled(!FExemptionLocked);
  chkAdminFeeApplies->setEnabled(!FExemptionLocked);
  chkDeferInterest->setChecked(bill.GetDeferInterest());
  chkBankruptcy->setChecked(bill.GetJXInBankRuptcy());
  memComments->setPlainText(ToQString(bill.GetComments()));
  lblOriginalBill->setText(ToQString(CurToString(bill.LevyCurrent)));
  lblPriorPayments->setText(ToQString(CurToString(bill.PaidCurrent)));
  lblPriorChanges->setText(ToQString(CurToString(bill.AdjustTotal)));
  // These boxes are the old side of the comparison. Four decimals are shown, so 50 percent reads
  // 50.0000.
  edtPercentOld->setText(ToQString(bill.EditHomesteadPercentOriginal.ToFixed(4)));
  edtExemptionTypeOld->setText(
      ToQString(gCachedTaxesExemptions().TaxExemptionIDToCode(bill.EditTaxExemptionIDOriginal)));
  edtAssessedOld->setText(ToQString(TaxBillWholeDollars(bill.GetAssessedCurrent())));
  edtEqualizedOld->setText(ToQString(TaxBillWholeDollars(bill.GetEqualizedCurrent())));
  edtTaxableOld->setText(ToQString(TaxBillWholeDollars(bill.GetTaxableCurrent())));
  edtEqFactorOld->setText(ToQString(TaxBillFactorText(bill.GetEqualizationFactorCurrent())));
  edtHomesteadOld->setText(ToQString(CurToString(bill.GetHomesteadCurrent())));
  edtLevyXOld->setText(ToQString(bill.LevyXCodeOldBilled));
  lblTotalTaxOld->setText(ToQString(CurToString(bill.EditTotalTaxOriginal)));
  lblAdminFeeOld->setText(ToQString(CurToString(bill.EditAdministrationFeeOriginal)));
  lblTotalBillOld->setText(ToQString(CurToString(bill.EditTotalTaxBillOriginal)));
  chkAdminFeeApplies->setChecked(bill.GetAdminFeeApplies());
  chkBasePIWaiver->setChecked(bill.GetBasePIOverride());
  FFilling = false;
  // The first paint is called directly, since the bill has no handler until the next line.
  HandleUIUpdates(15);
  bill.OnUIChange = [this](TQVTaxBill&, TQVTaxBillUIChanges changes) { HandleUIUpdates(changes); };
  ReloadSchools();
}

// The caller reads this after the dialog has closed, when the combo no longer counts as visible.
// The test on the count is what still lets the chosen reason through then.
std::string TQVEditTaxBillForm::GetReceipttype() const {
  return cbReason->isVisible() || cbReason->count() > 0 ? TaxBillComboKey(cbReason) : std::string();
}

// The screen's text is Unicode while the rules take Latin-1, so it is converted here on its way
// out.
std::string TQVEditTaxBillForm::GetAuditComments() const {
  return ToLatin1(edtReceiptComment->text());
}

void TQVEditTaxBillForm::SetAuditComments(const std::string& text) {
  edtReceiptComment->setText(ToQString(text));
}

// The flag is put back to what it was rather than cleared. A repaint can be asked for in the
// middle of a larger fill, and clearing the flag would let the rest of that fill pass for typing.
void TQVEditTaxBillForm::ShowValues() {
  const bool filling = FFilling;
  FFilling = true;
  ShowValueTexts();
  // Two conditions must both hold: the bill is not under the fixed XNPHP exemption, and the bill
  // itself allows the type to change.
  cbExemptionType->setEnabled(!FExemptionLocked && FBill.GetCanEditTaxExemptionID());
  FFilling = filling;
}

void TQVEditTaxBillForm::ShowTotals() {
  const bool filling = FFilling;
  FFilling = true;
  ShowTotalTexts(lblTotalTaxNew, lblTotalBillNew);
  lblTotalTaxChange->setText(ToQString(CurToString(FBill.GetEditTotalTaxChange())));
  lblAdminFeeChange->setText(ToQString(CurToString(FBill.GetEditAdministrationFeeChange())));
  lblTotalBillChange->setText(ToQString(CurToString(FBill.GetEditTotalTaxBillChange())));
  FFilling = filling;
  // The fee box depends on the step and the check box as well as on the bill, so its state is
  // settled after the texts are in place.
  UpdateAdminFeeEdit();
}

// The totals are seen from the second step on, but the fee is typed only on the last one, and only
// while the fee applies.
void TQVEditTaxBillForm::UpdateAdminFeeEdit() {
  edtAdminFee->setEnabled(FStep == LastStep && chkAdminFeeApplies->isChecked());
}

// The bits are tested one by one, so a single change of the bill can repaint several parts. The
// levy lines get the whole set, and the totals come last.
void TQVEditTaxBillForm::HandleUIUpdates(TQVTaxBillUIChanges changes) {
  if (changes & UIChangeBit(tbuiValues)) ShowValues();
  ShowLevyLineChanges(changes);
  if (changes & UIChangeBit(tbuiTotals)) ShowTotals();
}

void TQVEditTaxBillForm::ReportLevyRefusal(const std::exception& error) {
  ShowRefusal(error);
}

// During a fill the box holds the form's own text, so it is reported as accepted without being
// entered into the bill.
bool TQVEditTaxBillForm::ValueEdited(QLineEdit* edit) {
  if (FFilling) return true;
  return EnterValueEdit(edit);
}

// Puts the bill's codes back into the combos after an entry was refused. The bill is the source,
// so a code it did accept before the error is shown as well.
void TQVEditTaxBillForm::ShowCodes() {
  const bool filling = FFilling;
  FFilling = true;
  cbTaxUnit->SetKeyValue(FBill.GetTaxunit());
  cbVillage->SetKeyValue(FBill.GetVillagecode());
  cbSchool->SetKeyValue(FBill.GetSchooldistrict());
  cbDebtSchool->SetKeyValue(FBill.GetDebtschooldistrict());
  cbPropertyClass->SetKeyValue(FBill.GetPropertyclass());
  FFilling = filling;
}

// Reports a refused entry and takes the clerk back to its control. A lost connection is handled
// first, because it says nothing about the field.
void TQVEditTaxBillForm::FieldError(QWidget* control, const std::exception& error) {
  if (HandledAsConnectionLoss(error)) return;
  // Cancel leaves without a word on what was chosen.
  if (btnCancel->hasFocus() || BeingPressed(btnCancel)) return;
  ShowRefusal(error);
  // The focus moves after the message is closed, and only to a control that can take it; by then
  // the control may be hidden or disabled.
  if (control->isVisible() && control->isEnabled()) control->setFocus();
}

void TQVEditTaxBillForm::ShowRefusal(const std::exception& error) const {
  if (HandledAsConnectionLoss(error)) return;
  MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
}

bool TQVEditTaxBillForm::eventFilter(QObject* watched, QEvent* event) {
  // Leaving a watched box enters its value into the bill. The event still goes on to the base
  // class, so the box finishes losing the focus as usual. Nothing is checked once the form is
  // hidden, when a message would have no screen to return to.
  if (event->type() == QEvent::FocusOut) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Cancel leaves without checking what was typed.
    if (edit != nullptr && !FFilling && !BeingPressed(btnCancel) && !btnCancel->hasFocus() && isVisible())
      ValueEdited(edit);
  }
  return TVNSSecondaryForm::eventFilter(watched, event);
}

// Moves by a number of steps, held between the first and the last: -1 on the first step stays
// there, and 0 only turns to the present step again. The checks run on the way forward only, so
// the clerk can go back with unfinished entries. The screen lock ends with the scope, on the early
// returns too.
void TQVEditTaxBillForm::SwitchPage(int move) {
  TScreenLockScope lock;
  const int target = std::clamp(FStep + move, 0, LastStep);
  // The values are confirmed before the levy step opens; a refusal leaves the clerk on this step
  // with nothing turned.
  if (target > FStep && FStep == 1) {
    if (!TaxBillValuesConfirmed(FBill, edtTaxable)) return;
  }
  if (target > FStep && FStep == 0) {
    std::string errors;
    // Gathers the missing codes into one message instead of stopping at the first. Each line is a
    // field name, an equals sign and the text, and the break goes in only between lines: with
    // school and class both missing there are two lines and one break.
    const auto require = [&errors](const TQORTestCustomComboBox* combo, const char* line) {
      if (combo->currentIndex() >= 0 && !combo->currentText().isEmpty()) return;
      if (!errors.empty()) errors += "\r\n";
      errors += line;
    };
    require(cbSchool, "school=A valid school code is required");
    require(cbPropertyClass, "propertyclass=A valid property class is required");
    // Where there is one cycle a label names it in place of the combo, so the clerk is not asked
    // to choose.
    if (cbBillingCycle->isVisible() || cbBillingCycle->count() >= 2)
      require(cbBillingCycle, "cycle=A valid billing cycle is required");
    if (!errors.empty()) {
      UserConfirmError(errors);
      cbSchool->setFocus();
      return;
    }
  }
  TurnToStep(target);
  // The focus follows the step the form is on after the turn. On the first step it goes to the
  // cycle if that can be chosen, then to the reason, and to the unit when neither is shown.
  if (FStep == 0) {
    if (cbBillingCycle->isVisible() && cbBillingCycle->isEnabled())
      cbBillingCycle->setFocus();
    else if (cbReason->isVisible())
      cbReason->setFocus();
    else
      cbTaxUnit->setFocus();
  } else if (FStep == 1) {
    edtPercent->setFocus();
  } else {
    edtAdminFee->setFocus();
  }
}

// Serves as both next and finish. On the last step the amount still being typed in the levy grid
// has to be entered first, because Validate judges the bill and not the text in the cell.
void TQVEditTaxBillForm::ForwardClick() {
  if (FStep < LastStep) {
    SwitchPage(1);
    return;
  }
  if (!EnterTypedLevyAmount()) return;
  try {
    FRules.Validate();
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& error) {
    ShowRefusal(error);
    return;
  }
  // Accepting only closes the dialog; the edit is committed by the code that opened it.
  accept();
}

// The prompt receives the levy grid and a callback, through which the chosen tax comes back to
// OnAddLevy and is added to the bill.
void TQVEditTaxBillForm::AddNewLevyClick() {
  PromptForTaxBillLevy(this, FBill, lvTaxDetail, [this](int32_t taxID) { OnAddLevy(taxID); });
}

void TQVEditTaxBillForm::OnAddLevy(int32_t taxID) {
  AddTaxBillLevy(FBill, taxID);
}

// The first step changes codes and comments, so the totals stay hidden until the values step.
void TQVEditTaxBillForm::PageShown() {
  pnlTotals->setVisible(FStep >= 1);
}
