#include "foundation/services/security/privilege_grant_run.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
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

namespace {

constexpr const char* GrantsNotChangedMessage =
    "The database's privileges were not brought in line with the users' groups and rights: every user keeps the "
    "privileges he held before.";
constexpr const char* GrantorNotAdministratorHint =
    "Only SYSDBA, the database's owner or a security administrator may take away what another user granted; a "
    "security administrator may do so once the rights have been saved by SYSDBA. Log in as SYSDBA and save the "
    "rights again.";
constexpr const char* UpdaterNotAdministratorHint =
    "Only SYSDBA, the database's owner or a security administrator may take away what another user granted, as "
    "an update's privileges may need. Log in as SYSDBA to update your data.";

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
// schema (SYSDBA or the owner) let each routine change of its own.
TWriteAllowances ReadWriteAllowances(db::Database& database, db::Transaction& transaction) {
  TWriteAllowances allowances;
  allowances.FreeTables = {"SY_RPT_PARAMS", "SY_TEMP_DATA", "VNS_REPORTFILTERS", "SY_RPT_FILTERS_DETAIL"};
  allowances.InsertOnlyTables = {"SY_EVT_ENTRIES"};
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
// others need of their own, for SY_ATH_PRIVILEGE_CHANGES.
void NoteRoutineWrites(db::Database& database, db::Transaction& transaction) {
  std::vector<TStoredRoutine> routines;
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

std::string Quoted(const std::string& name) {
  std::string quoted;
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return "\"" + quoted + "\"";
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
        const int type = row.Fields(3).AsInteger();
        if ((type >> 13) != (trigger.Type >> 13)) dropped.push_back(name);
        const std::vector<std::string>& bodies = trigger.Bodies;
        if (std::find(bodies.begin(), bodies.end(), FoldedWhiteSpace(row.Fields(2).AsString())) == bodies.end() ||
            type != trigger.Type || row.Fields(4).AsInteger() != trigger.Position ||
            row.Fields(5).AsString() != trigger.Table)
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
  for (const std::string& name : dropped) run("DROP TRIGGER " + Quoted(name));
  for (const std::string& name : changes.MadeAgain) {
    // Its lines end as the schema's scripts are run.
    std::string statement;
    for (char c : SchemaTriggers().at(name).Statement) statement += c == '\n' ? std::string("\r\n") : std::string(1, c);
    run(statement);
  }
  for (const auto& [names, state] : {std::pair{&changes.MadeInactive, " INACTIVE"}, {&changes.MadeActive, " ACTIVE"}}) {
    for (const std::string& name : *names) run("ALTER TRIGGER " + Quoted(name) + state);
  }
  current.clear();
  return changes;
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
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

}  // namespace

TTriggerChanges ApplyPrivilegeGrants(db::Database& database, db::Transaction& transaction, std::string& current) {
  current.clear();
  TTriggerChanges triggers = SetTriggersAsTheSchemaMadeThem(database, transaction, current);
  triggers.HooksTaken = TakeAwayPlantedRoutineHooks(database, transaction, current);
  NoteRoutineWrites(database, transaction);
  std::vector<std::string> statements;
  ForEachRow(database, transaction, "select sql_line from sy_ath_privilege_grants",
             [&](db::Statement& row) { statements.push_back(row.Fields(0).AsString()); });
  for (const std::string& sql : statements) {
    current = sql;
    if (!IsPrivilegeStatement(sql)) throw std::runtime_error("It is not a GRANT or REVOKE statement.");
    db::Statement statement(database, sql, &transaction);
    statement.Execute();
  }
  current.clear();
  db::Statement note(database, "execute procedure sy_ath_note_rights_taken", &transaction);
  note.Execute();
  return triggers;
}

void CheckSchemaUpdatePrivilegeGrants(db::Database& database, db::Transaction& transaction) {
  if (!MayRevokeForOthers(database, transaction))
    throw EQorDetailedException(GrantsNotChangedMessage, UpdaterNotAdministratorHint);
}

void ApplySchemaUpdatePrivilegeGrants(db::Database& database, db::Transaction& transaction) {
  std::string current;
  try {
    LogTriggerChanges(ApplyPrivilegeGrants(database, transaction, current));
  } catch (const std::exception& error) {
    const std::string detail =
        current.empty() ? std::string(error.what()) : "This statement failed:\n" + current + "\n" + error.what();
    Log(std::string(GrantsNotChangedMessage) + "\n" + detail);
    throw EQorDetailedException(GrantsNotChangedMessage, detail);
  }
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

void RunPrivilegeGrants(db::Database& connection) {
  db::Database grantor(connection.Dispatcher());
  try {
    ConnectAsAdministrator(connection, grantor);
  } catch (const std::exception& error) {
    Log(std::string(GrantsNotChangedMessage) + "\n" + error.what());
    throw EQorDetailedException(GrantsNotChangedMessage, error.what());
  }
  db::Transaction transaction(grantor);
  transaction.SetParams({"read_committed", "rec_version", "nowait"});
  transaction.Start();
  std::string current;
  try {
    const TTriggerChanges triggers = ApplyPrivilegeGrants(grantor, transaction, current);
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
    Log(std::string(GrantsNotChangedMessage) + "\n" + detail);
    throw EQorDetailedException(GrantsNotChangedMessage, detail);
  }
  EndFormerAdministratorsAttachments(grantor);
}
