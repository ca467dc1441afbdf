/*
 * Checks the rules for the dates, rates and payment address of a tax unit's control row.
 * CheckTaxUnitControlEntries judges a set of entries without a database and answers either nothing
 * or one refusal with its message and the entry it belongs to. TaxRollDateChangeQuestion gives the
 * text to ask before a roll date is moved, empty when there is nothing to ask. The last two tests
 * need stored rows: one copies a roll date to other units of the period, the other compares it
 * with the first receipt. Dates are day counts with 0 for blank, so adding 1 gives the next day.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ground/values/date_texts.h"
#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxperiods/rules/tax_unit_control_checks.h"

namespace {

// A W24 row that passes every check.
TTaxUnitControlEntries ValidEntries() {
  // SettlementDate and MinAdminFee keep their defaults, so the unchanged row also shows that
  // neither has to be filled in.
  TTaxUnitControlEntries e;
  e.PaymentAddress = "Treasurer\r\nPO Box 1";
  e.AdminFeeRate = Currency::FromUnits(1);
  e.InterestRate = Currency::FromUnits(1);
  e.PenaltyRate = Currency::FromUnits(3);
  e.TaxRollDate = EncodeDate(2024, 12, 1);
  e.PenaltyDate = EncodeDate(2025, 2, 15);
  e.InterestDate = EncodeDate(2025, 3, 1);
  // The same day as the penalty date and before the interest date, which is enough to pass: the
  // deferment date need not be later than both.
  e.DefermentDate = EncodeDate(2025, 2, 15);
  return e;
}

TEST(TaxUnitControlChecks, EachCheckNamesItsEntryAndMessage) {
  // Below zero by a fraction only, with no whole units, so a check that looked at whole units
  // alone would miss it.
  const Currency minus = Currency::FromParts(0, -10);
  struct Case {
    const char* what;
    // Applied to a fresh valid row, so a case states only what differs from it.
    std::function<void(TTaxUnitControlEntries&)> change;
    // Compared only when a message is expected; the passing cases fill it with PaymentAddress
    // merely to have a value.
    TControlEntry entry;
    const char* message;  // null: passes
  };
  // Most rules are tried on both sides of their limit. Four address lines with 40 characters in
  // the longest pass, a fifth line or a 41st character does not. Settlement and interest dates are
  // refused on the roll date itself and accepted one day later. A blank interest or penalty date
  // is refused while its rate is above zero.
  const Case cases[] = {
      {"valid", [](auto&) {}, TControlEntry::PaymentAddress, nullptr},
      {"blank address", [](auto& e) { e.PaymentAddress = " \r\n "; }, TControlEntry::PaymentAddress,
       "The Tax Bill Payment Address may not be blank."},
      {"four lines of 40",
       [](auto& e) { e.PaymentAddress = std::string(40, 'A') + "\r\nB\r\nC\r\n" + std::string(40, 'D'); },
       TControlEntry::PaymentAddress, nullptr},
      {"a fifth line", [](auto& e) { e.PaymentAddress = "A\r\nB\r\nC\r\nD\r\nE"; }, TControlEntry::PaymentAddress,
       "The Tax Bill Payment Address holds at most 4 lines of at most 40 characters each."},
      {"a line of 41", [](auto& e) { e.PaymentAddress = "Treasurer\n" + std::string(41, 'A'); },
       TControlEntry::PaymentAddress,
       "The Tax Bill Payment Address holds at most 4 lines of at most 40 characters each."},
      {"negative rate", [&](auto& e) { e.AdminFeeRate = minus; }, TControlEntry::AdminFeeRate,
       "The Percentage Rate may not be less than zero."},
      {"negative penalty", [&](auto& e) { e.PenaltyRate = minus; }, TControlEntry::PenaltyRate,
       "The Penalty Rate may not be less than zero."},
      {"negative interest", [&](auto& e) { e.InterestRate = minus; }, TControlEntry::InterestRate,
       "The Interest Rate may not be less than zero."},
      {"negative minimum", [&](auto& e) { e.MinAdminFee = minus; }, TControlEntry::MinAdminFee,
       "The Minimum Amount may not be less than zero."},
      {"settlement without roll",
       [](auto& e) {
         // A settlement date can only be judged against a roll date, so a blank roll date gets its
         // own message, reported on the settlement entry.
         e.TaxRollDate = 0;
         e.SettlementDate = EncodeDate(2026, 3, 1);
       },
       TControlEntry::SettlementDate, "Tax Roll Date must be set before a Settlement Date can be Validated"},
      {"settlement on roll date", [](auto& e) { e.SettlementDate = e.TaxRollDate; }, TControlEntry::SettlementDate,
       "The Settlement Date may not be less than the Tax Roll Date."},
      {"settlement a day later", [](auto& e) { e.SettlementDate = e.TaxRollDate + 1; }, TControlEntry::PaymentAddress,
       nullptr},
      {"interest on roll date", [](auto& e) { e.InterestDate = e.TaxRollDate; }, TControlEntry::InterestDate,
       "The Interest Date may not be less than the Tax Roll Date."},
      {"interest a day later",
       [](auto& e) {
         // Both dates move to 2 December 2024, the first day after the roll date, and the
         // deferment date of 15 February still follows them.
         e.InterestDate = e.TaxRollDate + 1;
         e.PenaltyDate = e.TaxRollDate + 1;
       },
       TControlEntry::PaymentAddress, nullptr},
      {"interest rate without date", [](auto& e) { e.InterestDate = 0; }, TControlEntry::InterestDate,
       "The Interest Date may not be blank when you have an interest rate."},
      {"penalty before roll", [](auto& e) { e.PenaltyDate = e.TaxRollDate - 1; }, TControlEntry::PenaltyDate,
       "The Penalty Date may not be less than the Tax Roll Date."},
      {"penalty rate without date", [](auto& e) { e.PenaltyDate = 0; }, TControlEntry::PenaltyDate,
       "The Penalty Date may not be blank when you have a penalty rate."},
      {"no penalty rate nor date",
       [](auto& e) {
         // The date may be blank here only because the rate is zero as well; the case before keeps
         // the rate and is refused.
         e.PenaltyDate = 0;
         e.PenaltyRate = Currency();
       },
       TControlEntry::PaymentAddress, nullptr},
      {"blank deferment", [](auto& e) { e.DefermentDate = 0; }, TControlEntry::DefermentDate,
       "Deferment expire date must be after penalty or interest date."},
      {"deferment before both", [](auto& e) { e.DefermentDate = e.PenaltyDate - 1; }, TControlEntry::DefermentDate,
       "Deferment expire date must be after penalty or interest date."},
  };
  for (const Case& c : cases) {
    TTaxUnitControlEntries entries = ValidEntries();
    c.change(entries);
    const auto refusal = CheckTaxUnitControlEntries(entries);
    if (c.message == nullptr) {
      // The text after the expectation is evaluated only when it fails, that is when refusal holds
      // a value, so reading Message here is in order.
      EXPECT_FALSE(refusal.has_value()) << c.what << ": " << refusal->Message;
      continue;
    }
    // ASSERT leaves the test at once, which keeps the next lines from reading an empty optional.
    ASSERT_TRUE(refusal.has_value()) << c.what;
    EXPECT_EQ(refusal->Message, c.message) << c.what;
    EXPECT_EQ(refusal->Entry, c.entry) << c.what;
  }
}

TEST(TaxUnitControlChecks, MovingTheRollDateOfAnActiveRollAsksFirst) {
  // The current day is passed in, so the answers do not depend on when the test runs.
  const TDateTime today = EncodeDate(2025, 3, 10);
  const std::string tail =
      " will put the tax roll back into the pre-levy cycle and prohibit payments to be posted. Are you sure this is "
      "what you want to do?";
  struct Case {
    TDateTime loaded, changed;
    std::string question;
  };
  // A roll is active when its loaded date is today or earlier. Only then does a later date than
  // today, or none, raise the question; a move to yesterday does not. A loaded date five days
  // ahead, or a blank one, can be changed without asking.
  const Case cases[] = {
      {EncodeDate(2024, 12, 1), today + 1,
       "Changing the tax roll date to " + DateToString(today + 1) + " (greater than today's date)" + tail},
      {EncodeDate(2024, 12, 1), today - 1, ""},
      {EncodeDate(2024, 12, 1), 0, "Removing the tax roll date" + tail},
      {today, 0, "Removing the tax roll date" + tail},
      {today + 5, today + 6, ""},
      {0, today + 6, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TaxRollDateChangeQuestion(c.loaded, c.changed, today), c.question);
  EXPECT_EQ(TaxRollDateCopyReport(1), "Tax Roll Date for 1 Tax Unit has been updated.");
  EXPECT_EQ(TaxRollDateCopyReport(2), "Tax Roll Dates for 2 Tax Unit(s) have been updated.");
}

class TaxUnitControlDatabaseChecks : public TaxPeriodFixture {};

TEST_F(TaxUnitControlDatabaseChecks, TheRollDateCopyReachesOnlyRowsOfTheSameKind) {
  Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('V23', 2023, 'Village 2023')");
  AddControlRow("V23", "121", "'1899-12-30'", "VILLAGECODE");
  AddControlRow("V23", "122", "'1899-12-30'", "VILLAGECODE");
  // Without the last argument the code is stored as a tax unit, which gives V23 rows of both
  // kinds.
  AddControlRow("V23", "010", "'1899-12-30'");
  AddControlRow("W23", "040", "'1899-12-30'");
  // Village 121 is the source and is not counted, and unit 010 is of the other kind, so only 122
  // takes the new date and the answer is 1.
  EXPECT_EQ(CopyTaxRollDateToPeriod("V23", "", "121", EncodeDate(2023, 8, 1)), 1);
  EXPECT_EQ(Text("select list(coalesce(VILLAGECODE, TAXUNIT) || '=' || TAXROLLDATE, ',') from (select * from "
                 "TAXUNITCONTROL where TAXPERIOD = 'V23' order by RECORDID)"),
            "121=2023-12-01,122=2023-08-01,010=2023-12-01");
  // The unit is the source this time: 020 and 040 take the date, while 010 keeps the one it has
  // stored. The date passed in is what is copied, not the source row's own.
  EXPECT_EQ(CopyTaxRollDateToPeriod("W23", "010", "", EncodeDate(2023, 12, 5)), 2);
  EXPECT_EQ(Text("select list(TAXUNIT || '=' || TAXROLLDATE, ',') from (select * from TAXUNITCONTROL where "
                 "TAXPERIOD = 'W23' order by TAXUNIT)"),
            "010=2023-12-01,020=2023-12-05,040=2023-12-05");
}

TEST_F(TaxUnitControlDatabaseChecks, ARollDateAfterTheFirstReceiptIsRefused) {
  EXPECT_FALSE(CheckTaxRollDateAgainstFirstReceipt("010", "", "W23", EncodeDate(2030, 1, 1)).has_value())
      << "no receipt yet";
  // The pay-off date of this receipt is the limit in the checks that follow, and the date shown in
  // the message.
  Commit("insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, TAXPERIOD, TAXUNIT, RECEIPTTYPE, PAYOFFDATE, LASTEDITDATE, "
         "LASTEDITUSER) values (1, 'W23', '010', 'R', '2025-02-10', current_timestamp, 'TEST')");
  EXPECT_FALSE(CheckTaxRollDateAgainstFirstReceipt("010", "", "W23", EncodeDate(2025, 2, 10)).has_value())
      << "the day of the receipt";
  EXPECT_FALSE(CheckTaxRollDateAgainstFirstReceipt("020", "", "W23", EncodeDate(2030, 1, 1)).has_value())
      << "another unit's receipt";
  // One day after the receipt is the first date refused, as the day itself has just passed.
  const auto refusal = CheckTaxRollDateAgainstFirstReceipt("010", "", "W23", EncodeDate(2025, 2, 11));
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->Message,
            "The Tax Roll date may not be set to a date later than the first receipt for the taxunit/village in "
            "period W23, which was issued on 02/10/2025.");
  EXPECT_EQ(refusal->Entry, TControlEntry::TaxRollDate);
}

}  // namespace
