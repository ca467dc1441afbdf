#pragma once

#include <string>

namespace db {

// The embedded engine keeps its lock files in one folder shared by every
// process that opens a database; the system's (/tmp/firebird) belongs to the
// engine's own account and only its members may write there. A user who may
// not gets a lock folder of their own, so their processes still share one:
// $XDG_RUNTIME_DIR/firebird, else the state folder's mavrel/firebird-lock.
// Several users sharing one database use the server instead.
struct TEngineLockPlaces {
  std::string Shared = "/tmp/firebird";
  bool SharedUsable = true;  // missing (the engine makes it) or writable
  std::string Configured;    // $FIREBIRD_LOCK
  std::string RuntimeDir;    // absolute, with or without a trailing "/"
  std::string StateHome;
};

// The lock folder to give the engine; empty when it needs none (its own
// default or the configured one serves).
std::string ChooseEngineLockFolder(const TEngineLockPlaces& places);

// Reads this process's places, makes the chosen folder (mode 700) and sets
// $FIREBIRD_LOCK before the engine first starts; programs the process starts
// inherit it. Runs once; later calls do nothing.
void UseEngineLockFolder();

}  // namespace db
