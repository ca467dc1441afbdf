// A program that posts on the database named on its command line, as two
// programs on one embedded database do:
//   db_poster DATABASE OPENWAIT COUNT   posts COUNT pairs of rows (0: until
//                                       killed), each pair committed alone,
//                                       "." after each
//   db_poster DATABASE OPENWAIT hold    posts one row, says "H" and keeps
//                                       its transaction open until killed
// OPENWAIT is how long an open may wait. A failure says "E" and the message
// and exits 1; the engine watch's verdict says "E" and its words.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ground/db/database.h"
#include "ground/db/engine_watch.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string mode = argv[3];
  int code = 0;
  try {
    db::SetOpenWaitSeconds(std::stoi(argv[2]));
    db::SetEngineStuckHandler([](const std::string& text) { std::printf("E%s\n", text.c_str()); });
    db::Database database;
    database.SetDatabaseName(argv[1]);
    database.SetParam("user_name", "SYSDBA");
    database.Connect();
    const int count = mode == "hold" ? 1 : std::stoi(mode);
    for (int posted = 0; count == 0 || posted < count; ++posted) {
      db::Transaction transaction(database);
      transaction.Start();
      db::Statement insert(database, "insert into T (N) values (:n)", &transaction);
      insert.ParamByName("n").SetInt32(getpid());
      insert.Execute();
      if (mode != "hold") insert.Execute();
      insert.Close();
      if (mode == "hold") {
        std::printf("H");
        std::fflush(stdout);
        for (;;) pause();
      }
      transaction.Commit();
      std::printf(".");
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::printf("E%s\n", error.what());
    code = 1;
  }
  std::fflush(stdout);
  // An open given up may hold the engine: end without waiting on it.
  db::EndProcessIfOpenAbandoned(code);
  return code;
}
