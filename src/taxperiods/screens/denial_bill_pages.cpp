/*
 * Shows a denial bill read-only on two pages: one for the owner, dates, authority and reasons, one
 * for the denied periods and the totals. Each constructor builds its labels through ValueLabel,
 * and ShowBill fills them from the bill or empties them when it gets a null pointer. The bill is
 * read during the call and not kept, so ShowBill has to be called again after the bill changes.
 */
#include "taxperiods/screens/denial_bill_pages.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ui/widgets/latin1_text.h"
#include "taxperiods/rules/wg_denial_bill.h"

namespace {

// Adds one row to the form and returns its value label. The object name matters beyond lookup: the
// pages empty their labels by the "lbl" prefix, so a name without it would keep the old bill's
// text.
QLabel* ValueLabel(QWidget* parent, QFormLayout* form, const char* caption, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(QString::fromLatin1(caption), label);
  return label;
}

// The switch has no default, so a compiler can warn when a member of the enumeration is not
// handled. NULL_ gives an empty text here, not the word "NULL".
std::string DeniedByText(TDeniedByList member) {
  switch (member) {
    case TDeniedByList::County:
      return "County";
    case TDeniedByList::State:
      return "State";
    case TDeniedByList::Township:
      return "Township";
    case TDeniedByList::NULL_:
      break;
  }
  return {};
}

// Joins the reasons that apply, in a fixed order. With the first and third flags set and no other
// description, the result is "Not a principal residence; Person claiming is not the owner".
std::string ReasonsText(const TWGDenialBill& bill) {
  std::string text;
  auto add = [&text](bool given, const std::string& reason) {
    if (!given || reason.empty()) return;
    // The separator goes in front of every reason but the first, so the text neither starts nor
    // ends with one.
    text += (text.empty() ? "" : "; ") + reason;
  };
  add(bill.GetIsReasonNotPrincipalRes(), "Not a principal residence");
  add(bill.GetIsReasonOwnerNotMIres(), "Owner not a Michigan resident");
  add(bill.GetIsReasonPersonNotOwner(), "Person claiming is not the owner");
  // The free-text reason has no flag of its own; passing true leaves it to the empty check in add
  // to drop it.
  add(true, bill.GetReasonotherdescription());
  return text;
}

}  // namespace

TVNSManagePADenialGeneralFrame::TVNSManagePADenialGeneralFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VNSManagePADenialGeneralFrame"));
  auto* form = new QFormLayout(this);
  lblOwner = ValueLabel(this, form, "Owner:", "lblOwner");
  lblCoowner = ValueLabel(this, form, "Co-Owner:", "lblCoowner");
  lblDenialDate = ValueLabel(this, form, "Denial Date:", "lblGeneralDenialDate");
  lblEndOfGrace = ValueLabel(this, form, "End of Grace:", "lblEndOfGrace");
  lblDeniedBy = ValueLabel(this, form, "Denied By:", "lblDeniedBy");
  lblAuthority = ValueLabel(this, form, "Authority Code:", "lblAuthority");
  lblReasons = ValueLabel(this, form, "Reasons:", "lblReasons");
  lblAmnesty = ValueLabel(this, form, "Amnesty:", "lblAmnesty");
}

void TVNSManagePADenialGeneralFrame::ShowBill(const TWGDenialBill* bill) {
  if (bill == nullptr) {
    // The captions are QLabels too, made by QFormLayout from the row texts and left without an
    // object name. Matching "^lbl" clears the values and leaves the captions standing.
    for (QLabel* label : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lbl")))) label->clear();
    return;
  }
  // The mailing label separates its lines with CR LF; they are cut to a plain line feed for
  // display.
  lblOwner->setText(ToQString(bill->GetOwnerMailingLabel()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  lblCoowner->setText(ToQString(bill->GetCoowner()));
  lblDenialDate->setText(ToQString(DateToString(bill->GetDenialdate())));
  lblEndOfGrace->setText(ToQString(DateToString(bill->GetEndofgrace())));
  lblDeniedBy->setText(ToQString(DeniedByText(bill->GetDeniedByEnum())));
  lblAuthority->setText(ToQString(bill->GetAuthoritycode()));
  lblReasons->setText(ToQString(ReasonsText(*bill)));
  lblAmnesty->setText(bill->GetIsAmnesty() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

TVNSManagePADenialTaxBillsSummaryFrame::TVNSManagePADenialTaxBillsSummaryFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VNSManagePADenialTaxBillsSummaryFrame"));
  auto* layout = new QVBoxLayout(this);
  lvPeriods = new QTreeWidget(this);
  lvPeriods->setObjectName(QStringLiteral("lvPeriods"));
  lvPeriods->setRootIsDecorated(false);
  // The order of these nine headings fixes the column numbers 0 to 8 that ShowBill writes to, so
  // the two must be changed together.
  lvPeriods->setHeaderLabels({QStringLiteral("Period"), QStringLiteral("Owner"), QStringLiteral("Org %"),
                              QStringLiteral("New %"), QStringLiteral("Denial Billed"), QStringLiteral("Int Months"),
                              QStringLiteral("Interest"), QStringLiteral("Penalty"), QStringLiteral("Payments")});
  lvPeriods->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(lvPeriods, 1);
  auto* totals = new QFormLayout();
  lblInterestAsOf = ValueLabel(this, totals, "Interest As Of:", "lblInterestAsOf");
  lblDeniedAmount = ValueLabel(this, totals, "Total Denied Amount:", "lblDeniedAmount");
  lblDeniedPaid = ValueLabel(this, totals, "Denied Amount Paid:", "lblDeniedPaid");
  lblDeniedBalance = ValueLabel(this, totals, "Denied Amount Balance:", "lblDeniedBalance");
  lblInterest = ValueLabel(this, totals, "Interest:", "lblInterest");
  lblPenalty = ValueLabel(this, totals, "Penalty:", "lblPenalty");
  lblAdminFee = ValueLabel(this, totals, "Administration Fee Due:", "lblAdminFee");
  lblPaymentsToDate = ValueLabel(this, totals, "Payments To Date:", "lblPaymentsToDate");
  lblTotalDue = ValueLabel(this, totals, "Denial Bill Total Due:", "lblTotalDue");
  layout->addLayout(totals);
}

void TVNSManagePADenialTaxBillsSummaryFrame::ShowBill(const TWGDenialBill* bill) {
  // Comes before the null check so that the rows of the former bill go in either case; clear()
  // also deletes the items.
  lvPeriods->clear();
  if (bill == nullptr) {
    for (QLabel* label : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lbl")))) label->clear();
    return;
  }
  // The list is dereferenced without a check, so a bill passed in must have its DeniedPeriods.
  const TPeriodItems& periods = *bill->DeniedPeriods();
  for (int i = 0; i < periods.Count(); ++i) {
    const TPeriodItem& p = *periods.GetItem(i);
    // Giving the tree as parent appends the row to it and makes the tree its owner, so nothing
    // here deletes the item.
    auto* item = new QTreeWidgetItem(lvPeriods);
    item->setText(0, ToQString(p.GetTaxPeriod()));
    item->setText(1, ToQString(p.GetOwnerFullName()));
    item->setText(2, ToQString(p.GetOriginalHomesteadPC().ToString()));
    item->setText(3, ToQString(p.GetNewHomesteadPC().ToString()));
    // Amounts read as plain values, here and in the penalty column, go through the bill's Masked;
    // interest and payments come from the period as finished text.
    item->setText(4, ToQString(bill->Masked(p.GetDenialBillAmount())));
    item->setText(5, QString::number(p.GetInterestMonths()));
    item->setText(6, ToQString(p.GetInterestAmountWGStr()));
    item->setText(7, ToQString(bill->Masked(p.GetPenaltyAmount())));
    item->setText(8, ToQString(p.GetDenialPaidWGStr()));
    // Columns 2 to 8 hold figures and are set to the right; period and owner keep the default
    // alignment. A tenth column would need a higher limit here.
    for (int column = 2; column < 9; ++column) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The payment date is what the page shows as the date the interest is reckoned to. The totals
  // below come from the bill's own getters and are not summed from the rows above.
  lblInterestAsOf->setText(ToQString(DateToString(bill->GetPaymentDate())));
  lblDeniedAmount->setText(ToQString(bill->GetDenialBilledTotalWGStr()));
  lblDeniedPaid->setText(ToQString(bill->GetDenialPaidTotalWGStr()));
  lblDeniedBalance->setText(ToQString(bill->GetDenialBaseDueWGStr()));
  lblInterest->setText(ToQString(bill->GetTotalInterestWGStr()));
  lblPenalty->setText(ToQString(bill->GetTotalPenaltyWGStr()));
  lblAdminFee->setText(ToQString(bill->GetAdminFeeDueWGStr()));
  lblPaymentsToDate->setText(ToQString(bill->Masked(bill->GetDenialBillPaymentsToDate())));
  lblTotalDue->setText(ToQString(bill->GetDenialBillTotalDueWGStr()));
}
