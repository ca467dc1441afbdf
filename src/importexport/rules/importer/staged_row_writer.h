#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Database;
class Statement;
class Transaction;
}  // namespace db
class TCustomModels;
struct TPropInfo;

// Writes new staged rows through one prepared insert per staging table: the
// table's stored columns that the row class publishes, bound from the row.
class TStagedRowWriter {
 public:
  TStagedRowWriter(db::Database& database, db::Transaction& transaction);
  ~TStagedRowWriter();

  // Inserts every row of the collection into the table.
  void InsertAll(const std::string& table, const TCustomModels& rows);

 private:
  struct TTableInsert {
    std::unique_ptr<db::Statement> Insert;
    std::vector<const TPropInfo*> Properties;  // one for each parameter
  };
  TTableInsert& Prepared(const std::string& table, const TCustomModels& rows);

  db::Database& FDatabase;
  db::Transaction& FTransaction;
  std::map<std::string, TTableInsert> FTables;
};
