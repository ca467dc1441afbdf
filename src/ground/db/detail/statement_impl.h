#pragma once

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ground/db/detail/database_impl.h"
#include "ground/db/named_parameters.h"
#include "ground/db/statement.h"

namespace db::detail {

struct TransactionImpl;

// Where one value of a message lies and what engine type it has.
struct ColumnLayout {
  unsigned type = 0;
  int subType = 0;
  unsigned length = 0;
  int scale = 0;
  unsigned charSet = 0;
  unsigned offset = 0;
  unsigned nullOffset = 0;

  bool SameShape(const ColumnLayout& other) const {
    return type == other.type && subType == other.subType && length == other.length && scale == other.scale &&
           charSet == other.charSet;
  }
};

std::vector<ColumnLayout> ReadLayout(Firebird::IMessageMetadata* metadata, const DatabaseImpl& database);

struct StatementImpl final : ConnectionUser {
  StatementImpl(Statement& self, DatabaseImpl& database, Transaction* transaction);
  ~StatementImpl();

  DatabaseImpl& Database() const;
  TransactionImpl& ChosenTransaction() const;

  void SetSql(std::string_view text);
  void Prepare();
  void Unprepare();
  void Execute();
  bool Next();
  // The rows the last execution changed, asked of the engine on first use
  // (most executions never ask).
  int64_t RowsAffected();
  void Close();
  // The transaction ends: the cursor goes with it.
  void ReleaseCursor();
  // The statement opens a cursor (SELECT, SELECT ... FOR UPDATE).
  bool IsSelect() const;

  void OnDisconnect() override;
  void OnDatabaseDestroyed() override;

  // Reading the current row.
  const unsigned char* Value(unsigned index) const { return row.data() + columns[index].offset; }
  bool IsNull(unsigned index) const;
  std::string ReadBlob(unsigned index) const;

  Statement& self;
  DatabaseImpl* database;
  Transaction* transaction;
  bool transactionGone = false;  // its own transaction was destroyed
  std::string sql;
  PositionalSql positional;
  bool paramsFromSql = true;

  Firebird::IStatement* statement = nullptr;
  unsigned type = 0;

  std::deque<Param> params;
  std::vector<size_t> paramOfPosition;
  Firebird::IMessageMetadata* describedInput = nullptr;
  Firebird::IMessageMetadata* input = nullptr;
  std::vector<ColumnLayout> describedInputLayout;
  std::vector<ColumnLayout> inputLayout;
  std::vector<unsigned char> inputBuffer;

  Firebird::IMessageMetadata* output = nullptr;
  std::vector<ColumnLayout> columns;
  std::vector<Field> fields;
  std::unordered_map<std::string, size_t> fieldByName;
  std::vector<unsigned char> row;
  std::vector<unsigned char> fetchBuffer;
  // Where text blobs are read segment by segment: made at the first read and
  // kept, since a fresh 32 KB buffer for each read cost more than a short
  // text's whole read.
  mutable std::unique_ptr<char[]> blobSegment;

  Firebird::IResultSet* cursor = nullptr;
  TransactionImpl* usedTransaction = nullptr;  // from Execute() to Close()
  bool eof = true;
  int64_t rowsAffected = 0;
  bool rowsAffectedUnread = false;

 private:
  void BindInput(TransactionImpl& transaction);
  void WriteParam(size_t position, const Param& param, TransactionImpl& transaction);
  void CloseCursor();
  void TraceExecute() const;
};

}  // namespace db::detail
