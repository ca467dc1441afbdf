/*
 * Moves option files between memory and the rows of APP_OPTIONS and USER_OPTIONS. A scope names
 * the section, ident and value columns and the fixed values that mark a file's own rows, which
 * lets FillFrom and StoreInto serve both tables. The keys held after a load or save are
 * remembered, so that the next save can tell a key removed here from one that somebody else added
 * to the table. Changing the user reloads the file before the proxies are told.
 */
#include "foundation/services/metadata/metadata_ini_files.h"

#include <stdexcept>

#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/ini_options_service.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/text_basics.h"
#include "ground/db/database_error.h"

namespace {

int ColumnIndex(const mmd::TMetadataTable& table, const std::string& name) {
  for (int i = 0; i < static_cast<int>(table.Columns.size()); ++i)
    if (table.Columns[i].Name == name) return i;
  // A missing column is a mistake in the program, so it stops here instead of yielding an index
  // that fits no column.
  throw std::logic_error("No column " + name + " in " + table.Name);
}

}  // namespace

void TQorMetadataINIFile::FillFrom(const mmd::TMetadataRows& rows, const TRowScope& scope) {
  Clear();
  std::string currentSection;
  TStringList* lines = nullptr;
  for (int i = 0; i < rows.Count(); ++i) {
    const mmd::TMetadataRow& row = *rows.RowAt(i);
    // Rows must arrive sorted by section, as the loaders' queries order them: A, A, B opens two
    // sections. The null test opens one for the first row even when its section text is empty.
    if (!lines || row.Text(scope.Section) != currentSection) {
      currentSection = row.Text(scope.Section);
      lines = &AddSection(Trim(currentSection));
    }
    lines->Add(Trim(row.Text(scope.Ident)) + "=" + Trim(row.Text(scope.Value)));
  }
  RememberKeys();
}

void TQorMetadataINIFile::StoreInto(mmd::TMetadataRows& rows, const TRowScope& scope) {
  // The rows passed in cover the whole table, so those of other suites, applications or users have
  // to be skipped.
  const auto inScope = [&scope](const mmd::TMetadataRow& row) {
    for (const auto& [column, value] : scope.Columns)
      if (row.Text(column) != value) return false;
    return true;
  };
  // Runs backwards so that deleting a row does not move those still to be visited.
  for (int i = rows.Count() - 1; i >= 0; --i) {
    const mmd::TMetadataRow& row = *rows.RowAt(i);
    if (!inScope(row)) continue;
    const std::string section = Trim(row.Text(scope.Section)), ident = Trim(row.Text(scope.Ident));
    // Deletes only a key that was known at the last load or save and is gone now. With a and b
    // known, a and c in the file, and a, b and d in the table, b is deleted, c is added below and
    // d stays.
    if (WasKnown(section, ident) && !HoldsKey(section, ident)) rows.Delete(i);
  }
  for (const auto& [section, lines] : Sections()) {
    for (int line = 0; line < lines->Count(); ++line) {
      const std::string ident = lines->Names(line);
      // A line without a name has no ident to store it under; RememberKeys skips such lines too.
      if (ident.empty()) continue;
      std::vector<mmd::TMetadataValue> key;
      // The values have to follow the order of the table's key columns, wherever section and ident
      // stand among them. The other key columns take their values from the scope.
      for (int column : rows.Table().KeyColumns()) {
        if (column == scope.Section)
          key.push_back({section});
        else if (column == scope.Ident)
          key.push_back({ident});
        else
          for (const auto& [scoped, value] : scope.Columns)
            if (scoped == column) key.push_back({value});
      }
      mmd::TMetadataRow* row = rows.FindByKey(key);
      if (!row) {
        row = rows.AddRow();
        for (const auto& [column, value] : scope.Columns) row->SetText(column, value);
        row->SetText(scope.Section, section);
        row->SetText(scope.Ident, ident);
      }
      // Existing rows are written too, so the file's value replaces one changed in the table since
      // loading.
      row->SetText(scope.Value, lines->ValueFromIndex(line));
    }
  }
}

bool TQorMetadataINIFile::HoldsKey(const std::string& section, const std::string& ident) {
  const TStringList* lines = FindSection(section);
  return lines && lines->IndexOfName(ident) >= 0;
}

bool TQorMetadataINIFile::WasKnown(const std::string& section, const std::string& ident) const {
  // Follows the file's own case rule. If case is ignored, Width and width are one key, and
  // respelling it does not look like a removal.
  const auto same = [this](const std::string& a, const std::string& b) {
    return GetCaseSensitive() ? a == b : SameText(a, b);
  };
  for (const auto& [knownSection, knownIdent] : FKnownKeys)
    if (same(knownSection, section) && same(knownIdent, ident)) return true;
  return false;
}

void TQorMetadataINIFile::RememberKeys() {
  FKnownKeys.clear();
  for (const auto& [section, lines] : Sections())
    for (int line = 0; line < lines->Count(); ++line)
      if (!lines->Names(line).empty()) FKnownKeys.emplace_back(section, lines->Names(line));
}

TQorMetadataINIFile::TRowScope TCustomQorMetadataAppINIFile::Scope() const {
  const mmd::TMetadataTable& table = mmd::AppOptionsTable();
  return {{{ColumnIndex(table, "OPT_SUITE"), Service().GetSuite()}, {ColumnIndex(table, "OPT_APP"), GetAppCode()}},
          ColumnIndex(table, "OPT_SECTION"),
          ColumnIndex(table, "OPT_IDENT"),
          ColumnIndex(table, "OPT_VALUE")};
}

void TCustomQorMetadataAppINIFile::LoadValues() {
  try {
    TMetadataConnection connection(Service());
    const std::string tail =
        " from APP_OPTIONS  where OPT_SUITE=" + mmd::TSyAppSuiteDomain_AsSqlString(Service().GetSuite()) +
        " and OPT_APP=" + mmd::TSyAppCodeDomain_AsSqlString(GetAppCode()) + " order by OPT_SECTION, OPT_IDENT";
    // FillFrom clears the file only after the query has delivered its rows, so a database error in
    // the query leaves the values and the known keys untouched.
    FillFrom(mmd::Storage()->TAppOptions_ByCreateSQL(tail), Scope());
  } catch (const db::EDatabaseError& error) {
    // The file keeps what it held; a lost server is worth a line in the log.
    if (error.SqlCode() == FailedConnectionSqlCode) LogException(error, "ServerName = " + Service().RawServerName());
  } catch (const std::exception& error) {
    throw std::runtime_error(error.what());
  }
}

void TCustomQorMetadataAppINIFile::UpdateFile() {
  TMetadataConnection connection(Service());
  StoreInto(mmd::Storage()->TAppOptions_All(), Scope());
  mmd::Storage()->ApplyUserAndAppOptions();
  // Comes after the write on purpose: if that throws, the old known keys remain and the next save
  // still sees which ones were removed.
  RememberKeys();
}

std::string TQorMetadataAppINIFile::GetAppCode() const {
  return Service().AppCode;
}

TQorMetadataINIFile::TRowScope TQorMetadataUserINIFile::Scope() const {
  const mmd::TMetadataTable& table = mmd::UserOptionsTable();
  const TQorINIOptionsService& service = Service();
  return {{{ColumnIndex(table, "OPT_SUITE"), service.GetSuite()},
           {ColumnIndex(table, "OPT_APP"), service.AppCode},
           {ColumnIndex(table, "OPT_USER"), FUserName}},
          ColumnIndex(table, "OPT_SECTION"),
          ColumnIndex(table, "OPT_IDENT"),
          ColumnIndex(table, "OPT_VALUE")};
}

void TQorMetadataUserINIFile::SetUserName(const std::string& name) {
  // Setting the same name again neither reloads the file nor tells the proxies.
  if (name == FUserName) return;
  FUserName = name;
  // The name must be set before this call, because the query and the scope use it, and the proxies
  // are told afterwards so that they read the new user's values.
  LoadValues();
  Service().DoNotifyEvent();
}

void TQorMetadataUserINIFile::WriteString(const std::string& section, const std::string& ident,
                                          const std::string& value) {
  // The user name is part of what marks a row, so a value written without one would belong to
  // nobody.
  if (FUserName.empty()) throw EAssertionFailed("Cannot update user options with no username set");
  TQORMemIniFile::WriteString(section, ident, value);
}

void TQorMetadataUserINIFile::LoadValues() {
  Clear();
  if (FUserName.empty()) {
    // The known keys are emptied along with the file, so they do not go on describing the former
    // user.
    RememberKeys();
    return;
  }
  const TQorINIOptionsService& service = Service();
  TMetadataConnection connection(Service());
  const std::string tail = " from USER_OPTIONS  where OPT_USER=" + mmd::TSyUserNameDomain_AsSqlString(FUserName) +
                           " and OPT_SUITE=" + mmd::TSyAppSuiteDomain_AsSqlString(service.GetSuite()) +
                           " and OPT_APP=" + mmd::TSyAppCodeDomain_AsSqlString(service.AppCode) +
                           " order by OPT_SECTION, OPT_IDENT";
  FillFrom(mmd::Storage()->TUserOptions_ByCreateSQL(tail), Scope());
}

void TQorMetadataUserINIFile::UpdateFile() {
  TMetadataConnection connection(Service());
  // The scope includes the user name, so saving leaves other users' rows alone.
  StoreInto(mmd::Storage()->TUserOptions_All(), Scope());
  mmd::Storage()->ApplyUserAndAppOptions();
  RememberKeys();
}
