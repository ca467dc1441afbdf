/*
 * Carries the steps, buttons and levy entry that concrete tax bill wizards share, while they
 * supply the bill, the page contents and the checks between steps. Typing in the levy editor marks
 * that levy as pending; leaving the cell, the row or the step leads to EnterTypedLevyAmount, which
 * passes the text to the bill and redraws the cell from it. TurnToStep switches pages and refills
 * the grid on reaching the last one. The pages, buttons and admin fee edit must exist before it is
 * called. FFilling marks redraws made by code, so that they are not taken for the clerk's input.
 */
#include "cashiering/screens/tax_bill_wizard_form.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "cashiering/screens/tax_bill_wizard_support.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/wizard_keys.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/string_list.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

// Stores the title pointers without copying the text, so prefix and titles must outlive the form,
// with one title for each of the three steps. Pages are not built here: the build methods are pure
// virtual and cannot be reached from a base constructor, so the derived form calls AddStepPages
// itself.
TQVTaxBillWizardForm::TQVTaxBillWizardForm(QWidget* owner, const char* titlePrefix, const char* const* stepTitles,
                                           bool withOriginal)
    : TVNSSecondaryForm(owner), FTitlePrefix(titlePrefix), FStepTitles(stepTitles), FWithOriginal(withOriginal) {}

// The caption names the page that comes next, so step 0 reads "&Values >". The step must lie
// between 0 and LastStep, as it indexes the array directly.
const char* TQVTaxBillWizardForm::ForwardCaption(int step) {
  static const char* const captions[] = {"&Values >", "De&tail >", "&Finish"};
  return captions[step];
}

int TQVTaxBillWizardForm::LevyAmountColumn() const {
  return TaxBillLevyAmountColumn(FWithOriginal);
}

QLineEdit* TQVTaxBillWizardForm::LevyAmountEditor() const {
  return qobject_cast<QLineEdit*>(lvTaxDetail->ComponentPanel()->Column(LevyAmountColumn()));
}

TQORTestGridListView* TQVTaxBillWizardForm::BuildLevyGrid(QWidget* page) {
  lvTaxDetail = NewTaxBillLevyGrid(page, FWithOriginal);
  TQORTestEditGridComponentPanelv3* panel = lvTaxDetail->ComponentPanel();
  QLineEdit* amount = LevyAmountEditor();
  // textEdited fires for typing but not for setText, so loading a row into the editor marks
  // nothing. The levy is noted at the first keystroke and kept, because the selection may already
  // be on another row when the amount is entered.
  connect(amount, &QLineEdit::textEdited, this, [this] {
    if (!FTypedLevy && lvTaxDetail->ItemIndex() >= 0)
      FTypedLevy = static_cast<int32_t>(lvTaxDetail->RowKey(lvTaxDetail->ItemIndex()));
  });
  // The amount is entered on leaving its cell, before the row is left by a
  // key, and before another row is loaded by a click.
  panel->OnColumnExit = [this](QObject*, int column) {
    if (column == LevyAmountColumn()) EnterTypedLevyAmount();
  };
  // The amount is entered before valid is looked at; with the operands swapped, a row already
  // found invalid would skip the entry.
  panel->OnIsRowValid = [this](QObject*, bool& valid) { valid = EnterTypedLevyAmount() && valid; };
  connect(lvTaxDetail, &QTreeWidget::currentItemChanged, this, [this] {
    // Filling the grid also moves the current item, and that must not enter an amount.
    if (!FFilling) EnterTypedLevyAmount();
  });
  return lvTaxDetail;
}

bool TQVTaxBillWizardForm::EnterTypedLevyAmount() {
  if (!FTypedLevy) return true;
  const int32_t taxID = *FTypedLevy;
  // Cleared before the bill is called, so another exit event raised meanwhile, such as by a
  // message taking the focus, finds nothing pending and does not enter the amount twice.
  FTypedLevy.reset();
  return ApplyLevyAmount(taxID, ToLatin1(LevyAmountEditor()->text()));
}

// Enters an amount by row instead of through the editor. A row without a valid key is refused
// before the bill is touched.
bool TQVTaxBillWizardForm::LevyAmountEdited(int row, const std::string& text) {
  const long long taxID = lvTaxDetail->RowKey(row);
  if (taxID < 0) return false;
  return ApplyLevyAmount(static_cast<int32_t>(taxID), text);
}

// On refusal the cell and the editor go back to the bill's amount before the error is reported, so
// the screen is already right while a message is up. On success only the cell is rewritten.
bool TQVTaxBillWizardForm::ApplyLevyAmount(int32_t taxID, const std::string& text) {
  try {
    ApplyTaxBillLevyText(WizardBill(), taxID, text);
  } catch (const std::exception& error) {
    ShowLevyAmount(taxID, true);
    ReportLevyRefusal(error);
    return false;
  }
  ShowLevyAmount(taxID, false);
  return true;
}

void TQVTaxBillWizardForm::ShowLevyAmount(int32_t taxID, bool inEditor) {
  const int row = lvTaxDetail->RowOfKey(taxID);
  if (row < 0) return;
  const std::string amount = CurToString(WizardBill().Details().LineOfTaxID(taxID)->GetLevycurrent());
  lvTaxDetail->SetCells(row, LevyAmountColumn(), amount);
  // The editor lies over the selected row, so it is rewritten only if that row is still this
  // levy's; otherwise another levy's text would be replaced.
  if (inEditor && row == lvTaxDetail->ItemIndex()) lvTaxDetail->ComponentPanel()->SetItem(LevyAmountColumn(), amount);
}

// Performs the move without checking anything; the caller has done that. Calling it with the
// current step shows that step again.
void TQVTaxBillWizardForm::TurnToStep(int target) {
  if (FStep == LastStep && target != LastStep) {
    // The pending amount goes in while the grid is still editable and FStep still names the last
    // step. The result is ignored, so a refused amount does not stop the move.
    EnterTypedLevyAmount();
    SetGridEditable(false);
  }
  FStep = target;
  btnBack->setVisible(FStep >= 1);
  btnNext->setText(ForwardCaption(FStep));
  UpdateAdminFeeEdit();
  // The fee edit follows the grid in the tab order only when it is enabled, which is why
  // UpdateAdminFeeEdit has to run first.
  QWidget* next = edtAdminFee->isEnabled() ? static_cast<QWidget*>(edtAdminFee) : btnNext;
  setTabOrder(lvTaxDetail, next);
  lvTaxDetail->SetNextFormControl(next);
  lvTaxDetail->SetPriorFormControl(btnBack);
  pcPages->setCurrentIndex(FStep);
  PageShown();
  if (FStep == LastStep) {
    // The grid is filled before it becomes editable, so editing starts on the bill's present
    // lines.
    ReloadDetailGrid();
    SetGridEditable(true);
  }
  setWindowTitle(QString(FTitlePrefix) + FStepTitles[FStep]);
}

void TQVTaxBillWizardForm::ReloadDetailGrid() {
  const int row = lvTaxDetail->ItemIndex();
  // The earlier state is put back at the end instead of false, so a caller that is itself filling
  // stays protected.
  const bool filling = FFilling;
  FFilling = true;
  // The fill replaces the rows, so a typed amount not yet entered is dropped here; enter it first
  // if it must be kept.
  FTypedLevy.reset();
  FillTaxBillLevyGrid(lvTaxDetail, WizardBill(), FWithOriginal);
  FReloadGrid = false;
  if (lvTaxDetail->Mode() != mReadOnly) {
    if (lvTaxDetail->RowCount() == 0)
      SetGridEditable(false);
    else
      ShowTaxBillLevyRow(lvTaxDetail, std::clamp(row, 0, lvTaxDetail->RowCount() - 1), false);
  }
  FFilling = filling;
  UpdateLevyButtons();
}

void TQVTaxBillWizardForm::LevyLinesChanged(bool added) {
  if (FStep == LastStep) {
    ReloadDetailGrid();
    if (added) ShowAddedTaxBillLevy(lvTaxDetail);
  } else {
    FReloadGrid = true;
  }
}

void TQVTaxBillWizardForm::SetGridEditable(bool editable) {
  SetTaxBillLevyGridEditable(lvTaxDetail, editable);
}

void TQVTaxBillWizardForm::AddStepPages(QVBoxLayout* layout) {
  pcPages = new QStackedWidget(this);
  // Page index and step number are the same, which TurnToStep relies on when it sets the current
  // page.
  for (int i = 0; i <= LastStep; ++i) pcPages->addWidget(new QWidget(pcPages));
  BuildGeneralPage(pcPages->widget(0));
  BuildValuesPage(pcPages->widget(1));
  BuildDetailPage(pcPages->widget(2));
  layout->addWidget(pcPages, 1);
}

void TQVTaxBillWizardForm::AddStepButtons(QVBoxLayout* layout) {
  AddTaxBillWizardButtons(this, layout, btnBack, btnNext, btnCancel, ForwardCaption(0));
  // The handlers are virtual and called through the form, so each wizard's own version runs.
  connect(btnBack, &QPushButton::clicked, this, [this] { SwitchPage(-1); });
  connect(btnNext, &QPushButton::clicked, this, [this] { ForwardClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  new TQorWizardKeys(this);
}

void TQVTaxBillWizardForm::AddCodeCombos(QWidget* page, QFormLayout* form) {
  // The table holds the addresses of the member pointers, so the loop stores each new combo in its
  // member.
  const std::pair<const char*, TQORTestCustomComboBox**> rows[] = {{"Tax Unit:", &cbTaxUnit},
                                                                   {"Village:", &cbVillage},
                                                                   {"School:", &cbSchool},
                                                                   {"Debt School:", &cbDebtSchool},
                                                                   {"Property Class:", &cbPropertyClass}};
  for (const auto& [caption, combo] : rows) {
    *combo = new TQORTestCustomComboBox(page);
    form->addRow(caption, *combo);
  }
}

// Needs the combos made by AddCodeCombos.
void TQVTaxBillWizardForm::LoadUnitAndVillageCombos() {
  TStringList display, codes;
  LoadTaxUnits(&display, &codes);
  FillTaxBillCombo(cbTaxUnit, display, codes);
  LoadVillageCode(&display, &codes);
  FillTaxBillCombo(cbVillage, display, codes);
}

void TQVTaxBillWizardForm::ShowValueTexts() {
  const TQVTaxBill& bill = WizardBill();
  edtLevyX->setText(ToQString(bill.LevyXCodeNewBilled));
  // The percentage is shown with four decimals, so 40 reads 40.0000.
  edtPercent->setText(ToQString(bill.GetHomesteadpercentCurrent().ToFixed(4)));
  cbExemptionType->SetKeyValue(std::to_string(bill.GetTaxexemptionidCurrent()));
  edtAssessed->setText(ToQString(TaxBillWholeDollars(bill.GetAssessedCurrent())));
  edtEqFactor->setText(ToQString(TaxBillFactorText(bill.GetEqualizationFactorCurrent())));
  edtEqualized->setText(ToQString(TaxBillWholeDollars(bill.GetEqualizedCurrent())));
  edtTaxable->setText(ToQString(TaxBillWholeDollars(bill.GetTaxableCurrent())));
  edtHomestead->setText(ToQString(CurToString(bill.GetHomesteadCurrent())));
}

// The levy contains the fee, so the tax shown is the difference: 1010.00 less 10.00 gives 1000.00.
void TQVTaxBillWizardForm::ShowTotalTexts(QLabel* totalTax, QLabel* totalBill) {
  const TQVTaxBill& bill = WizardBill();
  totalTax->setText(ToQString(CurToString(bill.LevyCurrent - bill.AdminfeeCurrent)));
  edtAdminFee->setText(ToQString(CurToString(bill.AdminfeeCurrent)));
  totalBill->setText(ToQString(CurToString(bill.LevyCurrent)));
}

// Does nothing unless the levy line bit is set, so an added bit alone has no effect. The
// levy-exemption code is updated on any step, the grid only when it is shown.
void TQVTaxBillWizardForm::ShowLevyLineChanges(TQVTaxBillUIChanges changes) {
  if (!(changes & UIChangeBit(tbuiLevyLines))) return;
  edtLevyX->setText(ToQString(WizardBill().LevyXCodeNewBilled));
  LevyLinesChanged((changes & UIChangeBit(tbuiLevyAdded)) != 0);
}

void TQVTaxBillWizardForm::ExemptionTypeLeft() {
  if (FFilling) return;
  TQVTaxBill& bill = WizardBill();
  const std::string key = TaxBillComboKey(cbExemptionType);
  // A key counts only if it is all digits: "12" gives 12, while an empty key, "abc" or "-3" gives
  // 0.
  const int id = !key.empty() && std::all_of(key.begin(), key.end(), ::isdigit) ? std::stoi(key) : 0;
  // This also lets the clerk leave an empty box when the bill itself holds 0, instead of being
  // sent back to it.
  if (id == bill.GetTaxexemptionidCurrent()) return;
  if (id <= 0) {
    cbExemptionType->SetKeyValue(std::to_string(bill.GetTaxexemptionidCurrent()));
    cbExemptionType->setFocus();
    return;
  }
  try {
    bill.BO_SetTaxexemptionidcurrent(static_cast<int16_t>(id));
  } catch (const std::exception& error) {
    // A lost connection has its own handling, so the message appears only for other errors. The
    // boxes are then redrawn from the bill.
    if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    ShowValues();
  }
}

bool TQVTaxBillWizardForm::EnterValueEdit(QLineEdit* edit) {
  const bool accepted = EnterTaxBillValue(WizardBill(), edit, edtPercent, edtEqFactor, edtAssessed);
  // The boxes are redrawn whether or not the value was taken, so a refused text does not stay on
  // screen. The focus is set after that, when the box shows the bill's value again.
  ShowValues();
  if (!accepted) edit->setFocus();
  return accepted;
}
