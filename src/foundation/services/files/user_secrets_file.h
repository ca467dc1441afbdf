#pragma once

#include <optional>
#include <string>

// Secrets kept for one user in a file readable and writable by that user
// alone (mode 0600), one "key=secret" line each. Every write replaces the
// whole file through a new private file renamed over it.
class TUserSecretsFile {
 public:
  explicit TUserSecretsFile(std::string fileName) : FFileName(std::move(fileName)) {}

  const std::string& FileName() const { return FFileName; }
  std::optional<std::string> Find(const std::string& key) const;
  // Keeps (or replaces) the key's secret. A key holding "=" or a line break,
  // or a secret holding a line break, is refused with std::invalid_argument.
  void Keep(const std::string& key, const std::string& secret) const;
  // Removes the key's line when it is there.
  void Forget(const std::string& key) const;

 private:
  std::string FFileName;
};
