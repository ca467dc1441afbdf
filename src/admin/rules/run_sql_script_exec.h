#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

namespace db {
class Database;
}

// A refusal of the script chosen, for the clerk.
class ERunSQLScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The work of Run SQL Script: the script run on the open database with each
// failing statement skipped and listed, and, when it is freed, the run
// recorded in SY_SQL_SCRIPTS.
class TQorRunSQLScriptExec {
 public:
  explicit TQorRunSQLScriptExec(db::Database& database);
  // Records the run when a script file exists; an error of the record goes
  // to OnRecordError (raised from nowhere else).
  ~TQorRunSQLScriptExec();
  TQorRunSQLScriptExec(const TQorRunSQLScriptExec&) = delete;
  TQorRunSQLScriptExec& operator=(const TQorRunSQLScriptExec&) = delete;

  // "You must enter ..." for a blank name or a file that does not exist.
  void Validate() const;
  // Runs the script in a transaction of its own, committed at the end; a
  // failing statement is listed and skipped, any other failure ends the run
  // and is listed with its call stack.
  void Execute();
  bool GetAnySQLErrors() const { return !Errors.empty(); }
  // For each failure its statement, then "Error:" and the message.
  void LoadErrors(TStringList& lines) const;
  // The file's lines; none when it does not exist.
  static void LoadSQLFile(const std::string& fileName, TStringList& lines);
  // Inserts the row of the run, once more with "statement too long to
  // record" in place of the script when the first insert fails.
  void SaveSQLToDb(bool success);

  std::string ScriptFileName;
  std::string Alias;
  std::string BackupFile;
  std::vector<std::string> Errors;
  std::vector<std::string> Statements;
  std::function<void(const std::exception&)> OnRecordError;

 private:
  void Insert(const std::string& statement, bool success);

  db::Database& FDatabase;
};
