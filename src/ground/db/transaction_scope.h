#pragma once

#include "ground/db/transaction.h"

namespace db {

// One unit of work applied whole or not at all: starts the transaction unless
// it is already active and, unless Commit ran, rolls it back when the scope
// is left. A failing rollback is passed over, so the error that left the
// scope is the one reported (the engine drops the unit with the connection).
class TransactionScope {
 public:
  explicit TransactionScope(Transaction& transaction) : transaction_(transaction) {
    if (!transaction_.Active()) transaction_.Start();
  }
  ~TransactionScope() {
    if (committed_ || !transaction_.Active()) return;
    try {
      transaction_.Rollback();
    } catch (...) {
    }
  }
  TransactionScope(const TransactionScope&) = delete;
  TransactionScope& operator=(const TransactionScope&) = delete;

  void Commit() {
    transaction_.Commit();
    committed_ = true;
  }

 private:
  Transaction& transaction_;
  bool committed_ = false;
};

}  // namespace db
