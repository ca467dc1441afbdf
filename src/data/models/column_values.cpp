/*
 * Takes column defaults from the installed cache owner, falling back to an empty user and the
 * local clock, and copies message lines together with their objects.
 */
#include "data/models/column_values.h"

#include "data/dictionary/table_cache_owner.h"
#include "foundation/services/files/local_clock.h"

std::string DefaultCurrentUser() {
  ITableCacheOwner* owner = TableCacheOwner();
  return owner != nullptr ? owner->CurrentUser() : std::string();
}

TDateTime DefaultNow() {
  ITableCacheOwner* owner = TableCacheOwner();
  return owner != nullptr ? owner->Now() : foundation_clock::LocalNow();
}

void AppendMessageLines(TStringList& messages, const TStringList& lines) {
  for (int line = 0; line < lines.Count(); ++line) messages.AddObject(lines[line], lines.Objects(line));
}
