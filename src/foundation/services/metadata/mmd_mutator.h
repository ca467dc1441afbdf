#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/metadata/mmd_rows.h"
#include "foundation/services/model/custom_model_mutator.h"

namespace db {
class Statement;
}

namespace mmd {

class TStorage;

// Writes the difference between a table's working and snapshot caches,
// pairing rows by primary key: inserts and updates first, then deletes.
// Values are written as literals of their domains, never as NULL, and each
// statement is traced before it runs.
class TMetadataMutator : public TCustomModelMutator {
 public:
  TMetadataMutator(TStorage& storage, TMetadataRows& snapshot, TMetadataRows& working);
  ~TMetadataMutator() override;

  void ApplyUpdates() override;
  // The statements ApplyUpdates runs, in its order, without running them.
  std::vector<std::string> PendingStatements() const;

  // Each answers the empty text when a row is missing; the UPDATE also when
  // nothing differs.
  std::string GenInsertSQL(const TMetadataRow* row) const;
  std::string GenUpdateSQL(const TMetadataRow* oldRow, const TMetadataRow* newRow) const;
  std::string GenDeleteSQL(const TMetadataRow* row) const;
  // Runs one statement on the default transaction; blank text runs nothing.
  void ApplySQL(const std::string& text);

 private:
  std::string WhereList(const TMetadataRow& row) const;

  TStorage& storage_;
  const TMetadataTable& table_;
  TMetadataRows& snapshot_;
  TMetadataRows& working_;
  std::unique_ptr<db::Statement> statement_;
};

using TAppOptionsMutator = TMetadataMutator;
using TUserOptionsMutator = TMetadataMutator;
using TDbAliasesMutator = TMetadataMutator;
using TDbArchivesMutator = TMetadataMutator;
using TDbFoldersMutator = TMetadataMutator;
using TOsOptionsMutator = TMetadataMutator;

}  // namespace mmd
