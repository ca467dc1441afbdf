/*
 * Finds, in Firebird's system tables, the checks, computed columns, domain checks, expression
 * indexes, foreign keys and log-in mappings that bring in something the schema did not make, and
 * drops them. The work goes in two phases: every finding is first turned into an SQL statement,
 * and only then does the first statement run, so the refusal over a domain's check comes before
 * anything has changed. All of it happens in the caller's transaction, which is neither committed
 * nor rolled back here. The list returned is worded for people and is what the logging function
 * takes.
 */
#include "foundation/services/security/routine_hooks.h"

#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "foundation/services/logging/log_file.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_strings_sql.h"

namespace {

// Whether the owner in Column is neither SYSDBA nor the database's owner.
std::string NotTheSchemas(const std::string& column) {
  // A null owner counts as foreign: coalesce makes it '', which differs from SYSDBA, and the
  // comparison with null finds no row. The database's owner is read as the owner of the system
  // table RDB$DATABASE.
  return "(coalesce(" + column + ", '') <> 'SYSDBA' and not exists (select 1 from rdb$relations o " +
         "where o.rdb$relation_name = 'RDB$DATABASE' and o.rdb$owner_name = " + column + "))";
}

// Every check trigger, computed column, domain check and expression index
// that calls a procedure, function or package the schema did not make, or
// reads a view it did not make: the dependent's name, its kind and what it
// calls.
std::string HooksQuery() {
  // Dependents are triggers (2), computed columns (3), domain checks (4) and expression indexes
  // (6). A routine inside a package is judged by the package's owner and reads "PACKAGE.ROUTINE";
  // for others the concatenation with a null package name is null and coalesce leaves the bare
  // name. Types 5 and 15 are standalone procedures and functions, 18 and 19 packages, 0 and 1
  // relations, of which only those with a view's BLR count. System objects are passed over.
  return "select trim(trailing from d.rdb$dependent_name), d.rdb$dependent_type, "
         "coalesce(trim(trailing from d.rdb$package_name) || '.', '') || trim(trailing from d.rdb$depended_on_name) "
         "from rdb$dependencies d where d.rdb$dependent_type in (2, 3, 4, 6) and ("
         "(d.rdb$package_name is not null and exists (select 1 from rdb$packages k "
         "where k.rdb$package_name = d.rdb$package_name and coalesce(k.rdb$system_flag, 0) = 0 and " +
         NotTheSchemas("k.rdb$owner_name") +
         ")) or (d.rdb$package_name is null and d.rdb$depended_on_type = 5 and exists (select 1 from "
         "rdb$procedures p where p.rdb$procedure_name = d.rdb$depended_on_name and p.rdb$package_name is null "
         "and coalesce(p.rdb$system_flag, 0) = 0 and " +
         NotTheSchemas("p.rdb$owner_name") +
         ")) or (d.rdb$package_name is null and d.rdb$depended_on_type = 15 and exists (select 1 from "
         "rdb$functions f where f.rdb$function_name = d.rdb$depended_on_name and f.rdb$package_name is null "
         "and coalesce(f.rdb$system_flag, 0) = 0 and " +
         NotTheSchemas("f.rdb$owner_name") +
         ")) or (d.rdb$depended_on_type in (18, 19) and exists (select 1 from rdb$packages k "
         "where k.rdb$package_name = d.rdb$depended_on_name and coalesce(k.rdb$system_flag, 0) = 0 and " +
         NotTheSchemas("k.rdb$owner_name") +
         ")) or (d.rdb$depended_on_type in (0, 1) and exists (select 1 from rdb$relations v "
         "where v.rdb$relation_name = d.rdb$depended_on_name and v.rdb$view_blr is not null "
         "and coalesce(v.rdb$system_flag, 0) = 0 and " +
         NotTheSchemas("v.rdb$owner_name") + "))) order by 1, 3";
}

// Runs Sql with Name as its one parameter and hands each row to Row.
template <typename TRow>
void ForEachRowOf(db::Database& database, db::Transaction& transaction, const char* sql, const std::string& name,
                  TRow row) {
  db::Statement query(database, sql, &transaction);
  // Bound as a parameter, so a name holding quotes needs no escaping here. The names come in
  // trimmed, and comparing them with the blank-padded CHAR columns ignores trailing blanks.
  query.ParamByName("name").SetString(name);
  for (query.Execute(); !query.Eof(); query.Next()) row(query);
}

// Every foreign key of a table the schema made that refers to a table it did
// not make: its name, its table and the table it refers to. The engine's
// cascades write the schema's table for whoever changes the other.
std::string PlantedForeignKeysQuery() {
  // c is the foreign key and t its table; u is the primary or unique key it points at and p that
  // key's table. A row needs t to be the schema's and p not to be, so keys between two of the
  // schema's tables stay, as do those on tables someone else made.
  return "select trim(trailing from c.rdb$constraint_name), trim(trailing from c.rdb$relation_name), "
         "trim(trailing from u.rdb$relation_name) from rdb$relation_constraints c "
         "join rdb$ref_constraints f on f.rdb$constraint_name = c.rdb$constraint_name "
         "join rdb$relation_constraints u on u.rdb$constraint_name = f.rdb$const_name_uq "
         "join rdb$relations t on t.rdb$relation_name = c.rdb$relation_name "
         "join rdb$relations p on p.rdb$relation_name = u.rdb$relation_name "
         "where c.rdb$constraint_type = 'FOREIGN KEY' and coalesce(t.rdb$system_flag, 0) = 0 and not " +
         NotTheSchemas("t.rdb$owner_name") + " and " + NotTheSchemas("p.rdb$owner_name") + " order by 2, 1";
}

// One dependency row. The same dependent comes back once for each thing it calls, and for a view
// possibly once for each column used, so duplicates are normal and are merged later.
struct THook {
  // The dependent's name: a trigger, the domain behind a computed column, a domain or an index,
  // depending on Type.
  std::string Name;
  int Type = 0;
  std::string Calls;
};

}  // namespace

std::vector<std::string> TakeAwayPlantedRoutineHooks(db::Database& database, db::Transaction& transaction,
                                                     std::string& current) {
  std::vector<THook> hooks;
  {
    // All rows are gathered before the loop below, which runs a further query for most hooks.
    db::Statement query(database, HooksQuery(), &transaction);
    for (query.Execute(); !query.Eof(); query.Next())
      hooks.push_back({query.Fields(0).AsString(), query.Fields(1).AsInteger(), query.Fields(2).AsString()});
  }
  // Each statement once, with what it takes away and what that calls.
  std::map<std::string, std::pair<std::string, std::set<std::string>>> statements;
  // What the checks' triggers were granted: the engine keeps it when they go.
  std::set<std::string> revokes;
  // Keyed by the SQL text, so a constraint reached twice is dropped once; a second DROP of it
  // would fail. A check calling A and B gives one statement and the set {"calling A", "calling
  // B"}.
  const auto take = [&](const std::string& sql, const std::string& what, const std::string& calls) {
    statements[sql].first = what;
    statements[sql].second.insert(calls);
  };
  {
    db::Statement query(database, PlantedForeignKeysQuery(), &transaction);
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string key = query.Fields(0).AsString(), table = query.Fields(1).AsString();
      // ToSqlName is applied only to names going into SQL; the description carries them as read.
      take("ALTER TABLE " + ToSqlName(table) + " DROP CONSTRAINT " + ToSqlName(key),
           "the foreign key " + key + " of the table " + table, "referring to " + query.Fields(2).AsString());
    }
  }
  // The scripts map no log-in: a mapping of the database gives whoever logs
  // in another user's name or a role, the administrator's among them.
  {
    // No owner is tested: every mapping not flagged as the system's goes. One without a target
    // name is reported as mapping to *.
    db::Statement query(database,
                        "select trim(trailing from rdb$map_name), coalesce(trim(trailing from rdb$map_to), '*') "
                        "from rdb$auth_mapping where coalesce(rdb$system_flag, 0) = 0 order by 1",
                        &transaction);
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string name = query.Fields(0).AsString();
      take("DROP MAPPING " + ToSqlName(name), "the mapping " + name,
           "mapping a log-in to " + query.Fields(1).AsString());
    }
  }
  for (const THook& hook : hooks) {
    // The engine keeps a CHECK with two triggers, one for inserts and one for updates. Both lead
    // to the same DROP CONSTRAINT, which the map merges, but each adds a REVOKE of its own. An
    // ordinary trigger matches no row.
    if (hook.Type == 2) {
      // A check's trigger; a trigger of its own is left to the trigger step.
      ForEachRowOf(database, transaction,
                   "select trim(trailing from r.rdb$constraint_name), trim(trailing from r.rdb$relation_name) "
                   "from rdb$check_constraints c join rdb$relation_constraints r "
                   "on r.rdb$constraint_name = c.rdb$constraint_name "
                   "where c.rdb$trigger_name = :name and r.rdb$constraint_type = 'CHECK'",
                   hook.Name, [&](db::Statement& row) {
                     const std::string check = row.Fields(0).AsString(), table = row.Fields(1).AsString();
                     take("ALTER TABLE " + ToSqlName(table) + " DROP CONSTRAINT " + ToSqlName(check),
                          "the check " + check + " of the table " + table, "calling " + hook.Calls);
                     revokes.insert("REVOKE ALL ON ALL FROM TRIGGER " + ToSqlName(hook.Name));
                   });
    } else if (hook.Type == 3) {
      // The scripts make no computed column; it holds no data.
      ForEachRowOf(database, transaction,
                   "select trim(trailing from f.rdb$relation_name), trim(trailing from f.rdb$field_name) "
                   "from rdb$relation_fields f join rdb$relations r on r.rdb$relation_name = f.rdb$relation_name "
                   "where f.rdb$field_source = :name and r.rdb$view_blr is null",
                   hook.Name, [&](db::Statement& row) {
                     const std::string table = row.Fields(0).AsString(), column = row.Fields(1).AsString();
                     take("ALTER TABLE " + ToSqlName(table) + " DROP " + ToSqlName(column),
                          "the computed column " + column + " of the table " + table, "calling " + hook.Calls);
                   });
    } else if (hook.Type == 4) {
      // A domain has at most one check, so the statement names no constraint, and it cannot spare
      // a part of that check.
      const std::string sql = "ALTER DOMAIN " + ToSqlName(hook.Name) + " DROP CONSTRAINT";
      if (SchemaCheckedDomains().count(hook.Name) != 0)
        throw std::runtime_error("The check of the domain " + hook.Name + " calls " + hook.Calls +
                                 ", which the database's scripts did not make, and the scripts give the domain a "
                                 "check of their own, which this statement would take away with it; it was not "
                                 "run:\n" +
                                 sql +
                                 "\nLog in as SYSDBA and give the domain the check the scripts gave it, with ALTER "
                                 "DOMAIN.");
      take(sql, "the check of the domain " + hook.Name, "calling " + hook.Calls);
    } else if (hook.Type == 6) {
      ForEachRowOf(database, transaction,
                   "select trim(trailing from rdb$relation_name) from rdb$indices where rdb$index_name = :name",
                   hook.Name, [&](db::Statement& row) {
                     take("DROP INDEX " + ToSqlName(hook.Name),
                          "the expression index " + hook.Name + " of the table " + row.Fields(0).AsString(),
                          "calling " + hook.Calls);
                   });
    }
  }
  // The revokes run before the drops, while the triggers they name still exist.
  for (const std::string& sql : revokes) {
    current = sql;
    db::Statement statement(database, sql, &transaction);
    statement.Execute();
  }
  std::vector<std::string> taken;
  // Statements run in the order of their text, not in the order found. Setting current first means
  // that when one throws, the caller still holds the SQL that failed.
  for (const auto& [sql, what] : statements) {
    current = sql;
    db::Statement statement(database, sql, &transaction);
    statement.Execute();
    std::string calls;
    for (const std::string& called : what.second) calls += (calls.empty() ? "" : ", ") + called;
    // Gives, for example, "the check C of the table T (calling A, calling B)".
    taken.push_back(what.first + " (" + calls + ")");
  }
  // Empty again once every statement has run, so leftover text points to a failure.
  current.clear();
  return taken;
}

void LogRoutineHooksTaken(const std::vector<std::string>& taken) {
  if (taken.empty()) return;
  std::string joined;
  // Joined with "; " because an entry may itself hold commas between its calls.
  for (const std::string& what : taken) joined += (joined.empty() ? "" : "; ") + what;
  Log("These checks, computed columns, indexes, foreign keys and log-in mappings, which called routines or views, "
      "referred to tables or mapped log-ins the database's scripts did not make, were taken away: " +
      joined + ".");
}
