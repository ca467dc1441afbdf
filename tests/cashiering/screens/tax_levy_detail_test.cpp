#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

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
  EXPECT_DOUBLE_EQ(summary.TotalMillage, 18.0 + 4.5123 + 2.0) << "the zero levy's rate is not counted";
  EXPECT_TRUE(TaxLevySummary({}).Authorities.empty());

  const TTaxLevyLine denial{"SCHOOL", "SCHOP", "School operating millage levy", "W09", 0, {}, {}};
  EXPECT_EQ(TaxLevyDescription(denial, true), "W09 School operating millage ");
  EXPECT_EQ(TaxLevyDescription(denial, true).size(), 29u);
  EXPECT_EQ(TaxLevyDescription(denial, false), "School operating millage levy");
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
  EXPECT_EQ(frame.lblSummaryTotal->text(), frame.lblDetailTotal->text());
  EXPECT_LT(frame.lvTaxSummary->topLevelItemCount(), frame.lvTaxDetail->topLevelItemCount())
      << "the fee and the township levy share their authority";
  frame.show();
  SaveScreenshot(&frame, "tax_levy_detail");
}

}  // namespace
