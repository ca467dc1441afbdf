#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the statements of one query object are built from.
struct TQueryObject {
  std::string_view Name;  // the view or table as the database names it
  // The key columns of CreatePK and of the page order, in key order; the
  // keyset condition of next and prior pages uses the first.
  std::vector<std::string_view> KeyColumns;
};

enum class TQueryPage { First, Last, Next, Prior };

// The statement lines of the enumerator constructors. Caller fragments go in
// unchanged, checked before by the finders' one check (query_finder_support.h);
// key literals come rendered by the key column's domain.
std::vector<std::string> QueryAllLines(const TQueryObject& object);
std::vector<std::string> QuerySqlLines(const TQueryObject& object, const std::string& tail);
// One literal per key column, in key order.
std::vector<std::string> QueryPKLines(const TQueryObject& object, const std::vector<std::string>& keyLiterals);
std::vector<std::string> QueryFilterLines(const TQueryObject& object, const std::string& where);
// A first or last page: `where` is written as passed.
std::vector<std::string> QueryPageLines(const TQueryObject& object, TQueryPage page, int32_t count,
                                        const std::string& where, const std::string& order);
// A next or prior page from the boundary key: the keyset condition takes the
// one "%s" of the where template.
std::vector<std::string> QueryKeyedPageLines(const TQueryObject& object, TQueryPage page,
                                             const std::string& keyLiteral, int32_t count,
                                             const std::string& whereTemplate, const std::string& order);

// "OBJECT.COLUMN  ", or "OBJECT.COLUMN desc  " descending; key columns joined by " , ".
std::string QueryKeyOrderTerm(const TQueryObject& object, bool descending);
// The caller's order with the key term as the last tie-break (unless the
// order already sorts by the key), normalised by CleanedOrderByClause.
std::string QueryOrderClause(const std::string& order, const std::string& keyTerm);
// The where template with `condition` in its one "%s" ("%%" is a percent
// sign). A template with no "%s", a second one or any other directive raises
// std::invalid_argument naming it: a lost keyset condition would serve the
// first page again.
std::string QueryKeyedWhere(const std::string& whereTemplate, const std::string& condition);
