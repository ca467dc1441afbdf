/*
 * Checks that table changes committed on one connection reach cached lists fed from another,
 * through real database events. Program subscribes to the event names, and its handler passes each
 * name to Alerter, which marks the matching list stale; the next GetDataSet then reads the table
 * again. Delivery waits for DispatchUntil, so the tests choose its moment. The second test leaves
 * the lists aside and checks that each listed statement posts the expected name.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../model/test_rows.h"
#include "foundation/services/observers/cached_custom_model.h"
#include "foundation/services/observers/vns_table_alerter.h"
#include "ground/db/database.h"
#include "ground/db/database_events.h"
#include "ground/db/event_dispatcher.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_schema.h"

namespace {

using namespace std::chrono_literals;

// A program's connection listening for the change events of two cached
// lists on a tax database, while a second connection changes the tables.
class CachedListEventsTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }

  void SetUp() override {
    db::testing::DatabaseTest::SetUp();
    db::testing::UseTestDatabase(Program, DatabasePath());
    Program.Connect();
    Events = std::make_unique<db::DatabaseEvents>(Program);
    Events->SetEvents({"vns_chg_paym", "vns_chg_sysoptions"});
    Events->SetHandler([this](const std::string& name, int) { Alerter.Change(name); });
    // Registered before either list has read anything, so a change after the first read is not
    // missed.
    Events->Register();
    PaymentMethods.RegisterObserver(&Alerter, true);
    SysOptions.RegisterObserver(&Alerter, true);
  }

  void TearDown() override {
    PaymentMethods.RegisterObserver(&Alerter, false);
    SysOptions.RegisterObserver(&Alerter, false);
    // Built on Program, so released while the connection is still open.
    Events.reset();
    Program.Disconnect();
    db::testing::DatabaseTest::TearDown();
  }

  // A loader of the first integer column of `sql`, counting its reads.
  TCachedTableLoader Loader(std::string sql, int& reads) {
    TCachedTableLoader loader;
    // The query text is captured by value because the parameter ends with this call, while reads
    // refers to a fixture counter that outlives the list.
    loader.FetchTable = [this, sql, &reads] {
      ++reads;
      auto rows = std::make_unique<TCustomModels>(NumberRows());
      // Each load runs in a transaction of its own, so it sees what other connections have
      // committed since the previous one.
      db::Transaction transaction(Program);
      db::Statement query(Program, sql, &transaction);
      for (query.Execute(); !query.Eof(); query.Next())
        static_cast<TNumberRow*>(rows->Add())->SetNumber(query.Fields(0).AsInteger());
      Heap.push_back(std::move(rows));
      return Heap.back().get();
    };
    loader.NewRows = [] { return std::make_unique<TCustomModels>(NumberRows()); };
    loader.ClearSpecificModel = [this](TCustomModels* fetched) {
      std::erase_if(Heap, [fetched](const auto& kept) { return kept.get() == fetched; });
    };
    return loader;
  }

  // Dispatches what arrives until `done` or the timeout.
  void DispatchUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    db::testing::DispatchUntil(Dispatcher, timeout, done);
  }

  // Members are built in this order and destroyed in reverse: Program needs Dispatcher, and the
  // lists at the end take loaders that refer to the counters and Heap above them.
  db::EventDispatcher Dispatcher;
  db::Database Program{Dispatcher};
  std::unique_ptr<db::DatabaseEvents> Events;
  TVNSTableAlerter Alerter;
  std::vector<std::unique_ptr<TCustomModels>> Heap;
  int PaymentReads = 0;
  int OptionReads = 0;
  TCachedCustomModel PaymentMethods{
      "vns_chg_paym", Loader("select PAYMENTMETHODID from PAYMENTMETHODS order by PAYMENTMETHODID", PaymentReads)};
  // Only the number of rows matters here; char_length turns the text name into the integer the
  // loader expects.
  TCachedCustomModel SysOptions{"vns_chg_sysoptions",
                                Loader("select char_length(OPTIONNAME) from QV_SYSOPTIONS", OptionReads)};
};

TEST_F(CachedListEventsTest, ListReloadsOnlyAfterAnotherConnectionCommitsAChangeOfItsTable) {
  EXPECT_EQ(PaymentMethods.GetDataSet()->Count(), 0);
  // The template may already hold options, so the count is remembered and not assumed to be zero.
  const int seededOptions = SysOptions.GetDataSet()->Count();

  db::Transaction change(Db());
  db::Statement insert(Db(),
                       "insert into PAYMENTMETHODS (PAYMENTMETHODCODE, PAYMENTMETHODDESC, PAYMENTMETHODID, "
                       "CASHDRAWERYN, INHERENTYN, PAYMENTCATEGORYID) values ('CK', 'Check', 41, 'N', 'N', 1)",
                       &change);
  insert.Execute();
  insert.Close();
  // Not committed: no event, and the list keeps what it read.
  DispatchUntil([this] { return PaymentMethods.Stale(); }, 300ms);
  EXPECT_FALSE(PaymentMethods.Stale());
  change.Commit();
  // Committed, but the event not yet delivered: the list still answers its copy.
  EXPECT_EQ(PaymentMethods.GetDataSet()->Count(), 0);
  EXPECT_EQ(PaymentReads, 1);

  DispatchUntil([this] { return PaymentMethods.Stale(); }, 10s);
  ASSERT_TRUE(PaymentMethods.Stale());
  TCustomModels* rows = PaymentMethods.GetDataSet();
  ASSERT_EQ(rows->Count(), 1);
  EXPECT_EQ(NumberAt(*rows, 0).GetNumber(), 41);
  EXPECT_EQ(PaymentReads, 2);
  // The other list's table did not change.
  EXPECT_FALSE(SysOptions.Stale());
  EXPECT_EQ(SysOptions.GetDataSet()->Count(), seededOptions);
  EXPECT_EQ(OptionReads, 1);
}

TEST_F(CachedListEventsTest, EveryCachedTablePostsItsEvent) {
  struct Case {
    const char* event;
    const char* change;
  };
  // Run in order on one database: the update and the delete of options have at least the row
  // inserted by the first case to act on.
  const Case cases[] = {
      {"vns_chg_sysoptions", "insert into QV_SYSOPTIONS (OPTIONNAME) values ('SYS.TEST')"},
      {"vns_chg_sysoptions", "update QV_SYSOPTIONS set OPTIONDESCRIPTION = 'x'"},
      {"vns_chg_sysoptions", "delete from QV_SYSOPTIONS"},
      {"vns_chg_paym",
       "insert into PAYMENTMETHODS (PAYMENTMETHODCODE, PAYMENTMETHODDESC, PAYMENTMETHODID, CASHDRAWERYN, "
       "INHERENTYN, PAYMENTCATEGORYID) values ('CA', 'Cash', 1, 'Y', 'Y', 1)"},
      {"vns_chg_txmp",
       "insert into TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION, ACTIVEYN) "
       "values (1, 'HS', 'Homestead', 'Y')"},
      {"vns_chg_ayc",
       "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER) "
       "values (2024, '01', 'R', 'SYSDBA')"},
      {"vns_chg_si", "insert into QV_STREETINDEX (RECORDID, STREETNAME) values (1, 'MAIN')"},
  };
  // The set folds the three sysoptions cases together, so seven cases give five names to subscribe
  // to.
  std::set<std::string> names;
  for (const Case& c : cases) names.insert(c.event);
  std::vector<std::string> received;
  db::DatabaseEvents events(Program);
  events.SetEvents({names.begin(), names.end()});
  events.SetHandler([&](const std::string& name, int) { received.push_back(name); });
  events.Register();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    received.clear();
    Db().ExecuteImmediate(c.change);
    // Waits for the first event only; comparing the whole list then also catches a wrong name or a
    // second event delivered with it.
    DispatchUntil([&] { return !received.empty(); }, 10s);
    EXPECT_EQ(received, std::vector<std::string>{c.event});
  }
}

}  // namespace
