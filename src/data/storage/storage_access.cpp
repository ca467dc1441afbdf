#include "data/storage/storage_access.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "data/storage/storage.h"
#include "data/storage/table_readers.h"
#include "data/storage/table_writers.h"
#include "foundation/services/eventlog/storage_logger.h"
#include "ground/db/event_dispatcher.h"

namespace {

// The storage and its logger, torn down at exit (when the program did not
// end the unit) before the dispatcher their connection's timers run on: the
// dispatcher is made first, so it is destroyed after them.
struct TStorageUnit {
  std::unique_ptr<TStorage> storage;
  std::unique_ptr<TStorageLogger> logger;
  ~TStorageUnit() {
    logger.reset();
    storage.reset();
  }
};

TStorageUnit& Unit() {
  db::MainDispatcher();
  static TStorageUnit unit;
  return unit;
}

int32_t unitStarts = 0;

}  // namespace

TStorage* Storage() {
  return Unit().storage.get();
}

TStorage& RequiredStorage() {
  if (!Unit().storage) throw std::logic_error("The tax storage is not started");
  return *Unit().storage;
}

bool TaxDatabaseOpen() {
  return Unit().storage != nullptr && Unit().storage->Active();
}

IQorLogger* DefaultLogger() {
  return Unit().logger.get();
}

void StartStorageUnit() {
  if (unitStarts-- != 0) return;
  RegisterTableReaders();
  RegisterTableWriters();
  TStorageUnit& unit = Unit();
  unit.storage = std::make_unique<TStorage>();
  unit.logger = std::make_unique<TStorageLogger>(unit.storage->Database());
}

void EndStorageUnit() {
  if (++unitStarts != 0) return;
  Unit().logger.reset();
  Unit().storage.reset();
}
