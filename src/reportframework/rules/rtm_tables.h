#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/pipeline.h"
#include "platform/report/table.h"

namespace db {
class Database;
class Transaction;
}  // namespace db

// A named data table of a report data module that a template prints from:
// a query table, filled by SQLAdd in the module's report transaction (or,
// with a master pipeline, run for each master row with its ":Name"
// parameters taken from the master's columns), or a memory table that its
// caller defines and fills. Its pipeline has the table's name as user name,
// "ppDB" + the name as component name, and prints also when it has no rows.
class TQORRtmTable {
 public:
  // A query table.
  TQORRtmTable(const std::string& name, db::Database& database, db::Transaction& transaction,
               report::Pipeline* master);
  // A memory table: no columns until the caller defines them.
  static std::unique_ptr<TQORRtmTable> CreateForMem(const std::string& name);
  TQORRtmTable(const TQORRtmTable&) = delete;
  TQORRtmTable& operator=(const TQORRtmTable&) = delete;

  report::Table& Data() { return *table_; }
  report::Pipeline& Pipeline() { return pipeline_; }

  // Makes the pipeline visible and runs the query, its named parameters
  // bound from params; with a master, links the query to it instead, the
  // parameters not given in params taken from the master's row.
  void SQLAdd(const std::string& sql, const report::QueryParams& params = {});

  std::string GetUserName() const { return pipeline_.userName(); }
  void SetSkipWhenNoRecords(bool skip) { pipeline_.skipWhenNoRecords = skip; }
  bool GetVisible() const { return pipeline_.visible; }
  void SetVisible(bool visible) { pipeline_.visible = visible; }

 private:
  explicit TQORRtmTable(const std::string& name);

  std::unique_ptr<report::Table> table_;
  report::Pipeline pipeline_;
  db::Database* database_ = nullptr;
  db::Transaction* transaction_ = nullptr;
  report::Pipeline* master_ = nullptr;
};

// The named tables of one report data module; they live as long as it.
class TQORRtmTables {
 public:
  // Query tables run on the database in the transaction.
  TQORRtmTables(db::Database& database, db::Transaction& transaction);

  TQORRtmTable& Add(const std::string& name, report::Pipeline* master = nullptr);
  TQORRtmTable& AddMemTable(const std::string& name);
  int GetTableCount() const { return static_cast<int>(tables_.size()); }
  TQORRtmTable& GetTable(int index) const { return *tables_.at(static_cast<size_t>(index)); }
  // The first table whose user name matches, trimmed and in any case;
  // raises "Report Table <name> not found" when there is none.
  TQORRtmTable& GetTableByName(const std::string& name) const;

 private:
  db::Database& database_;
  db::Transaction& transaction_;
  std::vector<std::unique_ptr<TQORRtmTable>> tables_;
};
