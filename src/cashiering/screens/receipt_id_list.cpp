/*
 * Turns the text of receipt ids into numbers, and the numbers into an SQL condition that selects
 * those receipts.
 */
#include "cashiering/screens/receipt_id_list.h"

#include <algorithm>
#include <charconv>

#include "data/dictionary/domain_renderers.h"
#include "reportframework/rules/key_list_sql.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/text_basics.h"

std::vector<int32_t> ParseReceiptIDs(const std::string& text) {
  std::vector<int32_t> ids;
  if (Trim(text).empty()) return ids;
  size_t start = 0;
  for (;;) {
    // Without a further comma, find gives npos, which min cuts to the text's end; that marks the
    // last item.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = Trim(std::string_view(text).substr(start, comma - start));
    int32_t id = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), id);
    // The whole item must be a number that fits: "12x", "1,,2" and a trailing comma all throw.
    if (item.empty() || error != std::errc() || end != item.data() + item.size())
      throw EAssertionFailed("Malformed receipt id list: " + text);
    ids.push_back(id);
    if (comma == text.size()) return ids;
    start = comma + 1;
  }
}

std::string ReceiptIDsCondition(const std::vector<int32_t>& ids, int32_t tempDataID) {
  // An empty list selects nothing, and has no lowest or highest id to read.
  if (ids.empty()) return "1=0";
  const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
  // Ids 7, 3 and 12 give the range 3 to 12; the key list then narrows it to the saved ids.
  return "TaxReceiptID between " + TSysidDomain_AsSqlString(*lowest) + " and " + TSysidDomain_AsSqlString(*highest) +
         " and " + KeyListCondition("TaxReceiptID", tempDataID);
}
