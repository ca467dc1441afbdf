#pragma once

#include <string>
#include <string_view>

// The fixed security objects of a tax database.
inline constexpr const char* SecurityAdminGroup = "sy_admins";
inline constexpr const char* SecurityAdminRight = "sy_admin_auth";
// The database's event when a save changed the rights.
inline constexpr const char* RightsChangedEvent = "sy_ath_rights_changed";

// Database accounts that the security screens never list, save, delete or
// synchronise ("sysdba", "mavrel_metadata", "mavrel_operator", "public"),
// compared trimmed and without regard to case.
bool IsRestrictedUser(std::string_view userCode);

// The restricted accounts as an SQL list for "not in (...)" conditions.
std::string RestrictedUserClause();
