#pragma once

#include <cstdint>

// Hands out the negative keys that tie a row to its copies: -1, -2, ... for
// the life of the process, never reused. Main thread only; takes no lock.
class TSyncKeyIDGenerator {
 public:
  explicit TSyncKeyIDGenerator(int32_t counter = 0) : counter_(counter) {}

  // The counter less one. Raises std::overflow_error past the smallest int32.
  int32_t NextId();

 private:
  int32_t counter_;
};

// The one generator of the process.
TSyncKeyIDGenerator& SyncKeyIDGenerator();
