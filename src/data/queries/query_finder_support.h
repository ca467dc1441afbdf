#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/services/model/custom_models.h"
#include "data/storage/storage_core.h"

// What the generated finders share. The collection goes on the model heap
// before the enumerator runs, so a failed read leaves it there, partly
// filled, until the heap is cleared.
template <class Collection, class MakeEnumerator>
Collection* LoadQueryOnHeap(TStorageCore& storage, TModelFactory rowClass, bool atFront, MakeEnumerator make) {
  Collection* rows = storage.ModelHeap().Keep(std::make_unique<Collection>(rowClass));
  make()->LoadInto(rows, atFront);
  return rows;
}

// A filter's collection off the heap belongs to the caller once loaded; a
// failed read frees it.
template <class Collection, class MakeEnumerator>
Collection* LoadQueryFilter(TStorageCore& storage, TModelFactory rowClass, bool onHeap, MakeEnumerator make) {
  if (onHeap) return LoadQueryOnHeap<Collection>(storage, rowClass, false, make);
  auto rows = std::make_unique<Collection>(rowClass);
  make()->LoadInto(rows.get(), false);
  return rows.release();
}

// The storage's count over the object, after the condition's fragment check.
int32_t CountQueryRows(TStorageCore& storage, std::string_view object, const std::string& where, bool existsOnly);

// The one check of what a caller hands a finder of the object, before it
// reaches a statement (data/dictionary/sql_fragment_check.h): a condition, a where
// template of a keyed page (its "%s" standing for the key condition) and the
// text after "select <object>.*". Each comes back unchanged.
const std::string& CheckedQueryCondition(TStorageCore& storage, std::string_view object, const std::string& where);
const std::string& CheckedQueryWhereTemplate(TStorageCore& storage, std::string_view object,
                                             const std::string& whereTemplate);
const std::string& CheckedQueryTail(TStorageCore& storage, std::string_view object, const std::string& tail);
