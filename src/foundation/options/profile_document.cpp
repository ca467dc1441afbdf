/*
 * Reads option file text into sections of entries, lets callers look up and change them, and turns
 * them back into text. Parse fills the leading lines and the sections in file order, and Text
 * walks the same lists to write them out. Lookups and edits go through FindSection and
 * TProfileSection::Find, so both share one case-blind comparison. What comes back from Text is not
 * byte for byte what was read: value lines lose their outer blanks, line ends become "\n", and a
 * leading byte order mark and repeated keys are gone.
 */
#include "foundation/options/profile_document.h"

#include <algorithm>

#include "foundation/files/format_text.h"
#include "foundation/options/ini_errors.h"
#include "foundation/values/qor_strings.h"

namespace {

[[noreturn]] void RaiseDamaged(const std::string& fileName, int line, const char* reason) {
  throw EIniFileError(foundation_text::FormatText("Option file \"%s\", line %d: %s", fileName.c_str(), line, reason));
}

// Comments and blank lines both have an empty Key, so the trimmed Raw text has to tell them apart.
bool IsBlankEntry(const TProfileEntry& entry) {
  return !entry.IsValue() && Trim(entry.Raw).empty();
}

}  // namespace

const TProfileEntry* TProfileSection::Find(std::string_view key) const {
  for (const auto& entry : Entries) {
    if (entry.IsValue() && SameText(entry.Key, key)) return &entry;
  }
  return nullptr;
}

TProfileEntry* TProfileSection::Find(std::string_view key) {
  // The cast back is sound because this overload runs on a section that is not const.
  return const_cast<TProfileEntry*>(static_cast<const TProfileSection*>(this)->Find(key));
}

bool TProfileSection::HasValues() const {
  return std::any_of(Entries.begin(), Entries.end(), [](const TProfileEntry& e) { return e.IsValue(); });
}

TProfileDocument TProfileDocument::Parse(std::string_view text, const std::string& fileName) {
  TProfileDocument document;
  // Left in place, the UTF-8 byte order mark would hide the "[" of a header on the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  TProfileSection* current = nullptr;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    // For a last line without "\n", end is the text size, so pos passes it and the loop stops. A
    // final "\n" adds no extra empty line.
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('\0') != std::string::npos) RaiseDamaged(fileName, lineNumber, "the line holds a zero byte");

    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
      if (current) {
        // The untrimmed line is stored, so the indentation of comments survives.
        current->Entries.push_back({{}, {}, line});
      } else {
        document.leadingLines_.push_back(line);
      }
      continue;
    }
    if (trimmed.front() == '[') {
      // The last "]" closes the name: "[a]b]" gives "a]b", and text after that bracket is dropped.
      const size_t close = trimmed.rfind(']');
      if (close == std::string::npos) RaiseDamaged(fileName, lineNumber, "the section name has no closing \"]\"");
      const std::string name = Trim(std::string_view(trimmed).substr(1, close - 1));
      // A section that appears twice is merged into its first occurrence.
      current = document.FindSection(name);
      if (!current) {
        document.sections_.push_back({name, {}});
        // push_back may move the sections, so the pointer is taken again from the stored element.
        current = &document.sections_.back();
      }
      continue;
    }
    // The first "=" divides the line, so "a=b=c" gives the key "a" and the value "b=c".
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
      RaiseDamaged(fileName, lineNumber, "the line is no section, name=value line or comment");
    if (!current) RaiseDamaged(fileName, lineNumber, "a value stands before the first section");
    const std::string key = Trim(std::string_view(trimmed).substr(0, equals));
    if (key.empty()) RaiseDamaged(fileName, lineNumber, "the value has no name");
    // The first of several equal keys wins; later ones are not stored and so are missing from
    // Text.
    if (!current->Find(key)) current->Entries.push_back({key, Trim(std::string_view(trimmed).substr(equals + 1)), {}});
  }
  return document;
}

std::string TProfileDocument::Text() const {
  std::string text;
  for (const auto& line : leadingLines_) text += line + "\n";
  for (const auto& section : sections_) {
    text += "[" + section.Name + "]\n";
    for (const auto& entry : section.Entries)
      text += (entry.IsValue() ? entry.Key + "=" + entry.Value : entry.Raw) + "\n";
  }
  return text;
}

const TProfileSection* TProfileDocument::FindSection(std::string_view name) const {
  for (const auto& section : sections_) {
    if (SameText(section.Name, name)) return &section;
  }
  return nullptr;
}

TProfileSection* TProfileDocument::FindSection(std::string_view name) {
  return const_cast<TProfileSection*>(static_cast<const TProfileDocument*>(this)->FindSection(name));
}

// The returned reference holds until a section is added or erased, since either may move the
// elements of the vector.
TProfileSection& TProfileDocument::ProvideSection(const std::string& name) {
  if (TProfileSection* section = FindSection(name)) return *section;
  if (!sections_.empty()) {
    auto& previous = sections_.back().Entries;
    // A new section is set off by one blank line, stored as the last entry of the section before
    // it. None is added when that section already ends in a blank line.
    if (previous.empty() || !IsBlankEntry(previous.back())) previous.push_back({{}, {}, {}});
  } else if (!leadingLines_.empty() && !Trim(leadingLines_.back()).empty()) {
    leadingLines_.emplace_back();
  }
  sections_.push_back({name, {}});
  return sections_.back();
}

const TProfileEntry* TProfileDocument::FindValue(std::string_view section, std::string_view key) const {
  const TProfileSection* found = FindSection(section);
  return found ? found->Find(key) : nullptr;
}

// Creates the section when it is missing. A new key goes behind the last value, so comments and
// blanks at the section's end stay below it: with "a=1", "; note" and a blank line, "b" lands
// directly after "a=1".
void TProfileDocument::SetValue(const std::string& section, const std::string& key, const std::string& value) {
  TProfileSection& target = ProvideSection(section);
  if (TProfileEntry* entry = target.Find(key)) {
    entry->Value = value;
    return;
  }
  auto insertAt = target.Entries.end();
  while (insertAt != target.Entries.begin() && !std::prev(insertAt)->IsValue()) --insertAt;
  // With "; note" and a blank line but no value, the new line goes between the two.
  if (insertAt == target.Entries.begin() && !target.HasValues()) {
    // No value yet: keep comments that follow the header before the new line.
    insertAt = target.Entries.end();
    while (insertAt != target.Entries.begin() && IsBlankEntry(*std::prev(insertAt))) --insertAt;
  }
  target.Entries.insert(insertAt, {key, value, {}});
}

// The comment and blank lines stored in the section go with it.
void TProfileDocument::EraseSection(std::string_view section) {
  std::erase_if(sections_, [&](const TProfileSection& s) { return SameText(s.Name, section); });
}

// Comments around the key stay, and so does the section, even when no value is left in it.
void TProfileDocument::DeleteKey(std::string_view section, std::string_view key) {
  if (TProfileSection* found = FindSection(section)) {
    std::erase_if(found->Entries, [&](const TProfileEntry& e) { return e.IsValue() && SameText(e.Key, key); });
  }
}
