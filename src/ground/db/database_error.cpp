#include "ground/db/database_error.h"

#include "ground/values/text_basics.h"

namespace db {

bool EDatabaseError::IsException(std::string_view name) const {
  return !details_.exceptionName.empty() && SameText(details_.exceptionName, name);
}

bool EDatabaseError::IsUpdateConflict() const {
  constexpr intptr_t kDeadlock = 335544336;
  constexpr intptr_t kLockConflict = 335544345;
  constexpr intptr_t kUpdateConflict = 335544451;
  return details_.gdsCode == kDeadlock || details_.gdsCode == kLockConflict || details_.gdsCode == kUpdateConflict;
}

bool EDatabaseError::IsNoPermission() const {
  constexpr intptr_t kNoPrivilege = 335544352;
  return details_.gdsCode == kNoPrivilege;
}

}  // namespace db
