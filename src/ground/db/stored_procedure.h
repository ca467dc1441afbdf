#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ground/db/statement.h"

namespace db {

// An executable stored procedure called by name with its inputs bound by
// name; its output parameters are the fields after ExecProc(). The input
// names come from the database's own description of the procedure.
// (A selectable procedure is read with a Statement:
// "select A, B from P(:X, :Y)".)
class StoredProcedure {
 public:
  explicit StoredProcedure(Database& database, Transaction* transaction = nullptr);
  StoredProcedure(Database& database, std::string_view procedureName, Transaction* transaction = nullptr);

  // A plain identifier (letters, digits, "_" and "$"); anything else raises.
  void SetProcedureName(std::string_view name);
  const std::string& ProcedureName() const { return name_; }
  void SetTransaction(Transaction* transaction) { statement_.SetTransaction(transaction); }

  // The input parameters in the procedure's order.
  const std::vector<std::string>& InputNames();
  Param& ParamByName(std::string_view name);
  void ExecProc();
  const Field& OutputByName(std::string_view name) const { return statement_.FieldByName(name); }
  void Close() { statement_.Close(); }

 private:
  void Describe();

  Database& database_;
  Statement statement_;
  std::string name_;
  std::vector<std::string> inputs_;
  bool described_ = false;
};

}  // namespace db
