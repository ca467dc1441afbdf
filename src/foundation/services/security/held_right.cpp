/*
 * Answers from SY_ATH_USER_RIGHTS, for the user the connection reports as current, either whether
 * one right is held or which rights are.
 */
#include "foundation/services/security/held_right.h"

#include "foundation/services/security/auth_transactions.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

bool ConnectedUserHoldsRight(db::Database& connection, db::Transaction& transaction, const std::string& rightCode) {
  db::Statement query(connection,
                      "select 1 from SY_ATH_USER_RIGHTS where lower(USER_CODE) = :UserCode"
                      " and upper(RIGHT_CODE) = :RightCode",
                      &transaction);
  // The query folds the columns and this line folds the values, and both must use the same case:
  // "JDoe" is compared as "jdoe" on each side.
  SetAuthParams(query, {{"UserCode", LowerCase(connection.CurrentUser())}, {"RightCode", UpperCase(rightCode)}});
  query.Execute();
  const bool held = !query.Eof();
  query.Close();
  return held;
}

std::set<std::string> ConnectedUserRights(db::Database& connection, db::Transaction& transaction) {
  db::Statement query(connection,
                      "select upper(trim(RIGHT_CODE)) from SY_ATH_USER_RIGHTS where lower(USER_CODE) = :UserCode",
                      &transaction);
  SetAuthParams(query, {{"UserCode", LowerCase(connection.CurrentUser())}});
  std::set<std::string> rights;
  // The set keeps one entry for a right found in several rows: "qv_edit" and "QV_Edit" both arrive
  // as "QV_EDIT". Look-ups in the result must use capitals.
  for (query.Execute(); !query.Eof(); query.Next()) rights.insert(query.Fields(0).AsString());
  query.Close();
  return rights;
}
