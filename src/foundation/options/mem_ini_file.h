#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/options/custom_ini_file.h"

// One section of an in-memory option file: name=value lines in order. Names
// compare with or without regard to case as the file says.
class TIniSectionLines {
 public:
  explicit TIniSectionLines(bool caseSensitive) : caseSensitive_(caseSensitive) {}

  void Add(const std::string& line) { lines_.push_back(line); }
  size_t Count() const { return lines_.size(); }
  const std::string& operator[](size_t index) const { return lines_[index]; }
  const std::vector<std::string>& Lines() const { return lines_; }

  // The index of the first line of that name, or -1.
  int IndexOfName(std::string_view name) const;
  // The name of a line (the text before its first "="; empty when it has none).
  static std::string NameOf(const std::string& line);
  // Replaces the line of that name by name=value, or appends one.
  void SetValue(const std::string& name, const std::string& value);
  void Delete(size_t index) { lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index)); }

 private:
  bool caseSensitive_;
  std::vector<std::string> lines_;
};

// Adds nothing to the abstract option file; the base of TQORMemIniFile.
class TCustomINIFileHack : public TCustomIniFile {
 public:
  using TCustomIniFile::TCustomIniFile;
};

// An option file held in memory. Subclasses fill it in LoadValues (starting
// with Clear) and store it in UpdateFile; writing changes memory only until
// then. Section names are not case sensitive unless a subclass says so, and
// each section's lines follow the same rule.
//
// Make objects through Create, which runs LoadValues once the object is whole.
class TQORMemIniFile : public TCustomINIFileHack {
 public:
  template <class T, class... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    std::unique_ptr<T> file(new T(std::forward<Args>(args)...));
    file->LoadValues();
    return file;
  }

  // The text after the name and its "=" (empty when nothing follows it); the
  // default when the section or the name is missing.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) override;
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  std::vector<std::string> ReadSection(const std::string& section) override;
  std::vector<std::string> ReadSections() override;
  std::vector<std::string> ReadSectionValues(const std::string& section) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  void UpdateFile() override = 0;
  virtual void LoadValues() = 0;

  // Appends an empty section under the name and answers it.
  TIniSectionLines& AddSection(const std::string& section);
  // Drops every section.
  void Clear() { sections_.clear(); }
  bool GetCaseSensitive() const { return caseSensitive_; }

 protected:
  explicit TQORMemIniFile(std::string fileName = {}) : TCustomINIFileHack(std::move(fileName)) {}
  // Changes how names compare; call before any section is added.
  void SetCaseSensitive(bool value) { caseSensitive_ = value; }

  TIniSectionLines* FindSection(std::string_view section);
  const std::vector<std::pair<std::string, std::unique_ptr<TIniSectionLines>>>& Sections() const { return sections_; }

 private:
  bool SameName(std::string_view a, std::string_view b) const;

  bool caseSensitive_ = false;
  std::vector<std::pair<std::string, std::unique_ptr<TIniSectionLines>>> sections_;
};
