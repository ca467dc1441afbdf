#pragma once

#include <string>
#include <vector>

// Why a group code typed in the group dialog is refused, checked in this
// order: blank, not starting with the program code, characters other than
// letters, digits and underscores, and (adding) a group of that code
// already there, compared without regard to case. Empty when accepted.
std::string GroupCodeRefusal(const std::string& code, const std::string& programCode, bool addMode,
                             const std::vector<std::string>& existingCodes);
