/*
 * Builds the last wizard page: the denied periods on top, the amounts in rows below, and a void
 * reason choice that starts hidden. The constructor makes and names the controls but reads no
 * bill. UpdateControlMetadata then asks the bound bill whether a void reason is required, loads
 * the reasons the first time one is, and shows or hides the choice accordingly.
 */
#include "taxperiods/screens/denial_wizard_summary_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ground/values/string_list.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Makes and names the control but adds it to no layout, so the caller must place it; only the
// hidden lblDenialBillTotalDueWGStr is left unplaced.
template <class TControl>
TControl* SummaryControl(QWidget* parent, const char* name) {
  auto* control = new TControl(parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// NoFocus goes with read-only: Tab and mouse clicks pass the box by, which leaves the focus to the
// controls that take input.
QLineEdit* AmountEdit(QWidget* parent, const char* name) {
  auto* edit = SummaryControl<QLineEdit>(parent, name);
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight);
  edit->setFocusPolicy(Qt::NoFocus);
  return edit;
}

}  // namespace

TDenialWizardSummaryFrame::TDenialWizardSummaryFrame(QWidget* parent) : TQORUIFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  cxgDeniedPeriods = SummaryControl<TQorBandedTableView>(this, "cxgDeniedPeriods");
  // Names and captions match by position, nine each: index 5 pairs cxgcDeniedPeriods_InterestDate
  // with "Intr Date". Change both lists together.
  cxgDeniedPeriods->setProperty(
      "columnNames", QStringList{"cxgcDeniedPeriods_TaxPeriod", "cxgcDeniedPeriods_NewHomesteadPCReadOnly",
                                 "cxgcDeniedPeriods_DenialBillAmount", "cxgcDeniedPeriods_DenialPaid",
                                 "cxgcDeniedPeriods_DenialAmount", "cxgcDeniedPeriods_InterestDate",
                                 "cxgcDeniedPeriods_InterestMonths", "cxgcDeniedPeriods_GraceMonths",
                                 "cxgcDeniedPeriods_InterestAmount"});
  cxgDeniedPeriods->setProperty("columnCaptions", QStringList{"Period", "New %", "Denial Billed", "Payments",
                                                              "After Payment", "Intr Date", "Intr Mos", "Grace",
                                                              "Interest"});
  // The list ends after the second column; the other seven have no entry.
  cxgDeniedPeriods->setProperty("columnFormats", QStringList{"", "0.0000;(0.0000)"});
  cxgDeniedPeriods->verticalHeader()->hide();
  cxgDeniedPeriods->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(cxgDeniedPeriods, 1);

  auto* amounts = new QFormLayout();
  edtDenialBilledTotal = AmountEdit(this, "edtDenialBilledTotal");
  amounts->addRow(QStringLiteral("Total Denied Amount"), edtDenialBilledTotal);
  edtDenialPaidTotalWGStr = AmountEdit(this, "edtDenialPaidTotalWGStr");
  amounts->addRow(QStringLiteral("Denied Amount Paid"), edtDenialPaidTotalWGStr);
  lblDenialBaseDueWGStr = SummaryControl<QLabel>(this, "lblDenialBaseDueWGStr");
  lblDenialBaseDueWGStr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  amounts->addRow(QStringLiteral("Denied Amount Balance"), lblDenialBaseDueWGStr);
  edtAdminFeeDueWGStr = AmountEdit(this, "edtAdminFeeDueWGStr");
  amounts->addRow(QStringLiteral("Admin Fee on Balance"), edtAdminFeeDueWGStr);
  lbDenialBillBaseWithAdminWGStr = SummaryControl<QLabel>(this, "lbDenialBillBaseWithAdminWGStr");
  lbDenialBillBaseWithAdminWGStr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  amounts->addRow(QString(), lbDenialBillBaseWithAdminWGStr);
  auto* interest = new QHBoxLayout();
  txtPaymentDate = SummaryControl<TQORCalendarEdit>(this, "txtPaymentDate");
  edtTotalInterestWGStr = AmountEdit(this, "edtTotalInterestWGStr");
  interest->addWidget(txtPaymentDate);
  interest->addWidget(edtTotalInterestWGStr);
  // A row whose field is a layout gets no buddy from QFormLayout, so the label is made by hand and
  // tied to the date box; Alt+A then leads there.
  auto* interestCaption = new QLabel(QStringLiteral("Interest &As Of:"), this);
  interestCaption->setBuddy(txtPaymentDate);
  amounts->addRow(interestCaption, interest);
  edtTotalPenaltyWGStr = AmountEdit(this, "edtTotalPenaltyWGStr");
  amounts->addRow(QStringLiteral("Total Penalty"), edtTotalPenaltyWGStr);
  lblDenialBillTotalDueWGStr = SummaryControl<QLabel>(this, "lblDenialBillTotalDueWGStr");
  // Present, as the total the bill's procedures give, but not shown.
  lblDenialBillTotalDueWGStr->hide();
  txtEndOfGrace = SummaryControl<QLineEdit>(this, "txtEndOfGrace");
  txtEndOfGrace->setReadOnly(true);
  txtEndOfGrace->setFocusPolicy(Qt::NoFocus);
  amounts->addRow(QStringLiteral("End of Grace Period:"), txtEndOfGrace);
  ckBasePIOverride = SummaryControl<QCheckBox>(this, "ckBasePIOverride");
  ckBasePIOverride->setText(QStringLiteral("BOR/MTT Base PI: Waiver "));
  // Puts the caption to the left of its box; the blank at its end keeps the two apart.
  ckBasePIOverride->setLayoutDirection(Qt::RightToLeft);
  amounts->addRow(QString(), ckBasePIOverride);
  layout->addLayout(amounts);

  frameVoidReason = SummaryControl<QWidget>(this, "frameVoidReason");
  auto* voidReason = new QFormLayout(frameVoidReason);
  voidReason->setContentsMargins(0, 0, 0, 0);
  cbVoidReason = SummaryControl<TQORTestCustomComboBox>(frameVoidReason, "cbVoidReason");
  voidReason->addRow(QStringLiteral("Payment &Void Reason:"), cbVoidReason);
  frameVoidReason->hide();
  layout->addWidget(frameVoidReason);
}

// The cast accepts new-bill and edit rules alike, as both derive from this class, and refuses a
// null pointer.
bool TDenialWizardSummaryFrame::SupportsBR(TQORCustomBusinessRules* rules) const {
  return dynamic_cast<TWGDenialBillBusinessRules*>(rules) != nullptr;
}

void TDenialWizardSummaryFrame::UpdateControlMetadata(IQORUISubscriber* sender) {
  TQORUIFrame::UpdateControlMetadata(sender);
  auto* rules = dynamic_cast<TWGDenialBillBusinessRules*>(GetBusinessRules());
  // No denial rules bound counts as no reason required, so the choice is hidden.
  const bool required = rules != nullptr && rules->GetDenialBill()->GetVoidReasonReqd();
  // Loaded on first need only. The loop below adds to the list, so without the flag a later
  // refresh would enter the reasons again.
  if (required && !FVoidReasonsLoaded) {
    FVoidReasonsLoaded = true;
    TStringList display, codes;
    LoadTaxReceiptVoidReasons(&display, &codes);
    auto* reasons = static_cast<TQORTestCustomComboBox*>(cbVoidReason);
    reasons->AddItemValuePair("", "");
    // Stops at the shorter list, as an entry needs both parts: 5 texts with 4 codes give 4 entries
    // after the blank one.
    for (int i = 0; i < display.Count() && i < codes.Count(); ++i) reasons->AddItemValuePair(display[i], codes[i]);
  }
  // Set at each refresh, so the choice goes away again when the bill no longer requires a reason.
  frameVoidReason->setVisible(required);
}
