#include "cashiering/screens/tax_levy_detail_frame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "cashiering/screens/tax_levy_detail_summary.h"
#include "data/dictionary/domain_renderers.h"
#include "ground/values/money_texts.h"
#include "data/models/views/view_taxes_detail.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"

namespace {

constexpr const char* LevyWGBill = "WGBILL";

QTreeWidget* LevyList(QWidget* parent, const char* name, const QStringList& columns) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setRootIsDecorated(false);
  list->setAlternatingRowColors(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setHeaderLabels(columns);
  return list;
}

QLabel* LevyTotalLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(90);
  return label;
}

void AddLevyRow(QTreeWidget* list, const QStringList& texts, int firstRightColumn) {
  auto* item = new QTreeWidgetItem(list, texts);
  for (int column = firstRightColumn; column < texts.size(); ++column)
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

std::string LevyMillageText(double rate, bool blankWhenZero) {
  if (blankWhenZero && rate == 0) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", rate);
  return text;
}

std::vector<TTaxLevyLine> ReadBillLevies(int32_t taxBillID) {
  TViewTaxesDetail* rows = Storage()->TViewTaxesDetail_ByCreateSQL(
      "from view_taxes_detail  left join taxauthorities a on view_taxes_detail.authoritycode = a.authoritycode  "
      "where taxbillid =" +
      TSysidDomain_AsSqlString(taxBillID) +
      " order by (case when view_taxes_detail.calculationmethod = 'A' then 0 else 1 end) * "
      "a.uisortorder,uitaxcode");
  std::vector<TTaxLevyLine> lines;
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const TCustomViewTaxesDetail& row = *rows->GetItem(i);
    lines.push_back(TTaxLevyLine{row.GetAuthoritycode(), row.GetUitaxcode(), row.GetDescription(), row.GetOrigperiod(),
                                 row.GetMillagerate(), row.GetLevycurrent(), row.GetPaidcurrent()});
  }
  return lines;
}

}  // namespace

TQVTaxLevyDetailFrame::TQVTaxLevyDetailFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("frameLevyDetail"));
  auto* upper = new QGroupBox(QStringLiteral("Tax Bill Levy Summary"), this);
  auto* lower = new QGroupBox(QStringLiteral("Tax Bill Levy Detail"), this);
  lvTaxSummary = LevyList(upper, "lvTaxSummary",
                          {QStringLiteral("Authority"), QStringLiteral("Tax Amount"), QStringLiteral("Amt Paid")});
  lvTaxDetail = LevyList(lower, "lvTaxDetail",
                         {QStringLiteral("Tax#"), QStringLiteral("Tax Description"), QStringLiteral("Millage"),
                          QStringLiteral("Tax Amount"), QStringLiteral("Amt Paid")});
  lblSummaryTotal = LevyTotalLabel(upper, "lblSummaryTotal");
  lblMillageTotal = LevyTotalLabel(lower, "lblMillageTotal");
  lblDetailTotal = LevyTotalLabel(lower, "lblDetailTotal");

  auto* summaryTotals = new QHBoxLayout;
  summaryTotals->addStretch();
  summaryTotals->addWidget(new QLabel(QStringLiteral("Total:"), upper));
  summaryTotals->addWidget(lblSummaryTotal);
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->addWidget(lvTaxSummary);
  upperLayout->addLayout(summaryTotals);
  auto* detailTotals = new QHBoxLayout;
  detailTotals->addStretch();
  detailTotals->addWidget(new QLabel(QStringLiteral("Total:"), lower));
  detailTotals->addWidget(lblMillageTotal);
  detailTotals->addWidget(lblDetailTotal);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->addWidget(lvTaxDetail);
  lowerLayout->addLayout(detailTotals);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(upper, 2);
  layout->addWidget(lower, 3);
}

void TQVTaxLevyDetailFrame::DisplayData(const TQVTaxBill& bill) {
  lvTaxSummary->clear();
  lvTaxDetail->clear();
  const bool onWGBill = bill.IsOnWGBill();
  const bool denialBill = bill.GetTaxperiod().compare(0, 1, "D") == 0;
  const std::vector<TTaxLevyLine> lines = ReadBillLevies(bill.GetTaxbillid());
  for (const TTaxLevyLine& line : lines) {
    AddLevyRow(lvTaxDetail,
               {ToQString(line.UITaxCode), ToQString(TaxLevyDescription(line, denialBill)),
                ToQString(LevyMillageText(line.MillageRate, true)), ToQString(CurToString(line.LevyCurrent)),
                ToQString(onWGBill ? std::string(LevyWGBill) : CurToString(line.PaidCurrent))},
               2);
  }
  const TTaxLevySummary summary = TaxLevySummary(lines);
  for (const TTaxLevyAuthorityTotal& authority : summary.Authorities) {
    AddLevyRow(lvTaxSummary,
               {ToQString(authority.AuthorityCode), ToQString(CurToString(authority.Levy)),
                ToQString(onWGBill ? std::string(LevyWGBill) : CurToString(authority.Paid))},
               1);
  }
  lblSummaryTotal->setText(ToQString(CurToString(summary.TotalLevy)));
  lblDetailTotal->setText(ToQString(CurToString(summary.TotalLevy)));
  lblMillageTotal->setText(ToQString(LevyMillageText(summary.TotalMillage, false)));
  for (QTreeWidget* list : {lvTaxSummary, lvTaxDetail})
    for (int column = 0; column < list->columnCount(); ++column) list->resizeColumnToContents(column);
}
