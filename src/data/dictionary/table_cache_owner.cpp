/*
 * Keeps one process-wide pointer without owning it, null until an owner is set.
 */
#include "data/dictionary/table_cache_owner.h"

namespace {

ITableCacheOwner* installedOwner = nullptr;

}  // namespace

ITableCacheOwner* TableCacheOwner() {
  return installedOwner;
}

void SetTableCacheOwner(ITableCacheOwner* owner) {
  installedOwner = owner;
}
