#pragma once

#include <memory>
#include <string>
#include <string_view>

class TStorageCore;
class TPreparedCallCache;

namespace db {
class Field;
class Param;
class Statement;
}  // namespace db

// One reading statement with named values, on the storage's connection and
// shared transaction (so it sees the storage's own uncommitted work),
// prepared once per connection and lent to one read at a time. A read that
// runs for every bill of a batch costs its execution only.
//
//   TPreparedRead read(storage, "select TAXROLLDATE from ... where TAXBILLID = :TAXBILLID");
//   read.Param("TAXBILLID").SetInt32(billID);
//   read.Run();
//   if (read.HasRow()) ... read.Field(0).AsDateTime() ...
class TPreparedRead {
 public:
  TPreparedRead(TStorageCore& storage, const std::string& sql);
  ~TPreparedRead();
  TPreparedRead(const TPreparedRead&) = delete;
  TPreparedRead& operator=(const TPreparedRead&) = delete;

  db::Param& Param(std::string_view name);
  // Executes the statement; it stands on its first row.
  void Run();
  bool HasRow() const;
  void Next();
  const db::Field& Field(size_t index) const;

 private:
  std::weak_ptr<TPreparedCallCache> lender_;
  std::unique_ptr<db::Statement> statement_;
};
