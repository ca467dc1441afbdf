// The tax system's look-up functions called from fixture templates over a
// test database: parcel 12-345-1 with its winter 2024 bill (1) and a winter
// 2023 bill (2) of the same levies.
#include <gtest/gtest.h>

#include "data/storage/storage.h"
#include "ground/db/database.h"
#include "reportframework/rules/vns_routines.h"
#include "support/data/procedures/worked_example.h"
#include "support/reportframework/rules/report_db_fixture.h"
#include "support/reportframework/rules/report_function_run.h"

namespace {

// A single EXECUTE BLOCK, so the whole winter 2023 set goes in as one statement. It copies the
// worked example's control row and W24 taxes, so those must be there first: a SELECT that finds no
// row inserts nothing and raises no error. Tax IDs are shifted by 1000 in TAXES, TAXBILLDETAILS
// and ADMINFEETAXID alike; changing the offset in one place would break the link between them. The
// current levy drops by 10 in each detail row, and the original and settlement levies stay equal
// to bill 1's.
const char* const Winter2023 = R"(EXECUTE BLOCK AS
BEGIN
  INSERT INTO TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) VALUES ('W23', 'Winter 2023', 2023);
  INSERT INTO TAXUNITCONTROL (RECORDID, TAXUNIT, TAXPERIOD, ADMINFEERATE, MINADMINFEE, BEGININTERESTDATE,
      BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, SETTLEMENTDATE, INTERESTRATE, PENALTYRATE, ADMINFEETAXID,
      SENDPAYMENTTO_1, SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, TAXROLLDATE,
      CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR,
      ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR,
      PENALTYONADMINFEEYN, COLLECTAUTHDATE)
    SELECT 2, TAXUNIT, 'W23', ADMINFEERATE, MINADMINFEE, DATEADD(-1 YEAR TO BEGININTERESTDATE),
      DATEADD(-1 YEAR TO BEGINPENALTYDATE), DATEADD(-1 YEAR TO DEFERMENTEXPIRESDATE),
      DATEADD(-1 YEAR TO SETTLEMENTDATE), INTERESTRATE, PENALTYRATE, ADMINFEETAXID + 1000, SENDPAYMENTTO_1,
      SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, DATEADD(-1 YEAR TO TAXROLLDATE),
      CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR,
      ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR,
      PENALTYONADMINFEEYN, COLLECTAUTHDATE
    FROM TAXUNITCONTROL WHERE RECORDID = 1;
  INSERT INTO TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE,
      SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN)
    SELECT TAXID + 1000, UITAXCODE, 'W23', DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE,
      SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN FROM TAXES WHERE TAXPERIOD = 'W24';
  INSERT INTO TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN,
      PROPERTYCLASS, TAXABLE_CURRENT, TAXABLE_ORIGINAL, TAXABLE_SETTLEMENT, HOMESTEADPERCENT_CURRENT)
    VALUES (2, '12-345-1', 'W23', 'N', 'OWNER 1', '010', 'Y', '201', 83217, 83217, 83217, 40);
  INSERT INTO TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL, LEVY_SETTLEMENT)
    SELECT 2, PARCELNBR, 'W23', TAXID + 1000, LEVY_CURRENT - 10, LEVY_ORIGINAL, LEVY_SETTLEMENT
    FROM TAXBILLDETAILS WHERE TAXBILLID = 1;
  INSERT INTO PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) VALUES ('12-345-1', 'LAKE', 1.2500);
  INSERT INTO TAXRECEIPTCHECKS (RECORDID, TAXRECEIPTID, CHECKNBR, CHECKAMOUNT) VALUES (1, 77, '1042', 25.50);
  INSERT INTO TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION) VALUES (7, 'PRE', 'Residence');
  INSERT INTO PARCELLEGALS (PARCELNBR, ASOFDATE, TEXT, LASTEDITDATE, LASTEDITUSER)
    VALUES ('12-345-1', DATE '2020-01-01', 'LOT 1 AS PLATTED', CURRENT_TIMESTAMP, 'TEST');
  INSERT INTO PARCELLEGALS (PARCELNBR, ASOFDATE, TEXT, LASTEDITDATE, LASTEDITUSER)
    VALUES ('12-345-1', DATE '2024-06-01', 'LOT 1 AFTER THE SPLIT', CURRENT_TIMESTAMP, 'TEST');
END)";

class VnsLookupFunctionsTest : public ReportDbTest {
 protected:
  // The order matters: the base class provides the database, the worked example puts in bill 1,
  // and Winter2023 then selects from those rows.
  void SetUp() override {
    ReportDbTest::SetUp();
    AddWorkedExample(Db());
    Commit(Winter2023);
  }
  // The date is put back to 0 before the base class tears down, so a day set by one test does not
  // carry over into the next.
  void TearDown() override {
    Store().SetTestDate(0);
    ReportDbTest::TearDown();
  }
  // Each call makes its own run, so variables declared by one call are not there in the next. The
  // code holds the statements that declare what the expression reads, as in "var t := ..."
  // followed by Str(t.LevyCurrent).
  std::string Print(const std::string& expression, const std::string& code = {}) {
    TReportFunctionRun run;
    return run.Print(expression, code);
  }
};

TEST_F(VnsLookupFunctionsTest, LookUpsReadTheDatabaseWithBoundValues) {
  // Found and missing keys are paired in most cases. A key with an apostrophe, such as W'3, would
  // end a quoted SQL literal early if it were pasted into the statement; here it finds no row and
  // gives 0, 0.00 or an empty text. In the same way "1 or 1=1" matches no exemption. For the legal
  // text, 2023 takes the 2020 row because the next is dated 2024-06-01, 2024 takes that later row,
  // and year 0 finds none.
  struct Case {
    const char* code;
    const char* expression;
    const char* expected;
  } cases[] = {
      {"", "Str(YearForTaxPeriod(\"W23\")) + \" \" + Str(YearForTaxPeriod(\"W'3\"))", "2023 0"},
      {"var m := GetParcelDistrictMult(\"12-345-1\", \"LAKE\").Multiplier; "
       "var q := GetParcelDistrictMult(\"01'2\", \"LAKE'\").Multiplier",
       "Str(m) + \" \" + Str(q)", "1.25 0.00"},
      {"var c := GetReceiptCheckNbr(77); var none := GetReceiptCheckNbr(78)",
       "c.CheckNbr + \" \" + Str(c.CheckAmount) + \" [\" + none.CheckNbr + \"]\"", "1042 25.50 []"},
      {"", "GetTaxExemptCode(\"7\").TaxExemptCode + \"|\" + GetTaxExemptCode(\"1 or 1=1\").TaxExemptCode + \"|\"",
       "PRE||"},
      {"",
       "GetLegalDescr(\"12-345-1\", 2023).LegalDesc + \"/\" + GetLegalDescr(\"12-345-1\", 2024).LegalDesc + \"/\" + "
       "GetLegalDescr(\"12-345-1\", 0).LegalDesc",
       "LOT 1 AS PLATTED/LOT 1 AFTER THE SPLIT/"},
      {"", "Str(PayoffFormatIs(1) = \"$#,0.00;-$#,0.00\")", "True"},
      {"",
       "IIf(IsTransferrableBill(2), \"transferable\", \"not\") + \" \" + IIf(IsTransferrableBill(99), \"?\", \"none\")",
       "transferable none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Print(c.expression, c.code), c.expected) << c.expression;
}

TEST_F(VnsLookupFunctionsTest, TheTaxYearTurnsOnTheFirstOfApril) {
  // These are the two days on either side of the change: March 31, 2024 still belongs to tax year
  // 2023, and April 1 begins 2024.
  for (auto [day, year] : {std::pair{EncodeDate(2024, 3, 31), "2023"}, std::pair{EncodeDate(2024, 4, 1), "2024"}}) {
    Store().SetTestDate(day);
    EXPECT_EQ(Print("Str(CurrentTaxYear)"), year);
  }
}

TEST_F(VnsLookupFunctionsTest, ContactTreasurerFromTheFirstOfMarchAfterATransferableBillsYear) {
  TReportFunctionRun run;
  // The dates reach the function as a Date column of a pipeline, one row for each day, so the
  // template gives one text per row and both sides of the limit are tested in one run.
  report::Table days;
  days.defineColumns({{"D", report::ColumnType::Date, 0}});
  for (TDateTime day : {EncodeDate(2024, 2, 29), EncodeDate(2024, 3, 1)})
    days.append().set(0, report::Value::Date(day)).post();
  run.Pipelines.add("ppDBRows", "Rows", &days);
  // Bill 2 is of tax year 2023, so its limit is March 1, 2024: February 29 still gets the amount
  // format and the next day gets the contact text. Bill 99 does not exist and keeps the amount
  // format on both days.
  EXPECT_EQ(run.Texts(CodeTemplate("Answer.Caption := PayoffFormatWithDateIs(2, Rows.D) + \" \" + "
                                   "PayoffFormatWithDateIs(99, Rows.D)")),
            (std::vector<std::string>{"$#,0.00;-$#,0.00 $#,0.00;-$#,0.00", "Contact Treasurer $#,0.00;-$#,0.00"}));
}

TEST_F(VnsLookupFunctionsTest, TheParcelsTotalsCountTheYearsAsked) {
  // Bill 1 (2024) levies 1,411.95 and bill 2 (2023) 50.00 less.
  struct Case {
    // The last two arguments of the year variants are the first and last year, and 0 leaves that
    // end open. From 2023 on, both bills count: 1411.95 + 1361.95 = 2773.90. From 2024 on, bill 1
    // alone is left; 2023 to 2023, or 0 to 2023, leaves bill 2. A parcel number that matches
    // nothing gives zero totals, not an error.
    const char* call;
    const char* levy;
  } cases[] = {
      {"JXTaxreceiptsTotals(\"12-345-1\", False, 83217)", "2773.90"},
      {"JXTaxreceiptsTotalsWithYear(\"12-345-1\", False, 83217, 2023, 0)", "2773.90"},
      {"JXTaxreceiptsTotalsWithYear(\"12-345-1\", False, 83217, 2024, 0)", "1411.95"},
      {"JXTaxreceiptsTotalsWithYear(\"12-345-1\", False, 83217, 2023, 2023)", "1361.95"},
      {"JXTaxreceiptsTotalsWithYearForVimley(\"12-345-1\", False, 83217, 0, 2023)", "1361.95"},
      {"JXTaxreceiptsTotals(\"01'2\", False, 1.5)", "0.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Print("Str(t.LevyCurrent) + \" \" + Str(t.PaidCurrent)", std::string("var t := ") + c.call),
              std::string(c.levy) + " 0.00")
        << c.call;

  // Paid in full, the 2023 bill is due nothing and is skipped when asked.
  Commit("update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT where TAXBILLID = 2");
  // The second argument is now True, which leaves out the settled bill: the levy falls from
  // 2773.90 to bill 1's 1411.95, while the total due stays above zero.
  EXPECT_EQ(Print("Str(t.LevyCurrent) + \" \" + Str(t.TotalDueWithPin > 0)",
                  "var t := JXTaxreceiptsTotals(\"12-345-1\", True, 0)"),
            "1411.95 True");
}

TEST_F(VnsLookupFunctionsTest, DelinquentBillsAreTheParcelsOtherBillsWithSomethingDue) {
  // The three payoff dates are kept as template source text, quotes and commas included, because
  // they are spliced into the argument list of each call.
  const std::string dates = "\"03/05/2025\", \"04/01/2025\", \"05/01/2025\"";
  EXPECT_EQ(Print("Str(AnyDelinquentBills(\"1\", " + dates + ", 0, 0))"), "True");
  EXPECT_EQ(Print("Str(AnyDelinquentBills(\"1\", " + dates + ", 2024, 0))"), "False");  // bill 1 is not its own
  // Bill 2 levies 1361.95, so a higher first total shows that charges were added to the levy, and
  // a higher second total shows that they grow with the later payoff date.
  EXPECT_EQ(Print("Str(d.Total1 > 1361.95) + \" \" + Str(d.Total2 > d.Total1)",
                  "var d := DelinquentBillTotals(1, " + dates + ", 0, 0)"),
            "True True");

  // An empty date takes today and the first of the next two months.
  Store().SetTestDate(EncodeDate(2025, 12, 15));
  // One empty date sets aside the dates that were given as well: the first call passes 04/01/2025,
  // yet its Total1 equals the one for 12/15/2025, the test date. The third date falls in the next
  // year, 02/01/2026.
  EXPECT_EQ(Print("Str(d.Total1 = e.Total1) + \" \" + Str(d.Total3 = e.Total3) + \" \" + Str(d.Total1 > 0)",
                  "var d := DelinquentBillTotals(1, \"04/01/2025\", \"\", \"\", 0, 0); "
                  "var e := DelinquentBillTotals(1, \"12/15/2025\", \"01/01/2026\", \"02/01/2026\", 0, 0)"),
            "True True True");

  // With bill 2 paid, the parcel has just bill 1 left, and a bill does not count as delinquent
  // against itself.
  Commit("update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT where TAXBILLID = 2");
  EXPECT_EQ(Print("Str(AnyDelinquentBills(\"1\", " + dates + ", 0, 0))"), "False");
}

TEST_F(VnsLookupFunctionsTest, AValueTheProcedureCannotTakeIsAnErrorNamingTheFunction) {
  try {
    // Unlike the look-ups above, which answer an unknown key with an empty value, this function
    // needs a numeric bill ID and throws.
    Print("Str(AnyDelinquentBills(\"01'2\", \"03/05/2025\", \"04/01/2025\", \"05/01/2025\", 0, 0))");
    FAIL() << "no error";
  } catch (const std::exception& error) {
    // The text is searched for within the message, so wording put around it by the template run
    // does not matter.
    EXPECT_NE(std::string(error.what()).find("AnyDelinquentBills: '01'2' is not a tax bill ID"), std::string::npos)
        << error.what();
  }
}

// No fixture is needed, because the day is passed in as an argument and neither the database nor
// the test date is read. The cases cross the year end at different points: from November 30 just
// the third date falls in the next year, from December 31 both later dates do.
TEST(PayoffDates, DefaultsAreTodayAndTheFirstOfTheNextTwoMonths) {
  struct Case {
    TDateTime today;
    TDateTime second, third;
  } cases[] = {
      {EncodeDate(2024, 5, 20), EncodeDate(2024, 6, 1), EncodeDate(2024, 7, 1)},
      {EncodeDate(2024, 11, 30), EncodeDate(2024, 12, 1), EncodeDate(2025, 1, 1)},
      {EncodeDate(2024, 12, 31), EncodeDate(2025, 1, 1), EncodeDate(2025, 2, 1)},
  };
  for (const Case& c : cases) {
    std::array<TDateTime, 3> dates = DefaultPayoffDates(c.today);
    EXPECT_EQ(dates[0], c.today);
    EXPECT_EQ(dates[1], c.second);
    EXPECT_EQ(dates[2], c.third);
  }
}

}  // namespace
