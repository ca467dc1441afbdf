/*
 * Drives the quick search form through its controls and reads back the where clause that CreateSQL
 * makes of them. The name preference and the parcel mask come from QV_SYSOPTIONS, so an option is
 * committed before the form that has to follow it is built. Making the clause needs the form
 * alone, but FilterWithFocus needs a related form to filter; the last test joins a pay list to the
 * search for that.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "cashiering/screens/tax_bill_quick_search_sql.h"
#include "framework/screens/child_form.h"
#include "framework/screens/list_view.h"
#include "ground/values/assertion_failed.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "ui/controls/mask_edit.h"

namespace {

// Hands over the period in one piece, so the form has to split W09 into season W and year 09
// itself. An index other than 0 answers as the second parameter, so callers must stay below Count.
class TBillSearchParams : public IQorDefaultFilterParams {
 public:
  int Count() const override { return 2; }
  std::string Name(int index) const override { return index == 0 ? "ParcelNbr" : "TaxPeriod"; }
  std::string Value(int index) const override { return index == 0 ? "12-345" : "W09"; }
};

// Parcel numbers of the form "12-345-678".
class TaxBillQuickSearchTest : public TaxRulesDatabaseTest {
 protected:
  // The mask has to be stored before a test builds its form; "update or insert" writes it whether
  // or not the option has a row.
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    Commit(
        "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT', "
        "'>99-999-999;1; ') matching (OPTIONNAME)");
  }
};

TEST_F(TaxBillQuickSearchTest, ControlsMakeTheWhereByTheNamePreference) {
  TQVTaxBillQuickSearchForm form;
  EXPECT_EQ(form.lblOwnerName->text().toStdString(), "Owner as of Bill");
  form.SetShowStatus(TaxBillStatusBalanceDue);
  form.edtOwnerName->setText("o'neil, pat");
  form.cbYear->setEditText("08");
  std::string sql;
  form.CreateSQL(sql);
  EXPECT_EQ(sql,
            "OwnerSortName STARTING WITH 'O''NEIL PAT' and (TaxYearDsc between -13951 and -13824) and "
            "lastreceiptnbr <> 'PRELEVY' and (State=0)");
  // The kept part leaves out the year, the PRELEVY condition and the status.
  EXPECT_EQ(form.NameAndAddress(), "OwnerSortName STARTING WITH 'O''NEIL PAT'");

  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('QV.TAXBILLNAME.SEARCHPREF', 'B') "
      "matching (OPTIONNAME)");
  // The preference changed after the first form was built, so a second form is made to read it.
  // Both its label and the column searched follow the new value.
  TQVTaxBillQuickSearchForm byBillName;
  EXPECT_EQ(byBillName.lblOwnerName->text().toStdString(), "TBill Name");
  byBillName.SetShowStatus(TaxBillStatusAll);
  byBillName.edtOwnerName->setText("SMITH");
  // The string still holds the first form's clause; CreateSQL replaces it instead of appending.
  byBillName.CreateSQL(sql);
  EXPECT_EQ(sql, "TBillSortName STARTING WITH 'SMITH' and lastreceiptnbr <> 'PRELEVY'");
}

TEST_F(TaxBillQuickSearchTest, ParametersStatusAndRefusals) {
  TQVTaxBillQuickSearchForm form;
  EXPECT_FALSE(form.Changed());
  form.SetFilterParameters(TBillSearchParams());
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(form.GetFilterParameter("TaxPeriodYear"), "09");
  EXPECT_EQ(form.GetFilterParameter("ParcelNbr"), "12-345");
  std::string sql;
  form.SetShowStatus(TaxBillStatusAll);
  form.CreateSQL(sql);
  EXPECT_EQ(sql, "ParcelNbr STARTING WITH '12-345' and TaxPeriod = 'W09' and lastreceiptnbr <> 'PRELEVY'");
  // Clearing drops parcel and period, and as all statuses are shown, the PRELEVY condition is all
  // that remains.
  form.ClearControls();
  form.CreateSQL(sql);
  EXPECT_EQ(sql, "lastreceiptnbr <> 'PRELEVY'");

  QComboBox status;
  form.SetupStatusCombo(&status);
  EXPECT_EQ(status.currentText().toStdString(), "All Bills");
  EXPECT_THROW(form.FilterWithFocus(), EAssertionFailed) << "no related form";
  EXPECT_FALSE(form.btnAdvanced->isEnabled());
  EXPECT_EQ(form.btnAdvanced->toolTip().toStdString(), "Advanced filters are not available yet.");
}

TEST_F(TaxBillQuickSearchTest, TheParcelEditTakesThePartialMaskAndItsBlankMaskAddsNothing) {
  TQVTaxBillQuickSearchForm form;
  EXPECT_EQ(form.edtParcelNbr->displayText().toStdString(), "  -   -   ");
  std::string sql;
  form.SetShowStatus(TaxBillStatusAll);
  form.CreateSQL(sql);
  EXPECT_EQ(sql, "lastreceiptnbr <> 'PRELEVY'") << "only the blank mask";

  form.edtParcelNbr->setFocus();
  // Typing has to start at the first slot. The mask steps over its dashes, so five digits fill 12
  // and 345 and leave the last group blank.
  form.edtParcelNbr->setCursorPosition(0);
  QTest::keyClicks(form.edtParcelNbr, "12345");
  EXPECT_EQ(form.edtParcelNbr->displayText().toStdString(), "12-345-   ");
  EXPECT_TRUE(form.Changed());
  form.CreateSQL(sql);
  // The blanks and the dash before them are cut off, so the prefix is 12-345.
  EXPECT_EQ(sql, "ParcelNbr STARTING WITH '12-345' and lastreceiptnbr <> 'PRELEVY'");
}

class TaxBillQuickSearchPayListTest : public PayListTest {
 protected:
  void TearDown() override {
    // The pay list belongs to the whole program and would outlive the test, so it is released
    // before the fixture beneath it is taken down.
    ProgramPayList().reset();
    PayListTest::TearDown();
  }
};

TEST_F(TaxBillQuickSearchPayListTest, ASearchOnThePayListSelectsTheBillAfterTheOneSelected) {
  // Declared before the pay list, the search is destroyed after it, so the pointer the pay list is
  // given stays valid.
  TQVTaxBillQuickSearchForm search;
  TQVTaxReceiptBatchForm payList;
  payList.SetQuickSearchForm(&search);
  search.SetShowStatus(TaxBillStatusAll);
  search.FilterWithFocus();
  ASSERT_EQ(payList.lvParcels->topLevelItemCount(), 3);
  EXPECT_EQ(payList.lvParcels->currentItem(), nullptr) << "nothing was selected, nothing is";
  // Rows count from 0. The selection moves one row down, and from the last row, 2, it stays where
  // it is.
  struct Case {
    int selected;
    int after;
  } cases[] = {{0, 1}, {1, 2}, {2, 2}};
  for (const Case& c : cases) {
    payList.lvParcels->setCurrentItem(payList.lvParcels->topLevelItem(c.selected));
    search.FilterWithFocus();
    EXPECT_EQ(payList.lvParcels->indexOfTopLevelItem(payList.lvParcels->currentItem()), c.after) << c.selected;
  }

  // "&Search" takes the same road.
  payList.lvParcels->clear();
  // The list was emptied just before, so the three rows can only come from this click.
  search.btnSearch->click();
  EXPECT_EQ(payList.lvParcels->topLevelItemCount(), 3);
}

}  // namespace
