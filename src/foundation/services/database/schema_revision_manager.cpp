// The schema revision manager of TQorIbxDataModule: the checks that the data
// and the program fit together, the revision rows, and the upgrade and patch
// scripts named in the App option file.

#include <charconv>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/database/schema_manager_exception.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/custom_ini_file.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/db/transaction_scope.h"
#include "ground/values/text_basics.h"

namespace {

using foundation_text::FormatText;

// The primary key keeps one row per schema, so an increment touches at most one row. The name
// column takes 50 characters and PatchSchemaID adds 6, which leaves 44 for the schema's own name.
constexpr const char* CreateRevisionsTableSql =
    "create table sy_sch_revisions\r\n"
    "(\r\n"
    "  revision_name varchar(50) not null\r\n"
    "    constraint sy_sch_revisions_pk\r\n"
    "    primary key,\r\n"
    "  revision_value integer not null\r\n"
    "    constraint sy_sch_revisions_value_chk\r\n"
    "      check (revision_value >= -2)\r\n"
    ")";
constexpr const char* GrantRevisionsTableSql =
    "grant select\r\n"
    "   on sy_sch_revisions\r\n"
    "   to public";
constexpr const char* ReadRevisionSql =
    "select revision_name, revision_value from sy_sch_revisions\r\n"
    "where revision_name = :schemaid";
constexpr const char* InsertRevisionSql =
    "insert into sy_sch_revisions(revision_name, revision_value)\r\n"
    "values (:schemaid, 0)";
// An update that matches no row changes nothing and raises nothing, so the schema's row has to be
// inserted before the first increment.
constexpr const char* IncrementRevisionSql =
    "update sy_sch_revisions\r\n"
    "set revision_value = revision_value + :increment\r\n"
    "where revision_name = :schemaid";
constexpr const char* ResetRevisionSql =
    "update sy_sch_revisions\r\n"
    "set revision_value = 0\r\n"
    "where revision_name = :schemaid";

// The states before revision 0 are negative and in the order of the set-up, so a database without
// the table compares as older than a local revision of 0 or more and takes the upgrade path in
// ApplySchemaUpdates.
constexpr int TableMissing = -3;
constexpr int TableWithoutGrant = -2;
constexpr int RowMissing = -1;
constexpr int UnknownObjectSqlCode = -204;

constexpr const char* NewerProgramNeeded = "Your data requires a newer version of this application.";
constexpr const char* PrivilegesNotApplied =
    "Your data was not updated: the privileges of the updated data could not be given as the users' groups and "
    "rights say.";

// Patch progress is kept in the same table as the schema's revision but in a row of its own:
// schema abc counts its patch statements under abc_patch.
std::string PatchSchemaID(const std::string& schemaID) {
  return schemaID + "_patch";
}
std::string ScriptsSection(const std::string& schemaID) {
  return schemaID + " Schema Manager";
}
std::string PrerequisitesSection(const std::string& schemaID) {
  return schemaID + " Schema Manager Prerequisites";
}
std::string ThrottlesSection(const std::string& schemaID) {
  return schemaID + " Schema Manager Throttles";
}
std::string PatchSection(const std::string& schemaID) {
  return schemaID + " Schema Patch";
}
std::string PatchUndoSection(const std::string& schemaID) {
  return schemaID + " Schema PatchUndo";
}

// A whole number, blanks around it allowed; Default when the text is none.
int NumberOr(const std::string& text, int defaultValue) {
  const std::string trimmed = Trim(text);
  int value = 0;
  const auto* end = trimmed.data() + trimmed.size();
  const auto [ptr, error] = std::from_chars(trimmed.data(), end, value);
  // from_chars stops at the first character it cannot use, so comparing ptr with the end refuses
  // "12a". A leading plus sign or a value too large for int gives the default as well, while "-2"
  // is read as a number, which GetLocalSchemaRevision relies on.
  return (error == std::errc{} && ptr == end && !trimmed.empty()) ? value : defaultValue;
}

TStringList SectionLines(TCustomIniFile& options, const std::string& section) {
  TStringList lines;
  options.ReadSectionValues(section, lines);
  return lines;
}

TStringList SectionKeys(TCustomIniFile& options, const std::string& section) {
  TStringList keys;
  options.ReadSection(section, keys);
  return keys;
}

// Adds Increment to the schema's revision row in the caller's transaction.
void IncrementRevision(db::Database& database, db::Transaction* transaction, const std::string& schemaID,
                       int increment) {
  // Nothing is committed here: the new count stands or falls with the rest of the caller's
  // transaction, so a statement that is rolled back in it is not counted as done.
  db::Statement statement(database, IncrementRevisionSql, transaction);
  statement.ParamByName("increment").SetInt32(increment);
  statement.ParamByName("schemaid").SetString(schemaID);
  statement.Execute();
}

// Sets a flag for the life of a scope, also when it ends by an error.
class TPatchScope {
 public:
  // The increment keeps its value after the scope, since the destructor clears the flag alone.
  // CheckAndApplyPatch passes 1 and CheckAndUndoPatch passes 0.
  TPatchScope(bool& inPatch, int& increment, int value) : FInPatch(inPatch) {
    inPatch = true;
    increment = value;
  }
  ~TPatchScope() { FInPatch = false; }
  TPatchScope(const TPatchScope&) = delete;
  TPatchScope& operator=(const TPatchScope&) = delete;

 private:
  bool& FInPatch;
};

}  // namespace

// One revision stands for one script statement, so the update is the difference between the
// revision stored in the data and the number of statements in the program's scripts. Both pairs of
// revisions are read first because the checks compare them, and the checks that can refuse come
// before the first change to the database.
void TQorIbxDataModule::ApplySchemaUpdates(const std::string& rootSchemaID, const TStringList& params) {
  FApplyingSchemaID = rootSchemaID;
  const bool forceRecount = params.Values("ForceSchemaRecount") == "1";

  FDataSchemaRevision = GetDataSchemaRevision(rootSchemaID);
  // A missing table or row gives -3 or -1, which is raised to 0 here to read as no patch statement
  // applied.
  FDataSchemaPatchRevision = std::max(0, GetDataSchemaRevision(PatchSchemaID(rootSchemaID)));
  FLocalSchemaRevision = GetLocalSchemaRevision(rootSchemaID, forceRecount, true);
  std::string patchScript;
  FLocalSchemaPatchRevision = GetLocalSchemaPatchRevision(rootSchemaID, FLocalSchemaRevision, patchScript);

  CheckSchemaPrerequisites();
  CheckSchemaThrottle(rootSchemaID, params);
  CheckRevisionOverflow();
  // CheckRevisionOverflow has already raised for data ahead of the program, so this is an exact
  // match. The commit ends the transaction that the reads started.
  if (FDataSchemaRevision == FLocalSchemaRevision && FDataSchemaPatchRevision >= FLocalSchemaPatchRevision) {
    CommitIfActive();
    return;
  }
  CheckPendingScriptsReadable();
  CheckAllowApplySchemaUpdates();
  CheckSchemaPrivileges();

  if (FDataSchemaRevision < FLocalSchemaRevision) {
    // A patch begun on the old revision is completed before it is undone, because the undo script
    // takes no account of how far the patch got. Both scripts are looked up by revision, so this
    // has to happen while FDataSchemaRevision still holds the old one.
    if (FDataSchemaPatchRevision > 0) {
      CheckAndApplyPatch(rootSchemaID, FDataSchemaRevision);
      CheckAndUndoPatch(rootSchemaID, FDataSchemaRevision);
    }
    // Each step sets the state that the next one tests: a missing table goes from -3 through -2
    // and -1 to 0, while a table that lacks just the schema's row enters at the last step.
    if (FDataSchemaRevision == TableMissing) {
      CreateSysSchemaRevisionsTable();
      FDataSchemaRevision = TableWithoutGrant;
    }
    if (FDataSchemaRevision == TableWithoutGrant) {
      GrantSysSchemaRevisionsTableRights();
      FDataSchemaRevision = RowMissing;
    }
    if (FDataSchemaRevision == RowMissing) {
      InsertDataSchemaRevision(rootSchemaID);
      FDataSchemaRevision = 0;
    }
    // base counts the statements of the scripts before this one and turns a revision into a
    // statement number within a file. With a.sql=10 and b.sql=5 at revision 12, a.sql is passed
    // over (12 < 10 fails) and b.sql starts at 12 - 10 + 1 = 3. FDataSchemaRevision is read afresh
    // for each script, as it moves on while they run.
    int base = 0;
    for (int i = 0; i < FSchemaFiles.Count(); ++i) {
      const int count = NumberOr(FSchemaFiles.ValueFromIndex(i), 0);
      if (FDataSchemaRevision < base + count) RunScript(FSchemaFiles.Names(i), FDataSchemaRevision - base + 1);
      base += count;
    }
  }
  // The patch looked up here belongs to the revision reached, so it waits until the upgrade is
  // complete. Data that was already at this revision with patch statements outstanding comes
  // straight here.
  if (FDataSchemaRevision == FLocalSchemaRevision) CheckAndApplyPatch(rootSchemaID, FDataSchemaRevision);
  CommitIfActive();
  // A new database is built with its pages left to the system, a commit per
  // statement; what the scripts made is kept on the disk from now on. A user
  // the engine does not let change it leaves it as it was.
  try {
    FDatabase->TurnForcedWritesOn();
  } catch (const db::EDatabaseError& error) {
    LogException(error);
  }
}

// Walks the same offsets as the upgrade loop and drops what it parses. At revision 12 with counts
// 10 and 5 the totals are 10 and 15, so just the second script is loaded. It needs the real counts
// that GetLocalSchemaRevision puts into FSchemaFiles.
void TQorIbxDataModule::CheckPendingScriptsReadable() {
  int base = 0;
  for (int i = 0; i < FSchemaFiles.Count(); ++i) {
    base += NumberOr(FSchemaFiles.ValueFromIndex(i), 0);
    if (FDataSchemaRevision < base) LoadSqlScript(ScriptPath(FSchemaFiles.Names(i)));
  }
}

// The same interpreter also counts statements and runs patches, so it is closed on the failing
// path too before the error goes on to the caller. startStatement is relative to this file, not to
// the whole schema.
void TQorIbxDataModule::RunScript(const std::string& scriptName, int startStatement) {
  FInterpreter.SetFileName(ScriptPath(scriptName));
  FInterpreter.SetStartStatement(startStatement);
  try {
    FInterpreter.Execute();
  } catch (...) {
    FInterpreter.Close();
    throw;
  }
  FInterpreter.Close();
}

std::string TQorIbxDataModule::ScriptPath(const std::string& scriptName) const {
  if (FScriptFolder.empty()) return scriptName;
  return FScriptFolder + (FScriptFolder.back() == '/' ? "" : "/") + scriptName;
}

namespace {

std::string DetailOf(const std::exception& error) {
  const auto* detailed = dynamic_cast<const EQorDetailedException*>(&error);
  return detailed != nullptr && !detailed->DetailText().empty() ? detailed->DetailText() : error.what();
}

}  // namespace

// Without a handler the update simply goes on. On success the transaction stays open for the next
// step; on failure it is rolled back, unless the handler has already ended it.
void TQorIbxDataModule::CheckSchemaPrivileges() {
  if (!OnCheckSchemaPrivileges) return;
  StartTransactionIfInactive();
  try {
    OnCheckSchemaPrivileges(*FDatabase, *FTransaction);
  } catch (const std::exception& error) {
    if (FTransaction->Active()) FTransaction->Rollback();
    throw TQorIbxSchemaManagerException(PrivilegesNotApplied, DetailOf(error));
  }
}

void TQorIbxDataModule::ApplySchemaPrivileges() {
  if (!OnApplySchemaPrivileges) return;
  try {
    OnApplySchemaPrivileges(*FDatabase, *FTransaction);
  } catch (const std::exception& error) {
    // The statement that completed the update goes with its privileges.
    if (FTransaction->Active()) FTransaction->Rollback();
    // UpdateDataSchemaRevision counts a statement in memory as well as in the row, and the
    // rollback takes back just the row. Stepping back by one, say from 15 to 14, makes the field
    // agree with the table again.
    FDataSchemaRevision -= 1;
    throw TQorIbxSchemaManagerException(PrivilegesNotApplied, DetailOf(error));
  }
}

void TQorIbxDataModule::CheckSchemaPrerequisites() {
  const TStringList children = SectionKeys(FAppOptions, PrerequisitesSection(FApplyingSchemaID));
  for (int i = 0; i < children.Count(); ++i) {
    const std::string& child = children[i];
    // useHolder is false here so that counting a child's scripts leaves FSchemaFiles alone, which
    // by now holds the root schema's list for the upgrade loop.
    const int childLocal = GetLocalSchemaRevision(child, false, false);
    const int childData = GetDataSchemaRevision(child);
    // A child schema has to match exactly. One without a table or row has -3 or -1 and so gets the
    // message for older data.
    if (childData == childLocal) continue;
    const char* message =
        childData < childLocal
            ? "Your data requires an update from the earlier version of this application.\r\nPlease run \"Check for "
              "Updates\" from within the earlier version, then try this operation again."
            : "Your data requires a new version of this application.\r\nPlease run \"Check for Updates\", then try "
              "this operation again.";
    throw TQorIbxSchemaManagerException(
        message, FormatText("Child Data = %d, Child Local = %d, Child Schema = %s\r\nData Revision = %d, Local "
                            "Revision = %d, Schema = %s",
                            childData, childLocal, child.c_str(), FDataSchemaRevision, FLocalSchemaRevision,
                            FApplyingSchemaID.c_str()));
  }
}

void TQorIbxDataModule::CheckSchemaThrottle(const std::string& rootSchemaID, const TStringList&) {
  const TStringList throttles = SectionLines(FAppOptions, ThrottlesSection(rootSchemaID));
  for (int i = 0; i < throttles.Count(); ++i) {
    const std::string schema = throttles.Names(i);
    // The limit is the highest revision of that schema the program accepts: with 12, data at 12
    // passes and data at 13 is refused. A missing table or row passes even the default of -1, but
    // an unreadable limit refuses a schema that has reached revision 0.
    const int limit = NumberOr(throttles.ValueFromIndex(i), -1);
    const int data = GetDataSchemaRevision(schema);
    if (data <= limit) continue;
    throw TQorIbxSchemaManagerException(
        "Your data has been modified by a newer version of this application.\r\nPlease use the newer version of "
        "this application.",
        FormatText("Throttle Data = %d, Throttle Local = %d, Throttle Schema = %s\r\nData Revision = %d, Local "
                   "Revision = %d, Schema = %s",
                   data, limit, schema.c_str(), FDataSchemaRevision, FLocalSchemaRevision, rootSchemaID.c_str()));
  }
}

void TQorIbxDataModule::CheckRevisionOverflow() {
  if (FDataSchemaRevision > FLocalSchemaRevision)
    throw TQorIbxSchemaManagerException(NewerProgramNeeded, FormatText("Data Revision = %d\r\nApp Revision = %d",
                                                                       FDataSchemaRevision, FLocalSchemaRevision));
  // Patch counts are compared at equal revisions alone, because each patch belongs to one
  // revision. With older data the local count describes a patch for a different revision.
  if (FDataSchemaRevision == FLocalSchemaRevision && FDataSchemaPatchRevision > FLocalSchemaPatchRevision)
    throw TQorIbxSchemaManagerException(
        NewerProgramNeeded, FormatText("Schema Revision %d, Data Patch Revision = %d\r\nApp Patch Revision = %d",
                                       FDataSchemaRevision, FDataSchemaPatchRevision, FLocalSchemaPatchRevision));
}

void TQorIbxDataModule::CheckAllowApplySchemaUpdates() {
  // An answer of yes is kept, so a second call does not ask again. With no handler the update is
  // allowed, and a refusal leaves through EAbort instead of a schema manager message.
  if (FSchemaUpdatesAllowed) return;
  bool allow = true;
  if (OnConfirmSchemaUpdates) OnConfirmSchemaUpdates(*this, allow);
  FSchemaUpdatesAllowed = allow;
  if (!allow) throw EAbort();
}

int TQorIbxDataModule::GetDataSchemaRevision(const std::string& schemaID) {
  StartTransactionIfInactive();
  try {
    db::Statement query(*FDatabase, ReadRevisionSql, FTransaction);
    query.ParamByName("schemaid").SetString(schemaID);
    query.Execute();
    return query.Eof() ? RowMissing : query.FieldByName("revision_value").AsInteger();
  } catch (const db::EDatabaseError& error) {
    // The engine reports an unknown table with this code, which here means a database that has no
    // revision table yet. Other errors go on to the caller, so that a lost connection is not
    // mistaken for a new database.
    if (error.SqlCode() == UnknownObjectSqlCode) return TableMissing;
    throw;
  }
}

int TQorIbxDataModule::GetLocalSchemaRevision(const std::string& schemaID, bool forceRecount, bool useHolder) {
  TStringList temporary;
  TStringList& scripts = useHolder ? FSchemaFiles : temporary;
  const std::string section = ScriptsSection(schemaID);
  // Every line left in the section is taken as a script, so the Revision entry has to go first or
  // it would be counted as one.
  FAppOptions.DeleteKey(section, "Revision");
  scripts = SectionLines(FAppOptions, section);
  // A schema without listed scripts gets a single one named after it, and the -1 makes the loop
  // below count it.
  if (scripts.IsEmpty()) scripts.Add(schemaID + ".sql=-1");

  int total = 0;
  for (int i = 0; i < scripts.Count(); ++i) {
    const std::string name = scripts.Names(i);
    int value = NumberOr(scripts.ValueFromIndex(i), -1);
    if (forceRecount || value < 0) {
      FInterpreter.SetFileName(ScriptPath(name));
      const int count = FInterpreter.HighestStatementNumber();
      FInterpreter.Close();
      const bool isLast = i == scripts.Count() - 1;
      // A count is stored for later runs except for the last script and for entries marked -2.
      // With a.sql=-1 (10 statements) and b.sql=-1 (5 statements) the total is 15 and a.sql=10 is
      // written, while b.sql keeps its -1 and is counted again next time, so statements added to
      // it are noticed.
      if (!isLast && value != -2) {
        FAppOptions.WriteInteger(section, name, count);
        FAppOptions.UpdateFile();
      }
      value = count;
      // The list needs the count as well, since the upgrade loop adds up its offsets from these
      // values and a leftover -1 would shift them.
      scripts.SetString(i, name + "=" + std::to_string(count));
    }
    total += value;
  }
  return total;
}

int TQorIbxDataModule::GetLocalSchemaPatchRevision(const std::string& schemaID, int revision, std::string& scriptName) {
  scriptName = FindPatchFile(PatchSection(schemaID), revision);
  if (scriptName.empty()) return 0;
  FInterpreter.SetFileName(ScriptPath(scriptName));
  const int count = FInterpreter.HighestStatementNumber();
  FInterpreter.Close();
  return count;
}

std::string TQorIbxDataModule::FindPatchFile(const std::string& section, int revision) {
  const TStringList patches = SectionLines(FAppOptions, section);
  // The search runs from the end, so of two patches for the same revision the later entry wins. An
  // entry whose revision is no number counts as revision 0.
  for (int i = patches.Count() - 1; i >= 0; --i)
    if (NumberOr(patches.ValueFromIndex(i), 0) == revision) return patches.Names(i);
  return {};
}

void TQorIbxDataModule::RunCommitted(const std::string& sql, const std::string& schemaID) {
  db::TransactionScope work(*FTransaction);
  {
    // The inner block destroys the statement before the commit. An empty schemaID marks SQL
    // without a :schemaid parameter, as the create and grant statements are.
    db::Statement statement(*FDatabase, sql, FTransaction);
    if (!schemaID.empty()) statement.ParamByName("schemaid").SetString(schemaID);
    statement.Execute();
    statement.Close();
  }
  work.Commit();
}

// Firebird carries out a table's creation at commit, so this has its own transaction before the
// grant and the insert that need the table.
void TQorIbxDataModule::CreateSysSchemaRevisionsTable() {
  RunCommitted(CreateRevisionsTableSql, {});
}

void TQorIbxDataModule::GrantSysSchemaRevisionsTableRights() {
  RunCommitted(GrantRevisionsTableSql, {});
}

void TQorIbxDataModule::InsertDataSchemaRevision(const std::string& schemaID) {
  RunCommitted(InsertRevisionSql, schemaID);
}

void TQorIbxDataModule::InsertDataSchemaPatchRevision(const std::string& schemaID) {
  RunCommitted(InsertRevisionSql, PatchSchemaID(schemaID));
}

void TQorIbxDataModule::ResetDataSchemaPatchRevision(const std::string& schemaID) {
  RunCommitted(ResetRevisionSql, PatchSchemaID(schemaID));
}

void TQorIbxDataModule::UpdateDataSchemaRevision(const std::string& schemaID, int increment) {
  IncrementRevision(*FDatabase, FTransaction, schemaID, increment);
  // The field moves at once, before the caller's commit, so a rollback after this point has to be
  // matched in memory, as ApplySchemaPrivileges does.
  FDataSchemaRevision += increment;
}

void TQorIbxDataModule::UpdateDataSchemaPatchRevision(const std::string& schemaID, int increment) {
  IncrementRevision(*FDatabase, FTransaction, PatchSchemaID(schemaID), increment);
  FDataSchemaPatchRevision += increment;
}

void TQorIbxDataModule::CheckAndApplyPatch(const std::string& schemaID, int revision) {
  FDataSchemaPatchRevision = GetDataSchemaRevision(PatchSchemaID(schemaID));
  // The row is created even when the revision has no patch, since later increments need one to
  // update.
  if (FDataSchemaPatchRevision < 0) {
    InsertDataSchemaPatchRevision(schemaID);
    FDataSchemaPatchRevision = 0;
  }
  std::string scriptName;
  FLocalSchemaPatchRevision = GetLocalSchemaPatchRevision(schemaID, revision, scriptName);
  // Without a patch the local count is 0, so this return also keeps an empty script name from
  // reaching RunScript. With 2 of 5 statements applied, the run resumes at statement 3.
  if (FDataSchemaPatchRevision >= FLocalSchemaPatchRevision) return;
  TPatchScope patch(FInPatch, FPatchIncrement, 1);
  RunScript(scriptName, FDataSchemaPatchRevision + 1);
}

void TQorIbxDataModule::CheckAndUndoPatch(const std::string& schemaID, int revision) {
  const std::string scriptName = FindPatchFile(PatchUndoSection(schemaID), revision);
  if (!scriptName.empty()) {
    TPatchScope patch(FInPatch, FPatchIncrement, 0);
    RunScript(scriptName, 0);
  }
  // The count returns to 0 even when no undo script exists, so that the next revision's patch
  // starts from its first statement.
  ResetDataSchemaPatchRevision(schemaID);
  FDataSchemaPatchRevision = 0;
}
