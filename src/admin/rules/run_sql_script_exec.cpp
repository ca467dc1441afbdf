/*
 * Runs a SQL script, collects its failures and writes a row about the run when the object is
 * destroyed. Execute fills Errors and Statements in step, LoadErrors pairs them by index, and the
 * destructor takes an empty Errors as success. The script and the record use separate
 * transactions.
 */
#include "admin/rules/run_sql_script_exec.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/services/database/firebird_statement_executor.h"
#include "foundation/services/database/ibx_sql_script_interpreter.h"
#include "foundation/services/logging/call_stack.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

constexpr const char* TooLongToRecord = "statement too long to record";

std::string FileText(const std::string& fileName) {
  // Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
  // empty text.
  std::ifstream in(fileName, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TQorRunSQLScriptExec::TQorRunSQLScriptExec(db::Database& database) : FDatabase(database) {}

TQorRunSQLScriptExec::~TQorRunSQLScriptExec() {
  if (Trim(ScriptFileName).empty() || !std::filesystem::exists(ScriptFileName)) return;
  // An exception leaving a destructor would end the program, so a failed record goes to
  // OnRecordError, or is dropped when no handler is set.
  try {
    SaveSQLToDb(!GetAnySQLErrors());
  } catch (const std::exception& error) {
    if (OnRecordError) OnRecordError(error);
  }
}

void TQorRunSQLScriptExec::Validate() const {
  if (Trim(ScriptFileName).empty())
    throw ERunSQLScriptError("You must enter the SQL Script File name before you may continue.");
  if (!std::filesystem::is_regular_file(ScriptFileName))
    throw ERunSQLScriptError("You must enter a valid SQL Script File name before you may continue.");
}

void TQorRunSQLScriptExec::Execute() {
  // Emptied so that a second run on the same object does not carry the first run's failures.
  Errors.clear();
  Statements.clear();
  db::Transaction transaction(FDatabase);
  transaction.Start();
  TFirebirdStatementExecutor executor(FDatabase, &transaction);
  TIbxSqlScriptInterpreter interpreter(&executor);
  interpreter.SetFileName(ScriptFileName);
  // Each failure adds one entry to both lists, which keeps their indexes in step. raSkip lets the
  // script go on with the next statement.
  interpreter.OnExecutionError = [this](TIbxSqlScriptInterpreter& sender, const std::exception& error,
                                        TIbxSQLScriptRecoveryAction& action) {
    Statements.push_back(sender.GetStatementText());
    Errors.push_back(error.what());
    action = raSkip;
  };
  try {
    interpreter.Execute();
    interpreter.Close();
    transaction.Commit();
  } catch (const std::exception& error) {
    // The transaction stays as it stands: the statements that ran are kept.
    interpreter.Close();
    // The call stack takes the statement's place, so this failure also has an entry in both lists.
    Statements.push_back(ExceptionStackTrace(error).Text());
    Errors.push_back(error.what());
    // The error may have come after the transaction ended, so Commit is called only while it is
    // active.
    if (transaction.Active()) transaction.Commit();
  }
}

void TQorRunSQLScriptExec::LoadErrors(TStringList& lines) const {
  // Relies on Statements being as long as Errors; code that adds to one must add to the other.
  for (size_t i = 0; i < Errors.size(); ++i) {
    lines.Add(Statements[i]);
    lines.Add("Error:" + Errors[i]);
  }
}

void TQorRunSQLScriptExec::LoadSQLFile(const std::string& fileName, TStringList& lines) {
  // Cleared before the file is looked for, so a missing file does not leave the previous script's
  // lines.
  lines.Clear();
  if (!std::filesystem::is_regular_file(fileName)) return;
  lines.SetText(FileText(fileName));
}

void TQorRunSQLScriptExec::SaveSQLToDb(bool success) {
  // Insert opens its own transaction, so the second try starts a fresh one. An error of the second
  // try is not caught here and reaches the caller.
  try {
    Insert(FileText(ScriptFileName), success);
  } catch (const std::exception&) {
    Insert(TooLongToRecord, success);
  }
}

void TQorRunSQLScriptExec::Insert(const std::string& statement, bool success) {
  TStringList errors;
  LoadErrors(errors);
  db::Transaction transaction(FDatabase);
  transaction.Start();
  db::Statement insert(FDatabase,
                       "insert into SY_SQL_SCRIPTS (SQL_FILENAME, SQL_STATEMENT, SQL_SUCCESSFUL_YN, SQL_ERROR_TEXT) "
                       "values (:FILENAME, :STATEMENT, :SUCCESSFUL, :ERRORS)",
                       &transaction);
  insert.ParamByName("FILENAME").SetString(ScriptFileName);
  insert.ParamByName("STATEMENT").SetString(statement);
  insert.ParamByName("SUCCESSFUL").SetString(success ? "y" : "n");
  insert.ParamByName("ERRORS").SetString(GetAnySQLErrors() ? errors.Text() : std::string());
  insert.Execute();
  insert.Close();
  transaction.Commit();
}
