/*
 * Checks the levy summary's arithmetic and the layout of the levy detail frame. The first test
 * feeds made-up levy lines to the summary functions without a database; the other two measure the
 * frame's labels against its list columns before and after resizing, first empty and then filled
 * with a stored bill. Geometry is read once the frame is shown and the pending events are
 * processed, because the layout has not settled before that.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <cmath>

#include "cashiering/screens/tax_levy_detail_frame.h"
#include "cashiering/screens/tax_levy_detail_summary.h"
#include "data/storage/storage.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"

namespace {

Currency LevyMoney(const char* text) {
  return Currency::Parse(text);
}

TEST(TaxLevySummary, LeviesOfOneAuthorityMakeOneRowAndEmptyLeviesNoMillage) {
  // The two SCHOOL lines add up to 898.76 + 99.80 = 998.56 levied and 100.00 + 9.80 = 109.80 paid.
  // With the county's 375.50 the total is 1,374.06.
  const std::vector<TTaxLevyLine> lines = {
      {"SCHOOL", "SCHOP", "School operating", "", 18.0, LevyMoney("898.76"), LevyMoney("100.00")},
      {"CNTY", "CNTY", "County", "", 4.5123, LevyMoney("375.50"), LevyMoney("0")},
      {"SCHOOL", "SCHDEBT", "School debt", "", 2.00004, LevyMoney("99.80"), LevyMoney("9.80")},
      {"CNTY", "CNTYX", "County extra", "", 1.5, LevyMoney("0"), LevyMoney("0")},
  };
  const TTaxLevySummary summary = TaxLevySummary(lines);
  ASSERT_EQ(summary.Authorities.size(), 2u);
  EXPECT_EQ(summary.Authorities[0].AuthorityCode, "SCHOOL");
  EXPECT_EQ(summary.Authorities[0].Levy, LevyMoney("998.56"));
  EXPECT_EQ(summary.Authorities[0].Paid, LevyMoney("109.80"));
  EXPECT_EQ(summary.TotalLevy, LevyMoney("1374.06"));
  // The 2.00004 rate adds just 2.0 to the sum, so the digits past the fourth decimal are rounded
  // away; the 1.5 of CNTYX is missing because its levy is zero.
  EXPECT_DOUBLE_EQ(summary.TotalMillage, 18.0 + 4.5123 + 2.0) << "the zero levy's rate is not counted";
  EXPECT_TRUE(TaxLevySummary({}).Authorities.empty());

  const TTaxLevyLine denial{"SCHOOL", "SCHOP", "School operating millage levy", "W09", 0, {}, {}};
  // With the flag set, the code "W09" and a space go in front and the whole is cut at 29
  // characters: 4 for the prefix and 25 of the description.
  EXPECT_EQ(TaxLevyDescription(denial, true), "W09 School operating millage ");
  EXPECT_EQ(TaxLevyDescription(denial, true).size(), 29u);
  EXPECT_EQ(TaxLevyDescription(denial, false), "School operating millage levy");
}

// Where a label and a list column end, in the frame's coordinates.
int LabelEnd(const TQVTaxLevyDetailFrame& frame, const QLabel* label) {
  return label->mapTo(&frame, QPoint(label->width(), 0)).x();
}

int ColumnEnd(const TQVTaxLevyDetailFrame& frame, const QTreeWidget* list, int column) {
  // Section positions are relative to the list's viewport, not to the frame, so the end is mapped
  // to the frame before it is compared with a label.
  const int end = list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column);
  return list->viewport()->mapTo(&frame, QPoint(end, 0)).x();
}

void ExpectTotalsUnderTheirColumns(const TQVTaxLevyDetailFrame& frame, const std::string& when) {
  // The captions stop 5 pixels short of their column's end; the totals end exactly with it.
  EXPECT_EQ(LabelEnd(frame, frame.lblSummaryTotalCaption), ColumnEnd(frame, frame.lvTaxSummary, 0) - 5) << when;
  EXPECT_EQ(LabelEnd(frame, frame.lblSummaryTotal), ColumnEnd(frame, frame.lvTaxSummary, 1)) << when;
  EXPECT_EQ(LabelEnd(frame, frame.lblDetailTotalCaption), ColumnEnd(frame, frame.lvTaxDetail, 1) - 5) << when;
  EXPECT_EQ(LabelEnd(frame, frame.lblMillageTotal), ColumnEnd(frame, frame.lvTaxDetail, 2)) << when;
  EXPECT_EQ(LabelEnd(frame, frame.lblDetailTotal), ColumnEnd(frame, frame.lvTaxDetail, 3)) << when;
  EXPECT_LT(LabelEnd(frame, frame.lblDetailTotal), ColumnEnd(frame, frame.lvTaxDetail, 4) - 20)
      << when << ": the levy total stands under Tax Amount, not Amt Paid";
}

TEST(TaxLevyDetailFrame, TotalsFollowTheirColumnsAsTheFrameResizes) {
  TQVTaxLevyDetailFrame frame;
  frame.resize(700, 500);
  frame.show();
  QApplication::processEvents();
  ExpectTotalsUnderTheirColumns(frame, "700 wide");
  for (const QSize size : {QSize(1000, 600), QSize(560, 380)}) {
    frame.resize(size);
    QApplication::processEvents();
    const std::string when = std::to_string(size.width()) + " wide";
    ExpectTotalsUnderTheirColumns(frame, when);
    // A height of 600 gives 240 for the summary part, 380 gives 152.
    EXPECT_EQ(frame.lvTaxSummary->parentWidget()->height(), std::lround(size.height() * 0.4)) << when;
    // The description takes three shares of seven, the other columns one.
    const QTreeWidget* detail = frame.lvTaxDetail;
    // Multiplying first matters in whole numbers, since 3 / 7 alone would be 0. A list 700 wide
    // gives 300 here and 100 below.
    EXPECT_EQ(detail->columnWidth(1), detail->width() * 3 / 7) << when;
    EXPECT_EQ(detail->columnWidth(0), detail->width() / 7) << when;
  }
}

using TaxLevyDetailFrameTest = PayListTest;

TEST_F(TaxLevyDetailFrameTest, ABillsLeviesAndTheirAuthorities) {
  auto* bill = dynamic_cast<TQVTaxBill*>(Store().TViewTaxbillsDenials_ByPK(1));
  ASSERT_NE(bill, nullptr);
  TQVTaxLevyDetailFrame frame;
  frame.resize(700, 520);
  frame.DisplayData(*bill);
  EXPECT_EQ(frame.lvTaxDetail->topLevelItemCount(), 5);
  EXPECT_EQ(frame.lblDetailTotal->text().toStdString(), "$1,411.95");
  // Grouping by authority must not lose or double money, so both totals agree.
  EXPECT_EQ(frame.lblSummaryTotal->text(), frame.lblDetailTotal->text());
  EXPECT_LT(frame.lvTaxSummary->topLevelItemCount(), frame.lvTaxDetail->topLevelItemCount())
      << "the fee and the township levy share their authority";
  frame.show();
  QApplication::processEvents();
  ExpectTotalsUnderTheirColumns(frame, "filled");
  frame.resize(900, 560);
  QApplication::processEvents();
  ExpectTotalsUnderTheirColumns(frame, "filled, resized");
  SaveScreenshot(&frame, "tax_levy_detail");
}

}  // namespace
