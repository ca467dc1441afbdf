/*
 * Checks the rules for tax period codes and for the control rows that hold a unit's or village's
 * settings for a period. The first tests call plain functions on codes, cycles and texts; the rest
 * run on a test database. There Commit puts data in through a second connection, the rule classes
 * read it through the program's storage, and Lookup reads results back on the second connection. A
 * row saved by the program is therefore applied through TProcedureWork before Lookup checks it.
 * Date rules can take the current day from the storage's test date, which the tests set and then
 * put back to 0.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "data/models/table_models.h"
#include "data/models/views/view_taxes.h"
#include "data/models/views/view_taxunitcontrol.h"
#include "data/models/views/view_taxunits.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/taxperiods/billing_cycle.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

namespace {

// Two digits from 40 up belong to the 1900s and those below to the 2000s, so W40 is 1940 but W39
// is 2039. Codes without two readable digits, here WAB and a lone W, also give 1940, so that year
// alone does not show that a code was valid.
TEST(TaxPeriodCodes, YearsAndValidCodes) {
  struct YearCase {
    const char* period;
    int year;
  };
  for (const YearCase& c : {YearCase{"W40", 1940}, YearCase{"W39", 2039}, YearCase{"WAB", 1940}, YearCase{"S00", 2000},
                            YearCase{"V99", 1999}, YearCase{"W", 1940}})
    EXPECT_EQ(TaxPeriodToYear(c.period), c.year) << c.period;

  struct ValidCase {
    const char* period;
    bool allowDenial;
    bool valid;
  };
  // A valid code is exactly one capital W, S or V and two digits. D passes only when the caller
  // allows denials, and that flag admits no other letter: X21 stays invalid with it.
  const ValidCase cases[] = {{"W21", false, true},  {"S21", false, true},  {"V21", false, true}, {"D21", false, false},
                             {"D21", true, true},   {"w21", false, false}, {"W2", false, false}, {"W211", false, false},
                             {"W2A", false, false}, {"X21", true, false}};
  for (const ValidCase& c : cases)
    EXPECT_EQ(IsValidTaxPeriod(c.period, c.allowDenial), c.valid) << c.period << " " << c.allowDenial;
}

// A denial code has no season word, yet the separating space stays, so D19 gives " 2019" with a
// leading blank. SetUp stores these same texts as the descriptions of its periods.
TEST(TaxPeriodCodes, DefaultDescriptionsNameTheSeasonAndYear) {
  struct Case {
    const char* period;
    const char* description;
  };
  for (const Case& c :
       {Case{"W09", "Winter 2009"}, Case{"S45", "Summer 1945"}, Case{"V21", "Village 2021"}, Case{"D19", " 2019"}})
    EXPECT_EQ(TTaxPeriod::DefaultDescription(c.period), c.description) << c.period;
}

// The state before settlement has an empty text instead of a label, which is how the settlement
// tests below recognise it.
TEST(BillingCycle, CodesAndSettlementTexts) {
  EXPECT_EQ(SPBillingCycleCode(TBillingCycle::bcPreLevy), "O");
  EXPECT_EQ(SPBillingCycleCode(TBillingCycle::bcRegular), "S");
  EXPECT_EQ(SPBillingCycleCode(TBillingCycle::bcPostSettlement), "P");
  EXPECT_EQ(SettlementStateText(TSettlementState::ssPreSettlement), "");
  EXPECT_EQ(SettlementStateText(TSettlementState::ssInProgress), "Settlement In-Progress");
  EXPECT_EQ(SettlementStateText(TSettlementState::ssFinalized), "Settlement Completed");
}

// Units 010 and 020, village 001 of unit 010; periods W20, S21, V21 and D19.
class TaxPeriodTest : public TaxRulesDatabaseTest {
 protected:
  // The base class goes first because each Commit needs the database it prepares. Only W20 has
  // control rows for both units; the other periods have one for unit 010, so a test can rely on
  // exactly one match there until it adds more.
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    for (const char* unit : {"010", "020"})
      Commit(std::string("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('") + unit + "', 'Unit " + unit + "')");
    Commit("insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT) values ('001', 'Village 001', '010')");
    for (const char* period : {"W20", "S21", "V21", "D19"})
      Commit(std::string("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION) values ('") + period + "', '" +
             TTaxPeriod::DefaultDescription(period) + "')");
    // The blanks around the second address line are deliberate: ControlRowTextsAndFlags expects
    // them to be trimmed away.
    Control("W20", "'010'", "null", "'Treasurer 010'", "'  PO Box 1  '");
    Control("W20", "'020'", "null", "''", "''");
    Control("S21", "'010'", "null", "''", "''");
    Control("V21", "'010'", "null", "''", "''");
    Control("D19", "'010'", "null", "''", "''");
  }
  // Unit, village and the two address lines are pasted in as SQL text, so callers pass either null
  // or a value with its own quotes, such as "'010'". The period is quoted here and must come
  // without quotes. The tax roll and settlement dates are not among the columns filled.
  void Control(const std::string& period, const std::string& unit, const std::string& village, const std::string& line1,
               const std::string& line2) {
    Commit(
        "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, VILLAGECODE, ADMINFEETAXID, SENDPAYMENTTO_1, "
        "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
        "SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, "
        "OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) values (0, '" +
        period + "', " + unit + ", " + village + ", 1, " + line1 + ", " + line2 +
        ", '', '', current_date, current_timestamp, current_timestamp, '', '', '', '', '', '', '', "
        "current_date)");
  }
  // The count comes back as text and is compared as text; "?" stands in if the query returns
  // nothing.
  std::string Count(const std::string& table) { return Lookup("select count(*) from " + table).value_or("?"); }
};

// A village period first looks for the village's own row and falls back to the row of its unit.
// The cases before the insert show the fallback, and the ones after it show that the village row
// wins and that two matching rows are an error.
TEST_F(TaxPeriodTest, ControlRowOfAUnitOrVillage) {
  struct Case {
    const char* period;
    const char* unit;
    const char* village;
    const char* foundUnit;  // null: no row
    const char* foundVillage;
  };
  const Case before[] = {
      {"W20", "020", "", "020", ""},
      {"W20", "030", "", nullptr, nullptr},
      {"V21", "010", "001", "010", ""},  // the village has no row of its own
      {"S21", "010", "001", "010", ""},  // only village periods look for the village
  };
  for (const Case& c : before) {
    TTaxUnitControlBO* row = TTaxPeriod::GetTaxUnitControl(c.period, c.unit, c.village);
    if (c.foundUnit == nullptr) {
      EXPECT_EQ(row, nullptr) << c.period << c.unit;
      continue;
    }
    // The ASSERT form leaves the test on a null row, so the lines below can dereference it.
    ASSERT_NE(row, nullptr) << c.period << c.unit;
    EXPECT_EQ(row->GetTaxunit(), c.foundUnit) << c.period << c.unit << c.village;
    EXPECT_EQ(row->GetVillagecode(), c.foundVillage) << c.period << c.unit << c.village;
  }

  // The new row carries village 001 and no unit. The same lookup that returned the row of unit 010
  // above must now return this one.
  Control("V21", "null", "'001'", "''", "''");
  TTaxUnitControlBO* own = TTaxPeriod::GetTaxUnitControl("V21", "010", "001");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetVillagecode(), "001");

  // W20 now has two rows for unit 020. The lookup throws instead of picking one of them.
  Control("W20", "'020'", "null", "''", "''");
  EXPECT_THROW(TTaxPeriod::GetTaxUnitControl("W20", "020", ""), EAssertionFailed);
}

// The cycle is O before the tax roll date, S from that day on, and P from the settlement date on;
// both dates count as reached on the day itself. A date of 0 means not set. Without a tax roll
// date the code stays O even in 2022, after the settlement date, and without a settlement date it
// stays S in 2030.
TEST_F(TaxPeriodTest, BillingCycleFollowsTheStorageDate) {
  TTaxUnitControlBO row;
  const TDateTime taxRoll = EncodeDate(2020, 3, 1);
  const TDateTime settlement = EncodeDate(2021, 3, 1);
  struct Case {
    TDateTime taxRoll, settlement, asOf;
    const char* code;
  };
  const Case cases[] = {
      {taxRoll, settlement, EncodeDate(2020, 2, 28), "O"}, {taxRoll, settlement, EncodeDate(2020, 3, 1), "S"},
      {taxRoll, settlement, EncodeDate(2021, 2, 28), "S"}, {taxRoll, settlement, EncodeDate(2021, 3, 1), "P"},
      {0, settlement, EncodeDate(2022, 1, 1), "O"},        {0, 0, EncodeDate(1990, 1, 1), "O"},
      {taxRoll, 0, EncodeDate(2030, 1, 1), "S"},
  };
  for (const Case& c : cases) {
    row.SetTaxrolldate(c.taxRoll);
    row.SetSettlementdate(c.settlement);
    // Each case runs twice, once with the day taken from the storage (argument 0) and once with it
    // passed in. The test date is cleared in between, so the second result can only come from the
    // argument.
    Store().SetTestDate(c.asOf);
    EXPECT_EQ(row.GetSPBillingCycleCode(0), c.code) << c.asOf;
    Store().SetTestDate(0);
    EXPECT_EQ(row.GetSPBillingCycleCode(c.asOf), c.code) << c.asOf;
  }
}

// With June 1, 2021 as the current day, a settlement date that has been reached means completed,
// whatever the import date says: the third case is completed although its import lies two weeks
// ahead. Otherwise an import date already reached means in progress. Dates still ahead, or both 0,
// give the empty text.
TEST_F(TaxPeriodTest, SettlementStateFollowsTheStorageDate) {
  Store().SetTestDate(EncodeDate(2021, 6, 1));
  TTaxUnitControlBO row;
  struct Case {
    TDateTime settlement, import;
    const char* text;
  };
  const Case cases[] = {
      {EncodeDate(2021, 7, 1), EncodeDate(2021, 5, 1), "Settlement In-Progress"},
      {EncodeDate(2021, 7, 1), EncodeDate(2021, 6, 15), ""},
      {EncodeDate(2021, 6, 1), EncodeDate(2021, 6, 15), "Settlement Completed"},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    row.SetSettlementdate(c.settlement);
    row.SetSettlementimportdate(c.import);
    EXPECT_EQ(row.GetSettlementStatusString(), c.text) << c.settlement << " " << c.import;
    // The static form has to agree with the row's own answer for the same two dates.
    EXPECT_EQ(TTaxUnitControlBO::GetSettlementStatusStringForDates(c.settlement, c.import), c.text);
  }
  Store().SetTestDate(0);
}

TEST_F(TaxPeriodTest, ControlRowTextsAndFlags) {
  TTaxUnitControlBO* row = TTaxPeriod::GetTaxUnitControl("W20", "010", "");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetSendPaymentTo(), "Treasurer 010\r\nPO Box 1");
  EXPECT_TRUE(row->GetIsSummerSettlement());
  EXPECT_EQ(row->GetTaxrollDateStr(), "");
  // The flag is a view on a Y/N text column, so setting it must show up in that column. The
  // interest flag next to it must stay as it was.
  row->SetXferPenaltyOwnRate(true);
  EXPECT_EQ(row->GetXferpenaltyownrateyn(), "Y");
  EXPECT_FALSE(row->GetXferInterestOwnRate());
  ASSERT_NE(row->GetTViewTaxUnit(), nullptr);
  EXPECT_EQ(row->GetTViewTaxUnit()->GetTaxunit(), "010");
  EXPECT_EQ(row->GetTViewVillage(), nullptr);
  // The serialized form is N and the code for a unit; a village would start with Y. Reading the
  // property by name through its type information must give the same text.
  EXPECT_EQ(row->GetTaxUnitVillage()->GetSerialized(), "N010");
  EXPECT_EQ(GetPropAsString(row, GetPropInfo(*row, "TaxUnitVillage"), false), "N010");
  EXPECT_FALSE(row->GetBillsexist());
  EXPECT_FALSE(row->ReceiptsExistParcelRange("", "12-3"));
}

// W20 has control rows for both units, hence two. The period object is given nothing but its code,
// so both lists are found through that code, and the levy list must hold only tax 801.
TEST_F(TaxPeriodTest, PeriodListsItsControlRowsAndLevies) {
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, LASTEDITDATE, "
      "LASTEDITUSER) values (801, 'SCH', 'W20', 'School', 'H', current_timestamp, 'TEST')");
  TTaxPeriod period;
  period.SetTaxperiod("W20");
  TViewTaxunitcontrol* controls = period.GetTaxUnitControls();
  ASSERT_NE(controls, nullptr);
  EXPECT_EQ(controls->Count(), 2);
  TViewTaxes* levies = period.GetTaxes();
  ASSERT_NE(levies, nullptr);
  ASSERT_EQ(levies->Count(), 1);
  EXPECT_EQ(levies->GetItem(0)->GetTaxid(), 801);
}

// A copy must keep the season letter, so W20 may become W22 but not S22. With all three flags off
// nothing would be copied, and that is refused too.
TEST_F(TaxPeriodTest, CloneRefusesAnotherSeasonAndAnEmptyCopy) {
  TTaxPeriod period;
  period.SetTaxperiod("W20");
  // Taken before the refused calls and compared after them, to show that neither left rows behind.
  const std::string periods = Count("TAXPERIODS");
  const std::string controls = Count("TAXUNITCONTROL");
  try {
    // FAIL returns from the test, so a call that wrongly succeeds ends it here and the later
    // counts are not reached.
    period.CloneToNewPeriod("S22", true, true, true);
    FAIL() << "cloned into another season";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "New tax period must be of same season as existing tax period.");
  }
  try {
    period.CloneToNewPeriod("W22", false, false, false);
    FAIL() << "an empty copy was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "No tax Period data was cloned (already exists).");
  }
  EXPECT_EQ(Count("TAXPERIODS"), periods);
  EXPECT_EQ(Count("TAXUNITCONTROL"), controls);

  // The first and third flags together bring over the period row and both control rows of W20,
  // hence one and two.
  period.CloneToNewPeriod("W22", true, false, true);
  EXPECT_EQ(Lookup("select count(*) from TAXPERIODS where TAXPERIOD = 'W22'"), "1");
  EXPECT_EQ(Lookup("select count(*) from TAXUNITCONTROL where TAXPERIOD = 'W22'"), "2");
}

// The description and year must come from the new code and not be copied from W20. The two clones
// lie on either side of the century split: W25 gives "Winter 2025/2025" and W95 gives "Winter
// 1995/1995".
TEST_F(TaxPeriodTest, AClonedPeriodIsNamedForItsOwnYear) {
  TTaxPeriod period;
  period.SetTaxperiod("W20");
  for (const char* clone : {"W25", "W95"}) {
    period.CloneToNewPeriod(clone, true, false, false);
    EXPECT_EQ(
        Lookup(std::string("select DESCRIPTION || '/' || TAXYEAR from TAXPERIODS where TAXPERIOD = '") + clone + "'"),
        TTaxPeriod::DefaultDescription(clone) + "/" + std::to_string(TaxPeriodToYear(clone)));
  }
}

// The century split exists twice, in TaxPeriodToYear and in the database function PERIOD_YEAR. If
// only one of them changes, a code such as W39 would be read a hundred years apart, and this test
// fails. RDB$DATABASE is Firebird's one-row table, used to evaluate an expression.
TEST_F(TaxPeriodTest, TheDatabaseReadsTwoDigitYearsAsTheProgramDoes) {
  for (const char* code : {"W95", "W40", "W39", "S00", "V99"}) {
    SCOPED_TRACE(code);
    const int year = TaxPeriodToYear(code);
    EXPECT_EQ(Lookup(std::string("select TAX_RULES.PERIOD_YEAR('") + code + "') from RDB$DATABASE"),
              std::to_string(year));
    // The return date of a period falls on March 1 of the year after.
    const TDateTime returnDate = Store().JxTaxcontrolHandlenulldates(code, 0, 0, 0, 0, 0)->SETTLEMENTDATE;
    EXPECT_EQ(DecodeDate(returnDate).year, year + 1);
  }
}

// Interest and penalty begin the day after the last day to pay, and a last day on a weekend first
// moves to Monday. For W24, Friday February 14 gives February 15. For S25, Sunday September 14
// moves to the 15th and gives the 16th, and Saturday February 14 moves to the 16th and gives the
// 17th.
TEST_F(TaxPeriodTest, NewControlRowTakesTheDefaultsAndSaves) {
  struct Case {
    const char* period;
    bool village;
    TDateTime interest, penalty;
  };
  // Feb 14 and Feb 28, 2025 are Fridays; Sep 14, 2025 is a Sunday, Feb 14 and 28, 2026 Saturdays.
  const Case cases[] = {
      {"W24", false, EncodeDate(2025, 3, 1), EncodeDate(2025, 2, 15)},
      {"S25", true, EncodeDate(2025, 9, 16), EncodeDate(2026, 2, 17)},
  };
  for (const Case& c : cases) {
    TViewTaxunitcontrol rows(RowClass<TTaxUnitControlBO>());
    // Exactly one of the two codes is filled, which decides whether the new row belongs to a unit
    // or to a village.
    TVNSTaxUnitVillage holder(c.village ? "" : "010", c.village ? "001" : "");
    TTaxUnitControlBO* row = TTaxUnitControlBO::CreateWithDefaults(rows, holder, c.period);
    // A row that has not been saved yet has the record id -1.
    EXPECT_EQ(row->GetRecordID(), -1);
    EXPECT_EQ(row->GetBegininterestdate(), c.interest) << c.period;
    EXPECT_EQ(row->GetBeginpenaltydate(), c.penalty) << c.period;
    EXPECT_TRUE(row->GetXferPenaltyOwnRate());
    EXPECT_FALSE(row->GetXferInterestOwnRate());
    EXPECT_EQ(row->GetTaxrollDateStr(), "");
    row->SetSendpaymentto1("Treasurer");
    {
      // Apply comes after Save and before the Lookup below, which reads on the other connection.
      TProcedureWork work(Store());
      row->Save();
      work.Apply();
    }
    const std::string where = std::string(" from TAXUNITCONTROL where TAXPERIOD = '") + c.period + "'";
    // One text checks the whole row: for unit 010 it is "Treasurer/010//YNYYAnone", for village
    // 001 "Treasurer//001/YNYYAnone". The coalesce calls are needed because a null in a
    // concatenation makes the whole result null. The period alone finds the row, since SetUp adds
    // no control rows for W24 or S25.
    EXPECT_EQ(Lookup("select SENDPAYMENTTO_1 || '/' || coalesce(TAXUNIT, '') || '/' || coalesce(VILLAGECODE, '') || "
                     "'/' || XFERPENALTYOWNRATEYN || XFERINTERESTOWNRATEYN || PENALTYONADMINFEEYN || "
                     "INTERESTONADMINFEEYN || (select CALCULATIONMETHOD from TAXES t where t.TAXID = "
                     "ADMINFEETAXID) || coalesce(TAXROLLDATE, 'none')" +
                     where),
              std::string("Treasurer/") + (c.village ? "/001" : "010/") + "/YNYYAnone")
        << c.period;
  }
  // Unit 030 is not in TAXUNITS, and defaults for an unknown unit are refused.
  TVNSTaxUnitVillage unknown("030", "");
  TViewTaxunitcontrol rows(RowClass<TTaxUnitControlBO>());
  EXPECT_THROW(TTaxUnitControlBO::CreateWithDefaults(rows, unknown, "W24"), EAssertionFailed);
}

TEST_F(TaxPeriodTest, SavedChangesKeepTheRowAndItsAccounts) {
  Commit("update TAXUNITCONTROL set ADMINTAXACCOUNTNBR = '100-200' where TAXPERIOD = 'S21'");
  TTaxUnitControlBO* row = TTaxPeriod::GetTaxUnitControl("S21", "010", "");
  ASSERT_NE(row, nullptr);
  row->SetTaxrolldate(EncodeDate(2021, 3, 1));
  row->SetInterestrate(Currency::Parse("1.5"));
  {
    TProcedureWork work(Store());
    row->Save();
    work.Apply();
  }
  EXPECT_EQ(Lookup("select count(*) || '/' || max(ADMINTAXACCOUNTNBR) || '/' || max(TAXROLLDATE) || '/' || "
                   "max(INTERESTRATE) from TAXUNITCONTROL where TAXPERIOD = 'S21'"),
            "1/100-200/2021-03-01/1.5000");
}

// Whatever set them, a control row's rates and minimum fee below zero are
// refused in words before the row reaches the database.
TEST_F(TaxPeriodTest, ARateOrMinimumBelowZeroIsNotSaved) {
  // Read once before the loop and once after it, so a refused value that still reached the table
  // would show.
  const std::string stored =
      "select ADMINFEERATE || '/' || PENALTYRATE || '/' || INTERESTRATE || '/' || MINADMINFEE "
      "|| '/' || XFERPENALTYRATE from TAXUNITCONTROL where TAXPERIOD = 'S21'";
  const std::string before = Lookup(stored).value_or("none");
  struct Case {
    // A pointer to the setter lets one loop cover all five fields; each case pairs a setter with
    // the message expected for its field.
    void (TCustomViewTaxunitcontrol::*set)(Currency);
    const char* refusal;
  };
  const Case cases[] = {
      {&TCustomViewTaxunitcontrol::SetAdminfeerate, "The Percentage Rate may not be less than zero."},
      {&TCustomViewTaxunitcontrol::SetPenaltyrate, "The Penalty Rate may not be less than zero."},
      {&TCustomViewTaxunitcontrol::SetInterestrate, "The Interest Rate may not be less than zero."},
      {&TCustomViewTaxunitcontrol::SetMinadminfee, "The Minimum Amount may not be less than zero."},
      {&TCustomViewTaxunitcontrol::SetXferpenaltyrate, "The Transfer Penalty Rate may not be less than zero."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    // The value -0.001 lies within the four decimals of the stored rates, so it must be refused
    // and not rounded to zero first. The field is set back to zero at the end of each pass so that
    // one case's refusal cannot answer for the next.
    TTaxUnitControlBO* row = TTaxPeriod::GetTaxUnitControl("S21", "010", "");
    ASSERT_NE(row, nullptr);
    (row->*c.set)(Currency::Parse("-0.001"));
    TProcedureWork work(Store());
    try {
      row->Save();
      // ADD_FAILURE records the failure and goes on, so the field is still reset and the remaining
      // cases still run.
      ADD_FAILURE() << "saved";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.refusal);
    }
    (row->*c.set)(Currency());
  }
  EXPECT_EQ(Lookup(stored).value_or("none"), before);
}

TEST_F(TaxPeriodTest, ReceiptsOfTheUnitWithinAParcelRange) {
  Commit(
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, LASTEDITDATE, LASTEDITUSER) "
      "values (501, '12-3-100', 'W20', '010', current_timestamp, 'TEST')");
  Commit(
      "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, LASTEDITDATE, "
      "LASTEDITUSER) values (601, 501, '12-3-100', 'W20', '010', current_timestamp, 'TEST')");
  TTaxUnitControlBO* unit010 = TTaxPeriod::GetTaxUnitControl("W20", "010", "");
  TTaxUnitControlBO* unit020 = TTaxPeriod::GetTaxUnitControl("W20", "020", "");
  ASSERT_NE(unit010, nullptr);
  ASSERT_NE(unit020, nullptr);
  struct Case {
    const char* from;
    const char* to;
    bool exists;
  };
  // An empty bound leaves that side open, and blanks around a bound are ignored. The upper bound
  // takes in parcels that begin with it: 12-3-100 lies within 12-3 to 12-3. A lower bound of
  // 12-3-101 is already past it.
  const Case cases[] = {{"", "", true},      {"", "12-3", true},  {"12-3", " 12-3 ", true},
                        {"12-4", "", false}, {"", "12-2", false}, {"12-3-101", "", false}};
  for (const Case& c : cases)
    EXPECT_EQ(unit010->ReceiptsExistParcelRange(c.from, c.to), c.exists) << c.from << ".." << c.to;
  // Unit 020 has a control row in the same period but no receipt, so the receipt of unit 010 must
  // not count for it.
  EXPECT_FALSE(unit020->GetReceiptsExist());
  // Marking the row as having no bills is enough for the answer no, even though receipt 601 is
  // still in the table.
  unit010->SetBillsexistyn("N");
  EXPECT_FALSE(unit010->GetReceiptsExist());
}

TEST_F(TaxPeriodTest, PeriodNameShowsTheDenialOfTheParcel) {
  Commit(
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, LASTEDITDATE, LASTEDITUSER) "
      "values (701, '12-3-100', 'D19', '010', current_timestamp, 'TEST')");
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, LASTEDITDATE, "
      "LASTEDITUSER) values (901, 'SCH', 'D19', 'School', 'H', current_timestamp, 'TEST')");
  // The detail ties the D19 bill to the period it came from, W19. That original period is what the
  // name lookup has to match.
  Commit(
      "insert into TAXBILLDETAILS (TAXBILLDETAILID, TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, ORIGPERIOD) "
      "values (0, 701, '12-3-100', 'D19', 901, 'W19')");
  struct Case {
    const char* parcel;
    const char* period;
    const char* name;
  };
  // The suffix needs both the parcel and the original period to match: S19 has no such detail and
  // parcel 12-3-101 no bill. The denial period itself keeps its plain name.
  const Case cases[] = {{"12-3-100", "W19", "W19 (Denial 19)"},
                        {"12-3-100", "S19", "S19"},
                        {"12-3-101", "W19", "W19"},
                        {"12-3-100", "D19", "D19"}};
  for (const Case& c : cases)
    EXPECT_EQ(TTaxPeriod::PeriodNameWithDenialFlag(c.parcel, c.period), c.name) << c.parcel << " " << c.period;
}

}  // namespace
