#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/services/options/custom_ini_file.h"
#include "ground/values/string_list.h"

// Adds nothing to the abstract option file; the base of TQORMemIniFile.
class TCustomINIFileHack : public TCustomIniFile {
 public:
  using TCustomIniFile::TCustomIniFile;
};

// An option file held in memory: sections, each a list of name=value lines.
// Subclasses fill it in LoadValues (starting with Clear) and store it in
// UpdateFile; writing changes memory only until then. Section names are not
// case sensitive unless a subclass says so, and each section's lines follow
// the same rule.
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
  // Adds the section when missing; replaces the line of that name or appends one.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void ReadSection(const std::string& section, TStringList& list) override;
  void ReadSections(TStringList& list) override;
  void ReadSectionValues(const std::string& section, TStringList& list) override;
  void EraseSection(const std::string& section) override;
  void DeleteKey(const std::string& section, const std::string& ident) override;
  void UpdateFile() override = 0;
  virtual void LoadValues() = 0;

  // Appends an empty section under the name and answers its list of lines.
  TStringList& AddSection(const std::string& section);
  // Drops every section.
  void Clear() { sections_.clear(); }
  bool GetCaseSensitive() const { return caseSensitive_; }

 protected:
  explicit TQORMemIniFile(std::string fileName = {}) : TCustomINIFileHack(std::move(fileName)) {}
  // Changes how names compare; call before any section is added.
  void SetCaseSensitive(bool value) { caseSensitive_ = value; }

  // The lines of the section, nullptr when it is missing.
  TStringList* FindSection(std::string_view section);
  // The sections in order, each with its lines.
  const std::vector<std::pair<std::string, std::unique_ptr<TStringList>>>& Sections() const { return sections_; }

 private:
  bool SameName(std::string_view a, std::string_view b) const;

  bool caseSensitive_ = false;
  std::vector<std::pair<std::string, std::unique_ptr<TStringList>>> sections_;
};
