/*
 * Pairs each named report table with the pipeline that reads it. The collection creates and owns
 * the tables; a query table then gets its rows from SQLAdd, at once or through a link to a master
 * pipeline, while a memory table is left to its caller. Database, transaction and master are only
 * referred to, so they must live as long as they are used here.
 */
#include "reportframework/rules/rtm_tables.h"

#include <stdexcept>

#include "ground/values/text_basics.h"
#include "platform/reportdb/db_row_source.h"

namespace {

constexpr size_t QueryPacketRows = 1000;

}  // namespace

// The pipeline receives the bare pointer to the data, so table_ has to be built first; the order
// of the members in the class ensures that.
TQORRtmTable::TQORRtmTable(const std::string& name)
    : table_(std::make_unique<report::Table>()), pipeline_("ppDB" + name, name, table_.get()) {
  pipeline_.skipWhenNoRecords = false;
}

TQORRtmTable::TQORRtmTable(const std::string& name, db::Database& database, db::Transaction& transaction,
                           report::Pipeline* master)
    : TQORRtmTable(name) {
  database_ = &database;
  transaction_ = &transaction;
  master_ = master;
}

std::unique_ptr<TQORRtmTable> TQORRtmTable::CreateForMem(const std::string& name) {
  // The constructor that takes only a name is private, so make_unique cannot reach it.
  return std::unique_ptr<TQORRtmTable>(new TQORRtmTable(name));
}

void TQORRtmTable::SQLAdd(const std::string& sql, const report::QueryParams& params) {
  if (database_ == nullptr) throw std::logic_error("Report Table " + GetUserName() + " holds no query");
  pipeline_.visible = true;
  report::QueryFactory factory = report::DbQueryFactory(*database_, transaction_);
  if (master_ != nullptr) {
    pipeline_.linkByParameters(*master_, sql, factory, params);
    return;
  }
  // The new, empty Table is assigned into the existing object: the pointer held by the pipeline
  // stays valid, and a second SQLAdd replaces the earlier rows.
  std::unique_ptr<report::RowSource> rows = factory(sql, params);
  *table_ = report::Table();
  table_->fill(*rows, QueryPacketRows);
  table_->first();
}

TQORRtmTables::TQORRtmTables(db::Database& database, db::Transaction& transaction)
    : database_(database), transaction_(transaction) {}

TQORRtmTable& TQORRtmTables::Add(const std::string& name, report::Pipeline* master) {
  // The vector holds pointers, so a reference returned earlier survives its growth.
  tables_.push_back(std::make_unique<TQORRtmTable>(name, database_, transaction_, master));
  return *tables_.back();
}

TQORRtmTable& TQORRtmTables::AddMemTable(const std::string& name) {
  tables_.push_back(TQORRtmTable::CreateForMem(name));
  return *tables_.back();
}

TQORRtmTable& TQORRtmTables::GetTableByName(const std::string& name) const {
  const std::string wanted = UpperCase(Trim(name));
  for (const auto& table : tables_) {
    if (UpperCase(Trim(table->GetUserName())) == wanted) return *table;
  }
  throw std::runtime_error("Report Table " + name + " not found");
}
