#include "data/storage/storage_access.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "foundation/services/eventlog/storage_logger.h"
#include "data/storage/storage.h"
#include "data/storage/table_readers.h"
#include "data/storage/table_writers.h"

namespace {

std::unique_ptr<TStorage> theStorage;
std::unique_ptr<TStorageLogger> theDefaultLogger;
int32_t unitStarts = 0;

}  // namespace

TStorage* Storage() {
  return theStorage.get();
}

TStorage& RequiredStorage() {
  if (!theStorage) throw std::logic_error("The tax storage is not started");
  return *theStorage;
}

bool TaxDatabaseOpen() {
  return theStorage != nullptr && theStorage->Active();
}

IQorLogger* DefaultLogger() {
  return theDefaultLogger.get();
}

void StartStorageUnit() {
  if (unitStarts-- != 0) return;
  RegisterTableReaders();
  RegisterTableWriters();
  theStorage = std::make_unique<TStorage>();
  theDefaultLogger = std::make_unique<TStorageLogger>(theStorage->Database());
}

void EndStorageUnit() {
  if (++unitStarts != 0) return;
  theDefaultLogger.reset();
  theStorage.reset();
}
