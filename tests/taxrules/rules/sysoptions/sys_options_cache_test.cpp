/*
 * Checks the shared cache of system options and the INI file kept in the same table. The fixture
 * connects the database event vns_chg_sysoptions to an alerter; once that alerter is registered
 * with gCachedSysOptionsTable, cached reads are answered from memory until a dispatched event
 * marks the table as changed. Other tests compare cached with direct lookups, force a write to
 * fail, and follow INI sections into rows and back.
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
#include "ground/values/string_list.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/sysoptions/sys_options_ini_file.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

namespace {

using namespace std::chrono_literals;

class SysOptionsCacheTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    // The base goes first, because the events object needs the open store. The handler is set
    // before Register, so no event can arrive without one.
    TaxRulesDatabaseTest::SetUp();
    Events = std::make_unique<db::DatabaseEvents>(Store().Database());
    Events->SetEvents({"vns_chg_sysoptions"});
    Events->SetHandler([this](const std::string& name, int) { Alerter.Change(name); });
    Events->Register();
  }
  void TearDown() override {
    // The cached table is global and outlives the fixture, so it must let go of Alerter before
    // that member is destroyed. The events object goes before the base tears down the database it
    // was built on.
    gCachedSysOptionsTable.RegisterObserver(&Alerter, false);
    gCachedSysOptionsTable.RegisterObserver(nullptr, false);
    Events.reset();
    TaxRulesDatabaseTest::TearDown();
  }
  void Put(const std::string& key, const std::string& value) {
    Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('" + key + "', '" + value +
           "') matching (OPTIONNAME)");
  }

  TVNSTableAlerter Alerter;
  std::unique_ptr<db::DatabaseEvents> Events;
  TCachedSysOption Cached;
};

TEST_F(SysOptionsCacheTest, CachedValueStaysUntilTheChangeEventArrives) {
  Put("JX.RECEIPT.PREFIX_PAYMENT", "A");
  gCachedSysOptionsTable.RegisterObserver(&Alerter, true);
  EXPECT_EQ(Cached.GetReceiptPrefix(), "A");
  // Taken after the first cached read, so the comparison at the end covers the reload alone.
  const int heapBefore = Store().ModelHeap().Count();

  Put("JX.RECEIPT.PREFIX_PAYMENT", "B");
  // The new value is committed, but its event has not been dispatched, so the cache still answers
  // "A" while a direct read gives "B".
  EXPECT_EQ(Cached.GetReceiptPrefix(), "A");
  TCustomSysOption direct;
  EXPECT_EQ(direct.GetReceiptPrefix(), "B");

  // Events are handled just while the dispatcher runs. The wait ends when the flag is set or after
  // 10 seconds, and the assertion tells the two apart.
  db::testing::DispatchUntil(db::MainDispatcher(), 10s, [] { return gCachedSysOptionsTable.Changed; });
  ASSERT_TRUE(gCachedSysOptionsTable.Changed);
  EXPECT_EQ(Cached.GetReceiptPrefix(), "B");
  // Reloading the cache must leave no additional models on the store's heap.
  EXPECT_EQ(Store().ModelHeap().Count(), heapBefore);
}

TEST_F(SysOptionsCacheTest, CachedLookupAnswersAsTheDatabaseDoes) {
  // The prefix "SYS." takes 4 characters and the 46 letters fill the rest of the column.
  const std::string longName = "SYS." + std::string(46, 'L');  // the full 50 characters
  Put(longName, "long");
  Put("SYS.SHORT", "short");
  struct {
    std::string key;
    std::string expected;
  } cases[] = {
      {"SYS.SHORT", "short"},
      {"sys.short", "short"},             // names are asked in upper case
      {longName + "XXXXXXXXXX", "long"},  // a longer name is its first 50 characters
      {"SYS.SHOR", "none"},
      {"SYS.SHORTER", "none"},
  };
  TCustomSysOption direct;
  // The database answers first, with caching still off; the cache must then give the same results
  // without adding to the heap.
  for (const auto& c : cases) EXPECT_EQ(direct.ReadOption(c.key, "none"), c.expected) << c.key;
  gCachedSysOptionsTable.RegisterObserver(&Alerter, true);
  const int heapBefore = Store().ModelHeap().Count();
  for (const auto& c : cases) EXPECT_EQ(Cached.ReadOption(c.key, "none"), c.expected) << c.key;
  EXPECT_EQ(Store().ModelHeap().Count(), heapBefore);
}

TEST_F(SysOptionsCacheTest, WithCachingOffEveryReadQueries) {
  Put("JX.RECEIPT.PREFIX_PAYMENT", "A");
  // No observer is registered here, so the cache stays disabled and the second read sees the new
  // value without any event.
  EXPECT_EQ(Cached.GetReceiptPrefix(), "A");
  Put("JX.RECEIPT.PREFIX_PAYMENT", "B");
  EXPECT_EQ(Cached.GetReceiptPrefix(), "B");
  EXPECT_FALSE(gCachedSysOptionsTable.Enabled);
}

TEST_F(SysOptionsCacheTest, FailedWriteOfItsOwnTransactionIsRolledBack) {
  Commit("create exception E_TEST_REFUSED 'refused'");
  // The trigger refuses one single name, so the failure comes from the database in the middle of a
  // write while other options can still be stored.
  Commit(
      "create trigger QV_SYSOPTIONS_REFUSE for QV_SYSOPTIONS before insert or update as begin "
      "if (new.OPTIONNAME = 'SYS.REFUSED') then exception E_TEST_REFUSED; end");
  TCustomSysOption option;
  EXPECT_ANY_THROW(option.SetSystemOption("SYS.REFUSED", "x", ""));
  // No transaction may stay open after the failure; the next setter has to start and commit its
  // own.
  EXPECT_FALSE(Store().Transaction().Active());
  option.SetCountyName("Halvern");
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'SYS.DEFAULT_COUNTY_NAME'"), "Halvern");
}

TEST_F(SysOptionsCacheTest, IniRowsReadAsSectionsAndWriteOnlyWhatChanged) {
  // A row name is "INI.", the section, "=" and the key.
  Put("INI.GlobalLevy=ABC", "12");
  Put("INI.GlobalLevy=DEF", "7");
  Put("INI.Other=Keep", "1");
  auto file = TQORMemIniFile::Create<TSysOptionsINIFile>();
  EXPECT_EQ(file->ReadString("GlobalLevy", "ABC", ""), "12");
  EXPECT_EQ(file->ReadString("Other", "Keep", ""), "1");

  // Marks the rows after the file was read. The mark still found on Other=Keep at the end shows
  // that UpdateFile did not rewrite the unchanged row.
  Commit("update QV_SYSOPTIONS set OPTIONDESCRIPTION = 'untouched'");
  file->DeleteKey("GlobalLevy", "ABC");
  file->WriteString("GlobalLevy", "DEF", "8");
  file->WriteString("New", "Key", "x");
  // UpdateFile is run between StartProcedures and ApplyProcedures; the rows are looked up after
  // the latter.
  Store().StartProcedures();
  file->UpdateFile();
  Store().ApplyProcedures(false);

  EXPECT_EQ(Lookup("select count(*) from QV_SYSOPTIONS where OPTIONNAME = 'INI.GlobalLevy=ABC'"), "0");
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'INI.GlobalLevy=DEF'"), "8");
  EXPECT_EQ(Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = 'INI.New=Key'"), "x");
  EXPECT_EQ(Lookup("select OPTIONDESCRIPTION from QV_SYSOPTIONS where OPTIONNAME = 'INI.Other=Keep'"), "untouched");
}

TEST_F(SysOptionsCacheTest, LongIniNamesAreStoredUnderTheirFirst50Characters) {
  auto file = TQORMemIniFile::Create<TSysOptionsINIFile>();
  const std::string key(60, 'K');
  file->WriteString("Section", key, "v");
  Store().StartProcedures();
  file->UpdateFile();
  Store().ApplyProcedures(false);
  // "INI.Section=" takes 12 of the 50 characters, so 38 of the 60 letters remain in the stored
  // name.
  EXPECT_EQ(
      Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = '" + ("INI.Section=" + key).substr(0, 50) + "'"),
      "v");
}

}  // namespace
