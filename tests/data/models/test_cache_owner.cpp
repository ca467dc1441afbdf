/*
 * Keeps, for each table asked for, a pair of collections made together on first request, and
 * counts temporary keys downwards per table. The constructor puts the object in place as the
 * process's cache owner and the destructor restores the one before it, so several of these must be
 * destroyed in the reverse order of their creation.
 */
#include "test_cache_owner.h"

#include <stdexcept>

#include "data/models/table_model_registry.h"

TTestCacheOwner::TTestCacheOwner() : FNow(EncodeDateTime(2026, 3, 14, 14, 35, 0, 0)), FPrevious(TableCacheOwner()) {
  SetTableCacheOwner(this);
}

TTestCacheOwner::~TTestCacheOwner() {
  // Caches go first: freeing them must not reach an owner that is gone.
  FCaches.clear();
  SetTableCacheOwner(FPrevious);
}

TTestCacheOwner::Caches* TTestCacheOwner::CachesOf(std::string_view table) {
  auto found = FCaches.find(table);
  if (found != FCaches.end()) return &found->second;
  const TTableModelInfo* info = FindTableModelInfo(table);
  // A table that the registry does not know has no caches, and both cache getters then return
  // null.
  if (info == nullptr) return nullptr;
  Caches caches{info->CreateCollection(info->DefaultRowClass()), info->CreateCollection(info->DefaultRowClass())};
  // Elements of a std::map do not move, so this pointer stays valid while other tables are added.
  return &FCaches.emplace(std::string(table), std::move(caches)).first->second;
}

TCustomModels* TTestCacheOwner::WorkingCache(std::string_view table) {
  Caches* caches = CachesOf(table);
  return caches ? caches->Working.get() : nullptr;
}

TCustomModels* TTestCacheOwner::AsReadCache(std::string_view table) {
  Caches* caches = CachesOf(table);
  return caches ? caches->AsRead.get() : nullptr;
}

int32_t TTestCacheOwner::NextTemporaryId(std::string_view table) {
  // A table's first use starts the counter at 0, so its keys run -1, -2 and so on.
  int32_t& counter = FCounters[std::string(table)];
  // One step below INT32_MIN would be signed overflow, which is undefined, so it is refused
  // beforehand.
  if (counter == INT32_MIN) throw std::overflow_error("Integer overflow");
  return --counter;
}
