/*
 * Edits one tax unit control row: the row's values go into controls, and values without a control
 * are carried in private fields until the row is written back. Loading comes first, then Validate,
 * then SaveData; both of these read the controls through Entries, and SaveData does not repeat the
 * checks, so it relies on Validate having returned true. The loaded record id decides whether the
 * row counts as new, which skips the tax roll date questions and makes SaveData take the row's
 * keys from its arguments. The loaded tax roll date is kept as the value a later change is
 * measured against.
 */
#include "taxperiods/screens/tax_unit_control_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/qor_memo.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/currency.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/screens/tax_roll_combos.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

namespace {

TQORCalendarEdit* DateEdit(QWidget* parent, const char* name) {
  auto* edit = new TQORCalendarEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QCheckBox* FlagBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// An edit's number; a text that is no number is refused with its message.
Currency EditNumber(const TQORTestCurrencyEditv3* edit) {
  // The check has to come before the value is read, so that a refused text never reaches the
  // caller as a number.
  edit->CheckText();
  return edit->CurrencyValue();
}

// A date edit's date, 0 for an empty text; a text that is no date is refused
// with its message.
TDateTime EditDate(const TQORCalendarEdit* edit) {
  return edit->GetDate();
}

// Locks or unlocks one control by its kind: a line edit turns read-only, so its text can still be
// selected and copied, while a check box is disabled. A widget of another kind only changes its
// background.
void SetEditable(QWidget* edit, bool editable) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) line->setReadOnly(!editable);
  if (auto* box = qobject_cast<QCheckBox*>(edit)) box->setEnabled(editable);
  QPalette palette = edit->palette();
  // The colour comes from the application's palette and not from the widget's own, which an
  // earlier call may have changed; unlocking therefore brings the normal background back.
  palette.setColor(QPalette::Base, QApplication::palette().color(editable ? QPalette::Base : QPalette::Button));
  edit->setPalette(palette);
}

}  // namespace

TQVTaxUnitControlFrame::TQVTaxUnitControlFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("QVTaxUnitControlFrame"));
  edtAdminFeeRate = NewRateEdit(this, "edtAdminFeeRate", 3, true);
  edtMinAdminFee = new TQORTestCurrencyEditv3(this);
  edtMinAdminFee->setObjectName(QStringLiteral("edtMinAdminFee"));
  cbInterestOnAdminFee = FlagBox(this, "cbInterestOnAdminFee", "Charge Interest on Admin Fee");
  cbPenaltyOnAdminFee = FlagBox(this, "cbPenaltyOnAdminFee", "Charge Penalty on Admin Fee");
  edtInterestDate = DateEdit(this, "edtInterestDate");
  edtInterestRate = NewRateEdit(this, "edtInterestRate", 3, true);
  edtPenaltyDate = DateEdit(this, "edtPenaltyDate");
  edtPenaltyRate = NewRateEdit(this, "edtPenaltyRate", 3, true);
  edtDefermentDate = DateEdit(this, "edtDefermentDate");
  edtTaxRollDate = DateEdit(this, "edtTaxRollDate");
  btnCopyTaxRollDate = new QPushButton(QStringLiteral("Copy To All"), this);
  btnCopyTaxRollDate->setObjectName(QStringLiteral("btnCopyTaxRollDate"));
  // The local pointer keeps the memo's own type because the two limits are set through it, while
  // the member is a plain QPlainTextEdit pointer.
  auto* paymentTo = new TQorMemo(this);
  paymentTo->MaxNbrofLines = TaxUnitPaymentAddressLines;
  paymentTo->MaxLineLength = TaxUnitPaymentAddressLineLength;
  memoSendPaymentTo = paymentTo;
  memoSendPaymentTo->setObjectName(QStringLiteral("memoSendPaymentTo"));
  memoSendPaymentTo->setMaximumHeight(90);
  // Despite its name this only creates and names the label. The hiding is done further down, by
  // the loop and by the two calls after it.
  const auto hiddenLabel = [this](const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setObjectName(QString::fromLatin1(name));
    return label;
  };
  lblDisburseTo = hiddenLabel("lblDisburseTo", "Disburse Fee To:");
  edtDisburseTo = new QLineEdit(this);
  edtDisburseTo->setObjectName(QStringLiteral("edtDisburseTo"));
  cbDisburseTo = NewTaxRollCombo(this, "cbDisburseTo", 0, false);
  lblCollectAuthDate = hiddenLabel("lblCollectAuthDate", "County Collect Summer:");
  edtCollectAuthDate = DateEdit(this, "edtCollectAuthDate");
  edtSettlementDate = DateEdit(this, "edtSettlementDate");
  lblSettlementStatus = hiddenLabel("lblSettlementStatus", "");
  lblWGTransferDate = hiddenLabel("lblWGTransferDate", "WG Transfer Date:");
  lblWGBase = hiddenLabel("lblWGBase", "Add this to WG Base:");
  cbXferPenaltyOwnRate = FlagBox(this, "cbXferPenaltyOwnRate", "Penalty Charges");
  cbXferInterestOwnRate = FlagBox(this, "cbXferInterestOwnRate", "Interest Charges");
  // Saved as loaded: never shown on this page.
  for (QWidget* hidden : std::initializer_list<QWidget*>{lblDisburseTo, edtDisburseTo, cbDisburseTo, lblCollectAuthDate,
                                                         edtCollectAuthDate})
    hidden->hide();
  // These controls are not placed in the grid. Qt shows a child together with its parent unless it
  // was hidden explicitly, so without these calls they would appear over the page's top left
  // corner.
  HideMiscFields();
  SetWGBasePenVisible(false);

  // Headings over the fee and the address; shown only where a screen asks.
  const auto heading = [this](const char* name) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->hide();
    return label;
  };
  lbAdminFeeHeading = heading("lbAdminFeeHeading");
  lbTreasurerHeading = heading("lbTreasurerHeading");

  // Column 0 holds the captions and column 1 the edits; columns 2 and 3 take the check boxes or a
  // second caption and edit. The rows of the two headings take no height while their labels are
  // hidden.
  auto* grid = new QGridLayout(this);
  const auto label = [this](const char* caption) { return new QLabel(QString::fromLatin1(caption), this); };
  grid->addWidget(lbAdminFeeHeading, 0, 0, 1, 4);
  grid->addWidget(label("Percentage Rate:"), 1, 0);
  grid->addWidget(edtAdminFeeRate, 1, 1);
  grid->addWidget(cbInterestOnAdminFee, 1, 2, 1, 2);
  grid->addWidget(label("Minimum Amount:"), 2, 0);
  grid->addWidget(edtMinAdminFee, 2, 1);
  grid->addWidget(cbPenaltyOnAdminFee, 2, 2, 1, 2);
  grid->addWidget(label("Interest Date:"), 3, 0);
  grid->addWidget(edtInterestDate, 3, 1);
  grid->addWidget(label("Rate:"), 3, 2);
  grid->addWidget(edtInterestRate, 3, 3);
  grid->addWidget(label("Penalty Date:"), 4, 0);
  grid->addWidget(edtPenaltyDate, 4, 1);
  grid->addWidget(label("Rate:"), 4, 2);
  grid->addWidget(edtPenaltyRate, 4, 3);
  grid->addWidget(label("Deferred P and I Date:"), 5, 0);
  grid->addWidget(edtDefermentDate, 5, 1);
  grid->addWidget(label("Tax Roll Date:"), 6, 0);
  grid->addWidget(edtTaxRollDate, 6, 1);
  grid->addWidget(btnCopyTaxRollDate, 6, 2);
  grid->addWidget(lbTreasurerHeading, 7, 0, 1, 4);
  grid->addWidget(label("Tax Bill Payment Address:"), 8, 0, Qt::AlignTop);
  grid->addWidget(memoSendPaymentTo, 8, 1, 1, 3);
  // Row 9 is empty and takes the spare height, which keeps the rows above together when the frame
  // grows.
  grid->setRowStretch(9, 1);
  connect(btnCopyTaxRollDate, &QPushButton::clicked, this, [this] { CloneTaxRollDateToALLTUC(); });
}

void TQVTaxUnitControlFrame::SetHeadings(const std::string& adminFee, const std::string& treasurer) {
  lbAdminFeeHeading->setText(ToQString(adminFee));
  lbAdminFeeHeading->setVisible(!adminFee.empty());
  lbTreasurerHeading->setText(ToQString(treasurer));
  lbTreasurerHeading->setVisible(!treasurer.empty());
}

// One body serves both row types, which only need getters of the same names. The template can stay
// in this source file because the two LoadData overloads below are what instantiate it.
template <class TRow>
void TQVTaxUnitControlFrame::LoadFrom(const TRow& row) {
  FRecordID = row.GetRecordID();
  FTaxUnit = row.GetTaxunit();
  FVillageCode = row.GetVillagecode();
  FTaxPeriod = row.GetTaxperiod();
  // Validate compares the entered date with this one, so it must stay as loaded and not follow the
  // edit.
  FLoadedTaxRollDate = row.GetTaxrolldate();
  // An id of 0 or -1 means a row still to be added; 1 and above means a stored one.
  FNewRow = FRecordID < 1;
  // This id and the three dates after it have no control on the page. They are kept so that
  // SaveData can write them back unchanged for a stored row.
  FAdminFeeTaxID = row.GetAdminfeetaxid();
  FCalcBillsDate = row.GetCalcbillsdate();
  FSettlementImportDate = row.GetSettlementimportdate();
  FSettlementFinalizedDate = row.GetSettlementfinalizeddate();
  edtAdminFeeRate->SetCurrencyValue(row.GetAdminfeerate());
  edtMinAdminFee->SetCurrencyValue(row.GetMinadminfee());
  cbInterestOnAdminFee->setChecked(StrYNToBoolean(row.GetInterestonadminfeeyn()));
  // A period whose text starts with D hides the box, but its state is still loaded and saved. An
  // empty period gives an empty prefix and leaves the box shown.
  cbInterestOnAdminFee->setVisible(FTaxPeriod.substr(0, 1) != "D");
  cbPenaltyOnAdminFee->setChecked(StrYNToBoolean(row.GetPenaltyonadminfeeyn()));
  edtInterestDate->SetDate(row.GetBegininterestdate());
  edtInterestRate->SetCurrencyValue(row.GetInterestrate());
  edtPenaltyDate->SetDate(row.GetBeginpenaltydate());
  edtPenaltyRate->SetCurrencyValue(row.GetPenaltyrate());
  edtDefermentDate->SetDate(row.GetDefermentexpiresdate());
  edtTaxRollDate->SetDate(row.GetTaxrolldate());
  // The four columns are always joined with three line breaks, even when some are empty, so a
  // blank second line keeps its place and the third column does not move up when SaveData splits
  // the text again.
  memoSendPaymentTo->setPlainText(ToQString(row.GetSendpaymentto1() + "\n" + row.GetSendpaymentto2() + "\n" +
                                            row.GetSendpaymentto3() + "\n" + row.GetSendpaymentto4()));
  edtDisburseTo->setText(ToQString(row.GetAdminfeedisburseto()));
  edtCollectAuthDate->SetDate(row.GetCollectauthdate());
  edtSettlementDate->SetDate(row.GetSettlementdate());
  // Both transfer boxes show the opposite of the stored flag: a flag that reads as true clears the
  // box, and false ticks it. SaveData negates once more, so an untouched box writes back the same
  // flag.
  cbXferPenaltyOwnRate->setChecked(!StrYNToBoolean(row.GetXferpenaltyownrateyn()));
  cbXferInterestOwnRate->setChecked(!StrYNToBoolean(row.GetXferinterestownrateyn()));
  // The list is loaded on the first row only and reused for later ones; if it came back empty, the
  // next load tries again.
  if (cbDisburseTo->count() == 0) {
    TStringList descriptions, codes;
    LoadDisbursesTo(&descriptions, &codes);
    for (int i = 0; i < codes.Count(); ++i) cbDisburseTo->AddItemValuePair(descriptions[i], codes[i]);
  }
  // Drops the previous row's choice before this row's code is looked up.
  cbDisburseTo->setCurrentIndex(-1);
  SetComboKeyValue(cbDisburseTo, row.GetAdminfeedisburseto());
  // Each load hides these controls again, so a screen that wants the transfer boxes must call
  // SetWGBasePenVisible(true) after LoadData, not before.
  HideMiscFields();
  SetWGBasePenVisible(false);
}

void TQVTaxUnitControlFrame::HideMiscFields() {
  for (QWidget* hidden : std::initializer_list<QWidget*>{edtSettlementDate, lblSettlementStatus, lblWGTransferDate})
    hidden->hide();
}

void TQVTaxUnitControlFrame::SetWGBasePenVisible(bool visible) {
  for (QWidget* control : std::initializer_list<QWidget*>{lblWGBase, cbXferPenaltyOwnRate, cbXferInterestOwnRate})
    control->setVisible(visible);
}

void TQVTaxUnitControlFrame::LoadData(const TTaxUnitControlBO& row) {
  LoadFrom(row);
}

void TQVTaxUnitControlFrame::LoadData(const TTaxPeriodUnit& row) {
  LoadFrom(row);
}

// Validation and saving share this one conversion, so what is written is read the same way as what
// was checked. The address stays a single text here, with its line breaks.
TTaxUnitControlEntries TQVTaxUnitControlFrame::Entries() const {
  TTaxUnitControlEntries entries;
  entries.PaymentAddress = ToLatin1(memoSendPaymentTo->toPlainText());
  entries.AdminFeeRate = EditNumber(edtAdminFeeRate);
  entries.MinAdminFee = EditNumber(edtMinAdminFee);
  entries.InterestRate = EditNumber(edtInterestRate);
  entries.PenaltyRate = EditNumber(edtPenaltyRate);
  entries.InterestDate = EditDate(edtInterestDate);
  entries.PenaltyDate = EditDate(edtPenaltyDate);
  entries.DefermentDate = EditDate(edtDefermentDate);
  entries.TaxRollDate = EditDate(edtTaxRollDate);
  entries.SettlementDate = EditDate(edtSettlementDate);
  return entries;
}

// Maps a refused entry to the control that should get the focus. An entry added to the enumeration
// needs a case here too; otherwise the result is null and Validate raises its message without
// moving the focus.
QWidget* TQVTaxUnitControlFrame::ControlOf(TControlEntry entry) const {
  switch (entry) {
    case TControlEntry::PaymentAddress: return memoSendPaymentTo;
    case TControlEntry::AdminFeeRate: return edtAdminFeeRate;
    case TControlEntry::PenaltyRate: return edtPenaltyRate;
    case TControlEntry::InterestRate: return edtInterestRate;
    case TControlEntry::MinAdminFee: return edtMinAdminFee;
    case TControlEntry::SettlementDate: return edtSettlementDate;
    case TControlEntry::InterestDate: return edtInterestDate;
    case TControlEntry::PenaltyDate: return edtPenaltyDate;
    case TControlEntry::DefermentDate: return edtDefermentDate;
    case TControlEntry::TaxRollDate: return edtTaxRollDate;
  }
  return nullptr;
}

// Goes from the checks that refuse to the one that asks: first the entries themselves, then the
// date against the first receipt, and last the user's confirmation. The question is thus never put
// for entries that would be refused anyway.
bool TQVTaxUnitControlFrame::Validate() {
  const TTaxUnitControlEntries entries = Entries();
  std::optional<TControlEntryRefusal> refusal = CheckTaxUnitControlEntries(entries);
  // The receipt check runs only for a stored row whose date differs from the loaded one. Changing
  // just a rate, for example, skips it.
  if (!refusal && !FNewRow && entries.TaxRollDate != FLoadedTaxRollDate)
    refusal = CheckTaxRollDateAgainstFirstReceipt(FTaxUnit, FVillageCode, FTaxPeriod, entries.TaxRollDate);
  if (refusal) {
    // A hidden control, as the settlement date usually is, cannot usefully take the focus; the
    // message is raised all the same.
    if (QWidget* control = ControlOf(refusal->Entry); control && control->isVisible()) control->setFocus();
    throw EValidationException(refusal->Message);
  }
  if (FNewRow || entries.TaxRollDate == FLoadedTaxRollDate) return true;
  // An empty question means the change needs no confirmation, and the short circuit then skips the
  // dialog. Today's date comes from the storage with its time cut off.
  const std::string question =
      TaxRollDateChangeQuestion(FLoadedTaxRollDate, entries.TaxRollDate, DateOf(Storage()->CurrentDate()));
  if (question.empty() || MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes) return true;
  // Answering No leaves the typed date in the edit for correction; nothing is set back to the
  // loaded date.
  edtTaxRollDate->setFocus();
  return false;
}

void TQVTaxUnitControlFrame::SaveData(TTaxPeriodUnit& row, const std::string& code, const std::string& period,
                                      const std::string& kind) {
  TStorage& storage = *Storage();
  // Works on copies, so the frame's fields keep their loaded values. After a new row is saved the
  // frame still treats it as new until LoadData is given the stored row; a second save before that
  // would draw another id.
  int32_t recordID = FRecordID;
  std::string taxUnit = FTaxUnit, villageCode = FVillageCode, taxPeriod = FTaxPeriod;
  int32_t adminFeeTaxID = FAdminFeeTaxID;
  TDateTime calcBills = FCalcBillsDate, settlementImport = FSettlementImportDate,
            settlementFinalized = FSettlementFinalizedDate;
  // For a stored row this block is skipped, and code, period and kind are ignored. For a new one
  // exactly one key takes the code: kind "CITY" with code "12" gives tax unit "12" and an empty
  // village, any other kind the reverse.
  if (FNewRow) {
    // The id is drawn before the write because the row is looked up by it afterwards.
    recordID = storage.GenID("JX_TAXUNITCONTROL_ID", 1);
    taxPeriod = period;
    taxUnit = kind == "CITY" ? code : "";
    villageCode = kind == "CITY" ? "" : code;
    adminFeeTaxID = -1;
    calcBills = settlementImport = settlementFinalized = 0;
  }
  TStringList lines;
  // An address of two lines gives a Count of 2, so line(2) and line(3) write empty texts.
  lines.SetText(ToLatin1(memoSendPaymentTo->toPlainText()));
  // The checks refused more lines, or longer ones, than the row holds.
  const auto line = [&lines](int index) { return index < lines.Count() ? lines[index] : ""; };
  const TTaxUnitControlEntries entries = Entries();
  // The disbursement code comes from the edit while the combo is hidden, as the constructor leaves
  // it, and from the combo once a screen shows it. isHidden asks about the combo itself, whereas
  // isVisible would also be false when only a parent is not shown. The code is cut to ten
  // characters.
  storage.TaxunitcontrolIu(
      recordID, taxUnit, taxPeriod, villageCode, entries.AdminFeeRate, entries.MinAdminFee, entries.InterestDate,
      entries.PenaltyDate, entries.DefermentDate, entries.SettlementDate, entries.InterestRate, entries.PenaltyRate,
      (cbDisburseTo->isHidden() ? ToLatin1(edtDisburseTo->text()) : KeyValueForComboBox(cbDisburseTo)).substr(0, 10),
      adminFeeTaxID, line(0), line(1), line(2), line(3), BooleanToStrYN(cbInterestOnAdminFee->isChecked()),
      entries.TaxRollDate, calcBills, settlementImport, settlementFinalized,
      BooleanToStrYN(cbPenaltyOnAdminFee->isChecked()), EditDate(edtCollectAuthDate),
      BooleanToStrYN(!cbXferPenaltyOwnRate->isChecked()), Currency(),
      BooleanToStrYN(!cbXferInterestOwnRate->isChecked()));
  // Reading the row back gives the caller what the storage holds. If it is not found, the
  // exception comes before Clone, so the caller's row keeps its old contents.
  const TCustomViewTaxperiodsUnit* saved = storage.TViewTaxperiodsUnits_ByPK(recordID);
  if (saved == nullptr) throw EAssertionFailed("Added/updated record not found");
  row.Clone(*saved);
}

// Covers the amounts, the rates and the flags. The dates and the payment address are not touched
// by it.
void TQVTaxUnitControlFrame::EnableControls(bool editable) {
  for (QWidget* edit : std::initializer_list<QWidget*>{edtAdminFeeRate, edtMinAdminFee, edtInterestRate, edtPenaltyRate,
                                                       cbXferPenaltyOwnRate, cbXferInterestOwnRate,
                                                       cbInterestOnAdminFee, cbPenaltyOnAdminFee})
    SetEditable(edit, editable);
  // The disbursement text stays read-only whatever the argument says, and without a focus policy
  // neither Tab nor a click enters it.
  SetEditable(edtDisburseTo, false);
  edtDisburseTo->setFocusPolicy(Qt::NoFocus);
}

void TQVTaxUnitControlFrame::EnableCopyto(bool on) {
  btnCopyTaxRollDate->setVisible(on);
  btnCopyTaxRollDate->setEnabled(on);
}

// Does nothing until the frame is on the screen, because isVisible is false before that; call it
// after showing.
void TQVTaxUnitControlFrame::SetFocusedControl() {
  if (memoSendPaymentTo->isEnabled() && memoSendPaymentTo->isVisible()) memoSendPaymentTo->setFocus();
}

// Copies the date now in the edit, whether or not it has been saved. Any answer other than Yes
// leaves everything as it was, the controls included.
void TQVTaxUnitControlFrame::CloneTaxRollDateToALLTUC() {
  const std::string question = "The Tax Roll Date for Tax Unit " + FTaxUnit + " will replace the tax roll date for all " +
                               FTaxPeriod + " Tax Units.  Do you want to continue?";
  if (MsgDlg(question, mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) return;
  int count = 0;
  try {
    // The scope ends with the try block, so the hourglass is gone before the report opens.
    THourglassScope hourglass;
    count = CopyTaxRollDateToPeriod(FTaxPeriod, FTaxUnit, FVillageCode, EditDate(edtTaxRollDate));
  } catch (...) {
    // The controls are locked after a failure just as after a success; the exception then goes on
    // to the caller.
    EnableControls(false);
    throw;
  }
  EnableControls(false);
  // No report is shown when no row was changed.
  if (count > 0) MsgDlg(TaxRollDateCopyReport(count), mtInformation, TMsgDlgButtons{mbOK}, 0);
}
