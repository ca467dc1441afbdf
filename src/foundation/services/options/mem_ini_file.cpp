/*
 * Keeps the options in memory as an ordered row of sections, each a name with its own list of
 * name=value lines. Reads and writes find the section by a linear search and then the key in its
 * list; only WriteString adds a section. One case setting governs both lookups.
 */
#include "foundation/services/options/mem_ini_file.h"

#include <algorithm>

#include "ground/values/text_basics.h"

bool TQORMemIniFile::SameName(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? a == b : SameText(a, b);
}

TStringList* TQORMemIniFile::FindSection(std::string_view section) {
  for (auto& [name, lines] : sections_) {
    if (SameName(name, section)) return lines.get();
  }
  return nullptr;
}

// Does not look for an existing section, so callers must try FindSection first. The list gets the
// same case rule as the section names, so keys and sections compare alike.
TStringList& TQORMemIniFile::AddSection(const std::string& section) {
  auto lines = std::make_unique<TStringList>();
  lines->SetCaseSensitive(caseSensitive_);
  sections_.emplace_back(section, std::move(lines));
  return *sections_.back().second;
}

std::string TQORMemIniFile::ReadString(const std::string& section, const std::string& ident,
                                       const std::string& defaultValue) {
  const TStringList* lines = FindSection(section);
  const int index = lines ? lines->IndexOfName(ident) : -1;
  return index < 0 ? defaultValue : lines->ValueFromIndex(index);
}

void TQORMemIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  TStringList* lines = FindSection(section);
  if (!lines) lines = &AddSection(section);
  const int index = lines->IndexOfName(ident);
  if (index < 0) {
    lines->Add(ident + "=" + value);
  } else {
    // Replacing the line keeps its place in the section, but the key takes the spelling of ident.
    lines->SetString(index, ident + "=" + value);
  }
}

void TQORMemIniFile::ReadSection(const std::string& section, TStringList& list) {
  list.Clear();
  if (const TStringList* lines = FindSection(section)) {
    for (int i = 0; i < lines->Count(); ++i) {
      // Lines without "=" have no key and are left out here, though ReadSectionValues returns
      // them.
      if ((*lines)[i].find('=') != std::string::npos) list.Add(lines->Names(i));
    }
  }
}

void TQORMemIniFile::ReadSections(TStringList& list) {
  list.Clear();
  for (const auto& section : sections_) list.Add(section.first);
}

void TQORMemIniFile::ReadSectionValues(const std::string& section, TStringList& list) {
  list.Clear();
  if (const TStringList* lines = FindSection(section)) {
    for (int i = 0; i < lines->Count(); ++i) list.Add((*lines)[i]);
  }
}

void TQORMemIniFile::EraseSection(const std::string& section) {
  const auto found = std::find_if(sections_.begin(), sections_.end(),
                                  [&](const auto& entry) { return SameName(entry.first, section); });
  if (found != sections_.end()) sections_.erase(found);
}

void TQORMemIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  TStringList* lines = FindSection(section);
  if (!lines) return;
  const int index = lines->IndexOfName(ident);
  // The section stays even when its last key is deleted.
  if (index >= 0) lines->Delete(index);
}
