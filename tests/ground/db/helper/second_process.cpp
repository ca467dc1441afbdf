// Opens the database named on the command line, checks that it sees the
// rows the first process committed, adds one row and commits.
// Exit code: 0 success, 1 a database error, 2 the wrong number of rows.

#include <cstdio>
#include <string>

#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  try {
    db::Database database;
    database.SetDatabaseName(argv[1]);
    database.SetParam("user_name", "SYSDBA");
    database.Connect();
    db::Statement count(database, "select count(*) from T");
    count.Execute();
    if (count.Fields(0).AsInteger() != std::stoi(argv[2])) return 2;
    count.Close();
    db::Statement insert(database, "insert into T (N) values (:n)");
    insert.ParamByName("n").SetInt32(100);
    insert.Execute();
    database.DefaultTransaction().Commit();
    return 0;
  } catch (const db::EDatabaseError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
