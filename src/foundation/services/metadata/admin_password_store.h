#pragma once

#include <optional>
#include <string>

// The database administrator's passwords that the administrator asked to
// keep, one per server, in a file of the per-user config folder readable
// and writable by the user alone (mode 0600):
// $XDG_CONFIG_HOME/mavrel/server_admin_passwords, lines "server=password".

std::string AdminPasswordFileName();
// The kept password of the server, if any.
std::optional<std::string> KeptAdminPassword(const std::string& serverName);
// Keeps (or replaces) the server's password. A password holding a line
// break is refused with std::invalid_argument.
void KeepAdminPassword(const std::string& serverName, const std::string& password);
// Removes the server's password from the file when it is there.
void ForgetAdminPassword(const std::string& serverName);
