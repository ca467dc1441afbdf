/*
 * Keeps, finds and forgets passwords by server name, building a new TUserSecretsFile on the same
 * path for each call.
 */
#include "foundation/services/metadata/admin_password_store.h"

#include <stdexcept>

#include "foundation/services/files/system_info.h"
#include "foundation/services/files/user_secrets_file.h"

std::string AdminPasswordFileName() {
  return XdgConfigHome() + "mavrel/server_admin_passwords";
}

std::optional<std::string> KeptAdminPassword(const std::string& serverName) {
  return TUserSecretsFile(AdminPasswordFileName()).Find(serverName);
}

void KeepAdminPassword(const std::string& serverName, const std::string& password) {
  // An entry is one line, so a line break would split it, and "=" in the server name would blur
  // where the name ends; the password may contain "=".
  if (password.find_first_of("\r\n") != std::string::npos || serverName.find_first_of("=\r\n") != std::string::npos)
    throw std::invalid_argument("A password or server name with a line break cannot be kept.");
  TUserSecretsFile(AdminPasswordFileName()).Keep(serverName, password);
}

void ForgetAdminPassword(const std::string& serverName) {
  TUserSecretsFile(AdminPasswordFileName()).Forget(serverName);
}
