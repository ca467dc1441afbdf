// A clerk who posts receipts in a loop, logging in again whenever the
// database is lost under him, for tests that restore meanwhile:
//   clerk_loop_run METADATA TARGET USER PASSWORD
// With METADATA "-" TARGET is the database's name; else TARGET is an alias
// of the server of the metadata database METADATA, looked up at each log-in.
// A posting draws the next receipt number and writes it with a token of
// its own in CLERK_RECEIPTS, in one transaction; once committed it says
// "P <token> <number>". An open refused says "R <words>", a posting or an
// open that fails otherwise "E <words>". Ends at the end of its input.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <unistd.h>

#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

void Say(const std::string& line) {
  std::string flat = line;
  for (char& c : flat)
    if (c == '\n') c = ' ';
  std::printf("%s\n", flat.c_str());
  std::fflush(stdout);
}

std::string AliasPath(const std::string& metadata, const std::string& alias, const std::string& user,
                      const std::string& password) {
  db::Database database;
  database.SetDatabaseName(metadata);
  database.SetParam("user_name", user);
  database.SetParam("password", password);
  database.Connect();
  db::Transaction transaction(database);
  db::Statement query(database, "select ALIAS_PATH from DB_ALIASES where ALIAS_NAME = :ALIAS", &transaction);
  query.ParamByName("ALIAS").SetString(alias);
  query.Execute();
  const std::string path = query.Eof() ? std::string() : query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  database.Disconnect();
  const std::string server = db::SplitDatabaseName(metadata).server;
  return server.empty() ? path : server + ":" + path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string metadata = argv[1];
  const std::string target = argv[2];
  const std::string user = argv[3];
  const std::string password = argv[4];
  std::atomic<bool> stop = false;
  std::thread input([&stop] {
    for (std::string line; std::getline(std::cin, line);) {
    }
    stop = true;
  });
  long token = static_cast<long>(getpid()) * 1000000;
  while (!stop) {
    db::Database database;
    try {
      database.SetDatabaseName(metadata == "-" ? target : AliasPath(metadata, target, user, password));
      database.SetParam("user_name", user);
      if (!password.empty()) database.SetParam("password", password);
      database.Connect();
    } catch (const db::EDatabaseError& error) {
      Say((error.IsException("E_RESTORE_UNDER_WAY") ? "R " : "E ") + std::string(error.what()));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    try {
      while (!stop) {
        ++token;
        db::Transaction transaction(database);
        transaction.Start();
        db::Statement draw(database, "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER", &transaction);
        draw.Execute();
        const int number = draw.Fields(0).AsInteger();
        draw.Close();
        db::Statement write(database, "insert into CLERK_RECEIPTS (TOKEN, NBR) values (:TOKEN, :NBR)", &transaction);
        write.ParamByName("TOKEN").SetInt64(token);
        write.ParamByName("NBR").SetInt32(number);
        write.Execute();
        write.Close();
        transaction.Commit();
        Say("P " + std::to_string(token) + " " + std::to_string(number));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    } catch (const std::exception& error) {
      Say(std::string("E ") + error.what());
    }
    try {
      database.Disconnect();
    } catch (const std::exception&) {
    }
  }
  input.join();
  return 0;
}
