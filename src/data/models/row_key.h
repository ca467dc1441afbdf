#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>

#include "ground/values/currency.h"

// One key value appended to a row's key text. Equal key values, and only
// they, give equal texts: numbers are written exactly and end with ';',
// texts carry their length first, so no part can run into the next.
template <class T>
void AppendKeyPart(std::string& key, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    key += std::to_string(value.size());
    key += ':';
    key += value;
  } else if constexpr (std::is_same_v<T, Currency>) {
    key += std::to_string(value.Raw());
    key += ';';
  } else if constexpr (std::is_floating_point_v<T>) {
    // Shortest text that reads back to the same value; 0 and -0 compare equal.
    char text[32];
    const double number = value == 0 ? 0.0 : static_cast<double>(value);
    key.append(text, std::to_chars(text, text + sizeof text, number).ptr);
    key += ';';
  } else {
    static_assert(std::is_integral_v<T>, "a key part is a number, a currency or a text");
    key += std::to_string(static_cast<std::int64_t>(value));
    key += ';';
  }
}

// The key text of the values given, in order.
template <class... T>
std::string KeyText(const T&... values) {
  std::string key;
  (AppendKeyPart(key, values), ...);
  return key;
}
