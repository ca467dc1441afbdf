/*
 * Checks that the cached lists of classes and streets answer from memory until a database change
 * event reaches them. Events go from the database to the fixture's handler, which counts them and
 * passes the name to the alerter; the alerter then makes the observing lists stale, and the next
 * read loads them again. Events arrive when the dispatcher is run, so the tests control when a
 * change becomes visible.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "data/models/views/view_distinctstreets.h"
#include "data/storage/storage.h"
#include "foundation/services/observers/vns_table_alerter.h"
#include "ground/db/database_events.h"
#include "ground/db/event_dispatcher.h"
#include "ground/dbtesting/dispatch_until.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/reference/cached_reference_lists.h"
#include "taxrules/rules/reference/classe.h"

namespace {

using namespace std::chrono_literals;

class CachedReferenceListsTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    Events = std::make_unique<db::DatabaseEvents>(Store().Database());
    Events->SetEvents({"vns_chg_clas", "vns_chg_si"});
    Events->SetHandler([this](const std::string& name, int) {
      ++Arrived;
      Alerter.Change(name);
    });
    // Registered last, when the names and the handler are in place.
    Events->Register();
  }
  // The cached lists outlive the test, so they must let go of the alerter, a member of this
  // fixture. The events use the store's database and are released before the base class tears it
  // down.
  void TearDown() override {
    gCachedViewClasses().RegisterObserver(&Alerter, false);
    gCachedViewDistinctStreets().RegisterObserver(&Alerter, false);
    Events.reset();
    TaxRulesDatabaseTest::TearDown();
  }
  void AddClass(const std::string& code) {
    Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('" + code + "', 'Class " + code +
           "', 'IFT')");
  }

  TVNSTableAlerter Alerter;
  std::unique_ptr<db::DatabaseEvents> Events;
  int Arrived = 0;
};

TEST_F(CachedReferenceListsTest, NewClassIsSeenOnlyAfterItsChangeEvent) {
  AddClass("201");
  // Handles the event of the first insert before the list observes the alerter, so it cannot be
  // mistaken for that of the second insert.
  db::testing::DispatchUntil(db::MainDispatcher(), 10s, [this] { return Arrived > 0; });
  gCachedViewClasses().RegisterObserver(&Alerter, true);
  TCustomModels* rows = gCachedViewClasses().GetDataSet();
  ASSERT_EQ(rows->Count(), 1);
  auto* row = dynamic_cast<TClasse*>(rows->GetItem(0));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->GetIsIFTCFT());

  Arrived = 0;
  AddClass("101");
  EXPECT_EQ(gCachedViewClasses().GetDataSet()->Count(), 1);
  db::testing::DispatchUntil(db::MainDispatcher(), 10s, [this] { return Arrived > 0; });
  ASSERT_GT(Arrived, 0);
  rows = gCachedViewClasses().GetDataSet();
  ASSERT_EQ(rows->Count(), 2);
  // The rows are sorted by class: 101 comes first although it was added after 201.
  EXPECT_EQ(static_cast<TClasse*>(rows->GetItem(0))->GetPropertyclass(), "101");
}

TEST_F(CachedReferenceListsTest, IftCftClassesAreAnsweredFromTheKeptClasses) {
  AddClass("251");
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('201', 'Commercial', 'COM')");
  gCachedViewClasses().RegisterObserver(&Alerter, true);
  EXPECT_TRUE(ClassIsIFTCFT("251"));
  EXPECT_FALSE(ClassIsIFTCFT("201"));
  EXPECT_FALSE(ClassIsIFTCFT("999"));
  ASSERT_NE(FindCachedClass("2519"), nullptr) << "a code is its first 3 characters";
  EXPECT_EQ(FindCachedClass("2519")->GetPropertyclass(), "251");

  // Until the change event is handled the kept list answers.
  Commit("update CLASSES set TAXROLLCODE = 'COM' where PROPERTYCLASS = '251'");
  EXPECT_TRUE(ClassIsIFTCFT("251"));
  // Waits for the stale mark instead of the event count, which the earlier inserts may already
  // have raised.
  db::testing::DispatchUntil(db::MainDispatcher(), 10s, [] { return gCachedViewClasses().Stale(); });
  EXPECT_FALSE(ClassIsIFTCFT("251"));
}

TEST_F(CachedReferenceListsTest, EveryDistinctStreetIsFoundByItsExactName) {
  int id = 0;
  // Several names differ just in case, so a lookup that ignored case could return the wrong
  // street. Neither the beginning of a name nor another case of it is a match.
  for (const char* name : {"MAIN", "Maple", "ELM", "maple", "MAPLE", "A1", "Zinc"})
    Commit("insert into QV_STREETINDEX (RECORDID, STREETNAME) values (" + std::to_string(++id) + ", '" + name + "')");
  gCachedViewDistinctStreets().RegisterObserver(&Alerter, true);
  for (const char* name : {"MAIN", "Maple", "ELM", "maple", "MAPLE", "A1", "Zinc"}) {
    const TCustomViewDistinctstreet* street = FindDistinctStreet(name);
    ASSERT_NE(street, nullptr) << name;
    EXPECT_EQ(street->GetStreetname(), name);
  }
  EXPECT_EQ(FindDistinctStreet("MAPL"), nullptr);
  EXPECT_EQ(FindDistinctStreet("main"), nullptr);
}

}  // namespace
