/*
 * Supports the tax bill wizards: builds their shared controls, moves typed text into a TQVTaxBill
 * and shows the bill's levies in a grid. Typed text is parsed strictly, compared with what the
 * bill holds, and passed to the bill only when it differs, so leaving an edit untouched triggers
 * no recalculation. The Apply functions throw on bad text, while EnterTaxBillValue and the admin
 * fee handlers turn exceptions into messages. The levy grid is created read-only, filled from the
 * bill, and then made editable if it has rows. The column layout depends on withOriginal, which
 * must be the same when a grid is created and when it is filled.
 */
#include "cashiering/screens/tax_bill_wizard_support.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "cashiering/screens/tax_bill_new_levy_dialog.h"
#include "data/models/rows/taxesexemptions.h"
#include "foundation/services/dialogs/confirm_validation.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/model/custom_models.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_money_dates.h"
#include "ground/values/string_list.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/payments/whole_cents.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

// Indexed by step, so the order matters. A const array at namespace scope would be local to this
// source file; the header's extern declaration is what lets the wizards link to it.
const char* const TaxBillStepTitles[] = {"General Information", "Property Values Information", "Tax Bill Details"};

namespace {
// Indexed by the numeric value of TBillingCycle, 0 to 2, so the order must follow that
// enumeration.
const char* const TaxBillCycleNames[] = {"Pre-Levy", "Regular", "Post-Settlement"};
}  // namespace

// The numeric cycle serves as the combo key: an allowed cycle 1 is added as "Regular" with key
// "1". Items go in before the key is set, so that there is an entry to select.
void FillTaxBillCycleChoice(const TQVTaxBillBusinessRules& rules, TQORTestCustomComboBox* combo, QLabel* label) {
  combo->Clear();
  for (int cycle = 0; cycle <= 2; ++cycle)
    if (rules.BillingCycleValid(static_cast<TBillingCycle>(cycle)))
      combo->AddItemValuePair(TaxBillCycleNames[cycle], std::to_string(cycle));
  const TBillingCycle editCycle = rules.GetEditBillingCycle();
  combo->SetKeyValue(std::to_string(static_cast<int>(editCycle)));
  // With no or one allowed cycle there is nothing to choose, so the label takes the combo's place.
  // It shows the edit's own cycle, which need not be one the rules allowed.
  const bool choice = combo->count() >= 2;
  combo->setVisible(choice);
  label->setVisible(!choice);
  label->setText(TaxBillCycleNames[static_cast<int>(editCycle)]);
}

// Rounds for display only: 1.234567 becomes "1.23457" and 1 becomes "1.00000". snprintf limits the
// text to the buffer, so a huge factor is cut short and does not overrun it.
std::string TaxBillFactorText(double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", factor);
  return text;
}

std::string TaxBillWholeDollars(int64_t value) { return DollarToStr(Currency::FromUnits(value)); }

void FillTaxBillCombo(TQORTestCustomComboBox* combo, const TStringList& display, const TStringList& codes) {
  combo->Clear();
  // Entries pair up by index and filling stops at the shorter list, so a display text without a
  // code is left out.
  for (int i = 0; i < display.Count() && i < codes.Count(); ++i) combo->AddItemValuePair(display[i], codes[i]);
}

// An index below zero means no selection; it is tested first so that GetKeyValue is asked only
// when an item is current.
std::string TaxBillComboKey(const TQORTestCustomComboBox* combo) {
  return combo->currentIndex() < 0 ? std::string() : combo->GetKeyValue();
}

QLineEdit* TaxBillReadOnlyBox(QWidget* parent, Qt::Alignment alignment) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  // Without focus the box is skipped by the Tab key, and the clerk moves between the editable
  // fields alone.
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setAlignment(alignment | Qt::AlignVCenter);
  return edit;
}

// Hands the two value labels back through the reference parameters for the caller to fill later.
// The form is their parent and deletes them. A labelMinWidth of zero or less leaves the labels at
// their natural width.
void AddTaxBillWizardHeader(QWidget* form, QBoxLayout* layout, QLabel*& parcelNbr, QLabel*& taxPeriod,
                            int labelMinWidth) {
  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel("Parcel Number:", form));
  parcelNbr = new QLabel(form);
  if (labelMinWidth > 0) parcelNbr->setMinimumWidth(labelMinWidth);
  header->addWidget(parcelNbr);
  header->addSpacing(30);
  header->addWidget(new QLabel("Tax Period:", form));
  taxPeriod = new QLabel(form);
  if (labelMinWidth > 0) taxPeriod->setMinimumWidth(labelMinWidth);
  header->addWidget(taxPeriod);
  header->addStretch();
  layout->addLayout(header);
}

void AddTaxBillWizardButtons(QWidget* form, QBoxLayout* layout, QPushButton*& back, QPushButton*& next,
                             QPushButton*& cancel, const char* nextCaption) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  back = new QPushButton("< &Back", form);
  next = new QPushButton(nextCaption, form);
  cancel = new QPushButton("&Cancel", form);
  for (QPushButton* button : {back, next, cancel}) {
    // In a dialog an auto-default button would be pressed by Enter. Enter in a value edit has to
    // commit that value, as WatchTaxBillValueEdits arranges, and not also leave the step.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
}

// Asks only when the bill reports changed levy lines; otherwise a recalculation loses no typed
// work and the answer is yes at once. Any answer but OK counts as a refusal.
bool TaxBillAgreesToRecalculate(const TQVTaxBill& bill) {
  if (!bill.LevyLinesChanged()) return true;
  return MsgDlg("Changing a Value will recalculate the Tax Bill Detail and the changes you made on the Tax Bill "
                "Detail page will need to be re-entered.\r\n\r\nDo you want to continue with your Values change "
                "and recalculate the tax bill detail?",
                mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}, 0) == mrOk;
}

namespace {

// A typed amount read as a clerk means it; a text that is no number (one the
// money text would read as 0 or as another number, "4,75") is refused.
Currency TypedAmount(const std::string& text, bool percent = false) {
  Currency value;
  if (Trim(text).empty() || !TryTypedNumberToCurrency(text, percent, value))
    throw std::runtime_error("'" + text + "' is not a valid amount");
  return value;
}

// Picks the bill's field by comparing edit with the given pointers; an edit that is none of
// percent, factor and assessed is taken as the taxable value. Returns true for an unchanged value
// too, and false only when the clerk declines the recalculation. Text that cannot be read throws
// before the bill is touched.
bool ApplyTaxBillValueText(TQVTaxBill& bill, const std::string& text, QLineEdit* edit, QLineEdit* percent,
                           QLineEdit* factor, QLineEdit* assessed) {
  bool accepted = true;
  if (edit == percent) {
    const Currency value = TypedAmount(text, true);
    // The order of the tests matters: the clerk is asked only if the value differs, and the answer
    // is stored in accepted on the way. Retyping the current percent therefore neither prompts nor
    // recalculates.
    if (value != bill.GetHomesteadpercentCurrent() && (accepted = TaxBillAgreesToRecalculate(bill)))
      bill.BO_SetHomesteadPercentCurrent(value);
  } else if (edit == factor) {
    // A blank factor is no factor, refused as a blank amount is.
    std::string plain;
    if (Trim(text).empty() || !PlainTypedNumber(text, false, plain) || plain.empty())
      throw EConvertError("'" + text + "' is not a valid floating point value");
    const double value = StrToFloatOrBlank(plain);
    // Doubles are compared with a tolerance: 1.0 and 1.0000000001 count as the same factor, while
    // 1.0 and 1.00001 are a change.
    if (std::fabs(value - bill.GetEqualizationFactorCurrent()) > 1e-9 && (accepted = TaxBillAgreesToRecalculate(bill)))
      bill.BO_SetEqualizationFactorCurrent(value);
  } else {
    // Parcel values are whole dollars of 32 bits.
    int32_t dollars = 0;
    if (Trim(text).empty() || !TryTypedWholeDollars(text, dollars)) throw std::runtime_error(WholeDollarsRefusal(text));
    const int32_t current = edit == assessed ? bill.GetAssessedCurrent() : bill.GetTaxableCurrent();
    if (dollars != current && (accepted = TaxBillAgreesToRecalculate(bill))) {
      if (edit == assessed)
        bill.BO_SetAssessedCurrent(dollars);
      else
        bill.BO_SetTaxableCurrent(dollars);
    }
  }
  return accepted;
}

}  // namespace

// Exceptions end here because this runs from edit events, and Qt does not support exceptions
// passing through its event loop. A false result covers both a declined recalculation and an
// error; the edit keeps its text either way. HandledAsConnectionLoss gets the error first, and the
// message appears only if it did not handle it.
bool EnterTaxBillValue(TQVTaxBill& bill, QLineEdit* edit, QLineEdit* percent, QLineEdit* factor,
                       QLineEdit* assessed) {
  const std::string text = ToLatin1(edit->text());
  try {
    return ApplyTaxBillValueText(bill, text, edit, percent, factor, assessed);
  } catch (const std::exception& error) {
    if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
}

// Throws to its caller instead of showing a message. taxID must belong to a line of the bill,
// since the line found is used directly. An amount equal to the current one does not reach
// EditLevy.
void ApplyTaxBillLevyText(TQVTaxBill& bill, int32_t taxID, const std::string& text) {
  const Currency amount = TypedAmount(text);
  // Money is in cents: a fraction of a cent is refused, never rounded away.
  CheckWholeCents(amount);
  if (amount != bill.Details().LineOfTaxID(taxID)->GetLevycurrent()) bill.EditLevy(taxID, amount);
}

void ApplyTaxBillAdminFeeText(TQVTaxBill& bill, const std::string& text) {
  const Currency fee = TypedAmount(text);
  // Checked before the comparison, so 12.345 is refused while 12.34 goes on to be compared with
  // the current fee.
  CheckWholeCents(fee);
  if (fee != bill.AdminfeeCurrent) bill.BO_SetAdminFeeCurrent(fee);
}

bool TaxBillValuesConfirmed(TQVTaxBill& bill, QWidget* focusOnRefusal) {
  TStringList warnings;
  // Warnings are put to the clerk only if validation fails. An empty result from ConfirmWarnings
  // means they were accepted.
  if (bill.ValidateValues(warnings) || ConfirmWarnings(warnings.Text()).empty()) return true;
  focusOnRefusal->setFocus();
  return false;
}

// The bill itself detects a duplicate by throwing, and that handler must stand before the general
// one. Answering No leaves the existing levy as it is. An exception from ReplaceLevy leaves this
// function directly, since a sibling catch does not cover a handler. Other failures of AddLevy go
// on with the same text as a plain std::runtime_error, so callers cannot tell them apart by type.
void AddTaxBillLevy(TQVTaxBill& bill, int32_t taxID) {
  try {
    bill.AddLevy(taxID);
  } catch (const EQVTaxBillLevyExists& exists) {
    if (MsgDlg(std::string(exists.what()) + ". Do you wish to recalculate the amount ?", mtConfirmation,
               TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes)
      bill.ReplaceLevy(taxID);
  } catch (const std::exception& error) {
    throw std::runtime_error(error.what());
  }
}

namespace {

constexpr int kTaxBillLevyDescriptionColumn = 1;
// Millage and amounts to its right are right-aligned.
constexpr int kTaxBillLevyMillageColumn = 2;

}  // namespace

// Also the last column's index, so filling and creating the grid both loop up to it: four columns
// without the original amount, five with it.
int TaxBillLevyAmountColumn(bool withOriginal) { return withOriginal ? 4 : 3; }

void FillTaxBillLevyGrid(TQORTestGridListView* grid, const TQVTaxBill& bill, bool withOriginal) {
  const int amountColumn = TaxBillLevyAmountColumn(withOriginal);
  grid->Clear();
  const TQVTaxBillDetails& details = bill.Details();
  for (int i = 0; i < details.Count(); ++i) {
    const TQVTaxBillDetail& line = *details.GetItem(i);
    if (line.IsAdminFee()) continue;
    // Taken from the grid and not from i, because the skipped admin fee would leave a gap: with
    // the fee at i = 1, the line at i = 2 becomes row 1.
    const int row = grid->RowCount();
    std::string texts[5] = {line.GetUitaxcode(), line.GetDescription(), TaxBillFactorText(line.GetMillagerate())};
    if (withOriginal) texts[3] = CurToString(line.LevyBeforeEdit);
    // Without the original amount this fills slot 3 and slot 4 stays unused; with it, slot 3 holds
    // LevyBeforeEdit and this fills slot 4.
    texts[amountColumn] = CurToString(line.GetLevycurrent());
    for (int column = 0; column <= amountColumn; ++column) grid->SetCells(row, column, texts[column]);
    for (int column = kTaxBillLevyMillageColumn; column <= amountColumn; ++column)
      grid->topLevelItem(row)->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    grid->SetRowKey(row, line.GetTaxid());
  }
}

// Reads the row count at the moment of the call, so call it after filling. A grid still empty then
// stays read-only until PromptForTaxBillLevy finds rows in it.
void SetTaxBillLevyGridEditable(TQORTestGridListView* grid, bool editable) {
  grid->SetMode(editable && grid->RowCount() > 0 ? mEdit : mReadOnly);
}

void ShowTaxBillLevyRow(TQORTestGridListView* grid, int row, bool focus) {
  // Also covers the row -1 that ShowAddedTaxBillLevy passes for an empty grid.
  if (row < 0 || row >= grid->RowCount()) return;
  grid->SetItemIndex(row);
  grid->scrollToItem(grid->topLevelItem(row));
  if (grid->Mode() == mReadOnly) {
    if (focus) grid->setFocus();
    return;
  }
  // Comes after selecting and scrolling, because the editors are laid over the row where it
  // finally stands.
  grid->DrawRowInPanel(row);
  grid->CustomDrawStep();
  if (focus) grid->ComponentPanel()->SetFocustoFirstControl();
}

void ShowAddedTaxBillLevy(TQORTestGridListView* grid) { ShowTaxBillLevyRow(grid, grid->RowCount() - 1, true); }

void FillTaxBillExemptionCombo(TQORTestCustomComboBox* combo) {
  combo->Clear();
  TCustomModels& exemptions = gCachedTaxesExemptions().GetActiveExemptions();
  for (int i = 0; i < exemptions.Count(); ++i) {
    // The cast is unchecked and relies on the exemption cache holding rows of this type.
    const auto* row = static_cast<const TCustomTaxesexemption*>(exemptions.GetItem(i));
    combo->AddItemValuePair(row->GetTaxexemptioncode(), std::to_string(row->GetTaxexemptionid()));
  }
}

// headers and widths must each have one entry per column, as widths is indexed up to the amount
// column. The column descriptions have to be complete before AddGridColumns, and the panel's
// editors are fetched after it.
TQORTestGridListView* NewTaxBillLevyGrid(QWidget* page, bool withOriginal) {
  auto* grid = new TQORTestGridListView(page);
  grid->setObjectName("lvTaxDetail");
  QStringList headers = {"Tax #", "Description", "Millage"};
  std::vector<int> widths = {60, 200, 80};
  if (withOriginal) {
    headers << "Orig. Amount";
    widths.push_back(100);
  }
  headers << "New Amount";
  widths.push_back(100);
  grid->setHeaderLabels(headers);
  const int amountColumn = TaxBillLevyAmountColumn(withOriginal);
  for (int column = 0; column <= amountColumn; ++column) {
    TQORTestListColumn gridColumn;
    gridColumn.ColumnType = column == amountColumn ? ctAmount : ctEdit;
    gridColumn.Width = widths[column];
    gridColumn.ReadOnly = column != amountColumn;
    grid->GridColumns().push_back(gridColumn);
    if (column >= kTaxBillLevyMillageColumn) grid->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The bill decides the levies: rows come only through "&Add New Levy".
  grid->Options = 0;
  grid->ReadOnlyRowHeight = 25;
  grid->ColumntoAdjust = kTaxBillLevyDescriptionColumn;
  grid->AddGridColumns();
  grid->SetLeftOffset(2);
  // The shown columns' editors never change their texts.
  TQORTestEditGridComponentPanelv3* panel = grid->ComponentPanel();
  for (int column = 0; column < amountColumn; ++column)
    if (auto* edit = qobject_cast<QLineEdit*>(panel->Column(column))) edit->setReadOnly(true);
  grid->SetMode(mReadOnly);
  return grid;
}

// The handlers keep references to bill and filling, so both must outlive context, whose
// destruction ends the connections. The two callbacks are copied.
void ConnectTaxBillAdminFee(QObject* context, QCheckBox* applies, QLineEdit* fee, TQVTaxBill& bill,
                            const bool& filling, const std::function<void()>& afterToggle,
                            const std::function<void()>& showTotals) {
  QObject::connect(applies, &QCheckBox::toggled, context, [&bill, &filling, afterToggle](bool on) {
    // Setting the check box from code also emits toggled; the flag keeps a refill from being taken
    // for the clerk's choice.
    if (filling) return;
    try {
      bill.SetAdminFeeApplies(on);
    } catch (const std::exception& error) {
      if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
    }
    // Runs after a failure as well, giving the form the chance to bring the check box back in line
    // with the bill.
    afterToggle();
  });
  QObject::connect(fee, &QLineEdit::editingFinished, context, [fee, &bill, &filling, showTotals] {
    // editingFinished comes on Enter and on loss of focus; a disabled fee edit has no fee to
    // apply.
    if (filling || !fee->isEnabled()) return;
    const std::string text = ToLatin1(fee->text());
    try {
      ApplyTaxBillAdminFeeText(bill, text);
    } catch (const std::exception& error) {
      if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
      showTotals();
    }
  });
}

// The form must override eventFilter to see the focus changes, while Enter reaches edited
// directly. Each connection holds its own copy of edited.
void WatchTaxBillValueEdits(QWidget* form, std::initializer_list<QLineEdit*> edits,
                            const std::function<void(QLineEdit*)>& edited) {
  for (QLineEdit* edit : edits) {
    edit->installEventFilter(form);
    QObject::connect(edit, &QLineEdit::returnPressed, form, [edit, edited] { edited(edit); });
  }
}

void PromptForTaxBillLevy(QWidget* owner, const TQVTaxBill& bill, TQORTestGridListView* grid,
                          const std::function<void(int32_t)>& onAdd) {
  // Noted before the dialog, since onAdd may add rows while it is open. A grid that already had
  // rows keeps its mode.
  const bool wasEmpty = grid->RowCount() == 0;
  PromptForNewLevy(bill.GetTaxunit(), bill.GetTaxperiod(), owner, onAdd);
  if (wasEmpty && grid->RowCount() > 0) SetTaxBillLevyGridEditable(grid, true);
}
