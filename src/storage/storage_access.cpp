/*
 * Holds one shared storage object that lives from the first start to the matching last end.
 */
#include "storage/storage_access.h"

#include <cstdint>
#include <memory>

#include "storage/storage.h"

namespace {

std::unique_ptr<TStorage> theStorage;
// Counts downwards: two nested starts give -1 and -2, and the storage goes when the ends bring it
// back to 0.
int32_t unitStarts = 0;

}  // namespace

TStorage* Storage() {
  return theStorage.get();
}

void StartStorageUnit() {
  if (unitStarts-- == 0) theStorage = std::make_unique<TStorage>();
}

void EndStorageUnit() {
  if (++unitStarts == 0) theStorage.reset();
}
