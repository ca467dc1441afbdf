#pragma once

// Base of the generated table writers: PrimeUpdates prepares the rows (draws
// generator keys), ApplyUpdates writes them: the deletions, then the inserts
// and updates. A storage that writes several related tables calls the two
// halves separately, deletions child table first, the rest parent first.
// A writer leaves its caches as they are: when the work fails and is rolled
// back, the same writing can run again.
class TCustomModelMutator {
 public:
  virtual ~TCustomModelMutator() = default;

  virtual void PrimeUpdates() {}
  // Raises when a pending change must not be written. A storage that writes
  // several tables checks them all, once primed, before it writes any.
  virtual void CheckUpdates() {}
  virtual void ApplyUpdates() = 0;
  // A writer that does not split its work writes everything in
  // ApplyInsertsAndUpdates.
  virtual void ApplyDeletes() {}
  virtual void ApplyInsertsAndUpdates() { ApplyUpdates(); }
};
