/*
 * Keeps the one list of reserved accounts that both the check in code and the SQL condition are
 * built from, so that the two agree.
 */
#include "foundation/services/security/qor_ibx_auth_constants.h"

#include <array>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

// Must stay in lower case, because IsRestrictedUser compares them with a lower-cased code.
constexpr std::array<const char*, 4> RestrictedUsers = {"sysdba", "mavrel_metadata", "public", "mavrel_operator"};

}  // namespace

bool IsRestrictedUser(std::string_view userCode) {
  const std::string code = LowerCase(Trim(userCode));
  for (const char* restricted : RestrictedUsers)
    if (code == restricted) return true;
  return false;
}

std::string RestrictedUserClause() {
  std::string clause;
  for (const char* restricted : RestrictedUsers) {
    if (!clause.empty()) clause += ",";
    clause += std::string("'") + restricted + "'";
  }
  return clause;
}
