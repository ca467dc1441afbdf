#include "foundation/services/security/privilege_grant_run.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/services/logging/log_file.h"
#include "foundation/services/security/privilege_statement.h"
#include "foundation/services/security/routine_hooks.h"
#include "foundation/services/security/routine_writes.h"
#include "foundation/services/security/schema_triggers.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/qor_strings_sql.h"

namespace {

constexpr const char* GrantsNotChangedMessage =
    "The database's privileges were not brought in line with the users' groups and rights: every user keeps the "
    "privileges he held before.";
constexpr const char* RightsAndGrantsNotSavedMessage =
    "The users, groups and rights were not saved: nothing was changed, and every user keeps the privileges he held "
    "before.";
constexpr const char* RightsNotSavedMessage =
    "The users, groups and rights were not saved: the database's triggers, views, routines and constraints could "
    "not first be set as its scripts made them.";
constexpr const char* GrantorNotAdministratorHint =
    "Only SYSDBA, the database's owner or a security administrator may take away what another user granted; a "
    "security administrator may do so once the rights have been saved by SYSDBA. Log in as SYSDBA and save the "
    "rights again.";
// The update is SYSDBA's alone, as the main window's confirmation says.
constexpr const char* UpdaterNotAdministratorHint =
    "Only SYSDBA may update your data: an update's privileges may need to take away what other users granted. "
    "Log in as SYSDBA to update your data.";

// The same log-in as Connection, asking for the administrator role (the
// engine leaves it out for a user who was not given it) and, when the role
// is held, that no trigger of the database runs: one planted would act with
// the role.
void ConnectAsAdministrator(db::Database& connection, db::Database& grantor) {
  grantor.SetDatabaseName(connection.DatabaseName());
  for (const char* name : {"user_name", "password", "lc_ctype", "config"}) {
    const std::string value = connection.Param(name);
    if (!value.empty()) grantor.SetParam(name, value);
  }
  grantor.SetParam("sql_role_name", DatabaseAdministratorRole);
  grantor.SetParam("no_db_triggers", "1");
  try {
    grantor.Connect();
    return;
  } catch (const db::EDatabaseError&) {
  }
  grantor.SetParam("no_db_triggers", "0");
  grantor.Connect();
}

// Whether the connection may take away what others granted.
bool MayRevokeForOthers(db::Database& grantor, db::Transaction& transaction) {
  db::Statement query(grantor,
                      "select 1 from rdb$database d where current_role = 'RDB$ADMIN' or current_user = 'SYSDBA' "
                      "or exists (select 1 from rdb$relations r where r.rdb$relation_name = 'RDB$DATABASE' "
                      "and trim(r.rdb$owner_name) = current_user)",
                      &transaction);
  query.Execute();
  return !query.Eof();
}

// Runs Sql in Transaction and hands each row to Row.
template <typename TRow>
void ForEachRow(db::Database& database, db::Transaction& transaction, const char* sql, TRow row) {
  db::Statement query(database, sql, &transaction);
  for (query.Execute(); !query.Eof(); query.Next()) row(query);
}

// What the routines may change without changing data: the session's
// temporary tables, the work lists, the event log's new rows and what the
// schema (SYSDBA or the owner) let each routine change of its own, the
// receipt series excepted.
TWriteAllowances ReadWriteAllowances(db::Database& database, db::Transaction& transaction) {
  TWriteAllowances allowances;
  allowances.FreeTables = {"SY_RPT_PARAMS", "SY_TEMP_DATA", "VNS_REPORTFILTERS", "SY_RPT_FILTERS_DETAIL"};
  allowances.InsertOnlyTables = {"SY_EVT_ENTRIES"};
  allowances.KeptTables = {"JX_RECEIPTCOUNTER", "JX_RECEIPTCOUNTER_HOLDER", "JX_RECEIPTNUMBERS"};
  ForEachRow(database, transaction,
             "select trim(rdb$relation_name) from rdb$relations where rdb$relation_type in (4, 5)",
             [&](db::Statement& row) { allowances.FreeTables.insert(row.Fields(0).AsString()); });
  ForEachRow(
      database, transaction,
      "select trim(p.rdb$user), trim(p.rdb$relation_name) from rdb$user_privileges p "
      "where p.rdb$user_type in (5, 15, 18) and p.rdb$privilege in ('I', 'U', 'D', 'G') "
      "and (p.rdb$grantor = 'SYSDBA' or exists (select 1 from rdb$relations d "
      "where d.rdb$relation_name = 'RDB$DATABASE' and d.rdb$owner_name = p.rdb$grantor))",
      [&](db::Statement& row) { allowances.OwnPrivileges[row.Fields(0).AsString()].insert(row.Fields(1).AsString()); });
  return allowances;
}

// Leaves in SY_ATH_WRITING_ROUTINES and SY_ATH_ROUTINE_NEEDS which
// procedures, functions and packages change data and which packages the
// others need of their own, for SY_ATH_PRIVILEGE_CHANGES. Read: the
// routines as the transaction already read them, when it did.
void NoteRoutineWrites(db::Database& database, db::Transaction& transaction, const std::vector<TStoredRoutine>* read) {
  std::vector<TStoredRoutine> routines;
  if (read != nullptr) {
    routines = *read;
  } else {
    ForEachRow(database, transaction,
               "select trim(rdb$procedure_name), 'P', rdb$procedure_source from rdb$procedures "
               "where coalesce(rdb$system_flag, 0) = 0 and rdb$package_name is null "
               "union all select trim(rdb$function_name), 'F', rdb$function_source from rdb$functions "
               "where coalesce(rdb$system_flag, 0) = 0 and rdb$package_name is null "
               "union all select trim(rdb$package_name), 'K', rdb$package_body_source from rdb$packages "
               "where coalesce(rdb$system_flag, 0) = 0",
               [&](db::Statement& row) {
                 routines.push_back({row.Fields(0).AsString(), row.Fields(1).AsString()[0], row.Fields(2).AsString()});
               });
  }
  const TRoutineWrites writes = ClassifyRoutines(routines, ReadWriteAllowances(database, transaction));
  db::Statement writing(
      database, "insert into sy_ath_writing_routines (routine_name, routine_type) values (:name, :type)", &transaction);
  db::Statement needs(database,
                      "insert into sy_ath_routine_needs (routine_name, routine_type, package_name) "
                      "values (:name, :type, :package)",
                      &transaction);
  for (const TStoredRoutine& routine : routines) {
    const int type = routine.Kind == 'K' ? 18 : routine.Kind == 'F' ? 15 : 5;
    if (writes.Writing.count(routine.Name) != 0) {
      writing.ParamByName("name").SetString(routine.Name);
      writing.ParamByName("type").SetInt32(type);
      writing.Execute();
    }
    const auto needed = writes.PackagesNeeded.find(routine.Name);
    if (needed == writes.PackagesNeeded.end()) continue;
    for (const std::string& package : needed->second) {
      needs.ParamByName("name").SetString(routine.Name);
      needs.ParamByName("type").SetInt32(type);
      needs.ParamByName("package").SetString(package);
      needs.Execute();
    }
  }
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// Its lines end as the schema's scripts are run.
std::string AsTheScriptsRunIt(const std::string& statement) {
  std::string run;
  for (char c : statement) run += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return run;
}

std::string DatabaseOwner(db::Database& database, db::Transaction& transaction) {
  std::string owner;
  ForEachRow(database, transaction,
             "select trim(trailing from rdb$owner_name) from rdb$relations where rdb$relation_name = 'RDB$DATABASE'",
             [&](db::Statement& row) { owner = row.Fields(0).AsString(); });
  return owner;
}

// Gives a trigger ('T'), view or routine of the schema's scripts made again
// the privileges the scripts leave it (the engine dropped them with it, and
// re-granting one held is harmless), in the database owner's name as the
// scripts gave them: the grant run keeps no other grantor's.
void GiveScriptsGrants(db::Database& database, db::Transaction& transaction, char kind, const std::string& name,
                       const std::string& owner, std::string& current) {
  const auto grants = SchemaObjectGrants().find({kind == 'B' ? 'K' : kind, name});
  if (grants == SchemaObjectGrants().end()) return;
  for (const std::string& grant : grants->second) {
    current = grant + " GRANTED BY USER " + ToSqlName(owner);
    db::Statement statement(database, current, &transaction);
    statement.Execute();
  }
}

// Sets each trigger, of a table or of the database, as the schema's scripts
// leave it: one they did not make (an administrator planted it, to act with
// the privileges of every user it runs for) inactive; one of theirs with a
// body no script gave, on another table or event or in another position, or
// dropped, made again by the last statement that made it; every one of
// theirs active. Names are the engine's whole names: a leading blank makes
// another trigger.
TTriggerChanges SetTriggersAsTheSchemaMadeThem(db::Database& database, db::Transaction& transaction,
                                               std::string& current) {
  TTriggerChanges changes;
  // Theirs that the engine keeps as another kind of trigger (of a table, of
  // the database): dropped before they are made again.
  std::vector<std::string> dropped;
  ForEachRow(
      database, transaction,
      "select trim(trailing from rdb$trigger_name), coalesce(rdb$trigger_inactive, 0), rdb$trigger_source, "
      "rdb$trigger_type, coalesce(rdb$trigger_sequence, 0), coalesce(trim(trailing from rdb$relation_name), "
      "'') from rdb$triggers where coalesce(rdb$system_flag, 0) = 0 order by 1",
      [&](db::Statement& row) {
        const std::string name = row.Fields(0).AsString();
        const bool active = row.Fields(1).AsInteger() == 0;
        const auto schemas = SchemaTriggers().find(name);
        if (schemas == SchemaTriggers().end()) {
          if (active) changes.MadeInactive.push_back(name);
          return;
        }
        const TSchemaTrigger& trigger = schemas->second;
        const int64_t type = row.Fields(3).AsInt64();
        if ((type >> 13) != (trigger.Type >> 13)) dropped.push_back(name);
        if (FoldedWhiteSpace(row.Fields(2).AsString()) != trigger.Body || type != trigger.Type ||
            row.Fields(4).AsInteger() != trigger.Position || row.Fields(5).AsString() != trigger.Table)
          changes.MadeAgain.push_back(name);
        if (!active) changes.MadeActive.push_back(name);
      });
  // One of theirs dropped, of a table there is or of the database.
  std::set<std::string> found;
  ForEachRow(database, transaction, "select trim(trailing from rdb$trigger_name) from rdb$triggers",
             [&](db::Statement& row) { found.insert(row.Fields(0).AsString()); });
  std::set<std::string> tables;
  ForEachRow(database, transaction, "select trim(trailing from rdb$relation_name) from rdb$relations",
             [&](db::Statement& row) { tables.insert(row.Fields(0).AsString()); });
  for (const auto& [name, trigger] : SchemaTriggers())
    if (found.count(name) == 0 && (trigger.Table.empty() || tables.count(trigger.Table) != 0))
      changes.MadeAgain.push_back(name);
  const auto run = [&](const std::string& sql) {
    current = sql;
    db::Statement statement(database, sql, &transaction);
    statement.Execute();
  };
  for (const std::string& name : dropped) run("DROP TRIGGER " + ToSqlName(name));
  const std::string owner = changes.MadeAgain.empty() ? std::string() : DatabaseOwner(database, transaction);
  for (const std::string& name : changes.MadeAgain) {
    run(AsTheScriptsRunIt(SchemaTriggers().at(name).Statement));
    GiveScriptsGrants(database, transaction, 'T', name, owner, current);
  }
  for (const auto& [names, state] : {std::pair{&changes.MadeInactive, " INACTIVE"}, {&changes.MadeActive, " ACTIVE"}}) {
    for (const std::string& name : *names) run("ALTER TRIGGER " + ToSqlName(name) + state);
  }
  current.clear();
  return changes;
}

constexpr const char* ViewsAndRoutinesMadeAgain =
    "These views and routines of the database's scripts had been changed or dropped and were made again as the "
    "scripts made them: ";
constexpr const char* ViewsAndRoutinesBeingMadeAgain =
    "These views and routines of the database's scripts had been changed or dropped and were being made again as "
    "the scripts made them: ";

void LogViewAndRoutineChanges(const std::vector<std::string>& madeAgain) {
  if (!madeAgain.empty()) Log(ViewsAndRoutinesMadeAgain + JoinedNames(madeAgain) + ".");
}

// The engine checks a view or routine made again as the transaction commits.
void CommitMadeAgain(db::Transaction& transaction, const std::vector<std::string>& objects) {
  try {
    transaction.Commit();
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string(ViewsAndRoutinesBeingMadeAgain) + JoinedNames(objects) + ".\n" + error.what());
  }
}

void LogTriggerChanges(const TTriggerChanges& changes) {
  if (!changes.MadeInactive.empty())
    Log("These triggers were not made by the database's scripts and were made inactive: " +
        JoinedNames(changes.MadeInactive) + ".");
  if (!changes.MadeAgain.empty())
    Log("These triggers of the database's scripts had been changed or dropped and were made again as the scripts "
        "made them: " +
        JoinedNames(changes.MadeAgain) + ".");
  if (!changes.MadeActive.empty())
    Log("These triggers of the database's scripts were inactive and were made active again: " +
        JoinedNames(changes.MadeActive) + ".");
  LogRoutineHooksTaken(changes.HooksTaken);
}

// The views and routines of the schema's scripts whose text, columns or
// parameters are not as the scripts left them, or that were dropped, in the
// order the scripts made them. Routines: the procedures, functions and
// package bodies as read, for NoteRoutineWrites.
std::vector<const TSchemaObject*> ViewsAndRoutinesToMakeAgain(db::Database& database, db::Transaction& transaction,
                                                              std::vector<TStoredRoutine>& routines) {
  // What the catalogue holds of each, by kind and whole name, read once a
  // table: the text folded and the fields as TSchemaObject lists them. A
  // package's body the engine no longer holds valid is left out.
  struct TStored {
    std::string Text;
    std::vector<std::string> Fields;
  };
  std::map<std::pair<char, std::string>, TStored> stored;
  const auto readTexts = [&](char kind, const char* sql) {
    ForEachRow(database, transaction, sql, [&](db::Statement& row) {
      const std::string name = row.Fields(0).AsString();
      const std::string source = row.Fields(1).AsString();
      stored[{kind, name}].Text = FoldedWhiteSpace(source);
      if (kind != 'V') routines.push_back({name, kind, source});
    });
  };
  const auto readFields = [&](char kind, const char* sql) {
    ForEachRow(database, transaction, sql, [&](db::Statement& row) {
      std::string field;
      for (std::size_t i = 1; i < row.FieldCount(); ++i) {
        const std::string part =
            i == row.FieldCount() - 1 ? FoldedWhiteSpace(row.Fields(i).AsString()) : row.Fields(i).AsString();
        if (!part.empty()) field += (field.empty() ? "" : " ") + part;
      }
      const auto object = stored.find({kind, row.Fields(0).AsString()});
      if (object != stored.end()) object->second.Fields.push_back(field);
    });
  };
  readTexts('V',
            "select trim(trailing from rdb$relation_name), rdb$view_source from rdb$relations "
            "where rdb$view_blr is not null and coalesce(rdb$system_flag, 0) = 0");
  readFields('V',
             "select trim(trailing from f.rdb$relation_name), trim(trailing from f.rdb$field_name) "
             "from rdb$relation_fields f join rdb$relations r on r.rdb$relation_name = f.rdb$relation_name "
             "where r.rdb$view_blr is not null and coalesce(r.rdb$system_flag, 0) = 0 "
             "order by f.rdb$relation_name, f.rdb$field_position");
  readTexts('P',
            "select trim(trailing from rdb$procedure_name), rdb$procedure_source from rdb$procedures "
            "where rdb$package_name is null and coalesce(rdb$system_flag, 0) = 0");
  readFields('P',
             "select trim(trailing from rdb$procedure_name), rdb$parameter_type, "
             "trim(trailing from rdb$parameter_name), rdb$default_source from rdb$procedure_parameters "
             "where rdb$package_name is null order by rdb$procedure_name, rdb$parameter_type, rdb$parameter_number");
  readTexts('F',
            "select trim(trailing from rdb$function_name), rdb$function_source from rdb$functions "
            "where rdb$package_name is null and coalesce(rdb$system_flag, 0) = 0");
  readFields('F',
             "select trim(trailing from rdb$function_name), trim(trailing from rdb$argument_name), "
             "rdb$default_source from rdb$function_arguments "
             "where rdb$package_name is null and rdb$argument_name is not null "
             "order by rdb$function_name, rdb$argument_position");
  ForEachRow(database, transaction,
             "select trim(trailing from rdb$package_name), rdb$package_header_source, rdb$package_body_source, "
             "coalesce(rdb$valid_body_flag, 0) from rdb$packages "
             "where coalesce(rdb$system_flag, 0) = 0",
             [&](db::Statement& row) {
               const std::string name = row.Fields(0).AsString();
               const std::string body = row.Fields(2).AsString();
               stored[{'K', name}].Text = FoldedWhiteSpace(row.Fields(1).AsString());
               if (row.Fields(3).AsInteger() != 0) stored[{'B', name}].Text = FoldedWhiteSpace(body);
               routines.push_back({name, 'K', body});
             });

  const auto changed = [&](const TSchemaObject& object) {
    const auto found = stored.find({object.Kind, object.Name});
    return found == stored.end() || found->second.Text != object.Text || found->second.Fields != object.Fields;
  };
  // A package's header made again leaves its body to be made again.
  std::set<std::string> headersMadeAgain;
  for (const TSchemaObject& object : SchemaObjects())
    if (object.Kind == 'K' && changed(object)) headersMadeAgain.insert(object.Name);
  std::vector<const TSchemaObject*> pending;
  for (const TSchemaObject& object : SchemaObjects())
    if (changed(object) || (object.Kind == 'B' && headersMadeAgain.count(object.Name) != 0)) pending.push_back(&object);

  return pending;
}

// Makes each again by its statement and gives it the privileges the scripts
// leave it; returns them ("view NAME"...).
std::vector<std::string> MakeAgain(db::Database& database, db::Transaction& transaction,
                                   std::vector<const TSchemaObject*> pending, std::string& current) {
  static const std::map<char, std::string> kinds = {
      {'V', "view"}, {'P', "procedure"}, {'F', "function"}, {'K', "package"}, {'B', "package body"}};
  const std::vector<const TSchemaObject*> made = pending;
  std::vector<std::string> madeAgain;
  for (const TSchemaObject* object : pending) madeAgain.push_back(kinds.at(object->Kind) + " " + object->Name);
  // One that needs another made after it (both dropped) is tried again
  // while any other is made.
  while (!pending.empty()) {
    std::vector<const TSchemaObject*> failed;
    std::string failure;
    for (const TSchemaObject* object : pending) {
      try {
        db::Statement statement(database, AsTheScriptsRunIt(object->Statement), &transaction);
        statement.Execute();
      } catch (const db::EDatabaseError& error) {
        if (failed.empty()) failure = error.what();
        failed.push_back(object);
      }
    }
    if (failed.size() == pending.size()) {
      current = AsTheScriptsRunIt(failed.front()->Statement);
      throw std::runtime_error(failure);
    }
    pending = failed;
  }
  // What a grant needs may be gone as well: named as the commit would.
  try {
    const std::string owner = DatabaseOwner(database, transaction);
    for (const TSchemaObject* object : made)
      GiveScriptsGrants(database, transaction, object->Kind, object->Name, owner, current);
  } catch (const db::EDatabaseError& error) {
    throw std::runtime_error(std::string(ViewsAndRoutinesBeingMadeAgain) + JoinedNames(madeAgain) + ".\n" +
                             error.what());
  }
  current.clear();
  return madeAgain;
}

}  // namespace

std::vector<std::string> SetViewsAndRoutinesAsTheSchemaMadeThem(db::Database& database, db::Transaction& transaction,
                                                                std::string& current) {
  std::vector<TStoredRoutine> routines;
  return MakeAgain(database, transaction, ViewsAndRoutinesToMakeAgain(database, transaction, routines), current);
}

namespace {

// Notes the sessions open that may have used what was taken from Holders.
void NoteSessions(db::Database& database, db::Transaction& transaction, const std::vector<TPrivilegeHolder>& holders) {
  db::Statement note(database, "execute procedure sy_ath_note_privileges_taken(:holder, :holder_type)", &transaction);
  for (const TPrivilegeHolder& holder : holders) {
    note.ParamByName("holder").SetString(holder.Name);
    note.ParamByName("holder_type").SetInt32(holder.Type);
    note.Execute();
  }
}

// What a schema update's run took privileges from, by its connection, until
// its transaction has committed.
std::map<const db::Database*, std::vector<TPrivilegeHolder>>& SchemaUpdatesTakenFrom() {
  static std::map<const db::Database*, std::vector<TPrivilegeHolder>> takenFrom;
  return takenFrom;
}

// ApplyPrivilegeGrants, the routines as the transaction already read them
// when Routines is given.
TTriggerChanges ApplyGrants(db::Database& database, db::Transaction& transaction, std::string& current,
                            const std::vector<TStoredRoutine>* routines) {
  current.clear();
  TTriggerChanges triggers = SetTriggersAsTheSchemaMadeThem(database, transaction, current);
  triggers.HooksTaken = TakeAwayPlantedRoutineHooks(database, transaction, current);
  NoteRoutineWrites(database, transaction, routines);
  std::vector<std::string> statements;
  ForEachRow(database, transaction, "select sql_line from sy_ath_privilege_grants",
             [&](db::Statement& row) { statements.push_back(row.Fields(0).AsString()); });
  std::set<TPrivilegeHolder> revoked;
  for (const std::string& sql : statements) {
    current = sql;
    if (!IsPrivilegeStatement(sql)) throw std::runtime_error("It is not a GRANT or REVOKE statement.");
    db::Statement statement(database, sql, &transaction);
    statement.Execute();
    for (const TPrivilegeHolder& holder : RevokedHolders(sql)) revoked.insert(holder);
  }
  current.clear();
  // The sessions that may have used what was taken back change nothing more.
  triggers.TakenFrom.assign(revoked.begin(), revoked.end());
  NoteSessions(database, transaction, triggers.TakenFrom);
  db::Statement note(database, "execute procedure sy_ath_note_rights_taken", &transaction);
  note.Execute();
  return triggers;
}

// Finds the views and routines to make again in Transaction and makes them
// again in Own (Transaction itself, or one of their own), committed; returns
// the routines as read when none was made again.
std::optional<std::vector<TStoredRoutine>> SetViewsAndRoutinesCommitted(db::Database& database,
                                                                        db::Transaction& transaction,
                                                                        db::Transaction& own, std::string& current) {
  std::vector<TStoredRoutine> routines;
  const std::vector<const TSchemaObject*> pending = ViewsAndRoutinesToMakeAgain(database, transaction, routines);
  if (pending.empty()) return routines;
  if (!own.Active()) own.Start();
  try {
    const std::vector<std::string> objects = MakeAgain(database, own, pending, current);
    CommitMadeAgain(own, objects);
    LogViewAndRoutineChanges(objects);
  } catch (const std::exception&) {
    if (own.Active()) own.Rollback();
    throw;
  }
  return std::nullopt;
}

// A session ended for the rights its user lost is told so, by the words of
// the refusal at commit, asked on an attachment of its own.
db::ShutOutReason WhySessionEnded(const db::Database& ended) {
  if (ended.AttachmentId() == 0) return {};
  db::Database asking(ended.Dispatcher());
  asking.SetDatabaseName(ended.DatabaseName());
  for (const char* name : {"user_name", "password", "lc_ctype", "config"}) {
    const std::string value = ended.Param(name);
    if (!value.empty()) asking.SetParam(name, value);
  }
  asking.Connect();
  db::Transaction transaction(asking);
  transaction.SetParams({"read_committed", "rec_version", "nowait", "read"});
  transaction.Start();
  db::Statement query(asking,
                      "select t.taken, (select e.rdb$message from rdb$exceptions e "
                      "where e.rdb$exception_name = 'E_RIGHTS_CHANGED') from sy_ath_session_rights_taken(:id) t",
                      &transaction);
  query.ParamByName("id").SetInt64(ended.AttachmentId());
  query.Execute();
  db::ShutOutReason reason;
  if (!query.Eof() && query.Fields(0).AsBoolean()) reason = {query.Fields(1).AsString(), "E_RIGHTS_CHANGED"};
  query.Close();
  transaction.Commit();
  return reason;
}

const bool SessionEndedExplained = [] {
  db::SetShutOutExplainer(WhySessionEnded);
  return true;
}();

}  // namespace

TTriggerChanges ApplyPrivilegeGrants(db::Database& database, db::Transaction& transaction, std::string& current) {
  return ApplyGrants(database, transaction, current, nullptr);
}

void CheckSchemaUpdatePrivilegeGrants(db::Database& database, db::Transaction& transaction) {
  if (!MayRevokeForOthers(database, transaction))
    throw EQorDetailedException(GrantsNotChangedMessage, UpdaterNotAdministratorHint);
}

void ApplySchemaUpdatePrivilegeGrants(db::Database& database, db::Transaction& transaction) {
  std::string current;
  try {
    // Found in the update's transaction, which holds its last statement, and
    // made again in a transaction of their own committed first, as
    // RunPrivilegeGrants does.
    db::Transaction own(database);
    own.SetParams({"read_committed", "rec_version", "nowait"});
    const auto routines = SetViewsAndRoutinesCommitted(database, transaction, own, current);
    const TTriggerChanges changes = ApplyGrants(database, transaction, current, routines ? &*routines : nullptr);
    LogTriggerChanges(changes);
    SchemaUpdatesTakenFrom()[&database] = changes.TakenFrom;
  } catch (const std::exception& error) {
    const std::string detail =
        current.empty() ? std::string(error.what()) : "This statement failed:\n" + current + "\n" + error.what();
    Log(std::string(GrantsNotChangedMessage) + "\n" + detail);
    throw EQorDetailedException(GrantsNotChangedMessage, detail);
  }
}

namespace {

// The attachments SY_ATH_END_NOTED_SESSIONS ends, and their transactions,
// read in the caller's transaction before it runs.
struct TEndedSessions {
  std::set<int64_t> attachments;
  std::vector<int64_t> transactions;
};

TEndedSessions SessionsToEnd(db::Database& database, db::Transaction& transaction) {
  db::Statement query(database,
                      "select a.mon$attachment_id, t.mon$transaction_id from mon$attachments a "
                      "left join mon$transactions t on t.mon$attachment_id = a.mon$attachment_id "
                      "where a.mon$system_flag = 0 and a.mon$attachment_id <> current_connection "
                      "and a.mon$user is not null and trim(trailing from a.mon$user) <> 'SYSDBA' "
                      "and trim(trailing from a.mon$user) <> current_user "
                      "and exists (select 1 from sy_ath_rights_taken r "
                      "where r.user_name = trim(trailing from a.mon$user) "
                      "and r.before_attachment >= a.mon$attachment_id "
                      "and r.database_made = (select d.mon$creation_date from mon$database d))",
                      &transaction);
  query.Execute();
  TEndedSessions ended;
  for (; !query.Eof(); query.Next()) {
    ended.attachments.insert(query.Fields(0).AsInt64());
    if (!query.Fields(1).IsNull()) ended.transactions.push_back(query.Fields(1).AsInt64());
  }
  query.Close();
  return ended;
}

// A transaction an ended session had prepared (two phases) outlives it, in
// limbo, and a later attachment could commit it with no check: once the
// ended attachments are gone (waited for, within a limit, as the engine
// waits without end for a limbo transaction an attachment holds), each such
// transaction is rolled back. One that is not is named in the log.
void RollBackPreparedTransactionsOf(db::Database& database, const TEndedSessions& ended) {
  if (ended.transactions.empty()) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
  bool gone = false;
  while (true) {
    db::Transaction transaction(database);
    transaction.SetParams({"read_committed", "rec_version", "nowait", "read"});
    transaction.Start();
    db::Statement query(database, "select a.mon$attachment_id from mon$attachments a", &transaction);
    query.Execute();
    gone = true;
    for (; !query.Eof(); query.Next())
      if (ended.attachments.count(query.Fields(0).AsInt64()) != 0) gone = false;
    query.Close();
    transaction.Commit();
    if (gone || Clock::now() >= giveUp) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::vector<std::string> left;
  for (const int64_t id : ended.transactions) {
    if (!gone) {
      left.push_back(std::to_string(id) + " (the session that held it was still open)");
      continue;
    }
    try {
      if (database.EndLimboTransaction(id, db::TransactionAction::Rollback))
        Log("The transaction " + std::to_string(id) +
            ", prepared in two phases by a session ended as its rights were taken back, was rolled back.");
    } catch (const std::exception& error) {
      left.push_back(std::to_string(id) + " (" + error.what() + ")");
    }
  }
  if (!left.empty())
    Log("These transactions of sessions ended as their rights were taken back, if prepared in two phases, were not "
        "rolled back and may still be committed: " +
        JoinedNames(left) + ".");
}

}  // namespace

void NoteSessionsOfTakenPrivileges(db::Database& database, const std::vector<TPrivilegeHolder>& holders) {
  if (holders.empty()) return;
  try {
    db::Transaction transaction(database);
    transaction.SetParams({"read_committed", "rec_version", "wait"});
    transaction.Start();
    NoteSessions(database, transaction, holders);
    transaction.Commit();
  } catch (const std::exception& error) {
    Log(std::string("The sessions opened while privileges were being taken back were not noted.\n") + error.what());
  }
  // A session keeps what it used, and moves a generator or deletes a guard's
  // row out of any commit check's reach: the noted ones are ended.
  TEndedSessions ended;
  try {
    db::Transaction transaction(database);
    transaction.SetParams({"read_committed", "rec_version", "nowait"});
    transaction.Start();
    ended = SessionsToEnd(database, transaction);
    db::Statement end(database, "execute procedure sy_ath_end_noted_sessions", &transaction);
    end.Execute();
    transaction.Commit();
  } catch (const std::exception& error) {
    Log(std::string("The sessions that may have used the privileges taken back were not ended.\n") + error.what());
    return;
  }
  try {
    RollBackPreparedTransactionsOf(database, ended);
  } catch (const std::exception& error) {
    Log(std::string("The transactions of the sessions ended were not looked for in limbo.\n") + error.what());
  }
}

void RollBackAbandonedPreparedTransactions(db::Database& database) {
  try {
    const db::Database::LimboSweep sweep = database.RollBackAbandonedLimboTransactions(std::chrono::seconds(5));
    for (const int64_t id : sweep.rolledBack)
      Log("The transaction " + std::to_string(id) +
          ", prepared in two phases by a session that has gone, was rolled back.");
    if (!sweep.failures.empty())
      Log("These transactions left in limbo were not rolled back: " + JoinedNames(sweep.failures) + ".");
    if (!sweep.done)
      Log("The transactions left in limbo are rolled back once the session that prepared one in two phases has "
          "gone.");
  } catch (const std::exception& error) {
    Log(std::string("The transactions left in limbo were not looked for.\n") + error.what());
  }
}

void NoteSchemaUpdateSessionsAfterCommit(db::Database& database) {
  RollBackAbandonedPreparedTransactions(database);
  const auto found = SchemaUpdatesTakenFrom().find(&database);
  if (found == SchemaUpdatesTakenFrom().end()) return;
  const std::vector<TPrivilegeHolder> holders = std::move(found->second);
  SchemaUpdatesTakenFrom().erase(found);
  NoteSessionsOfTakenPrivileges(database, holders);
}

void EndFormerAdministratorsAttachments(db::Database& grantor) {
  try {
    db::Transaction transaction(grantor);
    transaction.SetParams({"read_committed", "rec_version", "nowait"});
    transaction.Start();
    db::Statement end(grantor,
                      "delete from mon$attachments a where a.mon$role = 'RDB$ADMIN' "
                      "and a.mon$attachment_id <> current_connection and trim(trailing from a.mon$user) <> 'SYSDBA' "
                      "and not exists (select 1 from rdb$relations d where d.rdb$relation_name = 'RDB$DATABASE' "
                      "and d.rdb$owner_name = a.mon$user) "
                      "and not exists (select 1 from sy_ath_user_classes c "
                      "where c.user_name = upper(trim(a.mon$user)) and c.user_class = 'A')",
                      &transaction);
    end.Execute();
    transaction.Commit();
  } catch (const std::exception& error) {
    Log(std::string("The attachments of former security administrators were not ended.\n") + error.what());
  }
}

void SetDatabaseAsTheSchemaMadeIt(db::Database& connection) {
  db::Database grantor(connection.Dispatcher());
  std::string current;
  try {
    ConnectAsAdministrator(connection, grantor);
    db::Transaction transaction(grantor);
    transaction.SetParams({"read_committed", "rec_version", "nowait"});
    transaction.Start();
    try {
      SetViewsAndRoutinesCommitted(grantor, transaction, transaction, current);
      if (!transaction.Active()) transaction.Start();
      TTriggerChanges changes = SetTriggersAsTheSchemaMadeThem(grantor, transaction, current);
      changes.HooksTaken = TakeAwayPlantedRoutineHooks(grantor, transaction, current);
      transaction.Commit();
      LogTriggerChanges(changes);
    } catch (const std::exception&) {
      if (transaction.Active()) transaction.Rollback();
      throw;
    }
  } catch (const std::exception& error) {
    const std::string detail =
        current.empty() ? std::string(error.what()) : "This statement failed:\n" + current + "\n" + error.what();
    Log(std::string(RightsNotSavedMessage) + "\n" + detail);
    throw EQorDetailedException(RightsNotSavedMessage, detail);
  }
}

void RunPrivilegeGrants(db::Database& connection, const TGrantRunWrite& writeFirst) {
  const char* const notChanged = writeFirst ? RightsAndGrantsNotSavedMessage : GrantsNotChangedMessage;
  db::Database grantor(connection.Dispatcher());
  try {
    ConnectAsAdministrator(connection, grantor);
  } catch (const std::exception& error) {
    Log(std::string(notChanged) + "\n" + error.what());
    throw EQorDetailedException(notChanged, error.what());
  }
  db::Transaction transaction(grantor);
  transaction.SetParams({"read_committed", "rec_version", "nowait"});
  transaction.Start();
  std::string current;
  try {
    // Views and routines made again are committed before the grants are
    // read: until then the engine goes on running a definition it had read
    // (its cache is the database's, not the attachment's).
    const auto routines = SetViewsAndRoutinesCommitted(grantor, transaction, transaction, current);
    if (!transaction.Active()) transaction.Start();
    if (writeFirst) writeFirst(grantor, transaction);
    const TTriggerChanges triggers = ApplyGrants(grantor, transaction, current, routines ? &*routines : nullptr);
    try {
      transaction.Commit();
    } catch (const std::exception& error) {
      // The engine checks a trigger made again as the transaction commits.
      if (triggers.MadeAgain.empty()) throw;
      throw std::runtime_error(
          "These triggers of the database's scripts had been changed or dropped and were being made again as the "
          "scripts made them: " +
          JoinedNames(triggers.MadeAgain) + ".\n" + error.what());
    }
    LogTriggerChanges(triggers);
    NoteSessionsOfTakenPrivileges(grantor, triggers.TakenFrom);
  } catch (const std::exception& error) {
    const bool mayRevoke = [&] {
      try {
        return MayRevokeForOthers(grantor, transaction);
      } catch (const std::exception&) {
        return true;
      }
    }();
    if (transaction.Active()) transaction.Rollback();
    std::string detail =
        current.empty() ? std::string(error.what()) : "This statement failed:\n" + current + "\n" + error.what();
    if (!mayRevoke) detail += std::string("\n\n") + GrantorNotAdministratorHint;
    Log(std::string(notChanged) + "\n" + detail);
    throw EQorDetailedException(notChanged, detail);
  }
  EndFormerAdministratorsAttachments(grantor);
  RollBackAbandonedPreparedTransactions(grantor);
}
