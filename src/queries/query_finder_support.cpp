/*
 * Checks the condition first, so a refused one never reaches the storage, then counts under
 * RunSharedRead's rollback on failure.
 */
#include "queries/query_finder_support.h"

#include "queries/query_enumerator.h"
#include "queries/query_fragments.h"

int32_t CountQueryRows(TStorageCore& storage, std::string_view object, const std::string& where, bool existsOnly) {
  CheckQueryFragment(where, "condition");
  int32_t count = 0;
  RunSharedRead(storage, [&] { count = storage.CountRows(object, where, existsOnly); });
  return count;
}
