#include "platform/db/database_error.h"

#include "platform/db/detail/ascii_text.h"

namespace db {

bool EDatabaseError::IsException(std::string_view name) const {
  return !details_.exceptionName.empty() && detail::EqualsNoCase(details_.exceptionName, name);
}

}  // namespace db
