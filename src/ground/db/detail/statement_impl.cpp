/*
 * Carries a SQL statement from its text to its rows through Firebird's message buffers. SetSql
 * maps named parameters to positions, Prepare has the engine describe input and output, and
 * Execute binds the values and either opens a cursor or runs the statement directly. Next then
 * moves rows from the cursor into `row`, where the field readers find them. Execute registers the
 * statement with the transaction it runs in, and Close ends that tie. Engine objects are released
 * cursor first, and the statement can be prepared again after a disconnect because its SQL and
 * parameters are kept.
 */
#include "ground/db/detail/statement_impl.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/detail/transaction_impl.h"
#include "ground/db/detail/value_codec.h"
#include "ground/db/engine_watch.h"
#include "ground/values/text_basics.h"

namespace db::detail {

namespace {

constexpr unsigned DynamicCharSet = 127;  // the connection's character set
constexpr unsigned BlobSegment = 32768;
// The longest text the engine takes as a string for a text blob: it makes
// the blob itself, which spares the blob's own calls for each value.
constexpr size_t LongestTextAsString = 32765;

bool IsText(unsigned type) {
  return type == SQL_TEXT || type == SQL_VARYING;
}

// The null indicator is a two-byte flag in the message, -1 for null and 0 for a value, so a zeroed
// buffer reads as "not null".
void SetNull(unsigned char* buffer, const ColumnLayout& column, bool isNull) {
  int16_t flag = isNull ? -1 : 0;
  std::memcpy(buffer + column.nullOffset, &flag, sizeof flag);
}

// The engine type that carries a parameter's value; the engine converts it
// to the type it described for the position.
ColumnLayout LayoutFor(const Param& param, const ColumnLayout& described) {
  ColumnLayout layout = described;
  switch (param.GetKind()) {
    // A null needs no carrier type of its own: WriteParam sets the indicator and writes no value.
    case Param::Kind::Null:
      return described;
    case Param::Kind::Text:
      // A 100-byte text for a text blob goes on as a string, while one of 40000 bytes, or any text
      // for another blob subtype, keeps the blob type and makes WriteParam create the blob.
      if (described.type == SQL_BLOB && (described.subType != 1 || param.Text().size() > LongestTextAsString))
        return described;
      layout.type = SQL_VARYING;
      layout.subType = 0;
      layout.scale = 0;
      // Takes the larger of the described length and the text: for a described length of 20, a
      // 5-byte text gives 20 and a 30-byte text gives 30. The text therefore has room in the
      // message even when it is longer than the column.
      layout.length =
          std::max<unsigned>(IsText(described.type) ? described.length : 0, static_cast<unsigned>(param.Text().size()));
      layout.charSet = IsText(described.type) ? described.charSet : DynamicCharSet;
      return layout;
    case Param::Kind::Integer:
      // The offsets stay 0 here; the real ones come from the built message, through ReadLayout.
      layout = {SQL_INT64, 0, 8, param.Scale(), 0, 0, 0};
      return layout;
    case Param::Kind::Double:
      layout = {SQL_DOUBLE, 0, 8, 0, 0, 0, 0};
      return layout;
    case Param::Kind::DateTime:
      layout = {SQL_TIMESTAMP, 0, 8, 0, 0, 0, 0};
      return layout;
    case Param::Kind::Date:
      layout = {SQL_TYPE_DATE, 0, 4, 0, 0, 0, 0};
      return layout;
  }
  return described;
}

// A built layout can carry the value when it has the same engine type and,
// for text, room enough.
bool Fits(const ColumnLayout& built, const ColumnLayout& wanted) {
  // Spare room does no harm because the text's own length is written with it: a built length of 64
  // carries 10 bytes, but 65 bytes force a rebuild.
  if (wanted.type == SQL_VARYING && built.type == SQL_VARYING) {
    return built.charSet == wanted.charSet && built.length >= wanted.length;
  }
  // Types other than text must match exactly. A position that switches between null and an integer
  // can therefore cause a rebuild, since null asks for the described type.
  return built.SameShape(wanted);
}

}  // namespace

std::vector<ColumnLayout> ReadLayout(Firebird::IMessageMetadata* metadata, const DatabaseImpl& database) {
  Status status;
  unsigned count = metadata->getCount(status.get());
  database.CheckStatus(status);
  std::vector<ColumnLayout> layout(count);
  for (unsigned i = 0; i < count; ++i) {
    ColumnLayout& column = layout[i];
    column.type = metadata->getType(status.get(), i);
    column.subType = metadata->getSubType(status.get(), i);
    column.length = metadata->getLength(status.get(), i);
    column.scale = metadata->getScale(status.get(), i);
    column.charSet = metadata->getCharSet(status.get(), i);
    column.offset = metadata->getOffset(status.get(), i);
    column.nullOffset = metadata->getNullOffset(status.get(), i);
    database.CheckStatus(status);
  }
  return layout;
}

StatementImpl::StatementImpl(Statement& self, DatabaseImpl& database, Transaction* transaction)
    : self(self), database(&database), transaction(transaction) {
  database.statements.insert(this);
}

StatementImpl::~StatementImpl() {
  try {
    Close();
  } catch (const EDatabaseError&) {
    // Nothing left to report to at destruction.
  }
  // Runs even when Close threw, so the engine objects are released and the database's set does not
  // keep a dangling pointer.
  Unprepare();
  if (database) database->statements.erase(this);
}

DatabaseImpl& StatementImpl::Database() const {
  if (!database) throw EDatabaseError("The statement's database no longer exists");
  return *database;
}

TransactionImpl& StatementImpl::ChosenTransaction() const {
  // Tested before `transaction` is used: the pointer is stale by then, and falling back to the
  // default transaction would run the statement in the wrong one.
  if (transactionGone) throw EDatabaseError("The statement's transaction no longer exists", {0, 0, {}, {}, sql});
  return transaction ? transaction->Impl() : Database().self.DefaultTransaction().Impl();
}

// Builds one Param per distinct name in order of first appearance; an unnamed position gets its
// own. The names a, b, a give the params a, b and the positions 0, 1, 0. Values set for the former
// text are lost.
void StatementImpl::SetSql(std::string_view text) {
  Close();
  Unprepare();
  sql = std::string(text);
  positional = paramsFromSql ? ToPositionalSql(sql) : PositionalSql{sql, {}};
  params.clear();
  paramOfPosition.clear();
  for (const std::string& name : positional.names) {
    size_t index = params.size();
    if (!name.empty()) {
      auto it = std::find_if(params.begin(), params.end(), [&](const Param& p) { return p.Name() == name; });
      if (it != params.end()) index = static_cast<size_t>(it - params.begin());
    }
    if (index == params.size()) params.emplace_back(name);
    paramOfPosition.push_back(index);
  }
}

void StatementImpl::Prepare() {
  // A prepared statement is kept until Unprepare, so repeated executions skip the engine's
  // prepare.
  if (statement) return;
  DatabaseImpl& db = Database();
  if (sql.empty()) throw EDatabaseError("The statement has no SQL text");
  TransactionImpl& tx = ChosenTransaction();
  tx.EnsureStarted();
  db.Trace(TraceFlag::Prepare, "Prepare: " + sql);
  EngineCall call(db);
  Status status;
  Firebird::IStatement* prepared =
      db.Attachment()->prepare(status.get(), tx.Handle(), static_cast<unsigned>(positional.sql.size()),
                               positional.sql.c_str(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
  db.CheckStatus(status, sql);
  // Stored before the steps that may throw, so that the handler below can release it.
  statement = prepared;
  try {
    type = statement->getType(status.get());
    db.CheckStatus(status, sql);
    describedInput = statement->getInputMetadata(status.get());
    db.CheckStatus(status, sql);
    describedInputLayout = ReadLayout(describedInput, db);
    // BindInput uses one index for both lists, so their sizes have to agree.
    if (describedInputLayout.size() != paramOfPosition.size()) {
      throw EDatabaseError("The statement's parameters do not match its SQL text", {0, 0, {}, {}, sql});
    }
    output = statement->getOutputMetadata(status.get());
    db.CheckStatus(status, sql);
    columns = ReadLayout(output, db);
    fields.clear();
    fieldByName.clear();
    for (unsigned i = 0; i < columns.size(); ++i) {
      std::string name = output->getAlias(status.get(), i);
      db.CheckStatus(status, sql);
      fields.emplace_back(*this, i, name);
      // When two columns share an alias, emplace keeps the first; the second is reachable by index
      // only. Keys are upper case, so lookups must use upper case too.
      fieldByName.emplace(UpperCase(name), i);
    }
    unsigned length = output->getMessageLength(status.get());
    db.CheckStatus(status, sql);
    row.assign(length, 0);
    fetchBuffer.assign(length, 0);
    // Until a row arrives the fields read as null rather than as zeros.
    for (const ColumnLayout& column : columns) SetNull(row.data(), column, true);
  } catch (...) {
    // Without this a half-described statement would stay in `statement`, and the next Prepare
    // would return at once as if it were complete.
    Unprepare();
    throw;
  }
}

void StatementImpl::Unprepare() {
  // The cursor runs on the statement and must go before it.
  CloseCursor();
  auto release = [](auto*& object) {
    if (object) object->release();
    object = nullptr;
  };
  // A null `input` is also what tells BindInput to build a new message after the next Prepare.
  release(input);
  release(describedInput);
  release(output);
  release(statement);
  rowsAffectedUnread = false;
  inputLayout.clear();
  describedInputLayout.clear();
  columns.clear();
  fields.clear();
  fieldByName.clear();
}

// Expects `inputLayout` and `inputBuffer` to fit the parameter's current kind and size, which
// BindInput ensures just before.
void StatementImpl::WriteParam(size_t position, const Param& param, TransactionImpl& tx) {
  const ColumnLayout& column = inputLayout[position];
  unsigned char* target = inputBuffer.data() + column.offset;
  SetNull(inputBuffer.data(), column, param.IsNull());
  if (param.IsNull()) return;
  switch (column.type) {
    case SQL_VARYING: {
      const std::string& text = param.Text();
      uint16_t length = static_cast<uint16_t>(text.size());
      // A varying text is stored as a two-byte length followed by its bytes, with no terminator.
      std::memcpy(target, &length, sizeof length);
      std::memcpy(target + sizeof length, text.data(), text.size());
      break;
    }
    case SQL_BLOB: {
      const std::string& text = param.Text();
      ISC_QUAD id{};
      EngineCall call(Database());
      Status status;
      Firebird::IBlob* blob = Database().Attachment()->createBlob(status.get(), tx.Handle(), &id, 0, nullptr);
      Database().CheckStatus(status, sql);
      // Sends the text in pieces of at most 32768 bytes: 70000 bytes go as 32768, 32768 and 4464.
      // An empty text sends none and leaves an empty blob.
      for (size_t done = 0; done < text.size() && !status.Failed(); done += BlobSegment) {
        unsigned piece = static_cast<unsigned>(std::min<size_t>(BlobSegment, text.size() - done));
        blob->putSegment(status.get(), piece, text.data() + done);
      }
      if (status.Failed()) {
        // Cancelling uses its own status, so the failure of the write is still there to be
        // reported.
        Status cancelStatus;
        blob->cancel(cancelStatus.get());
        Database().Fail(status, sql);
      }
      blob->close(status.get());
      Database().CheckStatus(status, sql);
      // The message holds the blob's id, not its text, and gets it once the blob has been closed
      // successfully.
      std::memcpy(target, &id, sizeof id);
      Database().Trace(TraceFlag::Blob, "Blob written: " + std::to_string(text.size()) + " bytes");
      break;
    }
    case SQL_INT64: {
      int64_t value = param.Integer();
      std::memcpy(target, &value, sizeof value);
      break;
    }
    case SQL_DOUBLE: {
      double value = param.Double();
      std::memcpy(target, &value, sizeof value);
      break;
    }
    case SQL_TIMESTAMP: {
      EngineTimestamp value = ToEngineTimestamp(param.DateTime());
      ISC_TIMESTAMP stamp{value.date, value.time};
      std::memcpy(target, &stamp, sizeof stamp);
      break;
    }
    case SQL_TYPE_DATE: {
      ISC_DATE date = ToEngineTimestamp(param.DateTime()).date;
      std::memcpy(target, &date, sizeof date);
      break;
    }
    default:
      throw EDatabaseError("Parameter \"" + param.Name() + "\" cannot take this value", {0, 0, {}, {}, sql});
  }
}

// Builds the input message for the parameters' current types (rebuilt only
// when a type changes or a text outgrows its room) and fills it.
void StatementImpl::BindInput(TransactionImpl& tx) {
  const size_t count = paramOfPosition.size();
  if (count == 0) return;
  std::vector<ColumnLayout> wanted(count);
  // After Unprepare there is no message to reuse.
  bool rebuild = input == nullptr;
  for (size_t p = 0; p < count; ++p) {
    wanted[p] = LayoutFor(params[paramOfPosition[p]], describedInputLayout[p]);
    if (!rebuild && !Fits(inputLayout[p], wanted[p])) rebuild = true;
  }
  DatabaseImpl& db = Database();
  if (rebuild) {
    Status status;
    Firebird::IMetadataBuilder* builder = describedInput->getBuilder(status.get());
    db.CheckStatus(status, sql);
    for (unsigned p = 0; p < count; ++p) {
      ColumnLayout& layout = wanted[p];
      // Rounds up to a multiple of 64 when the text exceeds the described length: 70 becomes (70 +
      // 63) / 64 * 64 = 128, so later texts of up to 128 bytes need no rebuild.
      if (layout.type == SQL_VARYING && layout.length > describedInputLayout[p].length) {
        layout.length = (layout.length + 63) / 64 * 64;  // some room to grow before the next rebuild
      }
      builder->setType(status.get(), p, layout.type);
      builder->setSubType(status.get(), p, layout.subType);
      builder->setLength(status.get(), p, layout.length);
      builder->setScale(status.get(), p, layout.scale);
      builder->setCharSet(status.get(), p, layout.charSet);
      if (status.Failed()) break;
    }
    Firebird::IMessageMetadata* built = status.Failed() ? nullptr : builder->getMetadata(status.get());
    // Released before the check, which may throw.
    builder->release();
    db.CheckStatus(status, sql);
    // The old message is given up only when its successor exists, so a failed build leaves the
    // former one in place.
    if (input) input->release();
    input = built;
    // The engine decides the offsets, so the layout is read back instead of being taken from
    // `wanted`.
    inputLayout = ReadLayout(input, db);
    unsigned length = input->getMessageLength(status.get());
    db.CheckStatus(status, sql);
    inputBuffer.assign(length, 0);
  }
  // Values are written on each execution, even without a rebuild; a name used twice is written at
  // both of its positions.
  for (size_t p = 0; p < count; ++p) WriteParam(p, params[paramOfPosition[p]], tx);
}

void StatementImpl::TraceExecute() const {
  std::string text = "Execute: " + sql;
  for (const Param& param : params)
    text += "\n  " + (param.Name().empty() ? "?" : param.Name()) + " = " + param.Describe();
  database->Trace(TraceFlag::Execute, text);
}

void StatementImpl::Execute() {
  DatabaseImpl& db = Database();
  EngineCall call(db);
  if (usedTransaction) {
    // An open cursor from the last execution has to go before the statement runs again.
    CloseCursor();
  }
  Prepare();
  TransactionImpl& tx = ChosenTransaction();
  // Repeated here because Prepare returns early for a prepared statement, whose transaction may
  // have ended since.
  tx.EnsureStarted();
  // The statement may have been moved to another transaction since its last execution; the former
  // one must not keep it as a user.
  if (usedTransaction && usedTransaction != &tx) usedTransaction->RemoveUser(this);
  usedTransaction = &tx;
  tx.AddUser(this);
  tx.Touch();
  // Comes after the transaction has started, since long texts create their blobs in it.
  BindInput(tx);
  if (db.Tracing(TraceFlag::Execute)) TraceExecute();
  // A result without rows then reads as nulls, not as the previous execution's values.
  for (const ColumnLayout& column : columns) SetNull(row.data(), column, true);
  rowsAffected = 0;
  rowsAffectedUnread = false;
  Status status;
  if (IsSelect()) {
    cursor = statement->openCursor(status.get(), tx.Handle(), input, inputBuffer.data(), output, 0);
    db.CheckStatus(status, sql);
    eof = false;
    // Fetches the first row at once, so after Execute either a row is current or `eof` is set.
    Next();
    return;
  }
  // A statement that returns columns without a cursor writes its single row straight into `row`.
  // `eof` is then false until Next, finding no cursor, sets it.
  statement->execute(status.get(), tx.Handle(), input, inputBuffer.data(), columns.empty() ? nullptr : output,
                     columns.empty() ? nullptr : row.data());
  db.CheckStatus(status, sql);
  rowsAffectedUnread = true;
  eof = columns.empty();
}

int64_t StatementImpl::RowsAffected() {
  // Asks the engine once per execution and then answers from `rowsAffected`; a failed request
  // leaves the flag set, so the next call asks again.
  if (rowsAffectedUnread && statement) {
    Status status;
    rowsAffected = static_cast<int64_t>(statement->getAffectedRecords(status.get()));
    Database().CheckStatus(status, sql);
    rowsAffectedUnread = false;
  }
  return rowsAffected;
}

bool StatementImpl::Next() {
  if (!cursor) {
    eof = true;
    return false;
  }
  DatabaseImpl& db = Database();
  EngineCall call(db);
  Status status;
  int result = cursor->fetchNext(status.get(), fetchBuffer.data());
  db.CheckStatus(status, sql);
  if (usedTransaction) usedTransaction->Touch();
  if (result == Firebird::IStatus::RESULT_OK) {
    // Fetching into a second buffer and swapping on success keeps the current row intact when the
    // fetch fails or finds the end.
    row.swap(fetchBuffer);
    db.Trace(TraceFlag::Fetch, "Fetch: " + sql);
    return true;
  }
  eof = true;  // the last row stays readable
  // Only the cursor goes: `usedTransaction` stays set, so blobs of the last row can still be read.
  CloseCursor();
  return false;
}

// Does not raise when the close fails and leaves `eof` to the caller.
void StatementImpl::CloseCursor() {
  if (!cursor) return;
  Status status;
  cursor->close(status.get());
  if (status.Failed()) cursor->release();  // the handle goes either way
  cursor = nullptr;
}

void StatementImpl::Close() {
  CloseCursor();
  eof = true;
  if (TransactionImpl* tx = usedTransaction) {
    // Cleared before RemoveUser, so the tie is gone even if that call throws or leads back here.
    usedTransaction = nullptr;
    tx->RemoveUser(this);
  }
}

// Unlike Close, this does not call RemoveUser, as the transaction itself is ending.
void StatementImpl::ReleaseCursor() {
  CloseCursor();
  eof = true;
  usedTransaction = nullptr;
}

void StatementImpl::OnDisconnect() {
  ReleaseCursor();
  Unprepare();
}

void StatementImpl::OnDatabaseDestroyed() {
  OnDisconnect();
  // From here on Database() throws, and the destructor no longer touches the database's set.
  database = nullptr;
}

// Depends on the type that Prepare stored, so ask only after a Prepare.
bool StatementImpl::IsSelect() const {
  return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

bool StatementImpl::IsNull(unsigned index) const {
  int16_t flag = 0;
  std::memcpy(&flag, row.data() + columns[index].nullOffset, sizeof flag);
  return flag != 0;
}

std::string StatementImpl::ReadBlob(unsigned index) const {
  // Null and an empty blob both give an empty string; callers that must tell them apart ask
  // IsNull.
  if (IsNull(index)) return {};
  // The row holds just the blob's id, and opening it needs the transaction that the row was read
  // in.
  if (!usedTransaction) throw EDatabaseError("Field \"" + fields[index].Name() + "\": its transaction has ended");
  DatabaseImpl& db = Database();
  ISC_QUAD id;
  std::memcpy(&id, Value(index), sizeof id);
  EngineCall call(db);
  Status status;
  Firebird::IBlob* blob = db.Attachment()->openBlob(status.get(), usedTransaction->Handle(), &id, 0, nullptr);
  db.CheckStatus(status, sql);
  std::string text;
  // Left unfilled: a short text should not pay for clearing a whole segment.
  if (!blobSegment) blobSegment = std::make_unique_for_overwrite<char[]>(BlobSegment);
  char* const segment = blobSegment.get();
  for (;;) {
    unsigned got = 0;
    int result = blob->getSegment(status.get(), BlobSegment, segment, &got);
    if (status.Failed()) {
      blob->release();
      db.Fail(status, sql);
    }
    // RESULT_SEGMENT means that a stored segment was longer than the buffer and its rest follows,
    // so it is appended like a whole one. Any other result ends the blob.
    if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT) break;
    text.append(segment, got);
  }
  blob->close(status.get());
  // The text is complete by now, so a failed close costs only the release of the handle and is not
  // raised.
  if (status.Failed()) blob->release();
  db.Trace(TraceFlag::Blob, "Blob read: " + std::to_string(text.size()) + " bytes");
  return text;
}

}  // namespace db::detail
