#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The text of a profile-string option file. Every line of the file is kept as
// it was written, so that a change touches only the line of the key changed.
// Section and key names compare without regard to case. A section whose
// header stands twice reads as one; a key written twice in a section reads
// its first value.
//
// A line that is no section header, name=value line, comment (";" or "#") or
// blank line is damaged: reads skip it, and DamagedLines names it.

struct TProfileEntry {
  std::string Key;    // as written
  std::string Value;  // as written after "=", blanks at both ends removed
  size_t Line = 0;    // index of its line in the file
};

class TProfileSection {
 public:
  std::string Name;  // as written in its first header
  // The values in file order, the first of each key only.
  std::vector<TProfileEntry> Entries;

  const TProfileEntry* Find(std::string_view key) const;
  bool HasValues() const { return !Entries.empty(); }

 private:
  friend class TProfileDocument;
  std::unordered_map<std::string, size_t> keys_;  // lower-case key -> index in Entries
  size_t header_ = 0;                             // line index of its first header
};

struct TProfileDamage {
  int Line = 0;  // from 1
  std::string Reason;
};

class TProfileDocument {
 public:
  // Reads a file's text; time and memory grow linearly with its length.
  static TProfileDocument Parse(std::string_view text);

  // The file's text, every line ending as it did.
  std::string Text() const;

  const std::vector<TProfileSection>& Sections() const { return sections_; }
  const std::vector<TProfileDamage>& DamagedLines() const { return damaged_; }

  const TProfileSection* FindSection(std::string_view name) const;
  const TProfileEntry* FindValue(std::string_view section, std::string_view key) const;

  // Replaces the value of the key's first line (keeping the key's spelling),
  // or adds a line after the last value of the section's first part, or
  // appends the section.
  void SetValue(const std::string& section, const std::string& key, const std::string& value);
  // Removes every part of the section with all its lines.
  void EraseSection(std::string_view section);
  // Removes every line of the key in the section.
  void DeleteKey(std::string_view section, std::string_view key);

 private:
  // Rebuilds the sections from the lines.
  void Index();
  std::string LineOf(const std::string& text) const;

  bool byteOrderMark_ = false;
  bool carriageReturns_ = false;  // new lines end in "\r\n" as the first line does
  std::vector<std::string> lines_;  // as written, without their "\n"
  std::vector<TProfileSection> sections_;
  std::unordered_map<std::string, size_t> sectionIndex_;  // lower-case name -> index in sections_
  std::vector<TProfileDamage> damaged_;
};
