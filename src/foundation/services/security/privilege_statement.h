#pragma once

#include <string>
#include <string_view>

// Whether Text is one GRANT or REVOKE statement: it starts with one of the
// two words and holds no ";" that could end it and start another.
bool IsPrivilegeStatement(std::string_view text);
