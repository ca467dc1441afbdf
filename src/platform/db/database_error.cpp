/*
 * Matches an error by its exception name; an error without one never matches.
 */
#include "platform/db/database_error.h"

#include "foundation/values/text_basics.h"

namespace db {

bool EDatabaseError::IsException(std::string_view name) const {
  return !details_.exceptionName.empty() && SameText(details_.exceptionName, name);
}

}  // namespace db
