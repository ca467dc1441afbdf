// The README's first steps with the shipped sample roll, walked in QV as a
// new office walks them on the database File > New makes (no unit, period,
// levy or authority): the authorities and the tax units in the System
// Preferences, W24 by the Tax Roll Setup's Create/Clone tool, its levies on
// the screen's levy view, each unit's files through File > Import > "Load
// County Tax Rolls", and the pay list with the sample's bills.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "cashiering/pay_list_form.h"
#include "cashiering/pay_list_frame.h"
#include "qv_sample_roll_fixture.h"
#include "ui_test_support.h"

namespace sample_roll_first_steps {

using QVSampleRollFirstStepsTest = QVSampleRollTest;

TEST_F(QVSampleRollFirstStepsTest, ANewOfficeLoadsTheSampleRollAndReachesThePayList) {
  LoadTheSampleRoll();
  if (HasFatalFailure()) return;

  // 5. The pay list (F9) finds the bills with a balance due, a page of 40;
  // "Add to List" puts the worked example's on the list.
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F9);
  ProcessEvents();
  auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
  ASSERT_NE(payList, nullptr) << Errors();
  ASSERT_EQ(payList->lvParcels->topLevelItemCount(), 40) << Errors();
  EXPECT_EQ(payList->lvParcels->topLevelItem(0)->text(0).toStdString(), "12-345-001");
  EXPECT_EQ(payList->lvParcels->topLevelItem(0)->text(1).toStdString(), "SMITH JOHN") << "the owner's name";
  payList->lvParcels->setCurrentItem(payList->lvParcels->topLevelItem(0));
  payList->btnAddToList->click();
  ProcessEvents();
  QTreeWidget* list = payList->framePayList->lvTaxBillBatchListView;
  ASSERT_EQ(list->topLevelItemCount(), 1) << Errors();
  EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "12-345-001");
  SaveScreenshot(Main.get(), "first_steps_pay_list");
  EXPECT_TRUE(HandledErrors.empty()) << Errors();
}

}  // namespace sample_roll_first_steps
