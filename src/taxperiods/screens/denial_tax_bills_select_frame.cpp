/*
 * Shows the levy lines of the bound denial bill in a flat six-column tree. Each control update
 * runs the base frame's own update and then refills the tree from the bill, so the rows hold text
 * made at that moment and no link back to the bill. The tree is only created here; the wizard form
 * places it in a layout.
 */
#include "taxperiods/screens/denial_tax_bills_select_frame.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "ui/widgets/latin1_text.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"

TVNSManagePADenialTaxBillsSelectFrame::TVNSManagePADenialTaxBillsSelectFrame(QWidget* parent)
    : TQORUIFrame(parent) {
  cxgDeniableItems = new QTreeWidget(this);
  cxgDeniableItems->setObjectName(QStringLiteral("cxgDeniableItems"));
  cxgDeniableItems->setRootIsDecorated(false);
  cxgDeniableItems->setFocusPolicy(Qt::NoFocus);
  cxgDeniableItems->setHeaderLabels({QStringLiteral("Period"), QStringLiteral("Levy Description"),
                                     QStringLiteral("Original Paid"), QStringLiteral("Original Tax"),
                                     QStringLiteral("Revised Tax"), QStringLiteral("Denial Amount")});
  cxgDeniableItems->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void TVNSManagePADenialTaxBillsSelectFrame::UpdateControls(IQORUISubscriber* sender, const TStringList* names) {
  TQORUIFrame::UpdateControls(sender, names);
  ShowDeniableItems();
}

void TVNSManagePADenialTaxBillsSelectFrame::ShowDeniableItems() {
  // Cleared before the bill is looked up, so that a frame without rules or without a bill ends up
  // empty instead of keeping older rows.
  cxgDeniableItems->clear();
  auto* rules = dynamic_cast<TWGDenialBillBusinessRules*>(GetBusinessRules());
  const TWGDenialBill* bill = rules == nullptr ? nullptr : rules->GetDenialBill();
  if (bill == nullptr) return;
  for (const TWgDenialRecalcitemsResult& row : bill->DeniableItems()) {
    auto* item = new QTreeWidgetItem(cxgDeniableItems);
    item->setText(0, ToQString(row.TAXPERIOD));
    item->setText(1, ToQString(row.TAXDESCRIPTION));
    item->setText(2, ToQString(bill->Masked(row.ORIGINAL_PAID)));
    item->setText(3, ToQString(bill->Masked(row.ORIGINAL_LEVY)));
    item->setText(4, ToQString(bill->Masked(row.NEW_LEVY)));
    item->setText(5, ToQString(bill->Masked(row.DENIABLE_AMOUNT)));
    // Columns 2 to 5 are the four amounts; period and description keep the default alignment.
    for (int column = 2; column < 6; ++column) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
}
