/*
 * Checks the rules that decide what a run exports and how the configuration moves on afterwards,
 * without writing any file. CheckFullRequired settles full or incremental and the change date,
 * CheckTaxPeriodsRequired settles the settlement mark and the list of periods, and
 * PostExportConfigUpdate then carries the outcome into LastMaint, LastSettleDate and
 * LastTaxPeriod. The tests set the storage's day first, then the engine's members, and call these
 * steps directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web_export_fixture.h"
#include "webexport/rules/jx_web_export.h"

namespace {

// Copies the list into a vector, so that EXPECT_EQ compares content and order and prints both on a
// mismatch.
std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

class WebExportRulesTest : public WebExportDatabaseTest {};

TEST_F(WebExportRulesTest, TodayIsTheStoragesDate) {
  SetToday(2008, 3, 15);
  // Nothing is called between construction and the check, so the engine takes its day when it is
  // made. SetToday therefore has to come before it.
  TJXWebExport engine;
  EXPECT_EQ(engine.Today, Day(2008, 3, 15));
}

TEST_F(WebExportRulesTest, FullExportScheduleMovesOnOneStepPerFullRun) {
  SetToday(2008, 3, 15);
  // A run is full when it is forced, or when NextFull1 is set and not after today. Only the second
  // kind moves the schedule: NextFull1 goes to LastFull, NextFull2 moves up, and the old NextFull1
  // plus one year becomes NextFull2. The overdue case shows that LastFull gets the planned date, 2
  // January 2008, and not the day of the run.
  const struct {
    const char* name;
    bool forceFull;
    TDateTime nextFull1, nextFull2, lastFull;
    bool full;
    TDateTime wantLastFull, wantNext1, wantNext2;
  } cases[] = {
      {"forced: full, schedule stays", true, Day(2008, 3, 15), Day(2008, 9, 1), 0, true, 0, Day(2008, 3, 15),
       Day(2008, 9, 1)},
      {"due today", false, Day(2008, 3, 15), Day(2008, 9, 1), 0, true, Day(2008, 3, 15), Day(2008, 9, 1),
       Day(2009, 3, 15)},
      {"overdue", false, Day(2008, 1, 2), 0, Day(2007, 1, 2), true, Day(2008, 1, 2), 0, Day(2009, 1, 2)},
      {"not yet due", false, Day(2008, 3, 16), Day(2008, 9, 1), Day(2007, 3, 1), false, Day(2007, 3, 1),
       Day(2008, 3, 16), Day(2008, 9, 1)},
      {"never scheduled", false, 0, Day(2008, 1, 1), 0, false, 0, 0, Day(2008, 1, 1)},
  };
  for (const auto& c : cases) {
    // A new engine for each case, because the check changes the schedule it reads.
    TJXWebExport engine;
    engine.ForceFullAlways = c.forceFull;
    engine.NextFull1 = c.nextFull1;
    engine.NextFull2 = c.nextFull2;
    engine.LastFull = c.lastFull;
    engine.CheckFullRequired();
    EXPECT_EQ(engine.FullExport, c.full) << c.name;
    EXPECT_EQ(engine.LastFull, c.wantLastFull) << c.name;
    EXPECT_EQ(engine.NextFull1, c.wantNext1) << c.name;
    EXPECT_EQ(engine.NextFull2, c.wantNext2) << c.name;
  }
}

TEST_F(WebExportRulesTest, ChangedSinceIsTheFixedDateElseTheLastRun) {
  SetToday(2008, 3, 15);
  TJXWebExport engine;
  engine.LastMaint = Day(2008, 3, 10);
  // Since is still 0 here, which means no fixed date, so the last run's date is used.
  engine.CheckFullRequired();
  EXPECT_EQ(engine.ExportSince, Day(2008, 3, 10));
  engine.Since = Day(2007, 1, 1);
  // The date is worked out again on each call, and a fixed Since wins over LastMaint.
  engine.CheckFullRequired();
  EXPECT_EQ(engine.ExportSince, Day(2007, 1, 1));
}

TEST_F(WebExportRulesTest, ReachedSettlementDateMovesOnAYearAndMarksTheRun) {
  SetToday(2008, 3, 15);
  TJXWebExport engine;
  // Two weeks past, so it is reached and moves on to 1 March 2009. The second date is still ahead
  // and stays.
  engine.SettleDate1 = Day(2008, 3, 1);
  engine.SettleDate2 = Day(2008, 9, 1);
  engine.CheckTaxPeriodsRequired();
  EXPECT_TRUE(engine.SettlementDue);
  EXPECT_EQ(engine.SettleDate1, Day(2009, 3, 1));
  EXPECT_EQ(engine.SettleDate2, Day(2008, 9, 1));
  engine.PostExportConfigUpdate();
  // The day of the run is recorded, not the settlement date that triggered it.
  EXPECT_EQ(engine.LastSettleDate, Day(2008, 3, 15));
  EXPECT_EQ(engine.LastMaint, Day(2008, 3, 15));

  TJXWebExport quiet;
  // One day after today, so not yet reached: the run is not marked and the earlier LastSettleDate
  // survives the update.
  quiet.SettleDate1 = Day(2008, 3, 16);
  quiet.LastSettleDate = Day(2007, 3, 16);
  quiet.CheckTaxPeriodsRequired();
  quiet.PostExportConfigUpdate();
  EXPECT_FALSE(quiet.SettlementDue);
  EXPECT_EQ(quiet.LastSettleDate, Day(2007, 3, 16));
}

// The view's rows come in no set order: read in period order, one run that
// exports W08 and S09 leaves the last tax period where a run of W08 and then
// a run of S09 leave it, whichever period's rows were stored first.
TEST_F(WebExportRulesTest, OneRunMovesTheLastTaxPeriodAsRunsInPeriodOrderDo) {
  // Stored with the later period first and unit 020 before 010, so that the order of storing
  // cannot produce the expected result by chance.
  AddControl("S09", "010", "", "2009-07-01");
  // This settlement date is past by February 2010 and would give SETTLEMENT if unit 020 decided
  // for W08. Unit 010 has none, hence INITIAL.
  AddControl("W08", "020", "", "2008-12-01", "2009-03-01");
  AddControl("W08", "010", "", "2008-12-01");
  SetToday(2010, 2, 1);
  TJXWebExport engine;
  engine.CheckTaxPeriodsRequired();
  EXPECT_EQ(Lines(engine.TaxPeriods), (std::vector<std::string>{"W08=INITIAL", "S09=INITIAL"}))
      << "period order; the first unit in code order decides";
  engine.PostExportConfigUpdate();
  // S09 comes after W08 in the list but does not displace it, since its season letter sorts before
  // W.
  EXPECT_EQ(engine.LastTaxPeriod, "W08");
}

// Periods of several seasons and years; W08 has two units (the first row
// that passes decides) and a village row, S10's roll has not come yet.
class WebExportPeriodsTest : public WebExportDatabaseTest {
 protected:
  void SetUp() override {
    WebExportDatabaseTest::SetUp();
    // Stored out of order; the expected lists run by year and then by season letter, as in W07,
    // S08, W08, D09, S09, W09.
    AddControl("W09", "010", "", "2009-12-01");
    AddControl("S09", "010", "", "2009-07-01");
    AddControl("W08", "020", "", "2008-12-01", "2009-03-01");
    AddControl("W08", "010", "", "2008-12-01", "2009-03-01");
    // The village row has no settlement date. It would turn W08 into INITIAL if it decided, which
    // the expected SETTLEMENT lines rule out.
    AddControl("W08", "010", "V01", "2008-12-01");
    AddControl("S08", "010", "", "2008-07-01", "2009-03-01");
    AddControl("D09", "010", "", "2009-06-01");
    AddControl("W07", "010", "", "2007-12-01", "2008-03-01");
    AddControl("S10", "010", "", "2010-07-01");
    // No roll date at all, so V09 appears in none of the expected lists.
    AddControl("V09", "010", "", "");
  }
};

TEST_F(WebExportPeriodsTest, PeriodsChosenByYearSeasonRollDateAndTheLastExported) {
  const struct {
    const char* name;
    int year, month, day;
    // 0 goes by the last exported period, a positive number is the first year to export, and a
    // negative one counts back from today's year: -1 in 2010 starts at 2009. With a year given,
    // W09 is exported again although it was the last one.
    int taxSinceYear;
    // Season letters in either case; an empty list lets every season through.
    std::string seasons;
    std::string lastTaxPeriod;
    // On a settlement run a period already exported comes back while its roll is at most 366 days
    // old. The roll of W08 is dated 1 December 2008, so 2 December 2009 is the last day for it.
    // S08 stays out on 1 August 2009, when its roll is 396 days old.
    bool settlementRun;
    std::vector<std::string> periods;
  } cases[] = {
      {"nothing exported yet: every rolled period, in period order",
       2010,
       2,
       1,
       0,
       "",
       "",
       false,
       {"W07=SETTLEMENT", "S08=SETTLEMENT", "W08=SETTLEMENT", "D09=INITIAL", "S09=INITIAL", "W09=INITIAL"}},
      {"seasons S and W only",
       2010,
       2,
       1,
       0,
       "/S/W/",
       "",
       false,
       {"W07=SETTLEMENT", "S08=SETTLEMENT", "W08=SETTLEMENT", "S09=INITIAL", "W09=INITIAL"}},
      {"seasons in lower case", 2010, 2, 1, 0, "/s/", "", false, {"S08=SETTLEMENT", "S09=INITIAL"}},
      {"no seasons listed",
       2010,
       2,
       1,
       0,
       "//",
       "",
       false,
       {"W07=SETTLEMENT", "S08=SETTLEMENT", "W08=SETTLEMENT", "D09=INITIAL", "S09=INITIAL", "W09=INITIAL"}},
      {"after W08 without a settlement: only newer periods",
       2009,
       8,
       1,
       0,
       "",
       "W08",
       false,
       {"D09=INITIAL", "S09=INITIAL"}},
      {"after W08 on a settlement run: W08 again while its roll is young",
       2009,
       8,
       1,
       0,
       "",
       "W08",
       true,
       {"W08=SETTLEMENT", "D09=INITIAL", "S09=INITIAL"}},
      {"roll of W08 exactly 366 days old",
       2009,
       12,
       2,
       0,
       "",
       "W08",
       true,
       {"W08=SETTLEMENT", "D09=INITIAL", "S09=INITIAL", "W09=INITIAL"}},
      {"roll of W08 367 days old", 2009, 12, 3, 0, "", "W08", true, {"D09=INITIAL", "S09=INITIAL", "W09=INITIAL"}},
      {"a year counted back from today: every run",
       2010,
       2,
       1,
       -1,
       "",
       "W09",
       false,
       {"D09=INITIAL", "S09=INITIAL", "W09=INITIAL"}},
      {"a fixed year",
       2010,
       2,
       1,
       2008,
       "",
       "W09",
       false,
       {"S08=SETTLEMENT", "W08=SETTLEMENT", "D09=INITIAL", "S09=INITIAL", "W09=INITIAL"}},
      {"settlement date not reached gives INITIAL",
       2009,
       1,
       15,
       0,
       "",
       "",
       false,
       {"W07=SETTLEMENT", "S08=INITIAL", "W08=INITIAL"}},
  };
  for (const auto& c : cases) {
    SetToday(c.year, c.month, c.day);
    TJXWebExport engine;
    engine.TaxSinceYear = c.taxSinceYear;
    DelimToStringList(c.seasons, engine.PeriodsToExport);
    engine.LastTaxPeriod = c.lastTaxPeriod;
    // The first of January lies before each case's day, so the settlement date counts as reached
    // and the check marks the run itself.
    if (c.settlementRun) engine.SettleDate1 = EncodeDate(c.year, 1, 1);
    engine.CheckTaxPeriodsRequired();
    EXPECT_EQ(Lines(engine.TaxPeriods), c.periods) << c.name;
  }
}

TEST_F(WebExportRulesTest, LastTaxPeriodFollowsTheNewestSeasonOfTheNewestYear) {
  // After W08, neither D09 nor S09 takes over, although their year is later; W09 does, and so does
  // V08 after S08. With nothing exported before, even D09 is taken, and an empty list leaves the
  // value as it was.
  const struct {
    std::string last;
    std::vector<std::string> exported;
    std::string want;
  } cases[] = {
      {"", {"S08=INITIAL", "W08=INITIAL"}, "W08"},
      {"W08", {"D09=INITIAL"}, "W08"},
      {"W08", {"S09=INITIAL"}, "W08"},
      {"W08", {"W09=INITIAL", "S09=INITIAL"}, "W09"},
      {"S08", {"V08=SETTLEMENT"}, "V08"},
      {"", {"D09=INITIAL"}, "D09"},
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    TJXWebExport engine;
    engine.LastTaxPeriod = c.last;
    // The lines are added by hand in the period=state form that CheckTaxPeriodsRequired produces,
    // so the update is tested apart from the choice of periods.
    for (const auto& line : c.exported) engine.TaxPeriods.Add(line);
    engine.PostExportConfigUpdate();
    EXPECT_EQ(engine.LastTaxPeriod, c.want) << c.last << " then " << c.exported.size() << " periods";
  }
}

}  // namespace
