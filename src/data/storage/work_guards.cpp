/*
 * Ties work on a TStorageCore to a scope: the constructor starts it and the destructor cancels it
 * unless a flag says it is finished. A failing cancel is only logged, because a destructor must
 * not throw.
 */
#include "data/storage/work_guards.h"

#include "foundation/services/logging/log_file.h"

TProcedureWork::TProcedureWork(TStorageCore& storage, bool clearModels) : storage_(storage), clearModels_(clearModels) {
  storage_.StartProcedures();
}

TProcedureWork::~TProcedureWork() {
  if (done_) return;
  try {
    storage_.CancelProcedures(clearModels_);
  } catch (const std::exception& error) {
    LogException(error);
  }
}

void TProcedureWork::Apply() {
  // Set first, so a throwing apply is not followed by a cancel.
  done_ = true;
  storage_.ApplyProcedures(clearModels_);
}

TUnitOfWork::TUnitOfWork(TStorageCore& storage) : storage_(storage) {
  storage_.StartUpdates();
}

TUnitOfWork::~TUnitOfWork() {
  if (applied_) return;
  try {
    storage_.CancelUpdates();
  } catch (const std::exception& error) {
    LogException(error);
  }
}

void TUnitOfWork::Apply() {
  storage_.ApplyUpdates();
  applied_ = true;
}
