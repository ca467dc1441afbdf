#pragma once

#include <string>
#include <vector>

#include "foundation/services/options/ini_file.h"

// One of the program's own option files (App, Machine or User). It carries a
// schema name ("App", "Mac", "Usr") that names its upgrade script.
class TMavrelIniFile : public TIniFile {
 public:
  static constexpr const char* SchemaManagerSection = "INI Schema Manager";
  static constexpr const char* HighestStatementKey = "HighestStatementNumber";

  // Creates the file's folder with every missing parent; the file itself need
  // not exist. The upgrade script is not applied here.
  TMavrelIniFile(const std::string& fileName, std::string schemaName);

  const std::string& SchemaName() const { return schemaName_; }

  // Applies the new statements of the program folder's SchemaName + ".ism".
  void ApplySchemaUpdates();

  // Erases the section when it holds no values.
  void EraseEmptySection(const std::string& section);
  // Replaces the section by the name=value lines, in list order, in one write;
  // for a name listed twice the value of its first line is kept.
  void WriteSectionValues(const std::string& section, const TStringList& lines);
  // A list kept in one value with its items joined by "&" (List is cleared first).
  void ReadStrings(const std::string& section, const std::string& ident, TStringList& list);
  void WriteStrings(const std::string& section, const std::string& ident, const TStringList& list);

 private:
  std::string schemaName_;
};
