/*
 * Keeps the "INI." system option rows in memory as ini sections and saves only the differences.
 * LoadValues fills the sections and a snapshot of the same values; UpdateFile compares the two, so
 * a load must come first. The comparison uses up the snapshot, and the entries left over name the
 * rows to delete.
 */
#include "taxrules/rules/sysoptions/sys_options_ini_file.h"

#include "ground/values/assertion_failed.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

namespace {

constexpr std::size_t IniOptionNameWidth = 50;

std::string IniOptionName(const std::string& section, const std::string& key) {
  return ("INI." + section + "=" + key).substr(0, IniOptionNameWidth);
}

}  // namespace

void TSysOptionsINIFile::LoadValues() {
  Clear();
  FSnapshot = TStringList();
  FSnapshot.SetCaseSensitive(false);
  for (const TSysOptionRow& row : ReadSysOptionRows(RequiredStorage(), "INI.")) {
    const std::string rest = row.OptionName.substr(4);
    const std::size_t equals = rest.find('=');
    // Only the first "=" splits: "INI.Print=Copies" gives section Print and key Copies. Without
    // one, the whole rest is a key of the unnamed section.
    const std::string section = equals == std::string::npos ? std::string() : rest.substr(0, equals);
    const std::string key = equals == std::string::npos ? rest : rest.substr(equals + 1);
    WriteString(section, key, row.OptionValue);
    FSnapshot.Add(section + "~" + key + "=" + row.OptionValue);
  }
}

void TSysOptionsINIFile::UpdateFile() {
  TStorage& storage = RequiredStorage();
  for (const auto& [section, lines] : Sections()) {
    for (int i = 0; i < lines->Count(); ++i) {
      const std::string key = lines->Names(i);
      const std::string value = lines->ValueFromIndex(i);
      const int found = FSnapshot.IndexOfName(section + "~" + key);
      if (found < 0 || FSnapshot.ValueFromIndex(found) != value)
        storage.SysoptionsIu(IniOptionName(section, key), value, "", "");
      // A matched entry leaves the snapshot even when its value is unchanged; otherwise the loop
      // below would delete its row.
      if (found >= 0) FSnapshot.Delete(found);
    }
  }
  for (int i = 0; i < FSnapshot.Count(); ++i) {
    const std::string name = FSnapshot.Names(i);
    const std::size_t separator = name.find('~');
    if (separator == std::string::npos) throw EAssertionFailed("loadcopy sep not found");
    storage.SysoptionsD(IniOptionName(name.substr(0, separator), name.substr(separator + 1)));
  }
}
