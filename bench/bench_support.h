// Small helpers the benchmarks share: the clock, and statements run in a
// transaction of their own.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The least of three runs' seconds, each answered by Run.
template <class Run>
double BestOfThree(Run run) {
  double best = 1e9;
  for (int round = 0; round < 3; ++round) best = std::min(best, run());
  return best;
}

// One statement, committed.
inline void RunSql(db::Database& database, const std::string& sql) {
  database.DefaultTransaction().Start();
  database.ExecuteImmediate(sql);
  database.DefaultTransaction().Commit();
}

// The first column of the first row of a query, as a whole number.
inline int ScalarInt(db::Database& database, const std::string& sql) {
  database.DefaultTransaction().Start();
  db::Statement query(database, sql, &database.DefaultTransaction());
  query.Execute();
  const int value = query.Fields(0).AsInteger();
  query.Close();
  database.DefaultTransaction().Commit();
  return value;
}

}  // namespace bench
