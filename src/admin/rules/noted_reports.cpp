/*
 * Loads and updates the stored list of noted report paths. Load returns the paths as written,
 * while Save matches them through their upper-case form, so spellings that differ only in case
 * count as one path. Save handles additions before removals inside a single transaction.
 */
#include "admin/rules/noted_reports.h"

#include <algorithm>
#include <optional>

#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

// The key of the first row of the path, compared in upper case.
std::optional<int64_t> RowOf(db::Database& database, db::Transaction& transaction, const std::string& path) {
  // Running on the caller's transaction lets this see rows that Save has inserted but not yet
  // committed.
  db::Statement query(database,
                      "select REPORT_ID from SY_RPT_NOTED_REPORTS where REPORT_FILENAME_UPPER = :Upper "
                      "order by REPORT_ID",
                      &transaction);
  query.ParamByName("Upper").SetString(UpperCase(path));
  query.Execute();
  std::optional<int64_t> id;
  if (!query.Eof()) id = query.Fields(0).AsInt64();
  query.Close();
  return id;
}

}  // namespace

std::vector<std::string> TNotedReportsStore::Load() {
  std::vector<std::string> paths;
  db::Transaction transaction(FDatabase);
  db::Statement query(FDatabase, "select REPORT_FILENAME from SY_RPT_NOTED_REPORTS order by REPORT_ID", &transaction);
  for (query.Execute(); !query.Eof(); query.Next()) paths.push_back(query.Fields(0).AsString());
  query.Close();
  transaction.Commit();
  return paths;
}

void TNotedReportsStore::Save(const std::vector<std::string>& noted, const std::vector<std::string>& removed) {
  const auto isNoted = [&noted](const std::string& path) {
    return std::any_of(noted.begin(), noted.end(),
                       [&path](const std::string& kept) { return UpperCase(kept) == UpperCase(path); });
  };
  // Rolled back by its end unless committed.
  db::Transaction transaction(FDatabase);
  transaction.Start();
  {
    for (const std::string& path : noted) {
      // A path listed twice in noted, even in different case, is inserted once, since the second
      // lookup finds the first insert.
      if (RowOf(FDatabase, transaction, path)) continue;
      db::Statement insert(FDatabase,
                           "insert into SY_RPT_NOTED_REPORTS (REPORT_FILENAME, REPORT_FILENAME_UPPER) "
                           "values (:FileName, :Upper)",
                           &transaction);
      insert.ParamByName("FileName").SetString(path);
      // Must be made with the same UpperCase as in RowOf, or later lookups would miss the row.
      insert.ParamByName("Upper").SetString(UpperCase(path));
      insert.Execute();
    }
    for (const std::string& path : removed) {
      // Without this test a path in both lists would be deleted right after being kept.
      if (isNoted(path)) continue;
      const std::optional<int64_t> id = RowOf(FDatabase, transaction, path);
      // A removed path that was never stored is no error.
      if (!id) continue;
      db::Statement remove(FDatabase, "delete from SY_RPT_NOTED_REPORTS where REPORT_ID = :Id", &transaction);
      remove.ParamByName("Id").SetInt64(*id);
      remove.Execute();
    }
  }
  // Reached only when every statement succeeded; an exception leaves the block earlier and the
  // transaction's end undoes the work.
  transaction.Commit();
}
