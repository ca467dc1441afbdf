/*
 * Checks rules that several tax procedures depend on: how a payment's difference is settled, the
 * default dates of a control row, the earliest receipt date and the receipt number series. The
 * first three are called through Store(); receipt numbers are drawn from the TAX_RULES package on
 * the second connection, where the test can commit or roll back a draw itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "ground/values/qor_strings_sql.h"
#include "procedure_test_fixture.h"

namespace {

Currency AmountOf(const char* text) {
  return Currency::Parse(text);
}

// Zero stands for no date. ToSqlDateString puts quotes around the date, and the first and last
// characters are cut off to leave 2025-03-01.
std::string Day(TDateTime value) {
  if (value == 0) return "none";
  const std::string quoted = ToSqlDateString(value);
  return quoted.substr(1, quoted.size() - 2);
}

class SharedRulesTest : public ProcedureDatabaseTest {
 protected:
  void Sql(const std::string& text) {
    db::Statement statement(Db());
    statement.ExecuteText(text);
    Db().DefaultTransaction().Commit();
  }
  // The next receipt number as shown.
  std::string NextReceiptNumber() {
    db::Statement next(Db(), "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER");
    next.Execute();
    std::string number = next.FieldByName("UIRECEIPTNBR").AsString();
    next.Close();
    // The commit uses the number up; without it the draw could still be undone.
    Db().DefaultTransaction().Commit();
    return number;
  }
};

TEST_F(SharedRulesTest, OverAndUnderPaymentFollowTheLimits) {
  struct Case {
    const char* received;
    const char* adminFee;
    const char* flag;
    const char* adjustment;
    const char* change;
    const char* refund;
    const char* valid;  // adjustment, change, refund
  };
  // The limits are 1, 2 and 5 on 1411.95 due. A shortfall of 0.45 is within 1 and is adjusted,
  // while 1.45 is not and gives flag 1. An excess of 1.30 allows all three ways, 3.05 is above 2
  // and loses the adjustment, and 88.05 is above 5 and leaves only the refund. The last case is
  // short by the same 0.45, but without an admin fee it gets flag 2.
  const std::vector<Case> cases{
      {"1411.95", "13.53", "0", "0", "0", "0", "NNN"},    {"1411.50", "13.53", "0", "0.45", "0", "0", "YNN"},
      {"1410.50", "13.53", "1", "0", "0", "0", "NNN"},    {"1413.25", "13.53", "0", "0", "1.30", "0", "YYY"},
      {"1415.00", "13.53", "0", "0", "3.05", "0", "NYY"}, {"1500.00", "13.53", "0", "0", "0", "88.05", "NNY"},
      {"1411.50", "0", "2", "0", "0", "0", "NNN"},
  };
  for (const Case& c : cases) {
    TJxTaxpayTranssummaryUiResult* r = Store().JxTaxpayTranssummaryUi(
        AmountOf("1"), AmountOf("2"), AmountOf("5"), AmountOf("1411.95"), AmountOf(c.received), AmountOf(c.adminFee));
    const std::string valid = r->ADJUSTMENTVALIDYN + r->CHANGEVALIDYN + r->REFUNDVALIDYN;
    EXPECT_EQ(r->ERRORFLAG, c.flag) << c.received;
    EXPECT_EQ(r->ADJUSTMENT, AmountOf(c.adjustment)) << c.received;
    EXPECT_EQ(r->CHANGERETURNED, AmountOf(c.change)) << c.received;
    EXPECT_EQ(r->OVERPAYMENT, AmountOf(c.refund)) << c.received;
    EXPECT_EQ(valid, c.valid) << c.received;
    EXPECT_EQ(r->MINUNDERPAYMENT, AmountOf("1")) << "the limits are echoed";
  }
  // A write-off method passes the amount due as the allowed under-payment.
  EXPECT_EQ(Store()
                .JxTaxpayTranssummaryUi(AmountOf("1411.95"), AmountOf("2"), AmountOf("5"), AmountOf("1411.95"),
                                        AmountOf("1400.00"), AmountOf("0"))
                ->ADJUSTMENT,
            AmountOf("11.95"));
}

TEST_F(SharedRulesTest, MissingControlDatesTakeThePeriodsDefaultsWithWeekendShifts) {
  struct Case {
    const char* period;
    const char* interest;
    const char* penalty;
    const char* deferment;
    const char* settlement;
    const char* billing;
  };
  // W24's dates fall in the following year. Its penalty date stays on Saturday, February 15, 2025,
  // so the shift is not applied to the date itself. The dates fit a last day to pay that moves
  // from a weekend to Monday: February 14, 2026 is a Saturday, so S25 pays until the 16th and the
  // penalty begins on the 17th. D25 has a default only for billing.
  const std::vector<Case> cases{
      {"S25", "2025-09-16", "2026-02-17", "2026-02-17", "2026-03-03", "2025-07-01"},
      {"W24", "2025-03-01", "2025-02-15", "2025-02-15", "2025-03-01", "2024-12-01"},
      {"D25", "none", "none", "none", "none", "2025-07-01"},
  };
  for (const Case& c : cases) {
    TJxTaxcontrolHandlenulldatesResult* r = Store().JxTaxcontrolHandlenulldates(c.period, 0, 0, 0, 0, 0);
    EXPECT_EQ(r->TAXPERIOD, c.period);
    EXPECT_EQ(Day(r->BEGININTERESTDATE), c.interest) << c.period;
    EXPECT_EQ(Day(r->BEGINPENALTYDATE), c.penalty) << c.period;
    EXPECT_EQ(Day(r->DEFERMENTEXPIRESDATE), c.deferment) << c.period;
    EXPECT_EQ(Day(r->SETTLEMENTDATE), c.settlement) << c.period;
    EXPECT_EQ(Day(r->BILLINGDATE), c.billing) << c.period;
  }
  EXPECT_EQ(Day(Store().JxTaxcontrolHandlenulldates("W24", 0, EncodeDate(2025, 2, 20), 0, 0, 0)->BEGINPENALTYDATE),
            "2025-02-20")
      << "a date given is kept";
  // A period starting with an unknown letter is refused, not given empty dates.
  EXPECT_THROW(Store().JxTaxcontrolHandlenulldates("X24", 0, 0, 0, 0, 0), std::exception);
}

TEST_F(SharedRulesTest, TheEarliestReceiptDateIsThatOfTheUnitsOrVillagesFirstPayment) {
  EXPECT_EQ(Store().JxEarliestreceiptdate("010", "", "W24"), 0) << "no receipt yet";
  // Receipt 3 is the oldest but of type M, so it must not win. Receipt 2 carries both the unit and
  // the village, so it is the answer to either question.
  Sql("insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, RECEIPTTYPE, TAXPERIOD, TAXUNIT, VILLAGECODE, PAYOFFDATE, "
      "LASTEDITDATE, LASTEDITUSER) select 1, 'R', 'W24', '010', null, date '2025-01-20', current_timestamp, 'T' "
      "from rdb$database union all select 2, 'R', 'W24', '010', 'V01', date '2025-01-10', current_timestamp, 'T' "
      "from rdb$database union all select 3, 'M', 'W24', '010', null, date '2024-12-20', current_timestamp, 'T' "
      "from rdb$database");
  EXPECT_EQ(Day(Store().JxEarliestreceiptdate("010", "", "W24")), "2025-01-10");
  EXPECT_EQ(Day(Store().JxEarliestreceiptdate("", "V01", "W24")), "2025-01-10");
  // A period without receipts gives 0 even though the unit has some in another.
  EXPECT_EQ(Store().JxEarliestreceiptdate("010", "", "S25"), 0);
}

TEST_F(SharedRulesTest, ReceiptNumbersComeFromOneGapFreeSeriesAndStopAboveSevenDigits) {
  // Sets the last number used, so the next draw is 1041, padded to seven digits.
  Sql("update JX_RECEIPTCOUNTER set LASTSEQUENCENBR = 1040 where COUNTERID = 1");
  EXPECT_EQ(NextReceiptNumber(), "E0001041");
  Sql("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.RECEIPT.PREFIX_PAYMENT', 'qv')");
  // Only the first letter of the option is used, in upper case, and the series runs on under the
  // new prefix.
  EXPECT_EQ(NextReceiptNumber(), "Q0001042");
  {
    // Drawn by hand, because NextReceiptNumber would commit and this draw has to be rolled back.
    db::Statement drawn(Db(), "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER");
    drawn.Execute();
    EXPECT_EQ(drawn.FieldByName("UIRECEIPTNBR").AsString(), "Q0001043");
    drawn.Close();
    Db().DefaultTransaction().Rollback();
  }
  EXPECT_EQ(NextReceiptNumber(), "Q0001043") << "a number drawn in a transaction rolled back returns to the series";
  // Leaves exactly one number: 9999999 is still given out, and the draw after it must fail because
  // an eighth digit would not fit the format.
  Sql("update JX_RECEIPTCOUNTER set LASTSEQUENCENBR = 9999998 where COUNTERID = 1");
  EXPECT_EQ(NextReceiptNumber(), "Q9999999");
  try {
    NextReceiptNumber();
    ADD_FAILURE() << "a sequence above 9,999,999 must be refused";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("E_RECEIPT_NUMBERS_EXHAUSTED"), std::string::npos) << e.what();
  }
}

}  // namespace
