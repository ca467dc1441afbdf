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
      {EncodeDate(2026, 2, 11), S::Far,
       "The accounting date 02/11/2026 is 366 days after today (02/10/2025). Post the receipts on that date?"},
      {EncodeDate(2026, 2, 12), S::Implausible, refused("02/12/2026")},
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

}  // namespace
