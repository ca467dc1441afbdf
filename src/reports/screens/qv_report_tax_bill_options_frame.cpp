/*
 * Builds the tax bill options page and converts between its controls and TTaxBillOptionsState.
 * State() is the single reading of the controls, and the saved lines, the readable text, the
 * report parameters and the search criteria are all made from it by rule functions outside the
 * frame. The dialog sets the public options, calls SetInitialStates once they are known, and calls
 * EnableControls after each change of CurrentTaxPeriod. The options decide which panels show, and
 * the period decides whether dates and rates can be entered.
 */
#include "reports/screens/qv_report_tax_bill_options_frame.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/vns_routines.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// Returns the same pointer with its own type, so a control can be created, named and stored in a
// single statement.
template <typename T>
T* WithName(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A rate of 0 to 100 with five decimals; a blank box stays blank (no rate given).
QLineEdit* RateEdit(QWidget* parent, const char* name) {
  TQORTestCurrencyEditv3* edit = NewRateEdit(parent, name, 5, false);
  // Eight characters are just enough for 99.99999, the longest rate below 100 with five decimals.
  edit->SetMaxLength(8);
  edit->SetHasMinValue(true);
  edit->SetMaxValue(100);
  edit->SetHasMaxValue(true);
  // Blank and "0" are different answers here: State() passes the text on as it stands, and
  // EnableControls blanks the boxes when no rate applies.
  edit->SetKeepsBlank(true);
  return edit;
}

}  // namespace

// Without a storage the answer is false, and the short-circuit keeps the system option from being
// read at all.
bool BankruptciesTracked() {
  return Storage() != nullptr && TCachedSysOption().GetTrackBankruptcies();
}

// Every control gets this frame or one of its group boxes as parent, so Qt deletes them with the
// frame. Giving each set of radio buttons its own box also keeps payment status and deferral
// independent, since Qt radio buttons exclude each other only under the same parent.
TQVReportTaxBillOptionsFrame::TQVReportTaxBillOptionsFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameTaxBillOptions"));
  ckbChangedOnly = WithName(new TTestQorCheckBoxv3(QStringLiteral("Include Changed Tax Bills Only"), this), "ckbChangedOnly");
  ckbExcludeLevy =
      WithName(new TTestQorCheckBoxv3(QStringLiteral("Exclude Tax Bills with Zero Current Levy $'s"), this), "ckbExcludeLevy");
  ckbTaxBillAdviceOnly = WithName(
      new TTestQorCheckBoxv3(QStringLiteral("Print Tax Bill Advice Only (Owner is not Tax Bill Recipient)"), this),
      "ckbTaxBillAdviceOnly");
  // Hidden from the start, yet it is still reset, read and restored with the other boxes, so its
  // value counts even while it cannot be seen.
  ckbTaxBillAdviceOnly->setVisible(false);
  ckbExcludeXNPHP = WithName(new TTestQorCheckBoxv3(QStringLiteral("Exclude XNPHP "), this), "ckbExcludeXNPHP");

  pnlPayoffDates = WithName(new QGroupBox(QStringLiteral("Payoff Dates"), this), "pnlPayoffDates");
  edtPayoffDate1 = WithName(new TQORCalendarEdit(pnlPayoffDates), "edtPayoffDate1");
  edtPayoffDate2 = WithName(new TQORCalendarEdit(pnlPayoffDates), "edtPayoffDate2");
  edtPayoffDate3 = WithName(new TQORCalendarEdit(pnlPayoffDates), "edtPayoffDate3");
  auto* payoff = new QGridLayout(pnlPayoffDates);
  const std::pair<const char*, TQORCalendarEdit*> dates[] = {
      {"Payoff as of Date #1:", edtPayoffDate1}, {"#2:", edtPayoffDate2}, {"#3:", edtPayoffDate3}};
  // The row number rises only after the edit is placed, so a caption and its edit share a row:
  // "#2:" and edtPayoffDate2 both land in row 1.
  int row = 0;
  for (const auto& [caption, edit] : dates) {
    auto* label = new QLabel(QString::fromLatin1(caption), pnlPayoffDates);
    label->setBuddy(edit);
    payoff->addWidget(label, row, 0, Qt::AlignRight);
    payoff->addWidget(edit, row++, 1);
  }

  pnlPaymentStatus = WithName(new QGroupBox(QStringLiteral("Payment Status"), this), "pnlPaymentStatus");
  rbPaymentStatusPaid = WithName(new TTestQorRadioButtonv3(QStringLiteral("Paid"), pnlPaymentStatus), "rbPaymentStatusPaid");
  rbPaymentStatusUnpaid =
      WithName(new TTestQorRadioButtonv3(QStringLiteral("Unpaid"), pnlPaymentStatus), "rbPaymentStatusUnpaid");
  rbPaymentStatusBoth = WithName(new TTestQorRadioButtonv3(QStringLiteral("All"), pnlPaymentStatus), "rbPaymentStatusBoth");
  rbPaymentStatusPartial =
      WithName(new TTestQorRadioButtonv3(QStringLiteral("Partial"), pnlPaymentStatus), "rbPaymentStatusPartial");
  auto* status = new QVBoxLayout(pnlPaymentStatus);
  for (QWidget* button : {rbPaymentStatusPaid, rbPaymentStatusUnpaid, rbPaymentStatusBoth, rbPaymentStatusPartial})
    status->addWidget(button);

  // This panel and pnlAmountDue are both built here, but SetInitialStates shows just one of them,
  // depending on ShowAmountDue.
  pnlInterestPenalty = WithName(new QGroupBox(this), "pnlInterestPenalty");
  edtUnpaidInt = RateEdit(pnlInterestPenalty, "edtUnpaidInt");
  edtUnpaidPen = RateEdit(pnlInterestPenalty, "edtUnpaidPen");
  edtDeferredInt = RateEdit(pnlInterestPenalty, "edtDeferredInt");
  edtDeferredPen = RateEdit(pnlInterestPenalty, "edtDeferredPen");
  auto* rates = new QGridLayout(pnlInterestPenalty);
  rates->addWidget(new QLabel(QStringLiteral("Interest"), pnlInterestPenalty), 0, 1);
  rates->addWidget(new QLabel(QStringLiteral("Penalty"), pnlInterestPenalty), 0, 2);
  rates->addWidget(new QLabel(QStringLiteral("Amount to Apply Against Unpaid Taxes:"), pnlInterestPenalty), 1, 0);
  rates->addWidget(edtUnpaidInt, 1, 1);
  rates->addWidget(edtUnpaidPen, 1, 2);
  rates->addWidget(new QLabel(QStringLiteral("Amount to Apply Against Deferred Taxes:"), pnlInterestPenalty), 2, 0);
  rates->addWidget(edtDeferredInt, 2, 1);
  rates->addWidget(edtDeferredPen, 2, 2);

  pnlDeferred = WithName(new QGroupBox(QStringLiteral("Deferred"), this), "pnlDeferred");
  rbDeferredYes = WithName(new TTestQorRadioButtonv3(QStringLiteral("Yes"), pnlDeferred), "rbDeferredYes");
  rbDeferredNo = WithName(new TTestQorRadioButtonv3(QStringLiteral("No"), pnlDeferred), "rbDeferredNo");
  rbDeferredBoth = WithName(new TTestQorRadioButtonv3(QStringLiteral("Both"), pnlDeferred), "rbDeferredBoth");
  auto* deferred = new QHBoxLayout(pnlDeferred);
  for (QWidget* button : {rbDeferredYes, rbDeferredNo, rbDeferredBoth}) deferred->addWidget(button);

  pnlAmountDue = WithName(new QGroupBox(this), "pnlAmountDue");
  edtAmountDue = WithName(new TQORTestCurrencyEditv3(pnlAmountDue), "edtAmountDue");
  edtAmountDue->SetMaxLength(13);
  auto* amount = new QHBoxLayout(pnlAmountDue);
  auto* amountLabel = new QLabel(QStringLiteral("Amount Due Equal to or Less Than:"), pnlAmountDue);
  amountLabel->setBuddy(edtAmountDue);
  amount->addWidget(amountLabel);
  amount->addWidget(edtAmountDue);
  amount->addStretch(1);

  rgBankrupcy = WithName(new TQorRadioGroup(this), "rgBankrupcy");
  // The order of the items is relied on elsewhere: index 0 is Yes, 1 is No and 2 is Only, both in
  // SetInitialStates and in State(). Adding or moving an item means changing those too.
  rgBankrupcy->SetItems(TStringList{"Yes", "No", "Only"});
  // The label's font is copied, altered and set again, which keeps its family and size and changes
  // the weight alone.
  QFont bold = rgBankrupcy->CaptionLabel()->font();
  bold.setBold(true);
  rgBankrupcy->CaptionLabel()->setFont(bold);
  rgBankrupcy->SetCaption("Bankruptcy");
  // The buttons stand clear of the bold caption.
  rgBankrupcy->SetCaptionLinesToSkip(5);
  rgBankrupcy->SetItemIndex(0);
  // The group places its buttons itself; the layout gets its size.
  rgBankrupcy->setMinimumSize(100, 110);

  auto* grid = new QGridLayout(this);
  grid->addWidget(ckbChangedOnly, 0, 0, 1, 3);
  grid->addWidget(ckbExcludeLevy, 1, 0, 1, 3);
  grid->addWidget(ckbTaxBillAdviceOnly, 2, 0, 1, 3);
  grid->addWidget(ckbExcludeXNPHP, 3, 0, 1, 3);
  grid->addWidget(pnlPayoffDates, 4, 0);
  grid->addWidget(pnlPaymentStatus, 4, 1);
  grid->addWidget(rgBankrupcy, 4, 2);
  grid->addWidget(pnlInterestPenalty, 5, 0, 1, 3);
  grid->addWidget(pnlAmountDue, 6, 0, 1, 3);
  grid->addWidget(pnlDeferred, 7, 0, 1, 2);
  // Column 3 and row 8 hold no control. Giving them the stretch lets them take up spare space, so
  // the panels stay together at the top left when the dialog grows.
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(8, 1);
}

// Both must hold: the dialog asks for the choice and the system tracks bankruptcies. State()
// reports this same result, so the rule functions learn whether the group was on offer.
bool TQVReportTaxBillOptionsFrame::BankruptcyShown() const { return ShowBankruptcy && BankruptciesTracked(); }

// Needs the public options to be final, since it reads them for defaults and for visibility. It
// does not look at the tax period; EnableControls has to follow to blank and lock what the period
// does not allow.
void TQVReportTaxBillOptionsFrame::SetInitialStates() {
  ckbChangedOnly->setChecked(DefaultChangedOnly);
  ckbExcludeLevy->setChecked(DefaultExcludeLevy);
  ckbTaxBillAdviceOnly->setChecked(false);
  rbDeferredBoth->setChecked(true);
  // The option words select Paid or Unpaid; every other result, Partial included, starts at "All".
  switch (InitialPaymentStatus(ReportOptionWords)) {
    case TPaymentStatusChoice::Paid: rbPaymentStatusPaid->setChecked(true); break;
    case TPaymentStatusChoice::Unpaid: rbPaymentStatusUnpaid->setChecked(true); break;
    default: rbPaymentStatusBoth->setChecked(true); break;
  }
  // Cleared first so that no dates from an earlier use remain when there is no storage to supply a
  // current date.
  for (TQORCalendarEdit* edit : {edtPayoffDate1, edtPayoffDate2, edtPayoffDate3}) edit->clear();
  if (Storage() != nullptr) {
    const std::array<TDateTime, 3> payoff = DefaultPayoffDates(Storage()->CurrentDate());
    edtPayoffDate1->SetDate(payoff[0]);
    edtPayoffDate2->SetDate(payoff[1]);
    edtPayoffDate3->SetDate(payoff[2]);
  }
  // Rates start at "0" when the report uses them and blank when it does not, the same blank that
  // EnableControls leaves in disabled boxes.
  for (QLineEdit* edit : {edtUnpaidInt, edtUnpaidPen, edtDeferredInt, edtDeferredPen})
    edit->setText(ShowInterestPenalty ? QStringLiteral("0") : QString());
  pnlInterestPenalty->setVisible(!ShowAmountDue);
  pnlAmountDue->setVisible(ShowAmountDue);
  const bool bankruptcy = BankruptcyShown();
  rgBankrupcy->setVisible(bankruptcy);
  // With the bankruptcy group beside them the two panels give up room: their minimum widths total
  // 344 instead of 421, which frees 77 pixels for the third column.
  pnlPayoffDates->setMinimumWidth(bankruptcy ? 235 : 285);
  pnlPaymentStatus->setMinimumWidth(bankruptcy ? 109 : 136);
  rgBankrupcy->SetItemIndex(DefaultBankruptcyNo ? 1 : 0);
  ckbExcludeXNPHP->setVisible(ShowExcludeXNPHP);
  // The default counts only when the box is shown, so a hidden box starts unticked and State()
  // does not report an exclusion the user never saw.
  ckbExcludeXNPHP->setChecked(ShowExcludeXNPHP && DefaultExcludeXNPHP);
}

// Can be called any number of times. Losing the period empties the boxes as well as disabling
// them, so stale values cannot reach State(). A later pass with a period only enables them again
// and does not bring the old values back.
void TQVReportTaxBillOptionsFrame::EnableControls() {
  const bool period = !CurrentTaxPeriod.empty();
  // Payoff dates depend on their own option and rates on theirs, so with a period set one group
  // can be open while the other stays blank and locked.
  const bool payoff = EnableTBillPayoffDate && period;
  for (TQORCalendarEdit* edit : {edtPayoffDate1, edtPayoffDate2, edtPayoffDate3}) {
    if (!payoff) edit->clear();
    edit->setEnabled(payoff);
  }
  const bool rates = ShowInterestPenalty && period;
  for (QLineEdit* edit : {edtUnpaidInt, edtUnpaidPen, edtDeferredInt, edtDeferredPen}) {
    if (!rates) edit->clear();
    edit->setEnabled(rates);
  }
}

// Reads the controls without changing them, hidden and disabled ones included. That is why the
// state also carries the Shown flags, which let the rule functions tell a real choice from the
// leftover value of a hidden control.
TTaxBillOptionsState TQVReportTaxBillOptionsFrame::State() const {
  TTaxBillOptionsState state;
  state.ChangedOnly = ckbChangedOnly->isChecked();
  state.ExcludeLevy = ckbExcludeLevy->isChecked();
  state.TaxBillAdvice = ckbTaxBillAdviceOnly->isChecked();
  // With neither Yes nor No checked the result is Both, so the state always holds a definite
  // choice. Payment status works alike and ends at All.
  state.Deferred = rbDeferredYes->isChecked()  ? TDeferredChoice::Yes
                   : rbDeferredNo->isChecked() ? TDeferredChoice::No
                                               : TDeferredChoice::Both;
  state.PaymentStatus = rbPaymentStatusPaid->isChecked()      ? TPaymentStatusChoice::Paid
                        : rbPaymentStatusUnpaid->isChecked()  ? TPaymentStatusChoice::Unpaid
                        : rbPaymentStatusPartial->isChecked() ? TPaymentStatusChoice::Partial
                                                              : TPaymentStatusChoice::All;
  // Amounts are kept as text and not converted, so a blank rate stays distinguishable from a rate
  // of zero.
  state.UnpaidInt = ToLatin1(edtUnpaidInt->text());
  state.DeferredInt = ToLatin1(edtDeferredInt->text());
  state.UnpaidPen = ToLatin1(edtUnpaidPen->text());
  state.DeferredPen = ToLatin1(edtDeferredPen->text());
  state.AmountDueShown = ShowAmountDue;
  state.AmountDue = ToLatin1(edtAmountDue->text());
  state.ExcludeXNPHPShown = ShowExcludeXNPHP;
  state.ExcludeXNPHP = ckbExcludeXNPHP->isChecked();
  state.BankruptcyShown = BankruptcyShown();
  // Only indexes 1 and 2 are tested, so index 0 and a group with no selection both read as Yes.
  state.Bankruptcy = rgBankrupcy->ItemIndex() == 1   ? TBankruptcyChoice::No
                     : rgBankrupcy->ItemIndex() == 2 ? TBankruptcyChoice::Only
                                                     : TBankruptcyChoice::Yes;
  return state;
}

void TQVReportTaxBillOptionsFrame::GetSpecificControlsValues(TStringList& lines) const {
  AddTaxBillOptionsLines(State(), lines);
}

// Begins with the current state and lets RestoreTaxBillOptions overwrite it from the lines, so a
// field it leaves untouched is written back with the value already on the page. The boxes, the
// deferral and the four rates are what gets written back here.
void TQVReportTaxBillOptionsFrame::SetSpecificControlsValues(const TStringList& lines) {
  TTaxBillOptionsState state = State();
  RestoreTaxBillOptions(lines, state);
  ckbChangedOnly->setChecked(state.ChangedOnly);
  ckbExcludeLevy->setChecked(state.ExcludeLevy);
  ckbTaxBillAdviceOnly->setChecked(state.TaxBillAdvice);
  if (state.Deferred == TDeferredChoice::Yes) rbDeferredYes->setChecked(true);
  if (state.Deferred == TDeferredChoice::No) rbDeferredNo->setChecked(true);
  edtUnpaidInt->setText(ToQString(state.UnpaidInt));
  edtDeferredInt->setText(ToQString(state.DeferredInt));
  edtUnpaidPen->setText(ToQString(state.UnpaidPen));
  edtDeferredPen->setText(ToQString(state.DeferredPen));
}

// Replaces whatever the caller's text held; nothing is appended.
void TQVReportTaxBillOptionsFrame::EnglishSQL(std::string& text) const { text = TaxBillOptionsEnglish(State()); }

// UseSettlement goes along as a separate argument because it is set by the dialog and has no
// control on the page, so it is not part of the state.
void TQVReportTaxBillOptionsFrame::AssignReportParamCriteriaInfo(TQVTaxReportParamCriteria& params) const {
  AssignTaxBillOptionsParams(State(), UseSettlement, params);
}

void TQVReportTaxBillOptionsFrame::AssignSearchCriteriaInfo(TQVRptTaxReportSearchCriteria& criteria) const {
  AssignTaxBillOptionsCriteria(State(), criteria);
}
