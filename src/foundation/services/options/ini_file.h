#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/services/options/custom_ini_file.h"
#include "foundation/services/options/profile_document.h"

// An option file on disk with the profile-string rules: names compare without
// regard to case, a read answers at most 2047 characters of a value (blanks at
// both ends and one pair of enclosing quotes removed), and every write reaches
// the disk at once (the whole file is replaced, so a reader never sees half a
// write). The file is read again whenever it changed on disk.
//
// A rewrite changes only the line of the key written (or adds one) and keeps
// every other line as it stands. A line the reader cannot take (no "=", a
// section header without "]") is skipped with a warning in the log naming
// the file and line; such a file is never rewritten: a write raises
// EIniFileError. A file longer than MaxFileSize raises EIniFileError.
class TIniFile : public TCustomIniFile {
 public:
  static constexpr size_t MaxValueLength = 2047;
  static constexpr size_t MaxFileSize = 16 * 1024 * 1024;

  explicit TIniFile(std::string fileName);

  // The permissions of the file when a write creates it: 0600 unless set,
  // since an option file may hold a secret.
  void SetNewFileMode(unsigned mode) { newFileMode_ = mode; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) override;
  // As ReadString, but the whole value however long.
  std::string ReadWholeString(const std::string& section, const std::string& ident, const std::string& defaultValue);
  // Raises EIniFileError for a name or value that would break the file's lines
  // (a line break anywhere, "=" in the ident, "]" in the section) and
  // "Unable to write to <file>" when the file cannot be written.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, TStringList& list) override;
  void ReadSections(TStringList& list) override;
  void ReadSectionValues(const std::string& section, TStringList& list) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  void UpdateFile() override {}

 protected:
  // The file as it is on disk now (empty when it does not exist).
  const TProfileDocument& Document();
  // Applies Change to the file as it is on disk and writes the result in one step.
  void Modify(const std::function<void(TProfileDocument&)>& change);
  // Raise EIniFileError when the names or the value cannot be written.
  void CheckSectionName(const std::string& section) const;
  void CheckWritable(const std::string& section, const std::string& ident, const std::string& value) const;

 private:
  struct DiskStamp {
    bool exists = false;
    int64_t modified = 0;
    int64_t size = 0;
    uint64_t inode = 0;
    bool operator==(const DiskStamp&) const = default;
  };
  DiskStamp CurrentStamp() const;
  void Save(const TProfileDocument& document);

  unsigned newFileMode_ = 0600;
  std::optional<DiskStamp> loadedStamp_;
  std::optional<DiskStamp> warnedStamp_;  // the file as it was when its damage was logged
  TProfileDocument document_;
};
