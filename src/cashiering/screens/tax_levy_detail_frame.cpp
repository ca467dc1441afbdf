/*
 * Shows a bill's levies in two lists, totals per authority above and single levies below, each
 * with a strip of totals beneath it. DisplayData reads the levy lines once, fills the detail list
 * from them and passes the same lines to TaxLevySummary for the upper list and the total labels,
 * so the two halves agree. The total labels belong to no layout: LayoutLists places them from the
 * current column positions. It therefore runs after each resize, once the group boxes' layouts
 * have settled, and again after new data.
 */
#include "cashiering/screens/tax_levy_detail_frame.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cashiering/screens/tax_levy_detail_summary.h"
#include "data/dictionary/domain_renderers.h"
#include "data/models/views/view_taxes_detail.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/values/money_texts.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "ui/controls/layout_routines.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

namespace {

constexpr const char* LevyWGBill = "WGBILL";

// Share of the frame's height that the summary panel takes.
constexpr double kSummaryShare = 0.4;
// Gap between a "Total:" caption and the end of its column.
constexpr int kCaptionGap = 5;
// Preferred width of a total label; PlaceTotal goes below it in a narrow column and above it for a
// long text.
constexpr int kTotalWidth = 110;

// weights: each column's share of the list's width.
QTreeWidget* LevyList(QWidget* parent, const char* name, const QStringList& columns, const std::vector<int>& weights) {
  // The weights are relative: 2, 1, 1 stand for a half and two quarters. They are only recorded
  // here; the widths are worked out in LayoutLists, when the list's size is known.
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setRootIsDecorated(false);
  list->setAlternatingRowColors(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setHeaderLabels(columns);
  for (int column = 0; column < static_cast<int>(weights.size()); ++column)
    SetListColumnWeight(list, column, weights[column]);
  return list;
}

QLabel* LevyTotalLabel(QWidget* parent, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The strip under a list that holds its totals, placed by hand under the
// list's columns.
QWidget* LevyTotalsStrip(QWidget* parent) {
  auto* strip = new QWidget(parent);
  // The fixed height leaves the rest of the group box to the list, which is added to the layout
  // with stretch 1.
  strip->setFixedHeight(strip->fontMetrics().height() + 8);
  return strip;
}

// Sets label so that it ends at x (the strip's coordinates) of its strip,
// within the room its column leaves it when its text fits there.
void PlaceTotal(QLabel* label, int end, int room) {
  // The text's own width wins over the column's room, so a total is not cut off but reaches left
  // into the next column. With room 80 and a text of 60 the label is 80 wide; with room 40 and the
  // same text it is 60.
  const int width = std::max(std::min(kTotalWidth, room), label->sizeHint().width());
  label->setGeometry(end - width, 0, width, label->parentWidget()->height());
}

// Where column ends, in the coordinates of strip.
int ColumnEndIn(QTreeWidget* list, int column, QWidget* strip) {
  // The position is relative to the viewport and follows horizontal scrolling. It is mapped to the
  // group box, which must be the parent of both list and strip, and then shifted by the strip's x.
  // A column ending at 200 in a viewport at x 11, with the strip at x 10, gives 201.
  const int end = list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column);
  return list->viewport()->mapTo(strip->parentWidget(), QPoint(end, 0)).x() - strip->x();
}

// The list owns the new item from construction on. Columns from firstRightColumn onward hold
// numbers and are right-aligned, so they line up with the totals below.
void AddLevyRow(QTreeWidget* list, const QStringList& texts, int firstRightColumn) {
  auto* item = new QTreeWidgetItem(list, texts);
  for (int column = firstRightColumn; column < texts.size(); ++column)
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

std::string LevyMillageText(double rate, bool blankWhenZero) {
  // Detail rows leave a zero millage blank, while the total passes false and shows "0.00000".
  if (blankWhenZero && rate == 0) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", rate);
  return text;
}

// The sort key is 0 for lines whose calculationmethod is 'A' and the authority's uisortorder for
// the others; equal keys are ordered by uitaxcode. The left join keeps lines whose authority code
// has no match in taxauthorities.
std::vector<TTaxLevyLine> ReadBillLevies(int32_t taxBillID) {
  TViewTaxesDetail* rows = Storage()->TViewTaxesDetail_ByCreateSQL(
      "from view_taxes_detail  left join taxauthorities a on view_taxes_detail.authoritycode = a.authoritycode  "
      "where taxbillid =" +
      TSysidDomain_AsSqlString(taxBillID) +
      " order by (case when view_taxes_detail.calculationmethod = 'A' then 0 else 1 end) * "
      "a.uisortorder,uitaxcode");
  std::vector<TTaxLevyLine> lines;
  // A null result is treated as no rows, so the caller gets an empty vector and shows empty lists.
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
  setMinimumHeight(240);
  FUpper = new QGroupBox(QStringLiteral("Tax Bill Levy Summary"), this);
  FLower = new QGroupBox(QStringLiteral("Tax Bill Levy Detail"), this);
  lvTaxSummary =
      LevyList(FUpper, "lvTaxSummary",
               {QStringLiteral("Authority"), QStringLiteral("Tax Amount"), QStringLiteral("Amt Paid")}, {2, 1, 1});
  lvTaxDetail = LevyList(FLower, "lvTaxDetail",
                         {QStringLiteral("Tax#"), QStringLiteral("Tax Description"), QStringLiteral("Millage"),
                          QStringLiteral("Tax Amount"), QStringLiteral("Amt Paid")},
                         {1, 3, 1, 1, 1});
  // The headings are aligned like the cells: the first right-aligned column is 1 here and 2 in the
  // detail list, the same numbers DisplayData passes to AddLevyRow.
  for (int column = 1; column < 3; ++column)
    lvTaxSummary->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  for (int column = 2; column < 5; ++column)
    lvTaxDetail->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);

  // The labels are children of their strip, which is how LayoutLists finds the strip again and
  // PlaceTotal its height.
  QWidget* summaryTotals = LevyTotalsStrip(FUpper);
  lblSummaryTotalCaption = LevyTotalLabel(summaryTotals, "lblSummaryTotalCaption", QStringLiteral("Total:"));
  lblSummaryTotal = LevyTotalLabel(summaryTotals, "lblSummaryTotal");
  QWidget* detailTotals = LevyTotalsStrip(FLower);
  lblDetailTotalCaption = LevyTotalLabel(detailTotals, "lblDetailTotalCaption", QStringLiteral("Total:"));
  lblMillageTotal = LevyTotalLabel(detailTotals, "lblMillageTotal");
  lblDetailTotal = LevyTotalLabel(detailTotals, "lblDetailTotal");

  auto* upperLayout = new QVBoxLayout(FUpper);
  upperLayout->addWidget(lvTaxSummary, 1);
  upperLayout->addWidget(summaryTotals);
  auto* lowerLayout = new QVBoxLayout(FLower);
  lowerLayout->addWidget(lvTaxDetail, 1);
  lowerLayout->addWidget(detailTotals);
  for (int column = 0; column < lvTaxDetail->columnCount(); ++column) lvTaxDetail->resizeColumnToContents(column);
}

void TQVTaxLevyDetailFrame::resizeEvent(QResizeEvent* event) {
  TQORFrame::resizeEvent(event);
  TScreenLockScope lock;
  // The lower box gets the remainder and not its own rounded share, so no gap or overlap appears:
  // a height of 242 gives 97 above and 145 below.
  const int upperHeight = static_cast<int>(std::lround(height() * kSummaryShare));
  FUpper->setGeometry(0, 0, width(), upperHeight);
  FLower->setGeometry(0, upperHeight, width(), height() - upperHeight);
  // Applies the new sizes to the lists and strips at once. Without it LayoutLists would measure
  // the columns and positions from before the resize.
  FUpper->layout()->activate();
  FLower->layout()->activate();
  LayoutLists();
}

void TQVTaxLevyDetailFrame::LayoutLists() {
  // Column widths come first, since every total is placed by where its column ends.
  ProportionallyAdjustListViewColumnWidths(lvTaxSummary);
  ProportionallyAdjustListViewColumnWidths(lvTaxDetail);
  QWidget* summaryTotals = lblSummaryTotal->parentWidget();
  // Each caption ends just short of the column before the first total. The Amt Paid columns have
  // no total beneath them.
  PlaceTotal(lblSummaryTotalCaption, ColumnEndIn(lvTaxSummary, 0, summaryTotals) - kCaptionGap,
             lvTaxSummary->columnWidth(0) - kCaptionGap);
  PlaceTotal(lblSummaryTotal, ColumnEndIn(lvTaxSummary, 1, summaryTotals), lvTaxSummary->columnWidth(1));
  QWidget* detailTotals = lblDetailTotal->parentWidget();
  PlaceTotal(lblDetailTotalCaption, ColumnEndIn(lvTaxDetail, 1, detailTotals) - kCaptionGap,
             lvTaxDetail->columnWidth(1) - kCaptionGap);
  PlaceTotal(lblMillageTotal, ColumnEndIn(lvTaxDetail, 2, detailTotals), lvTaxDetail->columnWidth(2));
  PlaceTotal(lblDetailTotal, ColumnEndIn(lvTaxDetail, 3, detailTotals), lvTaxDetail->columnWidth(3));
}

// Replaces whatever was shown before, so it can be called again for another bill or after a change
// to the same one.
void TQVTaxLevyDetailFrame::DisplayData(const TQVTaxBill& bill) {
  lvTaxSummary->clear();
  lvTaxDetail->clear();
  const bool onWGBill = bill.IsOnWGBill();
  // The period's first letter decides, and the result affects the wording of the descriptions. An
  // empty period is valid here and simply does not match.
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
  // Both lists cover the same lines, so one levy total serves both.
  lblSummaryTotal->setText(ToQString(CurToString(summary.TotalLevy)));
  lblDetailTotal->setText(ToQString(CurToString(summary.TotalLevy)));
  lblMillageTotal->setText(ToQString(LevyMillageText(summary.TotalMillage, false)));
  // The new texts change the labels' widths, so the totals are placed again even though the
  // frame's size is the same.
  LayoutLists();
}
