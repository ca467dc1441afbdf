/*
 * Keeps texts in a process-wide map, keyed by database name and screen, so choices made on one
 * database never appear on another.
 */
#include "framework/screens/remembered_choices.h"

#include <map>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

std::map<std::string, std::string>& Kept() {
  static std::map<std::string, std::string> kept;
  return kept;
}

// Gives "<database>|<screen>"; both callers check TaxDatabaseOpen first, since the key needs the
// open database's name.
std::string KeyOf(const std::string& screen) {
  return Storage()->Database().DatabaseName() + "|" + screen;
}

}  // namespace

std::optional<std::string> RecalledChoices(const std::string& screen) {
  if (!TaxDatabaseOpen()) return std::nullopt;
  const auto found = Kept().find(KeyOf(screen));
  if (found == Kept().end()) return std::nullopt;
  return found->second;
}

void RememberChoices(const std::string& screen, const std::string& text) {
  if (TaxDatabaseOpen()) Kept()[KeyOf(screen)] = text;
}
