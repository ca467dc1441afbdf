/*
 * Tests how period codes are formed and checked, and how a whole period with its unit rows, taxes
 * and messages is created from an earlier period or from defaults. Tests take new rules from
 * Rules(), which records forwarded questions in asked, and compare the stored rows as text or
 * counts. CanCloneTaxPeriod reports a refusal as a question, while CloneTaxPeriodUnit throws. A
 * refused or failed clone must leave nothing of the new period, which is why those tests count
 * rows in several tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/dialogs/msg_dlg_types.h"
#include "ground/values/tdatetime.h"
#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxperiods/rules/tax_period_unit_business_rules.h"

namespace {

TEST(TaxPeriodUnitCodes, CodesFromSeasonAndYearAndTheirValidity) {
  struct CodeCase {
    const char* season;
    const char* year;
    const char* code;
  };
  // A four-digit year loses its first two digits, so W and 2024 give W24. Other lengths are kept
  // whole: 202 gives W202 and an empty year leaves just the season. Forming a code does not check
  // it.
  for (const CodeCase& c : {CodeCase{"W", "2024", "W24"}, CodeCase{"W", "23", "W23"}, CodeCase{"W", "202", "W202"},
                            CodeCase{"S", "", "S"}, CodeCase{"", "", ""}})
    EXPECT_EQ(TTaxPeriodUnitBusinessRules::TaxPeriodCode(c.season, c.year), c.code) << c.season << c.year;

  struct ValidCase {
    const char* code;
    bool allowDenial;
    bool valid;
  };
  // Empty and blank codes count as valid, and D passes only with allowDenial. The season must be a
  // capital letter and digits must follow, so w24, W2A and W-1 fail. One digit is enough here, as
  // W2 shows.
  const ValidCase cases[] = {
      {"", false, true},    {"  ", false, true},  {"W24", false, true}, {"D24", false, false}, {"D24", true, true},
      {"X24", true, false}, {"w24", true, false}, {"W2A", true, false}, {"W2", false, true},   {"W-1", true, false},
  };
  for (const ValidCase& c : cases)
    EXPECT_EQ(TTaxPeriodUnitBusinessRules::IsValidTaxPeriod(c.code, c.allowDenial), c.valid)
        << "'" << c.code << "' " << c.allowDenial;
}

class TaxPeriodUnitRulesTest : public TaxPeriodFixture {
 protected:
  // The questions the rules forward, and the buttons offered.
  struct TAsked {
    std::string Question;
    TMsgDlgButtons Buttons;
  };
  std::vector<TAsked> asked;

  // Questions are answered with 1 and no dialog opens. The handler captures the fixture, so the
  // rules must not outlive it.
  std::unique_ptr<TTaxPeriodUnitBusinessRules> Rules() {
    auto rules = TTaxPeriodUnitBusinessRules::CreateEmpty();
    rules->OnForwardedQuestion = [this](void*, const std::string& question, int& answer, TMsgDlgButtons buttons) {
      // Questions pile up across rules objects, so a test that counts them has to clear the list
      // before each case.
      asked.push_back({question, buttons});
      answer = 1;
    };
    return rules;
  }
  // Finds a row by TAXUNIT only. A village's row has no unit there and needs a query on
  // VILLAGECODE.
  std::string Row(const std::string& period, const std::string& unit, const std::string& columns) {
    return Text("select " + columns + " from TAXUNITCONTROL where TAXPERIOD = '" + period + "' and TAXUNIT = '" +
                unit + "'");
  }
};

TEST_F(TaxPeriodUnitRulesTest, CheckBeforeCloningReportsEveryFailureInOneQuestion) {
  // With W24 on file the cases can collide with an existing period. This row and one from the
  // fixture make up the two periods counted at the end.
  Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('W24', 2024, 'Winter 2024')");
  const TDateTime rollDate = EncodeDate(2024, 12, 1);
  struct Case {
    const char* year;
    const char* season;
    const char* from;
    TDateTime settlement;
    const char* question;  // empty: accepted
  };
  // The source year takes the season of the new period, so 2019 with W means W19, and an empty
  // source skips that check. A settlement on the roll date passes, while one day earlier fails.
  // Several failures are joined by line breaks in a fixed order: dates first, then the existing
  // period, then the missing source. Two-digit years pass, so 24 collides with W24 just as 2024
  // does.
  const Case cases[] = {
      {"2024", "W", "2023", rollDate, "The tax period W24 already exists."},
      {"2025", "W", "2023", rollDate, ""},
      {"2025", "W", "", rollDate - 1, "The Settlement Date may not be less than the Tax Roll Date."},
      {"", "", "", rollDate, "You must enter a the new tax period."},
      {"2024", "X", "", rollDate, "The tax period must be S, V or W followed by the year."},
      {"2A", "W", "", rollDate, "The tax period must be S, V or W followed by the year."},
      {"202", "W", "", rollDate, "The tax period must be S, V or W followed by the year."},
      {"2024", "D", "", rollDate, ""},
      {"24", "W", "23", rollDate - 1,
       "The Settlement Date may not be less than the Tax Roll Date.\r\nThe tax period W24 already exists."},
      {"2025", "W", "2019", rollDate, "The tax period W19 does not exist."},
      {"2024", "W", "2019", rollDate, "The tax period W24 already exists.\r\nThe tax period W19 does not exist."},
      // A code keeps the year's last two digits: only 1940 to 2039 are its years.
      {"1899", "W", "", rollDate, "1899 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"2100", "W", "", rollDate, "2100 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"12025", "W", "", rollDate, "12025 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"2O25", "W", "", rollDate, "2O25 is not a year."},
      // W24 exists, but 1924 is not its year.
      {"2025", "W", "1924", rollDate, "1924 cannot be a tax period's year: its two digits stand for 1940 to 2039."},
      {"1940", "W", "", rollDate, ""},
      {"2039", "S", "", rollDate, ""},
  };
  for (const Case& c : cases) {
    asked.clear();
    auto rules = Rules();
    const bool accepted = rules->CanCloneTaxPeriod(c.year, c.season, c.from, rollDate, c.settlement);
    const std::string what = std::string(c.season) + c.year;
    // An empty expected question stands for acceptance, and then the rules must not have asked
    // anything.
    EXPECT_EQ(accepted, std::string(c.question).empty()) << what;
    if (accepted) {
      EXPECT_TRUE(asked.empty()) << what;
      continue;
    }
    // Two failures still make one question with a single OK button. The assertion ends the test on
    // a wrong count, because the next lines read asked[0].
    ASSERT_EQ(asked.size(), 1u) << what;
    EXPECT_EQ(asked[0].Question, c.question) << what;
    EXPECT_EQ(asked[0].Buttons, TMsgDlgButtons{mbOK}) << what;
  }
  EXPECT_EQ(Count("TAXPERIODS", "1=1"), 2) << "checking changes nothing";
}

// The clone itself holds the same years, for a caller that skips the check.
TEST_F(TaxPeriodUnitRulesTest, AYearNoCodeCanHoldIsRefusedByTheCloneItselfAndNothingIsMade) {
  // Cut to two digits, these years would become W99 and W00, which stand for 1999 and 2000. The
  // period would then be stored under a code that means another year.
  for (const char* year : {"1899", "2100"}) {
    auto rules = Rules();
    try {
      rules->CloneTaxPeriodUnit(year, "W", 0, 0, 0, "");
      ADD_FAILURE() << year << " was taken";
    } catch (const std::exception& refusal) {
      EXPECT_EQ(refusal.what(), std::string(year) +
                                    " cannot be a tax period's year: its two digits stand for 1940 to "
                                    "2039.");
    }
  }
  // The counts look under the shortened codes, since that is where rows of a wrongly accepted year
  // would be.
  EXPECT_EQ(Count("TAXPERIODS", "TAXPERIOD in ('W99', 'W00')"), 0);
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD in ('W99', 'W00')"), 0);
}

TEST_F(TaxPeriodUnitRulesTest, CloneCarriesTheEarlierYearsRowsLeviesAndMessages) {
  // The source 2023 with season W is period W23. Zeros are passed for the three values in between,
  // and the new unit rows are expected to have neither a roll date nor a settlement date.
  Rules()->CloneTaxPeriodUnit("2024", "W", 0, 0, 0, "2023");

  // Joining columns into one text checks them in one comparison. In SQL a single null makes the
  // whole text null, so columns that may be null go through coalesce.
  EXPECT_EQ(Text("select TAXYEAR || ' ' || BILLINGDATE from TAXPERIODS where TAXPERIOD = 'W24'"), "2024 2024-12-01");
  for (const char* unit : {"010", "020"}) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(Row("W24", unit,
                  "ADMINFEERATE || ' ' || MINADMINFEE || ' ' || INTERESTRATE || ' ' || PENALTYRATE || ' ' || "
                  "INTERESTONADMINFEEYN || PENALTYONADMINFEEYN || XFERPENALTYOWNRATEYN || XFERINTERESTOWNRATEYN || "
                  "' ' || XFERPENALTYRATE || ' ' || SENDPAYMENTTO_1 || '/' || SENDPAYMENTTO_2"),
              std::string("1.0000 3.5000 1.0000 3.0000 YNNY 0.5000 Treasurer ") + unit + "/PO Box " + unit);
    // The text "none" appears only if both the roll date and the settlement date are null. The
    // other three hold 1899-12-30, which is day zero of TDateTime and stands for no date.
    EXPECT_EQ(Row("W24", unit,
                  "coalesce(TAXROLLDATE, SETTLEMENTDATE, 'none') || ' ' || CALCBILLSDATE || ' ' || "
                  "cast(SETTLEMENTIMPORTDATE as date) || ' ' || cast(SETTLEMENTFINALIZEDDATE as date)"),
              "none 1899-12-30 1899-12-30 1899-12-30")
        << "no dates";
    // Penalty and interest of winter 2024 begin in the following calendar year.
    EXPECT_EQ(Row("W24", unit, "BEGINPENALTYDATE || ' ' || BEGININTERESTDATE"), "2025-02-15 2025-03-01");
  }
  EXPECT_EQ(Row("W24", "020", "COLLECTAUTHDATE"), "2024-05-01");
  EXPECT_EQ(Row("W24", "010", "COLLECTAUTHDATE"), "1899-12-30") << "no date stays no date";

  // The dot makes an empty payee visible: nothing stands between the fee rate's blank and the dot.
  EXPECT_EQ(Row("W24", "040",
                "INTERESTRATE || ' ' || PENALTYRATE || ' ' || INTERESTONADMINFEEYN || PENALTYONADMINFEEYN || "
                "XFERPENALTYOWNRATEYN || ' ' || ADMINFEERATE || ' ' || SENDPAYMENTTO_1 || '.' || "
                "DEFERMENTEXPIRESDATE"),
            "1.0000 3.0000 NNY 0.0000 .2025-02-15")
      << "a unit without a source row gets the default row";
  // The three rows are those of units 010, 020 and 040 checked above.
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W24'"), 3) << "none for unit 000 nor for the villages";

  // Taxes with the code FEE are left out, so the count covers only the other levies.
  EXPECT_EQ(Count("TAXES", "TAXPERIOD = 'W24' and UITAXCODE <> 'FEE'"), 2);
  // District and range rows belong to a tax through TAXID. Joining on it shows that the copies
  // hang on the new W24 taxes and not on those of the source period.
  EXPECT_EQ(Count("QV_TAXESDISTRICTS d join TAXES t on t.TAXID = d.TAXID", "t.TAXPERIOD = 'W24'"), 1);
  EXPECT_EQ(Count("QV_TAXESPARCELRANGES r join TAXES t on t.TAXID = r.TAXID", "t.TAXPERIOD = 'W24'"), 1);

  // Unit 010's leading year becomes 2023, the year before the new period, and the blank at the end
  // of its source text is gone. Unit 020's text has no leading number and is copied unchanged.
  // Unit 040 has no source row and gets the standard text, which keeps its closing blank.
  EXPECT_EQ(PriorYearMessage("W24", "TAXUNIT", "010"),
            "2023 taxes were turned over as delinquent to the County Treasurer.");
  EXPECT_EQ(PriorYearMessage("W24", "TAXUNIT", "020"), "See the treasurer");
  EXPECT_EQ(PriorYearMessage("W24", "TAXUNIT", "040"),
            "2023 taxes were turned over as delinquent to the County Treasurer. ");
  EXPECT_EQ(PriorYearMessage("W23", "TAXUNIT", "010"),
            "2022 taxes were turned over as delinquent to the County Treasurer. ")
      << "the source period's message stays as it was";
  EXPECT_EQ(Count("TAXUNITMESSAGES u join TAXBILLMESSAGES m on m.MESSAGEID = u.MESSAGEID",
                  "m.TAXPERIOD = 'W24' and m.MESSAGETYPE = 'HEADING1'"),
            1);
}

TEST_F(TaxPeriodUnitRulesTest, CreationFromDefaultsFollowsTheSeason) {
  struct Case {
    const char* year;
    const char* season;
    const char* period;
    const char* unitColumn;
    std::vector<std::string> codes;
    const char* dates;  // penalty, interest, deferment of every row
  };
  // The season decides which units get rows: W and S use tax units, V uses villages. For winter
  // 2024 all three dates fall in 2025. For the 2025 summer and village periods interest begins in
  // September 2025, while penalty and deferment dates fall in February 2026.
  const Case cases[] = {
      {"2024", "W", "W24", "TAXUNIT", {"010", "020", "040"}, "2025-02-15 2025-03-01 2025-02-15"},
      {"2025", "V", "V25", "VILLAGECODE", {"121", "122"}, "2026-02-17 2025-09-16 2026-02-17"},
      {"2025", "S", "S25", "TAXUNIT", {"010", "020", "040"}, "2026-02-17 2025-09-16 2026-02-17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    // The empty source year asks for the defaults. The cases share one database, so each needs a
    // period code of its own.
    Rules()->CloneTaxPeriodUnit(c.year, c.season, 0, 0, 0, "");
    const std::string where = std::string("TAXPERIOD = '") + c.period + "'";
    // An exact count shows that no other unit or village got a row, which the lookups by code
    // below would miss.
    EXPECT_EQ(Count("TAXUNITCONTROL", where), static_cast<int>(c.codes.size()));
    for (const std::string& code : c.codes)
      EXPECT_EQ(Text("select BEGINPENALTYDATE || ' ' || BEGININTERESTDATE || ' ' || DEFERMENTEXPIRESDATE || ' ' "
                     "|| coalesce(TAXROLLDATE, SETTLEMENTDATE, 'none') from TAXUNITCONTROL where " +
                     where + " and " + c.unitColumn + " = '" + code + "'"),
                std::string(c.dates) + " none")
          << code;
  }
  EXPECT_EQ(Text("select BILLINGDATE || ' ' || DESCRIPTION || ' ' || TAXYEAR from TAXPERIODS where TAXPERIOD = "
                 "'W24'"),
            "2024-12-01 Winter 2024 2024");
  // Created from defaults, unit 040 has a fee rate of 1.0000 and a full payment address. In the
  // clone from 2023 the same unit has a zero rate and an empty first address line.
  EXPECT_EQ(Row("W24", "040",
                "ADMINFEERATE || ' ' || MINADMINFEE || ' ' || SENDPAYMENTTO_1 || '/' || SENDPAYMENTTO_2 || '/' || "
                "SENDPAYMENTTO_3"),
            "1.0000 2.5000 Cedar Treasurer/40 Main St/Cedar MI 49000");
  // The coalesce turns the village row's null TAXUNIT into text; without it the joined text would
  // be null.
  EXPECT_EQ(Text("select ADMINFEERATE || ' ' || MINADMINFEE || ' ' || SENDPAYMENTTO_1 || ' ' || "
                 "coalesce(TAXUNIT, 'no unit') from TAXUNITCONTROL where TAXPERIOD = 'V25' and VILLAGECODE = '121'"),
            "0.0000 0.0000 Elm Clerk no unit");
  EXPECT_EQ(Text("select list(TAXUNIT || '=' || COLLECTAUTHDATE, ',') from (select TAXUNIT, "
                 "COLLECTAUTHDATE from TAXUNITCONTROL where TAXPERIOD = 'S25' order by TAXUNIT)"),
            "010=1899-12-30,020=2025-09-16,040=1899-12-30")
      << "only a summer-settlement unit has a collection authority date";
  // The year named is the new period's year less one, here 2025 - 1 = 2024, also when no source
  // period is given.
  EXPECT_EQ(PriorYearMessage("S25", "TAXUNIT", "020"),
            "2024 taxes were turned over as delinquent to the County Treasurer. ");
}

TEST_F(TaxPeriodUnitRulesTest, AFailurePartWayLeavesNoPartOfThePeriod) {
  // Only the row of unit 040 is refused, so the clone fails while other parts of the period can
  // already be written.
  RefuseNewControlRows("040", true);
  struct Case {
    const char* from;
  };
  // Both ways of creating a period are tried: copying W23 and building from the defaults.
  for (const Case& c : {Case{"2023"}, Case{""}}) {
    SCOPED_TRACE(c.from);
    try {
      Rules()->CloneTaxPeriodUnit("2024", "W", 0, 0, 0, c.from);
      ADD_FAILURE() << "the refused row went unnoticed";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find("unit 040 refused"), std::string::npos) << error.what();
    }
    // Each kind of row is counted by itself, as any of them could be left behind alone. A leftover
    // W24 in TAXPERIODS would also make CanCloneTaxPeriod turn down the next try.
    EXPECT_EQ(Count("TAXPERIODS", "TAXPERIOD = 'W24'"), 0);
    EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W24'"), 0);
    EXPECT_EQ(Count("TAXES", "TAXPERIOD = 'W24' and UITAXCODE <> 'FEE'"), 0);
    EXPECT_EQ(Count("TAXBILLMESSAGES", "TAXPERIOD = 'W24'"), 0);
  }
  RefuseNewControlRows("040", false);
  // The refusal has been lifted, so this try also shows that the two failures left nothing that
  // stands in the way.
  Rules()->CloneTaxPeriodUnit("2024", "W", 0, 0, 0, "2023");
  EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W24'"), 3) << "a second try creates the whole period";
}

TEST_F(TaxPeriodUnitRulesTest, ASourcePeriodThatDoesNotExistIsRefusedAndNothingIsCreated) {
  // W19 never existed; W20 is deleted elsewhere between the check and the clone.
  struct Case {
    const char* from;
    const char* error;
  };
  for (const Case& c :
       {Case{"2019", "The tax period W19 does not exist."}, Case{"2020", "The tax period W20 does not exist."}}) {
    SCOPED_TRACE(c.from);
    // W20 exists while CanCloneTaxPeriod looks and is gone when the clone runs, so only the
    // clone's own look at the source can refuse it. The assertion makes sure that the check really
    // passed. W19 goes straight to the clone.
    if (std::string(c.from) == "2020") {
      Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('W20', 2020, 'Winter 2020')");
      ASSERT_TRUE(Rules()->CanCloneTaxPeriod("2025", "W", c.from, 0, 0));
      Commit("delete from TAXPERIODS where TAXPERIOD = 'W20'");
    }
    try {
      Rules()->CloneTaxPeriodUnit("2025", "W", 0, 0, 0, c.from);
      ADD_FAILURE() << "a clone from nothing went unnoticed";
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), c.error);
    }
    EXPECT_EQ(Count("TAXPERIODS", "TAXPERIOD = 'W25'"), 0);
    EXPECT_EQ(Count("TAXUNITCONTROL", "TAXPERIOD = 'W25'"), 0);
    EXPECT_EQ(Count("TAXBILLMESSAGES", "TAXPERIOD = 'W25'"), 0);
  }
}

TEST_F(TaxPeriodUnitRulesTest, PriorYearMessageTakesTheYearBeforeOnlyInPlaceOfALeadingNumber) {
  Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('W24', 2024, 'Winter 2024')");
  for (const char* unit : {"010", "020", "040"}) AddControlRow("W24", unit, "'1899-12-30'");
  // Blanks around the text are dropped and the run after the number shrinks to one, so "  1999
  // taxes went to the county  " becomes "2023 taxes went to the county". The -1 does not count as
  // a leading number, and a year further inside the text, such as 2022, is left alone.
  AddMessage("W24", "010", "WGPriorYR", "  1999   taxes went to the county  ");
  AddMessage("W24", "020", "WGPriorYR", "-1 stays");
  AddMessage("W24", "040", "WGPriorYR", "Taxes of 2022 went");
  {
    // The message update is called directly here, so the test opens and applies the work itself.
    // The block closes that work before the messages are read back.
    TProcedureWork work(Store());
    Rules()->UpdateTaxUnitControlMessages("W24", "2024");
    work.Apply();
  }
  EXPECT_EQ(PriorYearMessage("W24", "TAXUNIT", "010"), "2023 taxes went to the county");
  EXPECT_EQ(PriorYearMessage("W24", "TAXUNIT", "020"), "-1 stays");
  EXPECT_EQ(PriorYearMessage("W24", "TAXUNIT", "040"), "Taxes of 2022 went");
  EXPECT_EQ(Count("TAXBILLMESSAGES", "TAXPERIOD = 'W24'"), 3) << "each message rewritten in place";
}

}  // namespace
