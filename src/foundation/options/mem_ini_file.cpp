/*
 * Keeps an option file in memory as an ordered list of sections, each an ordered list of text
 * lines. A lookup finds the first matching section, then the first line whose name matches.
 * Writing appends what is missing, while reading and deleting pass over it. Loading and storing
 * are left to subclasses.
 */
#include "foundation/options/mem_ini_file.h"

#include <algorithm>

#include "foundation/files/text_helpers.h"

std::string TIniSectionLines::NameOf(const std::string& line) {
  const size_t equals = line.find('=');
  return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

// Lines without "=" are skipped and so can't be found by name. Blanks around the name count: "a
// =1" has the name "a ".
int TIniSectionLines::IndexOfName(std::string_view name) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const size_t equals = lines_[i].find('=');
    if (equals == std::string::npos) continue;
    const std::string_view lineName(lines_[i].data(), equals);
    if (caseSensitive_ ? lineName == name : foundation_text::SameText(lineName, name)) return static_cast<int>(i);
  }
  return -1;
}

// The whole line is replaced, so the name takes the caller's spelling: without regard to case,
// writing "Size" and "2" over "size=1" leaves "Size=2". Later lines of the same name stay.
void TIniSectionLines::SetValue(const std::string& name, const std::string& value) {
  const int index = IndexOfName(name);
  if (index < 0) {
    lines_.push_back(name + "=" + value);
  } else {
    lines_[static_cast<size_t>(index)] = name + "=" + value;
  }
}

bool TQORMemIniFile::SameName(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? a == b : foundation_text::SameText(a, b);
}

// The pointer stays good while other sections are added, because each section has its own
// allocation; erasing the section or clearing the file ends it.
TIniSectionLines* TQORMemIniFile::FindSection(std::string_view section) {
  for (auto& [name, lines] : sections_) {
    if (SameName(name, section)) return lines.get();
  }
  return nullptr;
}

// Does not look for an existing section; a second one of the same name stays hidden behind the
// first. The case rule is copied into the section here.
TIniSectionLines& TQORMemIniFile::AddSection(const std::string& section) {
  sections_.emplace_back(section, std::make_unique<TIniSectionLines>(caseSensitive_));
  return *sections_.back().second;
}

std::string TQORMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                       const std::string& defaultValue) {
  const TIniSectionLines* lines = FindSection(section);
  if (!lines) return defaultValue;
  const int index = lines->IndexOfName(ident);
  if (index < 0) return defaultValue;
  const std::string& line = (*lines)[static_cast<size_t>(index)];
  // The match guarantees an "=". Only the first one splits, so "k=a=b" gives "a=b".
  return line.substr(line.find('=') + 1);
}

void TQORMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  TIniSectionLines* lines = FindSection(section);
  if (!lines) lines = &AddSection(section);
  lines->SetValue(ident, value);
}

// A name that occurs twice is listed twice. Lines without "=" are left out here, but
// ReadSectionValues returns them.
std::vector<std::string> TQORMemIniFile::ReadSection(const std::string& section) {
  std::vector<std::string> names;
  if (const TIniSectionLines* lines = FindSection(section)) {
    for (const auto& line : lines->Lines()) {
      if (line.find('=') != std::string::npos) names.push_back(TIniSectionLines::NameOf(line));
    }
  }
  return names;
}

std::vector<std::string> TQORMemIniFile::ReadSections() {
  std::vector<std::string> names;
  for (const auto& section : sections_) names.push_back(section.first);
  return names;
}

std::vector<std::string> TQORMemIniFile::ReadSectionValues(const std::string& section) {
  const TIniSectionLines* lines = FindSection(section);
  return lines ? lines->Lines() : std::vector<std::string>{};
}

void TQORMemIniFile::EraseSection(const std::string& section) {
  const auto found = std::find_if(sections_.begin(), sections_.end(),
                                  [&](const auto& entry) { return SameName(entry.first, section); });
  if (found != sections_.end()) sections_.erase(found);
}

// Removes the first matching line only, so a later line of the same name then answers for it. A
// section left without lines remains.
void TQORMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  TIniSectionLines* lines = FindSection(section);
  if (!lines) return;
  const int index = lines->IndexOfName(ident);
  if (index >= 0) lines->Delete(static_cast<size_t>(index));
}
