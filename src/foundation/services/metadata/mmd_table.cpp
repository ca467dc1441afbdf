/*
 * Describes the six metadata tables as data, so that rows, readers and writers can work from one
 * description of names, properties, domains and keys. Each accessor builds its table on the first
 * call and then returns the same object. The constructor derives the key order from the
 * KeyPosition numbers, which makes the listed column order and the key order independent. Column
 * order still matters, because the typed rows in mmd_table_rows.h address the columns by index.
 */
#include "foundation/services/metadata/mmd_table.h"

#include <algorithm>
#include <utility>

namespace mmd {

// The body reads the member Columns, not the parameter columns, which has been moved from by then.
TMetadataTable::TMetadataTable(std::string name, std::vector<TMetadataColumn> columns)
    : Name(std::move(name)), Columns(std::move(columns)) {
  // Columns with KeyPosition 0 are left out, so a table that numbers none ends with an empty key
  // list.
  for (int i = 0; i < static_cast<int>(Columns.size()); ++i)
    if (Columns[i].KeyPosition > 0) FKeyColumns.push_back(i);
  // Orders the indexes by key position, not by place in the table. Columns with positions 2, 0, 1
  // first give {0, 2} and after sorting {2, 0}. Positions should be distinct within a table, since
  // std::sort leaves the order of equal ones open.
  std::sort(FKeyColumns.begin(), FKeyColumns.end(),
            [this](int a, int b) { return Columns[a].KeyPosition < Columns[b].KeyPosition; });
}

const TMetadataTable& AppOptionsTable() {
  // A function-local static lives until the program ends, so the pointer kept in
  // TStorage::TTableBlock stays valid.
  static const TMetadataTable table{"APP_OPTIONS",
                                    {{"OPT_SUITE", "OptSuite", &TSyAppSuiteDomainInfo, 1},
                                     {"OPT_APP", "OptApp", &TSyAppCodeDomainInfo, 2},
                                     {"OPT_SECTION", "OptSection", &TOptSectionNameDomainInfo, 3},
                                     {"OPT_IDENT", "OptIdent", &TOptIdentNameDomainInfo, 4},
                                     {"OPT_VALUE", "OptValue", &TOptValueStringDomainInfo}}};
  return table;
}

const TMetadataTable& UserOptionsTable() {
  // OPT_USER stands third in both column and key order. Section, ident and value therefore sit one
  // index higher than in APP_OPTIONS.
  static const TMetadataTable table{"USER_OPTIONS",
                                    {{"OPT_SUITE", "OptSuite", &TSyAppSuiteDomainInfo, 1},
                                     {"OPT_APP", "OptApp", &TSyAppCodeDomainInfo, 2},
                                     {"OPT_USER", "OptUser", &TSyUserNameDomainInfo, 3},
                                     {"OPT_SECTION", "OptSection", &TOptSectionNameDomainInfo, 4},
                                     {"OPT_IDENT", "OptIdent", &TOptIdentNameDomainInfo, 5},
                                     {"OPT_VALUE", "OptValue", &TOptValueStringDomainInfo}}};
  return table;
}

const TMetadataTable& DbAliasesTable() {
  static const TMetadataTable table{"DB_ALIASES",
                                    {{"ALIAS_SUITE", "AliasSuite", &TSyAppSuiteDomainInfo, 1},
                                     {"ALIAS_NAME", "AliasName", &TDbAliasNameDomainInfo, 2},
                                     {"ALIAS_PATH", "AliasPath", &TDbAliasPathDomainInfo}}};
  return table;
}

const TMetadataTable& DbArchivesTable() {
  // The stamp is part of the key, so one alias can have several archives as long as their stamps
  // differ.
  static const TMetadataTable table{"DB_ARCHIVES",
                                    {{"ALIAS_SUITE", "AliasSuite", &TSyAppSuiteDomainInfo, 1},
                                     {"ALIAS_NAME", "AliasName", &TDbAliasNameDomainInfo, 2},
                                     {"ARCHIVE_STAMP", "ArchiveStamp", &TSyDtStampDomainInfo, 3},
                                     {"ARCHIVE_PATH", "ArchivePath", &TOsFolderPathDomainInfo},
                                     {"ARCHIVE_COMMENT", "ArchiveComment", &TSyAppCommentDomainInfo}}};
  return table;
}

const TMetadataTable& DbFoldersTable() {
  // The suite alone is the key, which allows one row of folders per suite.
  static const TMetadataTable table{"DB_FOLDERS",
                                    {{"FOLDER_SUITE", "FolderSuite", &TSyAppSuiteDomainInfo, 1},
                                     {"DEFAULT_ALIAS_FOLDER", "DefaultAliasFolder", &TOsFolderPathDomainInfo},
                                     {"DEFAULT_ARCHIVES_FOLDER", "DefaultArchivesFolder", &TOsFolderPathDomainInfo},
                                     {"UPDATES_FOLDER", "UpdatesFolder", &TOsFolderPathDomainInfo},
                                     {"REPORTS_FOLDER", "ReportsFolder", &TOsFolderPathDomainInfo}}};
  return table;
}

const TMetadataTable& OsOptionsTable() {
  // No column has a key position, so KeyColumns() is empty and lookups pass no key values.
  static const TMetadataTable table{"OS_OPTIONS",
                                    {{"PATH_SEPARATOR", "PathSeparator", &TOsPathSeparatorDomainInfo},
                                     {"FOLDER_SEPARATOR", "FolderSeparator", &TOsFolderSeparatorDomainInfo},
                                     {"EOL_USES_CR", "EolUsesCr", &TOsEolUsesCrDomainInfo},
                                     {"EOL_USES_LF", "EolUsesLf", &TOsEolUsesLfDomainInfo},
                                     {"COMMON_DOCS_FOLDER", "CommonDocsFolder", &TOsFolderPathDomainInfo},
                                     {"COMMON_APPDATA_FOLDER", "CommonAppdataFolder", &TOsFolderPathDomainInfo},
                                     {"FIREBIRD_HOME_FOLDER", "FirebirdHomeFolder", &TOsFolderPathDomainInfo},
                                     {"FIREBIRD_SYSDBA_PASSWORD", "FirebirdSysdbaPassword", &TFbPasswordDomainInfo},
                                     {"TAG_PROPERTY", "TagProperty", &TOsTagPropertyDomainInfo}}};
  return table;
}

}  // namespace mmd
