/*
 * Runs the finders' row count as a shared read and checks the SQL fragments that callers supply.
 * Each check hands back the reference it was given, so the argument must outlive the use of the
 * result.
 */
#include "data/queries/query_finder_support.h"

#include "data/queries/query_enumerator.h"
#include "data/queries/query_statements.h"

int32_t CountQueryRows(TStorageCore& storage, std::string_view object, const std::string& where, bool existsOnly) {
  int32_t count = 0;
  RunSharedRead(storage, [&] { count = storage.CountRows(object, where, existsOnly); });
  return count;
}

const std::string& CheckedQueryCondition(TStorageCore& storage, std::string_view object, const std::string& where) {
  CheckFilterFragment(where, storage.FragmentNames(object));
  return where;
}

const std::string& CheckedQueryWhereTemplate(TStorageCore& storage, std::string_view object,
                                             const std::string& whereTemplate) {
  // "1 = 1" fills the key condition's place for the check only; the template is returned with its
  // placeholder intact.
  CheckFilterFragment(QueryKeyedWhere(whereTemplate, "1 = 1"), storage.FragmentNames(object));
  return whereTemplate;
}

const std::string& CheckedQueryTail(TStorageCore& storage, std::string_view object, const std::string& tail) {
  CheckSelectTail(tail, storage.FragmentNames(object));
  return tail;
}
