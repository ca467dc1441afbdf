#pragma once

#include <memory>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "data/storage/storage.h"

// Runs work with a statement in a transaction of its own beside the
// storage's, committed at the end; rolled back when work fails.
template <class Work>
void InOwnTransaction(TStorage& storage, Work&& work) {
  std::unique_ptr<db::Transaction> transaction = storage.GetNewTransaction();
  transaction->SetAutoStopAction(db::TransactionAction::None);
  transaction->Start();
  std::unique_ptr<db::Statement> query = storage.GetNewQuery(transaction.get());
  work(*query);
  query->Close();
  transaction->Commit();
}
