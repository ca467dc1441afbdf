/*
 * Counts downwards from the start value, checking the limit before the decrement because signed
 * overflow is undefined.
 */
#include "foundation/services/model/sync_key_generator.h"

#include <limits>
#include <stdexcept>

int32_t TSyncKeyIDGenerator::NextId() {
  if (counter_ == std::numeric_limits<int32_t>::min()) throw std::overflow_error("Integer overflow");
  return --counter_;
}

TSyncKeyIDGenerator& SyncKeyIDGenerator() {
  static TSyncKeyIDGenerator generator;
  return generator;
}
