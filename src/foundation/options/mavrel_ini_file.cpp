/*
 * Adds schema upgrades, replacement of whole sections and lists kept in a single value to the
 * option file. The constructor only prepares the folder; upgrades run when ApplySchemaUpdates is
 * called.
 */
#include "foundation/options/mavrel_ini_file.h"

#include "foundation/files/file_names.h"
#include "foundation/files/file_system.h"
#include "foundation/files/program_info.h"
#include "foundation/files/text_helpers.h"
#include "foundation/options/option_upgrade_script.h"

TMavrelIniFile::TMavrelIniFile(const std::string& fileName, std::string schemaName)
    : TIniFile(fileName), schemaName_(std::move(schemaName)) {
  // A bare file name has no folder part, and then there is nothing to create.
  const std::string folder = ExtractFilePath(fileName);
  if (!folder.empty()) ForceDirectories(folder);
}

void TMavrelIniFile::ApplySchemaUpdates() {
  ApplyOptionUpgradeScript(*this, ProgramFolder() + schemaName_ + ".ism");
}

void TMavrelIniFile::EraseEmptySection(const std::string& section) {
  const TProfileSection* found = Document().FindSection(section);
  if (found && !found->HasValues()) EraseSection(section);
}

void TMavrelIniFile::WriteSectionValues(const std::string& section, const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, std::string>> values;
  for (const auto& line : lines) {
    const size_t equals = line.find('=');
    const std::string name = foundation_text::Trim(line.substr(0, equals));
    // Lines without "=" or with a blank name are dropped.
    if (equals == std::string::npos || name.empty()) continue;
    std::string value = line.substr(equals + 1);
    // The first value of a repeated name wins: "a=1" and "A=2" both enter the list with 1, so the
    // later write changes nothing.
    for (const auto& [known, first] : values) {
      if (foundation_text::SameText(known, name)) {
        value = first;
        break;
      }
    }
    values.emplace_back(name, value);
  }
  const std::string target = foundation_text::Trim(section);
  // The name "x" lets the section be tested even when there are no values. All tests come before
  // the erase, so one that throws leaves the old section whole.
  CheckWritable(target, "x", "");
  for (const auto& [name, value] : values) CheckWritable(target, name, value);
  Modify([&](TProfileDocument& document) {
    document.EraseSection(target);
    for (const auto& [name, value] : values) document.SetValue(target, name, value);
  });
}

std::vector<std::string> TMavrelIniFile::ReadStrings(const std::string& section, const std::string& ident) {
  return foundation_text::Split(ReadString(section, ident, ""), "&");
}

// The items "a" and "b" are stored as "a&b". An item must hold no "&" itself, as ReadStrings
// splits there.
void TMavrelIniFile::WriteStrings(const std::string& section, const std::string& ident,
                                  const std::vector<std::string>& items) {
  WriteString(section, ident, foundation_text::Join(items, "&"));
}
