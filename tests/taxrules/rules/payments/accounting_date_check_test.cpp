#include <gtest/gtest.h>

#include <string>

#include "ground/values/tdatetime.h"
#include "taxrules/rules/payments/accounting_date_check.h"

namespace {

// How far a typed accounting date may lie from the server's date: within a
// month it is taken, within a year it is asked about, farther it is refused,
// the dates a slip of the keys gives among them.
TEST(AccountingDateCheckTest, ADateFarFromTodayIsAskedAboutAndAnImplausibleOneRefused) {
  using S = TAccountingDateStanding;
  const TDateTime today = EncodeDate(2025, 2, 10);
  const auto refused = [](const std::string& date) {
    return "The accounting date " + date +
           " is more than a year from today (02/10/2025). Please enter the date the receipts belong to.";
  };
  const struct {
    TDateTime date;
    S standing;
    std::string message;
  } cases[] = {
      {today, S::Near, ""},
      {EncodeDate(2025, 1, 10), S::Near, ""},
      {EncodeDate(2025, 3, 13), S::Near, ""},
      {EncodeDate(2025, 1, 9), S::Far,
       "The accounting date 01/09/2025 is 32 days before today (02/10/2025). Post the receipts on that date?"},
      {EncodeDate(2026, 2, 10), S::Far,
       "The accounting date 02/10/2026 is 365 days after today (02/10/2025). Post the receipts on that date?"},
      {EncodeDate(2024, 2, 10), S::Far,
       "The accounting date 02/10/2024 is 366 days before today (02/10/2025). Post the receipts on that date?"},
      // A year and a day is more than a year, whatever the days count.
      {EncodeDate(2026, 2, 11), S::Implausible, refused("02/11/2026")},
      {EncodeDate(2024, 2, 9), S::Implausible, refused("02/09/2024")},
      {EncodeDate(1, 1, 1), S::Implausible, refused("01/01/0001")},
      {EncodeDate(1899, 12, 31), S::Implausible, refused("12/31/1899")},
      {EncodeDate(9999, 12, 31), S::Implausible, refused("12/31/9999")},
  };
  for (const auto& c : cases) {
    const TAccountingDateCheck check = CheckAccountingDate(c.date, today);
    EXPECT_EQ(check.Standing, c.standing) << c.message;
    EXPECT_EQ(check.Message, c.message);
  }
}

// A year from February 29 ends on February 28; a void asks its own question.
TEST(AccountingDateCheckTest, AYearFromALeapDayEndsOnTheTwentyEighthAndTheQuestionSaysWhatItAsks) {
  const TDateTime leapDay = EncodeDate(2024, 2, 29);
  EXPECT_EQ(CheckAccountingDate(EncodeDate(2025, 2, 28), leapDay).Standing, TAccountingDateStanding::Far);
  EXPECT_EQ(CheckAccountingDate(EncodeDate(2025, 3, 1), leapDay).Standing, TAccountingDateStanding::Implausible);
  EXPECT_EQ(CheckAccountingDate(EncodeDate(2023, 2, 28), leapDay).Standing, TAccountingDateStanding::Far);
  EXPECT_EQ(CheckAccountingDate(EncodeDate(2023, 2, 27), leapDay).Standing, TAccountingDateStanding::Implausible);
  EXPECT_EQ(CheckAccountingDate(EncodeDate(2025, 1, 9), EncodeDate(2025, 2, 10), VoidOnDateQuestion).Message,
            "The accounting date 01/09/2025 is 32 days before today (02/10/2025). Void the receipt on that date?");
}

}  // namespace
