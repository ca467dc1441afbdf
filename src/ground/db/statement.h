#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ground/db/field.h"
#include "ground/db/param.h"

namespace db {

class Database;
class Transaction;
namespace detail {
struct StatementImpl;
}

// One SQL statement: prepared once, executed as often as needed.
//
// Parameters are written ":NAME" (case-insensitive; a name used twice is one
// parameter) or "?" (reached by position only). A select opens a forward
// cursor on Execute() and stands on its first row; Next() moves on and
// answers false at the end, where the last row stays readable:
//
//   Statement q(db, "select NAME, AMOUNT from PAYMENTS where PARCEL = :parcel");
//   q.ParamByName("PARCEL").SetString("12-345");
//   for (q.Execute(); !q.Eof(); q.Next()) use(q.FieldByName("amount").AsCurrency());
//
// EXECUTE PROCEDURE gives its output parameters as the fields of one row.
// The statement uses its transaction from Execute() until Close() (or the
// next Execute() or its destruction); then the transaction's auto stop
// action applies. Without a transaction of its own it uses the
// connection's default transaction.
class Statement {
 public:
  explicit Statement(Database& database, Transaction* transaction = nullptr);
  Statement(Database& database, std::string_view sql, Transaction* transaction = nullptr);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void SetSql(std::string_view sql);
  const std::string& Sql() const;
  // With the check off (it is on by default) the text reaches the engine as
  // written: ":NAME" is not a parameter, and a ":" goes to the server
  // unchanged. Takes effect from the next SetSql.
  void SetParamCheck(bool check);
  bool ParamCheck() const;
  void SetTransaction(Transaction* transaction);
  Transaction& GetTransaction() const;

  void Prepare();
  bool Prepared() const;

  size_t ParamCount() const;
  Param& Params(size_t index);
  // Unknown names raise EDatabaseError naming the parameter.
  Param& ParamByName(std::string_view name);
  Param* FindParam(std::string_view name);

  void Execute();
  bool Next();
  bool Eof() const;
  void Close();
  // Runs a literal statement that yields no rows: closes, takes `sql`,
  // executes it and closes again, also when it fails.
  void ExecuteText(std::string_view sql);
  // Rows inserted, updated or deleted by the last Execute().
  int64_t RowsAffected() const;

  size_t FieldCount() const;
  const Field& Fields(size_t index) const;
  // Unknown names raise EDatabaseError naming the field.
  const Field& FieldByName(std::string_view name) const;
  const Field* FindField(std::string_view name) const;

  detail::StatementImpl& Impl() const { return *impl_; }

 private:
  std::unique_ptr<detail::StatementImpl> impl_;
};

}  // namespace db
