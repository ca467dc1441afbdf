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
  virtual void ApplyUpdates() = 0;
  // A writer that does not split its work writes everything in
  // ApplyInsertsAndUpdates.
  virtual void ApplyDeletes() {}
  virtual void ApplyInsertsAndUpdates() { ApplyUpdates(); }
};
