/*
 * Checks the procedures that work out and store a denial bill, on a database prepared by the
 * fixture. A test asks for the denial items of one parcel, or stores a bill inside a
 * TProcedureWork and applies it, then compares the returned and stored rows with fixed amounts.
 * The denied levies come first and a fee row of period D22 comes last. A periods text steers the
 * amounts; when it is empty, they come from the bill already stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/work_guards.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "procedure_test_fixture.h"
#include "support/data/procedures/denial_example.h"

namespace {

Currency DenialMoney(const char* text) {
  return Currency::Parse(text);
}

class DenialTest : public ProcedureDatabaseTest {
 protected:
  void SetUp() override {
    ProcedureDatabaseTest::SetUp();
    Sql(DenialExampleSetupSql());
  }

  // Parcel, denial date and denial period are fixed, so a test varies just the payment date, which
  // moves the interest, and the periods text. An entry there reads /period=percent kept/, and may
  // go on with =waive interest=waive penalty, both Y or N.
  TWgDenialRecalcitemsResultSet* Items(TDateTime paymentDate, const std::string& periods = "/W20=0/") {
    return Store().WgDenialRecalcitems("55-000-1", EncodeDate(2022, 6, 10), "D22", Currency(), periods, 0, "N",
                                       paymentDate, "Y");
  }

  // Returns the id of the new denial bill but does not apply it: each caller opens a
  // TProcedureWork first and applies that itself when the bill is to stay.
  int32_t NewDenial(const std::string& periods, const char* fee) {
    return Store().WgTbilldenialNewExec("55-000-1", EncodeDate(2022, 6, 10), "D22", "D", "T", "N", "Y", "N", "", "N", 0,
                                        "", 0, "", "N", periods, DenialMoney(fee), "N");
  }
};

TEST_F(DenialTest, DeniedItemsCarryPenaltyAndInterestByMonthsAndGrace) {
  struct Case {
    TDateTime paymentDate;
    int interestMonths;
    int graceMonths;
    const char* interest;
    const char* totalDue;
  };
  // Interest grows by 22.50 a month, 1.25 percent of 1800.00: 17 months from February 2021 to July
  // 2022 give 382.50, and 19 months to September give 427.50. The penalty stays at 54.00, 3
  // percent of the levy. With the 18.00 of the fee row the first case comes to 2254.50.
  const std::vector<Case> cases{
      {EncodeDate(2022, 7, 1), 17, -1, "382.50", "2254.50"},   // inside the grace
      {EncodeDate(2022, 9, 15), 19, -1, "427.50", "2299.50"},  // two months after it
  };
  for (const Case& c : cases) {
    TWgDenialRecalcitemsResultSet* rows = Items(c.paymentDate);
    ASSERT_EQ(rows->Count(), 2);
    const TWgDenialRecalcitemsResult& item = *rows->GetItem(0);
    EXPECT_EQ(item.TAXPERIOD, "W20");
    EXPECT_EQ(item.NEW_LEVY, DenialMoney("1800.00"));
    EXPECT_EQ(item.DENIABLE_AMOUNT, DenialMoney("1800.00"));
    EXPECT_EQ(item.PENALTY, DenialMoney("54.00"));
    EXPECT_EQ(item.INTERESTDATE, EncodeDate(2021, 2, 15));
    EXPECT_EQ(item.INTEREST_MONTHS, c.interestMonths);
    EXPECT_EQ(item.GRACE_MONTHS, c.graceMonths);
    EXPECT_EQ(item.INTEREST, DenialMoney(c.interest));
    const TWgDenialRecalcitemsResult& fee = *rows->GetItem(1);
    EXPECT_EQ(fee.TAXPERIOD, "D22");
    EXPECT_EQ(fee.DENIABLE_AMOUNT, DenialMoney("18.00"));
    EXPECT_EQ(item.DENIED_AMOUNT + item.PENALTY + item.INTEREST + fee.DENIED_AMOUNT, DenialMoney(c.totalDue));
  }
  EXPECT_EQ(Items(EncodeDate(2022, 7, 1), "/W20=100/")->GetItem(0)->DENIABLE_AMOUNT, DenialMoney("0"))
      << "an exemption kept whole denies nothing";
  EXPECT_THROW(Items(EncodeDate(2022, 7, 1), "/W20=0,5/"), db::EDatabaseError);
}

TEST_F(DenialTest, PeriodsTextsWithWaiversAndPeriodsLeftOut) {
  struct Case {
    const char* periods;
    const char* deniable;
    const char* penalty;
    const char* interest;
  };
  // A waiver sets its own charge to zero and leaves the deniable amount and the other charge
  // alone. In the last case 33.5 percent is kept, so 66.5 percent of 1800.00 is denied, 1197.00; 3
  // percent of that is 35.91, and 17 months at 1.25 percent give 254.3625, rounded to 254.36.
  const std::vector<Case> cases{
      {"/W20=0=N=N/", "1800.00", "54.00", "382.50"},
      {"/W20=0=Y=N/", "1800.00", "54.00", "0"},   // interest waived
      {"/W20=0=N=Y/", "1800.00", "0", "382.50"},  // penalty waived
      {"/W20=/", "0", "0", "0"},                  // named without a percent: left out
      {"/S21=/W20=33.5=N=N/", "1197.00", "35.91", "254.36"},
  };
  for (const Case& c : cases) {
    const TWgDenialRecalcitemsResult& item = *Items(EncodeDate(2022, 7, 1), c.periods)->GetItem(0);
    EXPECT_EQ(item.DENIABLE_AMOUNT, DenialMoney(c.deniable)) << c.periods;
    EXPECT_EQ(item.PENALTY, DenialMoney(c.penalty)) << c.periods;
    EXPECT_EQ(item.INTEREST, DenialMoney(c.interest)) << c.periods;
  }

  TProcedureWork work(Store());
  // Only the penalty waiver is Y, so the stored pair must read NY, interest first; flags swapped
  // on their way into the table would show here.
  const int32_t bill = NewDenial("/W20=0=N=Y/", "18.00");
  work.Apply();
  EXPECT_EQ(Text("select NEW_PREQAGPC || ':' || WAIVEINTERESTYN || WAIVEPENALTYYN from TAXBILLDENIALPERIODDETAILS "
                 "where DENIALTAXBILLID = " +
                 std::to_string(bill)),
            "0.0000:NY")
      << "the waivers stay with the bill's period";
  // The empty text names no waiver, so a penalty of 0 can come only from the flags stored with the
  // bill; without them it would be 54.00.
  EXPECT_EQ(Items(EncodeDate(2022, 7, 1), "")->GetItem(0)->PENALTY, DenialMoney("0"));
}

// W20 comes before S21 by year although its name sorts after it, ATWP comes before SCHOP although
// its TAXID is higher, and the detail line of 203 goes in ahead of 202. The expected order
// therefore cannot come from period names, ids or the order of insertion.
TEST_F(DenialTest, ItemsComeByYearPeriodAndLevyCode) {
  // A second levy of W20 whose code sorts first, a flat levy the denial does
  // not touch, a later period's bill, and a bill too old to be denied.
  Sql(R"(EXECUTE BLOCK AS
BEGIN
  INSERT INTO TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) VALUES ('S21', 'Summer 2021', 2021);
  INSERT INTO TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) VALUES ('W16', 'Winter 2016', 2016);
  INSERT INTO TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE,
      SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN)
    VALUES (202, 'ATWP', 'W20', 'Township', 'H', 1, 0, 'Y', 'TWP', 'Y', 'Y');
  INSERT INTO TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE,
      SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN)
    VALUES (203, 'BDRN', 'W20', 'Drain', 'F', 0, 10, 'Y', 'CNTY', 'Y', 'Y');
  INSERT INTO TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE,
      SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN)
    VALUES (211, 'SCHOP', 'S21', 'School operating', 'H', 18, 0, 'Y', 'SCHOOL', 'Y', 'Y');
  INSERT INTO TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE,
      SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN)
    VALUES (216, 'SCHOP', 'W16', 'School operating', 'H', 18, 0, 'Y', 'SCHOOL', 'Y', 'Y');
  INSERT INTO TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, PROPERTYCLASS, TAXABLE_CURRENT,
      HOMESTEADPERCENT_CURRENT, HOMESTEAD_CURRENT)
    VALUES (21, '55-000-1', 'S21', '010', '401', 100000, 100, 100000);
  INSERT INTO TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, PROPERTYCLASS, TAXABLE_CURRENT,
      HOMESTEADPERCENT_CURRENT, HOMESTEAD_CURRENT)
    VALUES (16, '55-000-1', 'W16', '010', '401', 100000, 100, 100000);
  INSERT INTO TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) VALUES (21, '55-000-1', 'S21', 211);
  INSERT INTO TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) VALUES (20, '55-000-1', 'W20', 203);
  INSERT INTO TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) VALUES (20, '55-000-1', 'W20', 202);
  INSERT INTO TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) VALUES (16, '55-000-1', 'W16', 216);
END)");
  TWgDenialRecalcitemsResultSet* rows = Items(EncodeDate(2022, 7, 1), "/W20=0/S21=0/");
  std::string items;
  for (int i = 0; i < rows->Count(); ++i) {
    const TWgDenialRecalcitemsResult& item = *rows->GetItem(i);
    items += item.TAXPERIOD + "/" + item.UITAXCODE + "=" + item.NEW_LEVY.ToString() + " ";
  }
  // A levy is the taxable 100000 times the millage over 1000: 1 mill gives 100 and 18 mills give
  // 1800. The fee row shows a NEW_LEVY of 0 because its amount stands in DENIABLE_AMOUNT.
  EXPECT_EQ(items, "W20/ATWP=100 W20/SCHOP=1800 S21/SCHOP=1800 D22/DFEE=0 ");
}

TEST_F(DenialTest, TheDenialFeeAndTransferability) {
  struct Case {
    const char* base;
    const char* minimum;
    const char* fee;
  };
  // The fee is 1 percent of the base, raised to the minimum when one is set, so 18.00 becomes
  // 25.00. A base of 0 has no fee, and the minimum must not create one.
  const std::vector<Case> cases{{"1800.00", "", "18.00"}, {"1800.00", "25", "25.00"}, {"0", "25", "0"}};
  for (const Case& c : cases) {
    Sql(std::string("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.DENIAL.MINADMIN', '") +
        c.minimum + "') matching (OPTIONNAME)");
    EXPECT_EQ(Store().WgDenialAdminfeeCalc(2022, "55-000-1", DenialMoney(c.base)), DenialMoney(c.fee)) << c.base;
  }
  EXPECT_EQ(Store().WgIstransferrablebill(20)->ISTRANSFERRABLE, "Y") << "real property";
  // The bill keeps class 251 for both remaining checks, so the turn from N to Y comes from the
  // option alone.
  Sql("update TAXBILLS set PROPERTYCLASS = '251' where TAXBILLID = 20");
  EXPECT_EQ(Store().WgIstransferrablebill(20)->ISTRANSFERRABLE, "N") << "personal property without the option";
  Sql("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('WG.TRANSF.INCLPP', 'Y')");
  EXPECT_EQ(Store().WgIstransferrablebill(20)->ISTRANSFERRABLE, "Y");
}

TEST_F(DenialTest, ANewDenialBillAndItsEdit) {
  int32_t bill = 0;
  {
    TProcedureWork work(Store());
    bill = NewDenial("/W20=0/", "18.00");
    work.Apply();
  }
  // LIST joins the rows in the order it reads them, so the sort has to sit in the inner select.
  EXPECT_EQ(Text("select list(TAXID || '=' || cast(LEVY_CURRENT as numeric(18,2)) || ':' || ORIGPERIOD, ' ') from "
                 "(select * from TAXBILLDETAILS where TAXBILLID = " +
                 std::to_string(bill) + " order by TAXID)"),
            "201=1800.00:W20 290=18.00:D22");
  TWgDenialRecalcitemsResultSet* loaded = Items(EncodeDate(2022, 7, 1), "");
  ASSERT_EQ(loaded->Count(), 2);
  EXPECT_EQ(loaded->GetItem(0)->DENIALTAXBILLID, bill) << "the period belongs to the bill";
  EXPECT_EQ(loaded->GetItem(0)->NEW_PREQAGPC, DenialMoney("0")) << "the bill's own percent";
  EXPECT_EQ(loaded->GetItem(1)->DENIABLE_AMOUNT, DenialMoney("18.00")) << "the fee of the bill's fee line";
  {
    TProcedureWork work(Store(), true);
    EXPECT_THROW(NewDenial("/W20=0/", "18.00"), db::EDatabaseError) << "one denial bill per parcel and period";
  }

  TProcedureWork work(Store());
  // The percent kept goes from 0 to 50: the levy falls from 1800.00 to 900.00 and the fee from
  // 18.00 to 9.00. The edit answers with the receipt it wrote, whose id leads to the two detail
  // rows checked below, the 9.00 first by RECORDID.
  TWgTbilldenialEditExecResultSet* receipts =
      Store().WgTbilldenialEditExec("55-000-1", EncodeDate(2022, 6, 10), "D22", "D", "T", "N", "Y", "N", "", "N", 0, "",
                                    0, "", "N", "/W20=50/", DenialMoney("9.00"), "C", "M", 0, "M", "N");
  ASSERT_EQ(receipts->Count(), 1);
  const int32_t receipt = receipts->GetItem(0)->ORECEIPTID;
  work.Apply();
  EXPECT_EQ(Text("select list(cast(PAYMENT as numeric(18,2)), ' ') from (select PAYMENT from QV_TAXRECEIPTDETAILS "
                 "where TAXRECEIPTID = " +
                 std::to_string(receipt) + " order by RECORDID)"),
            "9.00 900.00");
  EXPECT_EQ(Text("select RECEIPTTYPE || '/' || PARCELNBR from QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                 std::to_string(receipt)),
            "M/55-000-1");
}

}  // namespace
