#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"
#include "support/schema/tax_schema.h"

// One row of SY_EVT_ENTRIES as another connection sees it.
struct TStoredEntry {
  int64_t Id = 0;
  TDateTime Stamp = 0;
  std::string User;
  std::string Process;
  std::string Type;
  std::string Source;
  std::string Category;
  std::string SubCategory;
  std::string Description;
  std::string SubData;
};

// A tax database of its own; Committed() reads the event log on a second
// connection, so it shows only what was committed.
class EventLogTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }

  std::vector<TStoredEntry> Committed() {
    db::Database other;
    db::testing::UseTestDatabase(other, DatabasePath());
    other.Connect();
    db::Transaction transaction(other);
    db::Statement query(other, "select * from SY_EVT_ENTRIES order by ENTRY_ID", &transaction);
    std::vector<TStoredEntry> entries;
    for (query.Execute(); !query.Eof(); query.Next()) {
      TStoredEntry entry;
      entry.Id = query.FieldByName("ENTRY_ID").AsInt64();
      entry.Stamp = query.FieldByName("ENTRY_STAMP").AsDateTime();
      entry.User = query.FieldByName("ENTRY_USER").AsString();
      entry.Process = query.FieldByName("ENTRY_PROCESS").AsString();
      entry.Type = query.FieldByName("ENTRY_TYPE").AsString();
      entry.Source = query.FieldByName("ENTRY_SOURCE").AsString();
      entry.Category = query.FieldByName("ENTRY_CATEGORY").AsString();
      entry.SubCategory = query.FieldByName("ENTRY_SUBCATEGORY").AsString();
      entry.Description = query.FieldByName("ENTRY_DESCRIPTION").AsString();
      entry.SubData = query.FieldByName("ENTRY_SUBDATA").AsString();
      entries.push_back(entry);
    }
    return entries;
  }

  // The server's time stamp, read in a transaction of its own.
  TDateTime ServerNow() {
    db::Transaction transaction(Db());
    db::Statement query(Db(), "select current_timestamp as NOW_STAMP from rdb$database", &transaction);
    query.Execute();
    return query.FieldByName("NOW_STAMP").AsDateTime();
  }
};
