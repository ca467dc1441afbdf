/*
 * Fills the tax bill quick search form, through its widgets or a parameter object, and compares
 * the WHERE text CreateSQL builds, down to the order of its conditions. The name preference stored
 * in the database decides which column the owner name is matched on, so the test builds a second
 * form after saving it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "cashiering/tax_bill_quick_search_form.h"
#include "cashiering/tax_bill_quick_search_sql.h"
#include "foundation/values/assertion_failed.h"
#include "platform/ui/framework/child_form.h"
#include "taxrules/support/tax_rules_fixture.h"

namespace {

// Any index other than 0 answers the second pair, so callers must stay below Count().
class TBillSearchParams : public IQorDefaultFilterParams {
 public:
  int Count() const override { return 2; }
  std::string Name(int index) const override { return index == 0 ? "ParcelNbr" : "TaxPeriod"; }
  std::string Value(int index) const override { return index == 0 ? "12-345" : "W09"; }
};

using TaxBillQuickSearchTest = TaxRulesDatabaseTest;

TEST_F(TaxBillQuickSearchTest, ControlsMakeTheWhereByTheNamePreference) {
  TQVTaxBillQuickSearchForm form;
  EXPECT_EQ(form.lblOwnerName->text().toStdString(), "Owner as of Bill");
  form.SetShowStatus(TaxBillStatusBalanceDue);
  form.edtOwnerName->setText("o'neil, pat");
  form.cbYear->setEditText("08");
  std::string sql;
  form.CreateSQL(sql);
  // The typed name comes out in capitals, without its comma, and with the apostrophe doubled so
  // that it doesn't end the SQL literal.
  EXPECT_EQ(sql,
            "OwnerSortName STARTING WITH 'O''NEIL PAT' and (TaxYearDsc between -13951 and -13824) and "
            "lastreceiptnbr <> 'PRELEVY' and (State=0)");
  EXPECT_EQ(form.NameAndAddress(), "OwnerSortName STARTING WITH 'O''NEIL PAT'");

  Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('QV.TAXBILLNAME.SEARCHPREF', 'B') "
         "matching (OPTIONNAME)");
  TQVTaxBillQuickSearchForm byBillName;
  EXPECT_EQ(byBillName.lblOwnerName->text().toStdString(), "TBill Name");
  byBillName.SetShowStatus(TaxBillStatusAll);
  byBillName.edtOwnerName->setText("SMITH");
  byBillName.CreateSQL(sql);
  EXPECT_EQ(sql, "TBillSortName STARTING WITH 'SMITH' and lastreceiptnbr <> 'PRELEVY'");
}

TEST_F(TaxBillQuickSearchTest, ParametersStatusAndRefusals) {
  TQVTaxBillQuickSearchForm form;
  EXPECT_FALSE(form.Changed());
  // The parameter object is a temporary that is gone after this statement, so the form must answer
  // the calls below from what it took over.
  form.SetFilterParameters(TBillSearchParams());
  EXPECT_TRUE(form.Changed());
  EXPECT_EQ(form.GetFilterParameter("TaxPeriodYear"), "09");
  EXPECT_EQ(form.GetFilterParameter("ParcelNbr"), "12-345");
  std::string sql;
  form.SetShowStatus(TaxBillStatusAll);
  form.CreateSQL(sql);
  EXPECT_EQ(sql, "ParcelNbr STARTING WITH '12-345' and TaxPeriod = 'W09' and lastreceiptnbr <> 'PRELEVY'");
  // Clearing drops the parcel and the period; the PRELEVY condition stays even with no criteria.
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

}  // namespace
