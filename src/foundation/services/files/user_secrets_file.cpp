/*
 * Stores secrets as lines of text and works on the file as a whole. Find, Keep and Forget each
 * read it anew into a map, as the object holds only the file name; Keep and Forget then write the
 * changed map back through WriteSecrets. Lines come out sorted by key, and a line without "=" is
 * dropped at the next write.
 */
#include "foundation/services/files/user_secrets_file.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <stdexcept>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staged_file.h"

namespace {

using TSecrets = std::map<std::string, std::string>;

TSecrets ReadSecrets(const std::string& fileName) {
  TSecrets secrets;
  // A file that cannot be opened gives no lines, so it reads as holding no secrets.
  std::ifstream file(fileName);
  std::string line;
  while (std::getline(file, line)) {
    // The first "=" ends the key: "token=a=b" is key "token" with secret "a=b". This is why Keep
    // refuses "=" in a key but allows it in a secret.
    const size_t separator = line.find('=');
    if (separator != std::string::npos) secrets[line.substr(0, separator)] = line.substr(separator + 1);
  }
  return secrets;
}

// Writes the whole file in a private staging folder, then renames it over
// the old one with mode 0600, so the secrets are never readable by others.
void WriteSecrets(const std::string& fileName, const TSecrets& secrets) {
  ForceDirectories(fileName.substr(0, fileName.rfind('/')));
  std::string text;
  for (const auto& [key, secret] : secrets) text += key + "=" + secret + "\n";
  try {
    TStagedFile file(fileName);
    // The mode is set before any secret is written to the file.
    file.SetMode(S_IRUSR | S_IWUSR);
    file.Stream() << text;
    file.CheckWritten();
    file.Commit();
  } catch (const EQorFileError& error) {
    throw std::runtime_error("Cannot write " + fileName + ": " + error.what());
  }
}

}  // namespace

std::optional<std::string> TUserSecretsFile::Find(const std::string& key) const {
  const TSecrets secrets = ReadSecrets(FFileName);
  const auto found = secrets.find(key);
  if (found == secrets.end()) return std::nullopt;
  return found->second;
}

void TUserSecretsFile::Keep(const std::string& key, const std::string& secret) const {
  // A line break would split the entry, and its remainder could be read back as another key.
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
