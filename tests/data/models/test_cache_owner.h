#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/dictionary/table_cache_owner.h"
#include "data/models/table_models.h"

// A stand-in for the storage: the two caches of every base table (created on
// first use from the table registry), per-table temporary keys and a fixed
// user and clock. Installed as the process's owner for its lifetime.
class TTestCacheOwner : public ITableCacheOwner {
 public:
  static constexpr const char* User = "TAXCLERK";

  TTestCacheOwner();
  ~TTestCacheOwner() override;

  TCustomModels* WorkingCache(std::string_view table) override;
  TCustomModels* AsReadCache(std::string_view table) override;
  int32_t NextTemporaryId(std::string_view table) override;
  std::string CurrentUser() override { return User; }
  TDateTime Now() override { return FNow; }

  // The working cache, typed.
  template <class Collection>
  Collection& Working() {
    return static_cast<Collection&>(*WorkingCache(Collection::Table));
  }

  void SetNow(TDateTime now) { FNow = now; }
  void SetCounter(std::string_view table, int32_t value) { FCounters[std::string(table)] = value; }

 private:
  struct Caches {
    std::unique_ptr<TTableModels> AsRead;
    std::unique_ptr<TTableModels> Working;
  };
  Caches* CachesOf(std::string_view table);

  std::map<std::string, Caches, std::less<>> FCaches;
  std::map<std::string, int32_t, std::less<>> FCounters;
  TDateTime FNow;
  ITableCacheOwner* FPrevious;
};
