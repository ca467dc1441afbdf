/*
 * Brackets the security module's work with explicit starts and commits, and binds text parameters
 * by name for statements run inside a transaction the caller manages.
 */
#include "foundation/services/security/auth_transactions.h"

#include "ground/db/statement.h"
#include "ground/db/transaction.h"

std::unique_ptr<db::Transaction> NewAuthTransaction(db::Database& connection) {
  auto transaction = std::make_unique<db::Transaction>(connection);
  transaction->SetParams({"read_committed", "rec_version", "nowait"});
  transaction->SetAutoStopAction(db::TransactionAction::None);
  return transaction;
}

void StartTransaction(db::Transaction& transaction) {
  // Changes still pending in the transaction are committed, not rolled back, before the restart.
  CommitTransaction(transaction);
  transaction.Start();
}

void CommitTransaction(db::Transaction& transaction) {
  if (transaction.Active()) transaction.Commit();
}

void ReadCommitted(db::Transaction& transaction, const std::function<void()>& work) {
  StartTransaction(transaction);
  try {
    work();
  } catch (...) {
    // Statements that succeeded before the failure are therefore kept. Should this commit throw,
    // its error replaces the one from the work.
    CommitTransaction(transaction);
    throw;
  }
  CommitTransaction(transaction);
}

void SetAuthParams(db::Statement& statement, TAuthParams params) {
  for (const auto& [name, value] : params) statement.ParamByName(name).SetString(value);
}

void ExecuteAuthSql(db::Database& connection, db::Transaction& transaction, std::string_view sql, TAuthParams params) {
  db::Statement statement(connection, sql, &transaction);
  SetAuthParams(statement, params);
  statement.Execute();
}
