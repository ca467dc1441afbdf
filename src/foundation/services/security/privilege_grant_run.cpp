#include "foundation/services/security/privilege_grant_run.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/logging/log_file.h"
#include "foundation/services/security/privilege_statement.h"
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

// The same log-in as Connection, asking for the administrator role (the
// engine leaves it out for a user who was not given it).
void ConnectAsAdministrator(db::Database& connection, db::Database& grantor) {
  grantor.SetDatabaseName(connection.DatabaseName());
  for (const char* name : {"user_name", "password", "lc_ctype", "config"}) {
    const std::string value = connection.Param(name);
    if (!value.empty()) grantor.SetParam(name, value);
  }
  grantor.SetParam("sql_role_name", DatabaseAdministratorRole);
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

}  // namespace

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
    std::vector<std::string> statements;
    {
      db::Statement query(grantor, "select sql_line from sy_ath_privilege_grants", &transaction);
      for (query.Execute(); !query.Eof(); query.Next()) statements.push_back(query.Fields(0).AsString());
    }
    for (const std::string& sql : statements) {
      current = sql;
      if (!IsPrivilegeStatement(sql)) throw std::runtime_error("It is not a GRANT or REVOKE statement.");
      db::Statement statement(grantor, sql, &transaction);
      statement.Execute();
    }
    transaction.Commit();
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
}
