#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text of a profile-string option file held as sections of lines.
// Section and key names compare without regard to case; sections and keys
// keep their order, and comment and blank lines are kept where they stand.

struct TProfileEntry {
  std::string Key;    // empty for a comment or blank line
  std::string Value;  // as written after "=", blanks at both ends removed
  std::string Raw;    // a comment or blank line as written

  bool IsValue() const { return !Key.empty(); }
};

struct TProfileSection {
  std::string Name;
  std::vector<TProfileEntry> Entries;

  const TProfileEntry* Find(std::string_view key) const;
  TProfileEntry* Find(std::string_view key);
  bool HasValues() const;
};

class TProfileDocument {
 public:
  // Reads the text of FileName. A line that is no section header, name=value
  // line, comment (";" or "#") or blank line raises EIniFileError naming the
  // file and the line.
  static TProfileDocument Parse(std::string_view text, const std::string& fileName);

  // The file's text, lines ending in "\n".
  std::string Text() const;

  const std::vector<TProfileSection>& Sections() const { return sections_; }

  const TProfileSection* FindSection(std::string_view name) const;
  TProfileSection* FindSection(std::string_view name);
  // The section of that name; a new one is appended when there is none.
  TProfileSection& ProvideSection(const std::string& name);

  const TProfileEntry* FindValue(std::string_view section, std::string_view key) const;
  // Replaces the value of the key (keeping the key's spelling) or appends it
  // after the last value of the section.
  void SetValue(const std::string& section, const std::string& key, const std::string& value);
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

 private:
  std::vector<std::string> leadingLines_;  // comments and blank lines before the first section
  std::vector<TProfileSection> sections_;
};
