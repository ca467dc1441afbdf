/*
 * Records what the trace hook is told while a connection runs statements, fails one, commits and
 * reconnects. The hook appends kind and text to a local list, and the two lambdas beside it search
 * that list. The first half has every kind switched on; the second narrows the mask and then
 * switches tracing off.
 */
#include "ground/db/trace.h"

#include <gtest/gtest.h>

#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"

namespace db {
namespace {

class TraceTest : public testing::DatabaseTest {};

TEST_F(TraceTest, HookReceivesTheKindsThatAreOn) {
  std::vector<std::pair<TraceFlag, std::string>> lines;
  auto hook = [&](TraceFlag kind, const std::string& text) { lines.emplace_back(kind, text); };
  auto count = [&](TraceFlag kind) {
    return std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.first == kind; });
  };
  auto contains = [&](TraceFlag kind, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
      return line.first == kind && line.second.find(part) != std::string::npos;
    });
  };

  Db().SetTrace(AllTrace, hook);
  Db().ExecuteImmediate("create table T (N integer, S varchar(10))");
  {
    // The block destroys these statements before the commit and the disconnect that follow.
    Statement insert(Db(), "insert into T values (:n, :s)");
    insert.ParamByName("n").SetInt32(7);
    insert.ParamByName("s").SetString("seven");
    insert.Execute();
    Statement select(Db(), "select N from T");
    for (select.Execute(); !select.Eof(); select.Next()) {
    }
    Statement bad(Db(), "select X from T");
    EXPECT_THROW(bad.Execute(), EDatabaseError);
  }
  Db().DefaultTransaction().Commit();
  Db().Disconnect();
  Db().Connect();

  EXPECT_TRUE(contains(TraceFlag::Statement, "create table T"));
  EXPECT_TRUE(contains(TraceFlag::Prepare, "insert into T values (:n, :s)"));
  EXPECT_TRUE(contains(TraceFlag::Execute, "N = 7"));
  EXPECT_TRUE(contains(TraceFlag::Execute, "S = 'seven'"));
  // T holds one row, so the loop fetches once; reaching the end of the cursor adds no Fetch line.
  EXPECT_EQ(count(TraceFlag::Fetch), 1);
  EXPECT_TRUE(contains(TraceFlag::Error, "X"));
  EXPECT_TRUE(contains(TraceFlag::Transaction, "Commit"));
  EXPECT_TRUE(contains(TraceFlag::Connect, "Disconnect"));
  // The search is case-sensitive, so "Disconnect" with its small c can't satisfy this check; a
  // separate Connect line is needed.
  EXPECT_TRUE(contains(TraceFlag::Connect, "Connect"));

  // Only the kinds asked for, and nothing once tracing is off.
  lines.clear();
  Db().SetTrace(TraceFlag::Execute | TraceFlag::Error, hook);
  Statement select(Db(), "select N from T");
  select.Execute();
  // Preparing and fetching also happen here, but their kinds are outside the mask.
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, TraceFlag::Execute);
  // Also detaches the hook, which refers to the local list, while that list still exists.
  Db().SetTrace(NoTrace, nullptr);
  select.Execute();
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace db
