#include "ground/db/database_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "ground/db/database.h"
#include "ground/db/event_dispatcher.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/dbtesting/test_database.h"

namespace db {
namespace {

using namespace std::chrono_literals;

class DatabaseEventsTest : public testing::DatabaseTest {};

TEST_F(DatabaseEventsTest, EventPostedByOneConnectionReachesAnotherOnTheDispatcher) {
  EventDispatcher dispatcher;
  Database listener(dispatcher);
  testing::UseTestDatabase(listener, DatabasePath());
  listener.Connect();

  std::map<std::string, int> received;
  DatabaseEvents events(listener);
  // More names than the engine takes in one request: the last ones go in a second.
  std::vector<std::string> names{"vns_chg_sysoptions"};
  for (int i = 1; i < 16; ++i) names.push_back("vns_chg_table" + std::to_string(i));
  names.push_back("vns_chg_paymentmethods");
  events.SetEvents(names);
  events.SetHandler([&](const std::string& name, int count) { received[name] += count; });
  events.Register();
  EXPECT_TRUE(events.Registered());

  // Events are sent when the posting transaction commits.
  auto post = [&](const char* name, int times) {
    for (int i = 0; i < times; ++i) {
      Db().ExecuteImmediate(std::string("execute block as begin post_event '") + name + "'; end");
    }
  };
  post("vns_chg_sysoptions", 2);
  auto waitFor = [&](const std::function<bool()>& done) {
    testing::DispatchUntil(dispatcher, 30s, done);  // generous: a loaded machine delivers late
  };
  waitFor([&] { return received["vns_chg_sysoptions"] >= 2; });
  EXPECT_EQ(received["vns_chg_sysoptions"], 2);
  EXPECT_EQ(received["vns_chg_paymentmethods"], 0);

  // Nothing arrives on any other thread: without dispatching, the handler is not run.
  post("vns_chg_paymentmethods", 1);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(received["vns_chg_paymentmethods"], 0);
  waitFor([&] { return received["vns_chg_paymentmethods"] >= 1; });
  EXPECT_EQ(received["vns_chg_paymentmethods"], 1);

  events.Unregister();
  EXPECT_FALSE(events.Registered());
  post("vns_chg_sysoptions", 1);
  std::this_thread::sleep_for(200ms);
  dispatcher.DispatchPending();
  EXPECT_EQ(received["vns_chg_sysoptions"], 2);
}

}  // namespace
}  // namespace db
