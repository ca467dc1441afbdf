/*
 * Checks when an assessment year counts as official and asks the same questions with the cache off
 * and on, expecting equal answers. A committed control row makes the database post an event, which
 * the fixture passes to the alerter and so, when registered, to the global gCachedAYC. As that
 * cache outlives a test, teardown has to detach the alerter. The last test covers years asked
 * without a tax unit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "data/storage/storage.h"
#include "foundation/services/observers/vns_table_alerter.h"
#include "ground/db/database_events.h"
#include "ground/db/event_dispatcher.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/assessmentyears/assessment_year_control_rules.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"

namespace {

using namespace std::chrono_literals;

// Every question asked once with the cache off and once with it on.
class CachedAYCTest : public TaxRulesDatabaseTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // Official dates are compared with this fixed day, so the results do not depend on when the
    // test runs.
    Store().SetTestDate(EncodeDate(2024, 6, 10));
    Events = std::make_unique<db::DatabaseEvents>(Store().Database());
    Events->SetEvents({"vns_chg_ayc"});
    // The handler captures the fixture, so Events has to be gone before the fixture is.
    Events->SetHandler([this](const std::string& name, int) { Alerter.Change(name); });
    Events->Register();
    if (GetParam()) gCachedAYC.RegisterObserver(&Alerter, true);
  }
  void TearDown() override {
    gCachedAYC.RegisterObserver(&Alerter, false);
    gCachedAYC.RegisterObserver(nullptr, false);
    // Events was built on the storage's database, so it is dropped before the base class tears
    // that down.
    Events.reset();
    TaxRulesDatabaseTest::TearDown();
  }
  // Official date as 'yyyy-mm-dd', or "null".
  void Year(int year, const std::string& unit, const std::string& official) {
    Commit("insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values (" +
           std::to_string(year) + ", '" + unit + "', 'R', 'SYSDBA', " +
           (official == "null" ? official : "'" + official + "'") + ")");
    // The event arrives some time after the commit. Without this wait the cache could still answer
    // from before the insert. A failed ASSERT leaves only this helper, not the calling test.
    if (GetParam()) {
      db::testing::DispatchUntil(db::MainDispatcher(), 10s, [] { return gCachedAYC.Changed; });
      ASSERT_TRUE(gCachedAYC.Changed);
    }
  }

  TVNSTableAlerter Alerter;
  std::unique_ptr<db::DatabaseEvents> Events;
};

TEST_P(CachedAYCTest, YearIsOfficialFromItsOfficialDate) {
  Year(2020, "010", "null");
  Year(2021, "010", "2024-06-10");
  Year(2022, "010", "2024-06-11");
  // An official date equal to the test date already makes 2021 official, one a day later leaves
  // 2022 tentative. A null date, a year without a row and a unit without that year are tentative
  // too.
  EXPECT_TRUE(YearIsTentative(2020, "010"));
  EXPECT_FALSE(YearIsTentative(2021, "010"));
  EXPECT_TRUE(YearIsTentative(2022, "010"));
  EXPECT_TRUE(YearIsTentative(2019, "010"));
  EXPECT_TRUE(YearIsTentative(2021, "020"));
  EXPECT_EQ(YearFCVDate(2021, "010"), EncodeDate(2024, 6, 10));
  EXPECT_EQ(YearFCVDate(2019, "010"), 0);
  EXPECT_EQ(YearFCVDate(2020, "010"), 0) << "a year without an official date";
  EXPECT_FALSE(YearAYCRow(2019, "010"));
}

TEST_P(CachedAYCTest, LatestOfficialYearWalksDownThroughTentativeYears) {
  Year(2022, "010", "2022-03-01");
  Year(2023, "010", "2023-03-01");
  Year(2024, "010", "null");
  Year(2022, "020", "2022-03-01");
  Year(2023, "020", "2025-03-01");
  Year(2024, "020", "null");
  Year(2022, "030", "2022-03-01");
  Year(2024, "030", "null");
  // Unit 010 steps from 2024 down to 2023. Unit 020 goes on to 2022, because 2023 becomes official
  // only in 2025. Unit 030 has no 2023 row, and that gap ends the walk with 0 although 2022 is
  // official.
  EXPECT_EQ(LatestOfficialYear("010"), 2023);
  EXPECT_EQ(LatestOfficialYear("020"), 2022);
  EXPECT_EQ(LatestOfficialYear("030"), 0);
  EXPECT_EQ(LatestOfficialYear("040"), 0);
  // The highest year on record counts here, official or not.
  EXPECT_EQ(gCachedAYC.MaxYear("020"), 2024);
}

INSTANTIATE_TEST_SUITE_P(CacheOffAndOn, CachedAYCTest, ::testing::Bool());

class BoardOfReviewDateTest : public TaxRulesDatabaseTest {};

TEST_F(BoardOfReviewDateTest, YearIsTentativeUntilTheFirstOfMarch) {
  Store().SetTestDate(EncodeDate(2024, 2, 29));
  EXPECT_TRUE(YearIsTentative(2024));
  Store().SetTestDate(EncodeDate(2024, 3, 1));
  EXPECT_FALSE(YearIsTentative(2024));
  EXPECT_EQ(YearMBORDate(0), 0);
  EXPECT_EQ(TAssessmentyearcontrolBusinessRules::NewOfficialDateIs("2024"), "03/01/2024");
  // Text that is no year gives the same date as "2024", the year of the test date.
  EXPECT_EQ(TAssessmentyearcontrolBusinessRules::NewOfficialDateIs("abc"), "03/01/2024");
}

}  // namespace
