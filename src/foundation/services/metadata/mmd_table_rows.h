/*
 * Gives the generic metadata row and collection a typed face for each of the six tables. A row
 * class passes its table description to TMetadataRow, and its getters and setters forward to Text,
 * SetText, Stamp or SetStamp with a fixed column index. A collection class adds a FindItemPK that
 * packs its arguments into key values in key order, calls FindByKey and casts the result to the
 * row type. Reordering columns in mmd_table.cpp therefore means changing the indexes here, and
 * changing a key means changing the matching FindItemPK.
 */
#pragma once

#include <string>

#include "foundation/services/metadata/mmd_rows.h"

// The typed rows and collections of the six metadata tables. Column indexes
// follow the column order of each table's description (mmd_table.cpp).
namespace mmd {

// Each table's state and its interface: one state class holds the values of
// every metadata row, in the column order of the row's table.
using IAppOptionState = TMetadataRowState;
using TAppOptionState = TMetadataRowState;
using IUserOptionState = TMetadataRowState;
using TUserOptionState = TMetadataRowState;
using IDbAliaseState = TMetadataRowState;
using TDbAliaseState = TMetadataRowState;
using IDbArchiveState = TMetadataRowState;
using TDbArchiveState = TMetadataRowState;
using IDbFolderState = TMetadataRowState;
using TDbFolderState = TMetadataRowState;
using IOsOptionState = TMetadataRowState;
using TOsOptionState = TMetadataRowState;

// The indexes 0 to 3 are also the key, in key order; only the value at index 4 lies outside it.
class TCustomAppOption : public TMetadataRow {
 public:
  TCustomAppOption() : TMetadataRow(AppOptionsTable()) {}
  const std::string& GetOptSuite() const { return Text(0); }
  void SetOptSuite(const std::string& value) { SetText(0, value); }
  const std::string& GetOptApp() const { return Text(1); }
  void SetOptApp(const std::string& value) { SetText(1, value); }
  const std::string& GetOptSection() const { return Text(2); }
  void SetOptSection(const std::string& value) { SetText(2, value); }
  const std::string& GetOptIdent() const { return Text(3); }
  void SetOptIdent(const std::string& value) { SetText(3, value); }
  const std::string& GetOptValue() const { return Text(4); }
  void SetOptValue(const std::string& value) { SetText(4, value); }
};
// Adds nothing of its own; it is the row type that the collection below is built on.
class TAppOption : public TCustomAppOption {};

// Declaring FindItemPK here would hide the base class's overloads of that name, so the using line
// brings them back. The second using line inherits the constructors.
class TAppOptions : public TMetadataRowsOf<TAppOption> {
 public:
  using TMetadataRowsOf::FindItemPK;
  using TMetadataRowsOf::TMetadataRowsOf;
  TAppOption* FindItemPK(const std::string& suite, const std::string& app, const std::string& section,
                         const std::string& ident) const {
    // The key values must follow the key positions of APP_OPTIONS: suite, app, section, ident. All
    // four are strings, so a swapped pair would still compile and simply look for another row. The
    // cast is unchecked and relies on the rows in this collection being TAppOption or derived from
    // it.
    return static_cast<TAppOption*>(FindByKey({{suite}, {app}, {section}, {ident}}));
  }
};

// Resembles TCustomAppOption, but the user at index 2 shifts what follows: section is 3 here
// instead of 2, ident 4 instead of 3 and value 5 instead of 4. Code copied between the two classes
// needs its indexes changed.
class TCustomUserOption : public TMetadataRow {
 public:
  TCustomUserOption() : TMetadataRow(UserOptionsTable()) {}
  const std::string& GetOptSuite() const { return Text(0); }
  void SetOptSuite(const std::string& value) { SetText(0, value); }
  const std::string& GetOptApp() const { return Text(1); }
  void SetOptApp(const std::string& value) { SetText(1, value); }
  const std::string& GetOptUser() const { return Text(2); }
  void SetOptUser(const std::string& value) { SetText(2, value); }
  const std::string& GetOptSection() const { return Text(3); }
  void SetOptSection(const std::string& value) { SetText(3, value); }
  const std::string& GetOptIdent() const { return Text(4); }
  void SetOptIdent(const std::string& value) { SetText(4, value); }
  const std::string& GetOptValue() const { return Text(5); }
  void SetOptValue(const std::string& value) { SetText(5, value); }
};
class TUserOption : public TCustomUserOption {};

class TUserOptions : public TMetadataRowsOf<TUserOption> {
 public:
  using TMetadataRowsOf::FindItemPK;
  using TMetadataRowsOf::TMetadataRowsOf;
  TUserOption* FindItemPK(const std::string& suite, const std::string& app, const std::string& user,
                          const std::string& section, const std::string& ident) const {
    // Five key values, with the user between app and section as in the key of USER_OPTIONS.
    return static_cast<TUserOption*>(FindByKey({{suite}, {app}, {user}, {section}, {ident}}));
  }
};

// Suite and name form the key; the path can change without making it another alias.
class TCustomDbAliase : public TMetadataRow {
 public:
  TCustomDbAliase() : TMetadataRow(DbAliasesTable()) {}
  const std::string& GetAliasSuite() const { return Text(0); }
  void SetAliasSuite(const std::string& value) { SetText(0, value); }
  const std::string& GetAliasName() const { return Text(1); }
  void SetAliasName(const std::string& value) { SetText(1, value); }
  const std::string& GetAliasPath() const { return Text(2); }
  void SetAliasPath(const std::string& value) { SetText(2, value); }
};
class TDbAliase : public TCustomDbAliase {};

class TDbAliases : public TMetadataRowsOf<TDbAliase> {
 public:
  using TMetadataRowsOf::FindItemPK;
  using TMetadataRowsOf::TMetadataRowsOf;
  TDbAliase* FindItemPK(const std::string& suite, const std::string& name) const {
    // The same name may occur in several suites, so both parts are needed to find one alias.
    return static_cast<TDbAliase*>(FindByKey({{suite}, {name}}));
  }
};

// Its first two columns carry the same names and domains as the key of DB_ALIASES, and the stamp
// tells apart the archives of one alias.
class TCustomDbArchive : public TMetadataRow {
 public:
  // The call is made here because the base constructor cannot reach an override of a class not yet
  // constructed. For the same reason, an override in a class derived from this one is not used
  // during construction.
  TCustomDbArchive() : TMetadataRow(DbArchivesTable()) { SetDefaults(); }
  // A new archive row is stamped with the current local date and time.
  void SetDefaults() override;
  const std::string& GetAliasSuite() const { return Text(0); }
  void SetAliasSuite(const std::string& value) { SetText(0, value); }
  const std::string& GetAliasName() const { return Text(1); }
  void SetAliasName(const std::string& value) { SetText(1, value); }
  // The one column here that is read and written as a date and time through Stamp and SetStamp;
  // the others are text.
  TDateTime GetArchiveStamp() const { return Stamp(2); }
  void SetArchiveStamp(TDateTime value) { SetStamp(2, value); }
  const std::string& GetArchivePath() const { return Text(3); }
  void SetArchivePath(const std::string& value) { SetText(3, value); }
  const std::string& GetArchiveComment() const { return Text(4); }
  void SetArchiveComment(const std::string& value) { SetText(4, value); }
};
class TDbArchive : public TCustomDbArchive {};

class TDbArchives : public TMetadataRowsOf<TDbArchive> {
 public:
  using TMetadataRowsOf::FindItemPK;
  using TMetadataRowsOf::TMetadataRowsOf;
  TDbArchive* FindItemPK(const std::string& suite, const std::string& name, TDateTime stamp) const {
    // The third key value leaves its text part empty and fills the second member with the stamp,
    // since ARCHIVE_STAMP is not compared as text. The stamp must be the one stored in the row,
    // not a newly read time.
    return static_cast<TDbArchive*>(FindByKey({{suite}, {name}, {{}, stamp}}));
  }
};

// One row holds the folders of one suite; index 0 is the whole key.
class TCustomDbFolder : public TMetadataRow {
 public:
  TCustomDbFolder() : TMetadataRow(DbFoldersTable()) {}
  const std::string& GetFolderSuite() const { return Text(0); }
  void SetFolderSuite(const std::string& value) { SetText(0, value); }
  const std::string& GetDefaultAliasFolder() const { return Text(1); }
  void SetDefaultAliasFolder(const std::string& value) { SetText(1, value); }
  const std::string& GetDefaultArchivesFolder() const { return Text(2); }
  void SetDefaultArchivesFolder(const std::string& value) { SetText(2, value); }
  const std::string& GetUpdatesFolder() const { return Text(3); }
  void SetUpdatesFolder(const std::string& value) { SetText(3, value); }
  const std::string& GetReportsFolder() const { return Text(4); }
  void SetReportsFolder(const std::string& value) { SetText(4, value); }
};
class TDbFolder : public TCustomDbFolder {};

class TDbFolders : public TMetadataRowsOf<TDbFolder> {
 public:
  using TMetadataRowsOf::FindItemPK;
  using TMetadataRowsOf::TMetadataRowsOf;
  // The double braces pass a list of one key value made from the suite.
  TDbFolder* FindItemPK(const std::string& suite) const { return static_cast<TDbFolder*>(FindByKey({{suite}})); }
};

// Its table has no key, so no setter here changes a row's identity.
class TCustomOsOption : public TMetadataRow {
 public:
  // As in TCustomDbArchive, the constructor of the class that has the override must make the call.
  TCustomOsOption() : TMetadataRow(OsOptionsTable()) { SetDefaults(); }
  // Only the tag gets a default; the other eight columns are not set here.
  void SetDefaults() override { SetTagProperty("tag"); }
  const std::string& GetPathSeparator() const { return Text(0); }
  void SetPathSeparator(const std::string& value) { SetText(0, value); }
  const std::string& GetFolderSeparator() const { return Text(1); }
  void SetFolderSeparator(const std::string& value) { SetText(1, value); }
  // Text, not a bool: TQorOsOptionsService takes exactly "y" as true and anything else as false.
  const std::string& GetEolUsesCr() const { return Text(2); }
  void SetEolUsesCr(const std::string& value) { SetText(2, value); }
  const std::string& GetEolUsesLf() const { return Text(3); }
  void SetEolUsesLf(const std::string& value) { SetText(3, value); }
  const std::string& GetCommonDocsFolder() const { return Text(4); }
  void SetCommonDocsFolder(const std::string& value) { SetText(4, value); }
  const std::string& GetCommonAppdataFolder() const { return Text(5); }
  void SetCommonAppdataFolder(const std::string& value) { SetText(5, value); }
  const std::string& GetFirebirdHomeFolder() const { return Text(6); }
  void SetFirebirdHomeFolder(const std::string& value) { SetText(6, value); }
  // TQorOsOptionsService does not load its password from this column, and its ApplyUpdates sets
  // the column to an empty text.
  const std::string& GetFirebirdSysdbaPassword() const { return Text(7); }
  void SetFirebirdSysdbaPassword(const std::string& value) { SetText(7, value); }
  const std::string& GetTagProperty() const { return Text(8); }
  void SetTagProperty(const std::string& value) { SetText(8, value); }
};
class TOsOption : public TCustomOsOption {};

// The table has no key: every lookup answers the first row.
class TOsOptions : public TMetadataRowsOf<TOsOption> {
 public:
  using TMetadataRowsOf::FindItemPK;
  using TMetadataRowsOf::TMetadataRowsOf;
  // An empty key list agrees with OS_OPTIONS, which has no key columns.
  TOsOption* FindItemPK() const { return static_cast<TOsOption*>(FindByKey({})); }
};

}  // namespace mmd
