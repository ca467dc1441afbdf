/*
 * Builds SELECT statements as lists of lines from a query object's name and key columns plus text
 * handed in by the caller. The paged statements go through QueryPageLinesWithWhere, which checks
 * the order, adds the key as tie-break and limits the rows; a keyed page first places its boundary
 * condition in the where template. Nothing is executed here, and of the caller's text only the
 * order is checked for forbidden SQL.
 */
#include "data/queries/query_statements.h"

#include <stdexcept>

#include "data/dictionary/order_by_clause.h"
#include "data/queries/query_fragments.h"
#include "data/storage/dao_utils.h"

std::vector<std::string> QueryAllLines(const TQueryObject& object) {
  return {"select *", "  from " + std::string(object.Name)};
}

// The tail must bring its own from clause, as none is written here.
std::vector<std::string> QuerySqlLines(const TQueryObject& object, const std::string& tail) {
  return {"       select " + std::string(object.Name) + ".* ", tail};
}

std::vector<std::string> QueryPKLines(const TQueryObject& object, const std::vector<std::string>& keyLiterals) {
  // The loop below pairs literals and columns by index, so the counts must agree. Columns YR and
  // ID with literals 2024 and 7 give " where YR = 2024" and "   and ID = 7".
  if (keyLiterals.size() != object.KeyColumns.size())
    throw std::invalid_argument("The key of " + std::string(object.Name) + " has " +
                                std::to_string(object.KeyColumns.size()) + " columns.");
  std::vector<std::string> lines{"select *", "  from " + std::string(object.Name)};
  for (std::size_t i = 0; i < keyLiterals.size(); ++i)
    lines.push_back((i == 0 ? " where " : "   and ") + std::string(object.KeyColumns[i]) + " = " + keyLiterals[i]);
  return lines;
}

std::vector<std::string> QueryFilterLines(const TQueryObject& object, const std::string& where) {
  std::vector<std::string> lines{"       select " + std::string(object.Name) + ".* ",
                                 "         from " + std::string(object.Name)};
  if (!where.empty()) lines.push_back("      where (" + where + ")");
  return lines;
}

namespace {

// The key term sorts descending for these pages, so with no caller order "select first N" takes
// the rows nearest the end or the boundary key, and they arrive in reverse.
bool IsBackwardPage(TQueryPage page) {
  return page == TQueryPage::Last || page == TQueryPage::Prior;
}

std::vector<std::string> QueryPageLinesWithWhere(const TQueryObject& object, TQueryPage page, int32_t count,
                                                 const std::string& where, const std::string& order) {
  std::vector<std::string> lines{"       select first " + std::to_string(count) + " *",
                                 "         from " + std::string(object.Name)};
  if (!where.empty()) lines.push_back("      where (" + where + ")");
  CheckQueryOrder(order);
  lines.push_back("        order by ");
  // Only the key term follows the page's direction; the caller's own terms stay as given.
  lines.push_back("        " + QueryOrderClause(order, QueryKeyOrderTerm(object, IsBackwardPage(page))));
  return lines;
}

}  // namespace

std::vector<std::string> QueryPageLines(const TQueryObject& object, TQueryPage page, int32_t count,
                                        const std::string& where, const std::string& order) {
  return QueryPageLinesWithWhere(object, page, count, where, order);
}

std::vector<std::string> QueryKeyedPageLines(const TQueryObject& object, TQueryPage page,
                                             const std::string& keyLiteral, int32_t count,
                                             const std::string& whereTemplate, const std::string& order) {
  // For key 42 on column ID, Next gives "((ID > 42))" and Prior "((ID < 42))", so the boundary row
  // itself is left out. The object must have at least one key column.
  const std::string condition = "((" + std::string(object.KeyColumns.front()) +
                                (IsBackwardPage(page) ? " < " : " > ") + keyLiteral + "))";
  return QueryPageLinesWithWhere(object, page, count, QueryKeyedWhere(whereTemplate, condition), order);
}

std::string QueryKeyOrderTerm(const TQueryObject& object, bool descending) {
  std::string term;
  for (std::string_view column : object.KeyColumns) {
    if (!term.empty()) term += " , ";
    term += std::string(object.Name) + "." + std::string(column) + (descending ? " desc" : "");
  }
  return term + "  ";
}

std::string QueryOrderClause(const std::string& order, const std::string& keyTerm) {
  if (order.empty()) return CleanedOrderByClause(keyTerm);
  // With key term "T.ID", the order "T.ID desc" is kept alone, while "NAME" becomes "NAME,T.ID"
  // before cleaning.
  if (TDAOUtils::SortingByPK(order, keyTerm)) return CleanedOrderByClause(order);
  return CleanedOrderByClause(order + "," + keyTerm);
}

std::string QueryKeyedWhere(const std::string& whereTemplate, const std::string& condition) {
  if (whereTemplate.empty()) return condition;
  std::string where;
  int slots = 0;
  for (std::size_t i = 0; i < whereTemplate.size(); ++i) {
    const char ch = whereTemplate[i];
    if (ch != '%') {
      where += ch;
      continue;
    }
    // A lone "%" at the end has no next character and is refused below.
    const char next = i + 1 < whereTemplate.size() ? whereTemplate[i + 1] : '\0';
    if (next == '%') {
      where += '%';
    } else if (next == 's' && ++slots == 1) {
      where += condition;
    } else {
      throw std::invalid_argument("The page condition \"" + whereTemplate + "\" must hold exactly one %s.");
    }
    // Steps over the directive's second character, so "A like 'x%%' and %s" becomes "A like 'x%'
    // and " plus the condition.
    ++i;
  }
  // A second slot was refused in the loop; this catches a template with none.
  if (slots != 1) throw std::invalid_argument("The page condition \"" + whereTemplate + "\" must hold exactly one %s.");
  return where;
}
