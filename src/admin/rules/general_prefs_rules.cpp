/*
 * Turns General page selections into the values to store.
 */
#include "admin/rules/general_prefs_rules.h"

#include <charconv>

std::string TaxUnitCodeOfLine(const std::string& line) {
  return line.substr(0, line.find("   "));
}

int PaymentMethodToStore(const std::string& selectedKey) {
  int value = -1;
  const char* end = selectedKey.data() + selectedKey.size();
  const auto [stop, error] = std::from_chars(selectedKey.data(), end, value);
  // The whole key must be used up: "12a" stops early and gives -1.
  return error == std::errc() && stop == end && !selectedKey.empty() ? value : -1;
}
