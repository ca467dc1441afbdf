#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

// SQL text with ":NAME" markers turned into the engine's positional "?".
struct PositionalSql {
  std::string sql;
  // One entry per "?" in order: the upper-cased name, or empty for a "?"
  // that the caller wrote itself.
  std::vector<std::string> names;
};

// Replaces every :NAME outside quotes and comments by "?". Names are
// case-insensitive and may repeat. Routine bodies (CREATE/ALTER PROCEDURE,
// TRIGGER, FUNCTION, PACKAGE) are left alone, since ":x" there names a
// variable; in EXECUTE BLOCK only the input declarations before AS are read.
PositionalSql ToPositionalSql(std::string_view sql);

}  // namespace db
