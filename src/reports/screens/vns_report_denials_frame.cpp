/*
 * Lays out the denial page and converts its controls into criteria lines or SQL conditions. The
 * owner sets the public option fields, then calls SetInitialStates, which applies them to the
 * controls. Both outputs start from State, a single snapshot of the controls, so the saved lines
 * and the SQL describe the same choices. The payoff boxes have two modes governed by the Auto Calc
 * box: filled with default dates, or empty and disabled.
 */
#include "reports/screens/vns_report_denials_frame.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "ui/controls/calendar_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "foundation/services/files/local_clock.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/vns_routines.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

TQORCalendarEdit* DenialDateEdit(QWidget* parent, const char* name) {
  auto* edit = new TQORCalendarEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

TTestQorRadioButtonv3* DenialRadio(QWidget* parent, const char* caption, const char* name) {
  auto* button = new TTestQorRadioButtonv3(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// Uses the storage's date when there is one, otherwise the local clock. The fraction of a
// TDateTime is the time of day, so floor keeps the day alone: 45000.75 becomes 45000.
TDateTime DenialToday() {
  return Storage() ? Storage()->CurrentDate() : std::floor(foundation_clock::LocalNow());
}

}  // namespace

TVNSReportDenialsFrame::TVNSReportDenialsFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameDenials"));
  edtBeginDenialDate = DenialDateEdit(this, "edtBeginDenialDate");
  edtEndDenialDate = DenialDateEdit(this, "edtEndDenialDate");
  edtBeginEOGDate = DenialDateEdit(this, "edtBeginEOGDate");
  edtEndEOGDate = DenialDateEdit(this, "edtEndEOGDate");

  // Each set of radio buttons has its own group box as parent. Qt makes sibling radio buttons
  // exclusive, so under one shared parent a click on Paid would also clear the non-transferable
  // choice.
  pnlDenialPaymentStatus = new QGroupBox(QStringLiteral("Payment Status"), this);
  pnlDenialPaymentStatus->setObjectName(QStringLiteral("pnlDenialPaymentStatus"));
  rbDenialPaymentStatusPaid = DenialRadio(pnlDenialPaymentStatus, "Paid", "rbDenialPaymentStatusPaid");
  rbDenialPaymentStatusUnpaid = DenialRadio(pnlDenialPaymentStatus, "Unpaid", "rbDenialPaymentStatusUnpaid");
  rbDenialPaymentStatusBoth = DenialRadio(pnlDenialPaymentStatus, "Both", "rbDenialPaymentStatusBoth");
  auto* status = new QVBoxLayout(pnlDenialPaymentStatus);
  for (QWidget* button : {rbDenialPaymentStatusPaid, rbDenialPaymentStatusUnpaid, rbDenialPaymentStatusBoth})
    status->addWidget(button);

  pnlDates = new QGroupBox(QStringLiteral("Payoff Dates"), this);
  pnlDates->setObjectName(QStringLiteral("pnlDates"));
  auto* dates = new QGridLayout(pnlDates);
  for (int i = 0; i < 3; ++i) {
    // Object names count from 1 while the array counts from 0, so edtDenialPayoffDate[0] is named
    // edtDenialPayoffDate1. The temporary string lives until the call returns, and the helper
    // copies its text into a QString.
    edtDenialPayoffDate[i] = DenialDateEdit(pnlDates, ("edtDenialPayoffDate" + std::to_string(i + 1)).c_str());
    auto* label = new QLabel(QStringLiteral("As of Date #%1:").arg(i + 1), pnlDates);
    label->setBuddy(edtDenialPayoffDate[i]);
    dates->addWidget(label, i, 0);
    dates->addWidget(edtDenialPayoffDate[i], i, 1);
  }
  ckbAutoCalcPayoff = new TTestQorCheckBoxv3(QStringLiteral("Auto Calc"), pnlDates);
  ckbAutoCalcPayoff->setObjectName(QStringLiteral("ckbAutoCalcPayoff"));
  dates->addWidget(ckbAutoCalcPayoff, 3, 1);

  pnlNonTransferrable = new QGroupBox(QStringLiteral("Non Transferable"), this);
  pnlNonTransferrable->setObjectName(QStringLiteral("pnlNonTransferrable"));
  rbNonTranInclude = DenialRadio(pnlNonTransferrable, "Include", "rbNonTranInclude");
  rbNonTranExclude = DenialRadio(pnlNonTransferrable, "Exclude", "rbNonTranExclude");
  rbNonTranOnly = DenialRadio(pnlNonTransferrable, "Only", "rbNonTranOnly");
  auto* nonTransferrable = new QVBoxLayout(pnlNonTransferrable);
  for (QWidget* button : {rbNonTranInclude, rbNonTranExclude, rbNonTranOnly}) nonTransferrable->addWidget(button);
  // Hidden until SetInitialStates applies ShowNonTransferrable; State reads this visibility to
  // tell whether the choice applies.
  pnlNonTransferrable->setVisible(false);

  frameDeniedByTypes = new TQorListBoxFilterTopFrame(this);
  frameDeniedByTypes->setObjectName(QStringLiteral("frameDeniedByTypes"));
  frameDeniedByTypes->rbAll->setText(QStringLiteral("All Denied By Types"));
  frameDeniedByTypes->rbSelected->setText(QStringLiteral("Selected Denied By Types"));
  frameDeniedByTypes->QuoteKeys = false;
  for (const TTaxSortItem& item : DeniedByTypeItems()) frameDeniedByTypes->AddItemValuePair(item.Caption, item.Key);

  auto* grid = new QGridLayout(this);
  auto* lblBegin = new QLabel(QStringLiteral("Beginning"), this);
  auto* lblEnd = new QLabel(QStringLiteral("Ending"), this);
  grid->addWidget(lblBegin, 0, 1);
  grid->addWidget(lblEnd, 0, 2);
  auto* lblDenialDate = new QLabel(QStringLiteral("Denial Date Range:"), this);
  lblDenialDate->setBuddy(edtBeginDenialDate);
  grid->addWidget(lblDenialDate, 1, 0);
  grid->addWidget(edtBeginDenialDate, 1, 1);
  grid->addWidget(edtEndDenialDate, 1, 2);
  auto* lbEOGDate = new QLabel(QStringLiteral("Grace End Date Range:"), this);
  lbEOGDate->setBuddy(edtBeginEOGDate);
  grid->addWidget(lbEOGDate, 2, 0);
  grid->addWidget(edtBeginEOGDate, 2, 1);
  grid->addWidget(edtEndEOGDate, 2, 2);
  auto* panels = new QHBoxLayout;
  panels->addWidget(pnlDenialPaymentStatus);
  panels->addWidget(pnlDates);
  panels->addWidget(pnlNonTransferrable);
  panels->addStretch(1);
  // The panels span all four columns. The empty fourth column takes the spare width, so the date
  // boxes above do not stretch with the window, and the type list takes the spare height.
  grid->addLayout(panels, 3, 0, 1, 4);
  grid->addWidget(frameDeniedByTypes, 4, 0, 1, 4);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(4, 1);

  setTabOrder(edtBeginDenialDate, edtEndDenialDate);
  setTabOrder(edtEndDenialDate, edtBeginEOGDate);
  setTabOrder(edtBeginEOGDate, edtEndEOGDate);
  // Only the ending boxes are watched, because only they take over a date when they gain focus.
  edtEndDenialDate->installEventFilter(this);
  edtEndEOGDate->installEventFilter(this);
  // `clicked` comes from the user and not from setChecked, so code that ticks the box must call
  // the handler itself, as SetInitialStates does.
  QObject::connect(ckbAutoCalcPayoff, &QCheckBox::clicked, this, [this] { ckbAutoCalcPayoffClick(); });
}

// On entering an ending box that is empty or holds only spaces, copies the beginning date and
// selects it, so typing replaces it. With 3/1/2024 as the beginning, tabbing on offers 3/1/2024 as
// a one-day range; an ending date already entered is kept. The event is still passed on, so normal
// focus handling goes ahead.
bool TVNSReportDenialsFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    const auto copyBegin = [](TQORCalendarEdit* begin, TQORCalendarEdit* end) {
      if (!end->text().trimmed().isEmpty()) return;
      end->setText(begin->text());
      end->selectAll();
    };
    if (watched == edtEndDenialDate) copyBegin(edtBeginDenialDate, edtEndDenialDate);
    if (watched == edtEndEOGDate) copyBegin(edtBeginEOGDate, edtEndEOGDate);
  }
  return TQORFrame::eventFilter(watched, event);
}

// Derives all three boxes from one base day and overwrites whatever they held.
void TVNSReportDenialsFrame::FillPayoffDates(TDateTime base) {
  const auto days = DefaultPayoffDates(base);
  for (int i = 0; i < 3; ++i) edtDenialPayoffDate[i]->setText(ToQString(DateToString(days[i])));
}

void TVNSReportDenialsFrame::SetInitialStates() {
  frameDeniedByTypes->SetInitialStates();
  // The boxes are filled first and emptied again below when payoff dates are not enabled, so the
  // later steps decide what remains.
  FillPayoffDates(DefaultDenialDate != 0 ? DefaultDenialDate : DenialToday());
  // Both is the starting point, and stays when the option words yield neither "P" nor "U".
  rbDenialPaymentStatusBoth->setChecked(true);
  const std::string status = DefaultDenialPaymentStatus(OptionWords);
  if (status == "P") rbDenialPaymentStatusPaid->setChecked(true);
  if (status == "U") rbDenialPaymentStatusUnpaid->setChecked(true);
  for (TQORCalendarEdit* edit : edtDenialPayoffDate) {
    edit->setEnabled(EnablePayoffDates);
    if (!EnablePayoffDates) edit->clear();
  }
  pnlDates->setVisible(ShowPayoffDates);
  pnlNonTransferrable->setVisible(ShowNonTransferrable);
  (ExcludeNonTransferrable ? rbNonTranExclude : rbNonTranInclude)->setChecked(true);
  // Without the option the box is hidden and unticked, so a tick from an earlier reset cannot
  // persist unseen.
  ckbAutoCalcPayoff->setVisible(false);
  ckbAutoCalcPayoff->setChecked(false);
  if (AutoCalcPayoff) {
    ckbAutoCalcPayoff->setChecked(true);
    ckbAutoCalcPayoff->setVisible(true);
    // Runs last so that it overrides the enabling above: with AutoCalcPayoff set, the payoff boxes
    // end up empty and disabled even if EnablePayoffDates is true.
    ckbAutoCalcPayoffClick();
  }
}

void TVNSReportDenialsFrame::ckbAutoCalcPayoffClick() {
  const bool automatic = ckbAutoCalcPayoff->isChecked();
  for (TQORCalendarEdit* edit : edtDenialPayoffDate) {
    edit->setEnabled(!automatic);
    if (automatic) edit->clear();
  }
  // Unticking starts from today and not from DefaultDenialDate. A dialog opened with a preset
  // payoff date therefore shows different dates after the box is ticked and unticked.
  if (!automatic) FillPayoffDates(DenialToday());
}

// Dates are passed as typed, without parsing here. With all types chosen the key and caption lists
// stay empty, and for Both or Include the matching field keeps the default of TDenialPageState.
TDenialPageState TVNSReportDenialsFrame::State() const {
  TDenialPageState state;
  state.BeginDenialDate = ToLatin1(edtBeginDenialDate->text());
  state.EndDenialDate = ToLatin1(edtEndDenialDate->text());
  state.BeginGraceDate = ToLatin1(edtBeginEOGDate->text());
  state.EndGraceDate = ToLatin1(edtEndEOGDate->text());
  if (frameDeniedByTypes->GetDoSelected()) {
    const TStringList& keys = frameDeniedByTypes->GetSelectedKeysList();
    const TStringList& captions = frameDeniedByTypes->GetSelectedItemsList();
    for (int i = 0; i < keys.Count(); ++i) state.DeniedByKeys.push_back(keys[i]);
    for (int i = 0; i < captions.Count(); ++i) state.DeniedByCaptions.push_back(captions[i]);
  }
  if (rbDenialPaymentStatusPaid->isChecked()) state.PaymentStatus = "P";
  if (rbDenialPaymentStatusUnpaid->isChecked()) state.PaymentStatus = "U";
  for (int i = 0; i < 3; ++i) state.PayoffDates[i] = ToLatin1(edtDenialPayoffDate[i]->text());
  // isHidden() reports only whether the panel itself was hidden. isVisible() would be false
  // whenever another tab is in front or the dialog has closed, and the choice would then be lost.
  state.NonTransferrableShown = !pnlNonTransferrable->isHidden();
  if (rbNonTranExclude->isChecked()) state.NonTransferrable = "E";
  if (rbNonTranOnly->isChecked()) state.NonTransferrable = "O";
  return state;
}

void TVNSReportDenialsFrame::GetSpecificControlValues(TStringList& lines) const {
  AddDenialPageLines(State(), lines);
}

void TVNSReportDenialsFrame::SetSpecificControlValues(const TStringList& lines) {
  frameDeniedByTypes->SetSelectedKeyValues(lines.Values("DENIEDBYTYPES"));
}

// The lines are ignored and the conditions come straight from the controls, so this page does not
// depend on an earlier screen scrape. The previous content of `text` is replaced.
void TVNSReportDenialsFrame::GetSQL(const TStringList& /*lines*/, std::string& text) const {
  text = DenialPageSQL(State());
}
