/*
 * Checks the SQL conditions built from the delinquent bills criteria. Each case sets a few fields
 * on a criteria object and compares GetWhere() with the full expected text, so blanks and
 * parentheses count. Further tests cover how conditions are joined and prefixed, what Clear()
 * removes, and how payment method lists are read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ground/values/tdatetime.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/delinquent_bills_criteria.h"

namespace {

// The criteria with the parcel mask of a site whose numbers read "99-999-9".
class MaskedCriteria : public TQVRptDeliquentBillsSearchCriteria {
 protected:
  // A parcel number equal to this text counts as not entered, so it adds no bound.
  std::string BlankParcelNbr() const override { return "  -   - "; }
};

// Builds the padding expected after an upper bound. The count is the padded width less the text's
// length: 25 - 4 = 21 for "1234" and 40 - 5 = 35 for "smith".
std::string Z(size_t count) {
  return std::string(count, 'z');
}

TEST(DelinquentBillsCriteria, EachCriterionAddsItsConditionAsALiteralOfItsColumn) {
  struct Case {
    const char* what;
    std::function<void(MaskedCriteria&)> set;
    std::string where;
  };
  // Opening pieces shared by several cases; both leave two parentheses open, which the text of
  // each case has to close.
  const std::string years = "( taxperiod in (select TaxPeriod from TaxPeriods where ";
  const std::string bills = " (TaxBillID in (select TaxBillID from TaxBills WHERE ";
  // An upper date becomes "before the next day", so times within the last day still match. An
  // upper text is padded with z, so longer values that begin with it, such as "smithson", stay
  // within the range; lower bounds need no padding.
  const Case cases[] = {
      {"cleared criteria", [](MaskedCriteria&) {}, ""},
      {"tax years 2008 to 2010",
       [](MaskedCriteria& c) {
         c.BeginTaxYear = 2008;
         c.EndTaxYear = 2010;
       },
       years + "((taxyear >= 2008) and (taxyear <= 2010)))) "},
      {"an end year alone", [](MaskedCriteria& c) { c.EndTaxYear = 2010; }, years + "(taxyear <= 2010))) "},
      {"one accounting day as ISO literals, the upper bound the next day",
       [](MaskedCriteria& c) { c.BeginAccountingDate = c.EndAccountingDate = EncodeDate(2025, 2, 10); },
       " (((accountingdate >= '2025-02-10') and (accountingdate < '2025-02-11'))) "},
      {"a payoff date from", [](MaskedCriteria& c) { c.BeginPayoffDate = EncodeDate(2024, 12, 31); },
       " ((payoffdate >= '2024-12-31')) "},
      {"receipt numbers", [](MaskedCriteria& c) { c.BeginReceiptNbr = "E0001041", c.EndReceiptNbr = "E0001043"; },
       " (((uireceiptnbr >= 'E0001041') and (uireceiptnbr <= 'E0001043'))) "},
      {"an end parcel padded with z to 25", [](MaskedCriteria& c) { c.SetEndparcelnbr("1234"); },
       " ((parcelnbr <= '1234" + Z(21) + "')) "},
      {"a parcel that is the blank mask is no bound", [](MaskedCriteria& c) { c.SetBeginparcelnbr("  -   - "); }, ""},
      {"an end owner name lower-cased and padded with z to 40", [](MaskedCriteria& c) { c.EndName = "Smith"; },
       bills + " (( lower(ownersortname)  <= 'smith" + Z(35) + "')) )) "},
      {"a name with a comma compared without it",
       [](MaskedCriteria& c) {
         // The payee's name is a column of the row itself, so no select on TaxBills is needed.
         // Dropping the comma but keeping the blank gives "smith john".
         c.NameCategory = "PAYEE";
         c.BeginName = "SMITH, JOHN";
       },
       " (( lower(receiptname1)  >= 'smith john')) "},
      {"a quote in a name doubled", [](MaskedCriteria& c) { c.NameCategory = "TBILL", c.BeginName = "O'Brien"; },
       bills + " (( lower(tbillsortname)  >= 'o''brien')) )) "},
      {"a tax unit", [](MaskedCriteria& c) { c.TaxUnit = "010"; }, bills + " (taxunit = '010') )) "},
      {"nothing yet due", [](MaskedCriteria& c) { c.YetDueStatus = 1; }, " (taxyetdue = 0 ) "},
      {"a user with a quote", [](MaskedCriteria& c) { c.User = "o'neil"; }, " (lastedituser = 'o''neil') "},
      {"all four kinds add nothing", [](MaskedCriteria& c) { c.Regular = c.BoardOfReview = c.Split = c.Other = true; },
       ""},
      {"two kinds", [](MaskedCriteria& c) { c.Regular = c.Split = true; },
       " ( (receipttype = 'R')  or  (receipttype = 'S') ) "},
      {"selection lists and homestead between 0 and 100",
       [](MaskedCriteria& c) {
         // Quotes already present are not doubled: the mixed list becomes '201','202'. Homestead
         // status 4 excludes both ends, 0 and 100.
         c.PropertyClasses = "'201',202";
         c.PropertyTypes = "R";
         c.HomesteadStatus = 4;
       },
       " propertyclass in ( '201','202')  and  (homesteadpercent > 0) and (HomesteadPercent < 100)  and "
       " (PropertyClass in (select PropertyClass from Classes WHERE  propertytype in ( 'R') )) "},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps one case's fields from adding conditions to the next.
    MaskedCriteria criteria;
    c.set(criteria);
    EXPECT_EQ(criteria.GetWhere(""), c.where) << c.what;
  }
}

TEST(DelinquentBillsCriteria, ConditionsJoinWithAndAndTakeTheTablePrefix) {
  // The prefix goes only on columns of the outer row; taxyear and taxunit belong to the inner
  // selects and stay bare. Each condition brings its own blanks, hence the double ones around
  // "and".
  MaskedCriteria criteria;
  criteria.EndTaxYear = 2024;
  criteria.EndAccountingDate = EncodeDate(2025, 3, 5);
  criteria.TaxUnit = "010";
  EXPECT_EQ(criteria.GetWhere("r"),
            "( r.taxperiod in (select TaxPeriod from TaxPeriods where (taxyear <= 2024)))  and "
            " ((r.accountingdate < '2025-03-06'))  and "
            " (r.TaxBillID in (select TaxBillID from TaxBills WHERE  (taxunit = '010') )) ");
  // The payer range is the receipt row's; a bill's names are read in TaxBills itself.
  criteria.Clear();
  criteria.NameCategory = "PAYEE";
  criteria.EndName = "Roe";
  EXPECT_EQ(criteria.GetWhere("r"), " (( lower(r.receiptname1)  <= 'roe" + Z(37) + "')) ");
  // The end name is kept and only the category changes, which moves the condition into a select on
  // TaxBills. The Smith case above, which sets no category, reads the same owner column.
  criteria.NameCategory = "OWNER";
  EXPECT_EQ(
      criteria.GetWhere("r"),
      " (r.TaxBillID in (select TaxBillID from TaxBills WHERE  (( lower(ownersortname)  <= 'roe" + Z(37) + "')) )) ");
  criteria.Clear();
  EXPECT_EQ(criteria.GetWhere("r"), "");
}

TEST(DelinquentBillsCriteria, PaymentMethodsAreWholeNumbersOrRefused) {
  EXPECT_EQ(PaymentMethodCondition("", ""), "");
  // Blanks after the comma are dropped. An entry that is no whole number refuses the entire list
  // instead of being left out.
  EXPECT_EQ(PaymentMethodCondition("2, 5", ""), " (PaymentMethodID in (2,5)) ");
  EXPECT_THROW(PaymentMethodCondition("2) or (1=1", ""), EReportCriteriaError);
}

}  // namespace
