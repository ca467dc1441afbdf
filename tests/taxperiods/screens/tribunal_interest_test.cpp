/*
 * Checks day-weighted tribunal interest, first through the rules object and then through the
 * calculator form. The fixture commits two dated rates, and the calculation averages the rates in
 * force over the period, weighted by days, then applies the result to the principal. The form
 * tests set the date and amount boxes and call the principal box's exit handler directly, which
 * either fills the result boxes or throws the refusal.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QLineEdit>

#include "data/storage/storage.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxperiods/rules/tribunal_interest.h"
#include "taxperiods/screens/tribunal_calculator_form.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"

namespace {

// The worked rates: 2004-01-01 at 5.0 and 2004-07-01 at 6.0.
class TribunalInterestTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    AddRate(1, "2004-01-01", "5.0");
    AddRate(2, "2004-07-01", "6.0");
  }
  // The values are pasted into the SQL as they come, so the date must be a yyyy-mm-dd literal and
  // the rate a plain number.
  void AddRate(int id, const char* date, const char* rate) {
    Commit(
        "insert into TRIBUNALINTERESTRATES (INTERESTRATEID, EFFECTIVEDATE, AVERAGEINTRATE, LASTEDITDATE, "
        "LASTEDITUSER) values (" +
        std::to_string(id) + ", '" + date + "', " + rate + ", '2004-01-01', 'T')");
  }
  // Packs the results into one string of days, average rate, interest and total, so a case
  // compares in a single check. The rate keeps five decimals and the amounts two.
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

TEST_F(TribunalInterestTest, DayWeightedAverageRateAndInterest) {
  // The ending date is not counted. From 04/01 to 10/01 there are 91 days at 5.0 and 92 at 6.0:
  // (455 + 552) / 183 = 5.50273, and 1000 x 5.50273% x 183 / 365 = 27.59. The divisor is 365
  // although 2004 is a leap year. In the second case 31 days carry no rate and 30 carry 5.0, so
  // 150 / 61 = 2.45902.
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
  // A second row for a date that already has 6.0. The 31 days then run at 7.0 alone: 1000 x 7% x
  // 31 / 365 = 5.95.
  AddRate(3, "2004-07-01", "7.0");
  EXPECT_EQ(Computed(EncodeDate(2004, 7, 1), EncodeDate(2004, 8, 1), "1000.00"), "31 7.00000 5.95 1005.95");
  const TCustomTribunalinterestrate* row = TTblTribunalInterestRate::FindByDate(EncodeDate(2004, 1, 1));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetInterestrateid(), 1);
  EXPECT_EQ(TTblTribunalInterestRate::GetEffectiveDateStr(*row), "01/01/2004");
  // One day after an effective date finds nothing: the lookup does not fall back to the rate in
  // force, and a miss is a null pointer.
  EXPECT_EQ(TTblTribunalInterestRate::FindByDate(EncodeDate(2004, 1, 2)), nullptr);
}

TEST_F(TribunalInterestTest, TheCalculatorComputesOnLeavingANewPrincipalAndRefusesBadEndingDates) {
  TQVTBCTribunalCalculatorForm form;
  ShowActive(&form);
  EXPECT_EQ(form.windowTitle().toStdString(), "Tribunal Calculator");
  form.edtBeginDate->SetText("04/01/2004");
  form.edtEndDate->SetText("10/01/2004");
  form.edtPrinAmount->SetText("1000.00");
  form.edtPrinAmountExit();
  // Reads the boxes at the moment it is called, so the same helper shows later whether the results
  // moved.
  auto shown = [&] {
    return form.edtNbrDays->text().toStdString() + " " + form.edtEffRate->text().toStdString() + " " +
           form.edtIntAmount->text().toStdString() + " " + form.edtTotalAmount->text().toStdString();
  };
  EXPECT_EQ(shown(), "183 5.50273 $27.59 $1,027.59");
  QApplication::processEvents();
  SaveScreenshot(&form, "tribunal_calculator");

  // The emptied box serves as a marker: it would be refilled if the handler computed again.
  form.edtIntAmount->clear();
  form.edtPrinAmountExit();
  EXPECT_EQ(form.edtIntAmount->text().toStdString(), "") << "the same principal again: nothing computed";
  // 07/01 to 10/01 is 92 days at 6.0, so 1000 x 6% x 92 / 365 = 15.12.
  form.edtBeginDate->SetText("07/01/2004");
  form.edtPrinAmountExit();
  EXPECT_EQ(shown(), "92 6.00000 $15.12 $1,015.12") << "a date changed: the same principal computes";

  // Returns the refusal's text, or "computed" when nothing was thrown. The principal stays the
  // same, so it is the changed dates that make the handler go on to check them.
  auto refusal = [&](const char* begin, const char* end) -> std::string {
    form.edtBeginDate->SetText(begin);
    form.edtEndDate->SetText(end);
    try {
      form.edtPrinAmountExit();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "computed";
  };
  EXPECT_EQ(refusal("04/01/2004", ""), "The Ending Date may not be blank.");
  EXPECT_EQ(refusal("04/01/2004", "03/01/2004"), "The Ending Date may not be less than the Beginning Date.");
  EXPECT_EQ(shown(), "92 6.00000 $15.12 $1,015.12") << "a refusal computes nothing";
}

}  // namespace
