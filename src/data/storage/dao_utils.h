#pragma once

#include <string_view>

class TDAOUtils {
 public:
  // Whether the caller's ORDER BY text already sorts by the key order (the
  // key columns qualified by the table, comma-separated, each perhaps with
  // " desc"). Item by item, the caller's item must be the key item, followed
  // by nothing or by a blank and whatever else (a direction word); a longer
  // column name that merely begins with the key's is not the key. With one
  // caller item, the text is compared as passed (a leading blank fails).
  static bool SortingByPK(std::string_view orderBy, std::string_view keyOrder);
};
