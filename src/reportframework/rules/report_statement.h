#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

namespace db {
class Database;
class Statement;
class Transaction;
}  // namespace db

// One value of a report statement's parameter: null until set.
class TReportParam {
 public:
  enum class Kind { Null, Text, Integer, Money, Date };

  explicit TReportParam(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void Clear() { kind_ = Kind::Null; }
  bool IsNull() const { return kind_ == Kind::Null; }
  Kind GetKind() const { return kind_; }
  // A text that is a whole date as a clerk types it (M/d/yyyy) is bound as
  // 'yyyy-mm-dd'; any other text as it is.
  void SetString(const std::string& value);
  void SetInteger(int64_t value);
  void SetCurrency(Currency value);
  void SetDate(TDateTime value);
  // The value as the statement binds it ("" when null).
  std::string AsText() const;

 private:
  std::string name_;
  Kind kind_ = Kind::Null;
  std::string text_;
  int64_t integer_ = 0;
  Currency money_;
  TDateTime date_ = 0;

  friend class TReportStatement;
};

// The SQL of a report run and its ":Name" parameters, by name in any case,
// each null until set. Prepared against a database only when it runs.
class TReportStatement {
 public:
  // Takes the parameters from the text (quoted texts skipped); values of
  // names the text still holds are kept.
  void SetSql(const std::string& sql);
  const std::string& Sql() const { return sql_; }
  void Clear() { SetSql(""); }

  size_t ParamCount() const { return params_.size(); }
  TReportParam& Params(size_t index) { return params_.at(index); }
  const TReportParam& Params(size_t index) const { return params_.at(index); }
  // Raises naming the parameter when the statement has none of that name.
  TReportParam& ParamByName(const std::string& name);
  // Trimmed names, any case; nullptr when there is none.
  TReportParam* FindParam(const std::string& name);
  const TReportParam* FindParam(const std::string& name) const;
  // Every parameter null.
  void ClearParameters();

  // The SQL with each ":Name" replaced by its value: null, or the text,
  // quoted when it is text.
  std::string TraceText() const;

  // A statement prepared in the transaction with every parameter bound.
  std::unique_ptr<db::Statement> Open(db::Database& database, db::Transaction& transaction) const;

 private:
  std::string sql_;
  std::vector<TReportParam> params_;
};

// Sends the prefix and the statement's SQL with its values inlined to the trace.
void TraceQuerySQL(const std::string& prefix, const TReportStatement& query);
