/*
 * Computes interest on a principal from stored rates that each hold from their effective date. The
 * rates are weighted by the days they cover, and the average is applied to the principal for the
 * whole span. BeginDate, EndDate and Principal must be set before Execute, which fills the day
 * count, average, interest and total. Computed joins these into one text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "storage/storage.h"
#include "taxperiods/rules/tribunal_interest.h"
#include "taxrules/support/tax_rules_fixture.h"

namespace {

// The worked rates: 2004-01-01 at 5.0 and 2004-07-01 at 6.0.
class TribunalInterestTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    AddRate(1, "2004-01-01", "5.0");
    AddRate(2, "2004-07-01", "6.0");
  }
  void AddRate(int id, const char* date, const char* rate) {
    Commit("insert into TRIBUNALINTERESTRATES (INTERESTRATEID, EFFECTIVEDATE, AVERAGEINTRATE, LASTEDITDATE, "
           "LASTEDITUSER) values (" + std::to_string(id) + ", '" + date + "', " + rate + ", '2004-01-01', 'T')");
  }
  static std::string Computed(TDateTime begin, TDateTime end, const char* principal) {
    TTblTribunalInterestRateBusinessRules rules;
    rules.BeginDate = begin;
    rules.EndDate = end;
    rules.Principal = Currency::Parse(principal);
    rules.Execute();
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.5f", rules.AverageRate);
    return std::to_string(static_cast<int>(rules.TotalDays)) + " " + rate + " " + rules.Interest.ToFixed(2) + " " +
           rules.Total.ToFixed(2);
  }
};

// In the first case 91 days at 5 and 92 at 6 make 1007, which divided by 183 days is 5.50273.
// Interest is 1000 x 5.50273% x 183 / 365 = 27.59; the year counts 365 days although 2004 is a
// leap year. The beginning date counts as a day, the ending date does not.
TEST_F(TribunalInterestTest, DayWeightedAverageRateAndInterest) {
  const struct {
    const char* what;
    TDateTime begin, end;
    const char* principal;
    const char* expected;
  } cases[] = {
      {"the worked example", EncodeDate(2004, 4, 1), EncodeDate(2004, 10, 1), "1000.00", "183 5.50273 27.59 1027.59"},
      {"days before the first rate carry 0", EncodeDate(2003, 12, 1), EncodeDate(2004, 1, 31), "1000.00",
       "61 2.45902 4.11 1004.11"},
      {"a rate effective on the beginning date", EncodeDate(2004, 7, 1), EncodeDate(2004, 8, 1), "1000.00",
       "31 6.00000 5.10 1005.10"},
      {"a rate effective on the ending date adds no day", EncodeDate(2004, 6, 1), EncodeDate(2004, 7, 1), "1000.00",
       "30 5.00000 4.11 1004.11"},
      {"a blank beginning date starts at the first rate", 0, EncodeDate(2004, 2, 1), "1000.00",
       "31 5.00000 4.25 1004.25"},
      {"a negative principal rounds away from zero", EncodeDate(2004, 4, 1), EncodeDate(2004, 10, 1), "-1000.00",
       "183 5.50273 -27.59 -1027.59"},
  };
  for (const auto& c : cases) EXPECT_EQ(Computed(c.begin, c.end, c.principal), c.expected) << c.what;
}

TEST_F(TribunalInterestTest, TwoRowsOfOneDateTheLaterWinsAndFindByDateMatchesTheDayExactly) {
  // Same date as rate 2, so both start on 1 July and the row added later decides.
  AddRate(3, "2004-07-01", "7.0");
  EXPECT_EQ(Computed(EncodeDate(2004, 7, 1), EncodeDate(2004, 8, 1), "1000.00"), "31 7.00000 5.95 1005.95");
  const TCustomTribunalinterestrate* row = TTblTribunalInterestRate::FindByDate(EncodeDate(2004, 1, 1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetInterestrateid(), 1);
  EXPECT_EQ(TTblTribunalInterestRate::GetEffectiveDateStr(*row), "01/01/2004");
  // A rate of 5.0 is in force on 2 January, but the lookup wants the effective date itself and
  // answers null.
  EXPECT_EQ(TTblTribunalInterestRate::FindByDate(EncodeDate(2004, 1, 2)), nullptr);
}

}  // namespace
