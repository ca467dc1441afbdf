// A program that opens the tax storage on the database named on its command
// line, reads in its default transaction (which sets its idle timers), says
// "open" and ends with the database still open, leaving the storage to the
// program's own teardown at exit. The words are buffered: they reach the
// reader only through a clean exit.
#include <cstdio>
#include <exception>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  try {
    StartStorageUnit();
    TStorage& storage = *Storage();
    storage.Database().SetDatabaseName(argv[1]);
    storage.Database().SetParam("user_name", "SYSDBA");
    storage.Open();
    db::Statement read(storage.Database(), "select count(*) from rdb$database");
    read.Execute();
    std::printf("open %d\n", read.Fields(0).AsInteger());
  } catch (const std::exception& error) {
    std::printf("E%s\n", error.what());
    return 1;
  }
  return 0;
}
