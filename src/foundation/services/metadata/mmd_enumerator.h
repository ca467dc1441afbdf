#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/metadata/mmd_row.h"
#include "foundation/services/model/custom_model_enumerator.h"

namespace db {
class Statement;
}

namespace mmd {

class TStorage;

// Reads the rows of one metadata table into the storage's caches. A record
// whose key is cached already delivers the cached working row unchanged;
// otherwise a working row is added and filled, and the snapshot cache gets
// a separate copy of it. The query is open once the enumerator exists.
class TMetadataEnumerator : public TCustomModelEnumerator {
 public:
  TMetadataEnumerator(TStorage& storage, const TMetadataTable& table, std::string sql);
  ~TMetadataEnumerator() override;

  // "select *" over the whole table.
  static std::string AllSql(const TMetadataTable& table);
  // The table's columns followed by the caller's tail, which starts with "from".
  static std::string TailSql(const TMetadataTable& table, const std::string& tail);
  // "select *" narrowed to one key (the whole table when it has no key).
  static std::string KeySql(const TMetadataTable& table, const std::vector<TMetadataValue>& key);

  bool MoveNext() override;
  void Reset() override;
  // The working row of the last successful MoveNext; nullptr before it.
  TMetadataRow* Current() const { return current_; }
  const std::string& Sql() const { return sql_; }

 private:
  TStorage& storage_;
  const TMetadataTable& table_;
  std::string sql_;
  std::unique_ptr<db::Statement> query_;
  TMetadataRow* current_ = nullptr;
};

using TAppOptionsEnumerator = TMetadataEnumerator;
using TUserOptionsEnumerator = TMetadataEnumerator;
using TDbAliasesEnumerator = TMetadataEnumerator;
using TDbArchivesEnumerator = TMetadataEnumerator;
using TDbFoldersEnumerator = TMetadataEnumerator;
using TOsOptionsEnumerator = TMetadataEnumerator;

}  // namespace mmd
