#include "data/dictionary/order_by_clause.h"

#include <vector>

#include "ground/values/text_basics.h"

namespace {

// The items between commas that stand outside quotes and parentheses.
std::vector<std::string> SplitItems(std::string_view text) {
  std::vector<std::string> items(1);
  char quote = 0;
  int depth = 0;
  for (char ch : text) {
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '\'' || ch == '"') {
      quote = ch;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')' && depth > 0) {
      --depth;
    } else if (ch == ',' && depth == 0) {
      items.emplace_back();
      continue;
    }
    items.back() += ch;
  }
  return items;
}

// Lower-case outside quotes, so quoted literals and identifiers keep their meaning.
std::string LowerOutsideQuotes(std::string_view item) {
  std::string lowered;
  char quote = 0;
  for (char ch : item) {
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '\'' || ch == '"') {
      quote = ch;
    } else {
      ch = AsciiLower(ch);
    }
    lowered += ch;
  }
  return lowered;
}

// Drops the word "asc" (a blank before it, the end or a blank after it)
// wherever it stands outside quotes.
std::string WithoutAsc(const std::string& item) {
  std::string result;
  char quote = 0;
  for (std::size_t i = 0; i < item.size(); ++i) {
    const char ch = item[i];
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '\'' || ch == '"') {
      quote = ch;
    } else if (ch == ' ' && item.compare(i, 4, " asc") == 0 &&
               (i + 4 == item.size() || IsBlankOrControl(item[i + 4]))) {
      i += 3;
      continue;
    }
    result += ch;
  }
  return result;
}

}  // namespace

std::string CleanedOrderByClause(std::string_view orderBy) {
  std::vector<std::string> items;
  for (const std::string& raw : SplitItems(orderBy)) {
    std::string item = Trim(WithoutAsc(Trim(LowerOutsideQuotes(raw))));
    if (!item.empty()) items.push_back(std::move(item));
  }
  std::string cleaned;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i + 1 < items.size() && items[i] == items[i + 1]) continue;
    if (!cleaned.empty()) cleaned += ',';
    cleaned += items[i];
  }
  return cleaned;
}
