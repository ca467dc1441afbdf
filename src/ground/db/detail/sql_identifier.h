#pragma once

#include <cstddef>
#include <string_view>

namespace db::detail {

// A name that may stand unquoted in SQL: a letter, then letters, digits, "_"
// and "$", at most maxLength characters.
inline bool IsPlainIdentifier(std::string_view name, size_t maxLength) {
  if (name.empty() || name.size() > maxLength) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool other = (c >= '0' && c <= '9') || c == '_' || c == '$';
    if (!letter && (i == 0 || !other)) return false;
  }
  return true;
}

}  // namespace db::detail
