#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ground/values/tdatetime.h"

class TCustomModels;

// What the row collections need of the storage that owns the tables' caches.
// The storage lives above the row models, so they reach it through this
// interface and the process-wide pointer below. Tables are named as in the
// database, upper case ("PARCELNOTES", "SY_EVT_ENTRIES").
class ITableCacheOwner {
 public:
  virtual ~ITableCacheOwner() = default;

  // The storage's working cache and as-read cache of the table; null while
  // the storage holds none (closed, or a table it does not know).
  virtual TCustomModels* WorkingCache(std::string_view table) = 0;
  virtual TCustomModels* AsReadCache(std::string_view table) = 0;

  // Lowers the table's temporary-key counter by one and gives the new value:
  // -1, -2, ... per table for the life of the storage (Gen_<Stem>_ID). Raises
  // std::overflow_error past the smallest 32-bit integer.
  virtual int32_t NextTemporaryId(std::string_view table) = 0;

  // The database user of the storage's connection (column defaults).
  virtual std::string CurrentUser() = 0;

  // The workstation's current date and time (column defaults).
  virtual TDateTime Now() = 0;
};

// The owner of the process's table caches, or null when none is installed.
ITableCacheOwner* TableCacheOwner();

// Installs (or, with null, removes) the owner; the caller keeps ownership.
void SetTableCacheOwner(ITableCacheOwner* owner);
