#pragma once

// Base of the generated table writers: PrimeUpdates prepares the rows (draws
// generator keys), ApplyUpdates writes them.
class TCustomModelMutator {
 public:
  virtual ~TCustomModelMutator() = default;

  virtual void PrimeUpdates() {}
  virtual void ApplyUpdates() = 0;
};
