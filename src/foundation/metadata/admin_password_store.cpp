/*
 * Remembers administrator passwords per server in a file under the user's configuration folder,
 * one server=password line each. The file is the only state: looking up reads it, while keeping
 * and forgetting read it, change the map and write everything back.
 */
#include "foundation/metadata/admin_password_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <stdexcept>

#include "foundation/files/file_system.h"
#include "foundation/files/system_info.h"
#include "foundation/files/write_all.h"

namespace {

using TPasswords = std::map<std::string, std::string>;

TPasswords ReadPasswords() {
  TPasswords passwords;
  // Before any password is kept there may be no file; the loop then reads nothing and the map
  // stays empty.
  std::ifstream file(AdminPasswordFileName());
  std::string line;
  while (std::getline(file, line)) {
    const size_t separator = line.find('=');
    // Cutting at the first '=' lets a password contain that character: "srv=a=b" gives the server
    // "srv" and the password "a=b".
    if (separator != std::string::npos) passwords[line.substr(0, separator)] = line.substr(separator + 1);
  }
  return passwords;
}

// Writes the whole file under a temporary name created with mode 0600, then
// renames it over the old one, so the passwords are never readable by others.
void WritePasswords(const TPasswords& passwords) {
  const std::string fileName = AdminPasswordFileName();
  // The folder has to exist before open can create a file in it.
  ForceDirectories(fileName.substr(0, fileName.rfind('/')));
  const std::string temporary = fileName + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) throw std::runtime_error("Cannot write " + fileName + ": " + LastErrorMessage());
  // open applies its mode only when it creates the file, so an existing ".new" file gets its
  // rights set here, before any password is written.
  fchmod(fd, S_IRUSR | S_IWUSR);
  std::string text;
  for (const auto& [server, password] : passwords) text += server + "=" + password + "\n";
  const bool written = WriteAll(fd, text);
  const bool closed = close(fd) == 0;
  // The old file is replaced only after both writing and closing succeeded; until then it keeps
  // its earlier content.
  if (!written || !closed || rename(temporary.c_str(), fileName.c_str()) != 0) {
    unlink(temporary.c_str());
    throw std::runtime_error("Cannot write " + fileName + ": " + LastErrorMessage());
  }
}

}  // namespace

std::string AdminPasswordFileName() {
  return XdgConfigHome() + "mavrel/server_admin_passwords";
}

std::optional<std::string> KeptAdminPassword(const std::string& serverName) {
  const TPasswords passwords = ReadPasswords();
  // The name must match exactly, including case.
  const auto found = passwords.find(serverName);
  if (found == passwords.end()) return std::nullopt;
  return found->second;
}

void KeepAdminPassword(const std::string& serverName, const std::string& password) {
  // Checked before anything is read or written. A line break in either text would make a second
  // line, and a '=' in the server name would shift the split on reading.
  if (password.find_first_of("\r\n") != std::string::npos || serverName.find_first_of("=\r\n") != std::string::npos)
    throw std::invalid_argument("A password or server name with a line break cannot be kept.");
  TPasswords passwords = ReadPasswords();
  passwords[serverName] = password;
  WritePasswords(passwords);
}

void ForgetAdminPassword(const std::string& serverName) {
  TPasswords passwords = ReadPasswords();
  // Writes only when an entry was really removed, so forgetting an unknown server creates no file.
  if (passwords.erase(serverName) > 0) WritePasswords(passwords);
}
