/*
 * Keeps secrets by key in a text file with one key=secret line each. Nothing is cached: each call
 * reads the file anew, and a change rewrites it whole from the map.
 */
#include "foundation/files/user_secrets_file.h"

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

using TSecrets = std::map<std::string, std::string>;

TSecrets ReadSecrets(const std::string& fileName) {
  TSecrets secrets;
  // A file that cannot be opened gives an empty map, so the first Keep() needs no existing file.
  std::ifstream file(fileName);
  std::string line;
  while (std::getline(file, line)) {
    const size_t separator = line.find('=');
    // The first '=' splits, so a secret may itself contain '=' but a key may not. Of two lines
    // with the same key the later one wins.
    if (separator != std::string::npos) secrets[line.substr(0, separator)] = line.substr(separator + 1);
  }
  return secrets;
}

// Writes the whole file under a temporary name created with mode 0600, then
// renames it over the old one, so the secrets are never readable by others.
void WriteSecrets(const std::string& fileName, const TSecrets& secrets) {
  ForceDirectories(fileName.substr(0, fileName.rfind('/')));
  const std::string temporary = fileName + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) throw std::runtime_error("Cannot write " + fileName + ": " + LastErrorMessage());
  // The mode given to open counts only for a new file; this also narrows a ".new" file left from
  // before.
  fchmod(fd, S_IRUSR | S_IWUSR);
  std::string text;
  for (const auto& [key, secret] : secrets) text += key + "=" + secret + "\n";
  const bool written = WriteAll(fd, text);
  // close can still report a failed write, so its result is checked before the rename replaces the
  // old file.
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temporary.c_str(), fileName.c_str()) != 0) {
    unlink(temporary.c_str());
    throw std::runtime_error("Cannot write " + fileName + ": " + LastErrorMessage());
  }
}

}  // namespace

std::optional<std::string> TUserSecretsFile::Find(const std::string& key) const {
  const TSecrets secrets = ReadSecrets(FFileName);
  const auto found = secrets.find(key);
  // A missing key gives nullopt, whereas a kept empty secret comes back as an empty string.
  if (found == secrets.end()) return std::nullopt;
  return found->second;
}

void TUserSecretsFile::Keep(const std::string& key, const std::string& secret) const {
  // A line break would split the entry in two, and a key "a=b" would be read back as the key "a".
  if (secret.find_first_of("\r\n") != std::string::npos || key.find_first_of("=\r\n") != std::string::npos)
    throw std::invalid_argument("A secret or key with a line break cannot be kept.");
  TSecrets secrets = ReadSecrets(FFileName);
  secrets[key] = secret;
  WriteSecrets(FFileName, secrets);
}

void TUserSecretsFile::Forget(const std::string& key) const {
  TSecrets secrets = ReadSecrets(FFileName);
  // An unknown key leaves the file untouched.
  if (secrets.erase(key) > 0) WriteSecrets(FFileName, secrets);
}
