#pragma once

#include "data/storage/storage_core.h"

// "Start, apply on success, cancel and re-raise on any error" by
// construction: the guard starts the work and cancels it in its destructor
// unless Apply() succeeded, so no error path leaves the transaction open.
//
//   TProcedureWork work(Storage());
//   Storage().SomeProcedure(...);
//   work.Apply();
class TProcedureWork {
 public:
  // Starts a procedure bracket; `clearModels` is passed to the apply or cancel.
  explicit TProcedureWork(TStorageCore& storage, bool clearModels = false);
  ~TProcedureWork();
  TProcedureWork(const TProcedureWork&) = delete;
  TProcedureWork& operator=(const TProcedureWork&) = delete;

  // Commits. A failed commit has rolled back already; the guard is done
  // either way and keeps the models.
  void Apply();

 private:
  TStorageCore& storage_;
  bool clearModels_;
  bool done_ = false;
};

// A unit of work over the table caches. Apply() writes and commits it; after
// a failed Apply() the edits are still cached and Apply() may run again. The
// destructor cancels (drops every cached edit) unless an Apply() succeeded.
class TUnitOfWork {
 public:
  explicit TUnitOfWork(TStorageCore& storage);
  ~TUnitOfWork();
  TUnitOfWork(const TUnitOfWork&) = delete;
  TUnitOfWork& operator=(const TUnitOfWork&) = delete;

  void Apply();

 private:
  TStorageCore& storage_;
  bool applied_ = false;
};
