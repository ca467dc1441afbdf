/*
 * Adds folder creation, upgrade scripts, whole-section writes and list values to the plain option
 * file. Stored values are read and written through the inherited methods, so their caching and
 * checks hold here too.
 */
#include "foundation/services/options/mavrel_ini_file.h"

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "ground/values/qor_strings.h"

TMavrelIniFile::TMavrelIniFile(const std::string& fileName, std::string schemaName)
    : TIniFile(fileName), schemaName_(std::move(schemaName)) {
  const std::string folder = ExtractFilePath(fileName);
  if (!folder.empty()) ForceDirectories(folder);
}

void TMavrelIniFile::ApplySchemaUpdates() {
  ApplyOptionUpgradeScript(*this, ProgramFolder() + schemaName_ + ".ism");
}

void TMavrelIniFile::EraseEmptySection(const std::string& section) {
  const TProfileSection* found = Document().FindSection(section);
  // The pointer leads into the cached document, so it must not be used after EraseSection, which
  // loads the file anew.
  if (found && !found->HasValues()) EraseSection(section);
}

void TMavrelIniFile::WriteSectionValues(const std::string& section, const TStringList& lines) {
  std::vector<std::pair<std::string, std::string>> values;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string name = Trim(lines.Names(i));
    if (name.empty()) continue;
    // A name listed twice keeps the value of its first line.
    values.emplace_back(name, Trim(lines.Values(lines.Names(i))));
  }
  const std::string target = Trim(section);
  CheckSectionName(target);
  // All pairs are checked before Modify starts, so one bad name leaves the old section as it was.
  for (const auto& [name, value] : values) CheckWritable(target, name, value);
  // The lines A=1 and A=2 give the pair A, 1 twice, so A ends as 1. With no names at all the
  // section is just erased.
  Modify([&](TProfileDocument& document) {
    document.EraseSection(target);
    for (const auto& [name, value] : values) document.SetValue(target, name, value);
  });
}

void TMavrelIniFile::ReadStrings(const std::string& section, const std::string& ident, TStringList& list) {
  Split(ReadString(section, ident, ""), "&", list);
}

void TMavrelIniFile::WriteStrings(const std::string& section, const std::string& ident, const TStringList& list) {
  // Nothing is escaped, so items must be free of "&": "a" and "b&c" would read back as three.
  WriteString(section, ident, Join(list, "&"));
}
