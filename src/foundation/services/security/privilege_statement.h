#pragma once

#include <string>
#include <string_view>
#include <vector>

// Whether Text is one GRANT or REVOKE statement: it starts with one of the
// two words and holds no ";" that could end it and start another.
bool IsPrivilegeStatement(std::string_view text);

// A holder a privilege statement names: its name as the engine keeps it and
// the engine's kind of holder (8 a user or PUBLIC, 13 a role, 12 a group of
// the server's users, 5 a procedure, 15 a function, 18 a package, 2 a
// trigger, 1 a view; 0 one that could not be read).
struct TPrivilegeHolder {
  std::string Name;
  int Type = 0;
  auto operator<=>(const TPrivilegeHolder&) const = default;
};

// The holders a REVOKE statement, as the grants' view writes it, takes
// privileges from (none for any other statement). A list that cannot be read
// gives one holder of kind 0.
std::vector<TPrivilegeHolder> RevokedHolders(std::string_view statement);
