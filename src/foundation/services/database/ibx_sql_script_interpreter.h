#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "foundation/services/database/sql_script.h"
#include "foundation/services/database/sql_statement_executor.h"

enum TIbxSQLScriptRecoveryAction { raAbort, raFail, raRetry, raSkip };

// Runs an SQL script file statement by statement through an executor. It
// never starts or ends a transaction: the caller's events decide when work is
// committed. The whole file is read and checked before the first statement
// runs, so a malformed script changes nothing.
class TIbxSqlScriptInterpreter {
 public:
  using TNotifyEvent = std::function<void(TIbxSqlScriptInterpreter& sender)>;
  using TIbxSQLScriptExecutionErrorEvent = std::function<void(
      TIbxSqlScriptInterpreter& sender, const std::exception& error, TIbxSQLScriptRecoveryAction& action)>;

  TIbxSqlScriptInterpreter();
  explicit TIbxSqlScriptInterpreter(ISqlStatementExecutor* executor);
  virtual ~TIbxSqlScriptInterpreter();
  TIbxSqlScriptInterpreter(const TIbxSqlScriptInterpreter&) = delete;
  TIbxSqlScriptInterpreter& operator=(const TIbxSqlScriptInterpreter&) = delete;

  // The database the statements run on; none until set.
  ISqlStatementExecutor* GetDatabase() const { return FExecutor; }
  void SetDatabase(ISqlStatementExecutor* database) { FExecutor = database; }

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& fileName) { FFileName = fileName; }

  int LineNumber() const { return FLineNumber; }
  // After a run, one more than the number of statements.
  int StatementNumber() const { return FStatementNumber; }
  // Statements numbered below it are read and counted but not run.
  int StartStatement() const { return FStartStatement; }
  void SetStartStatement(int statement) { FStartStatement = statement; }
  char Terminator() const { return FTerminator; }
  char LoopMarker() const { return FLoopMarker; }
  bool TagLineCountToFiles() const { return FTagLineCountToFiles; }
  void SetTagLineCountToFiles(bool flag) { FTagLineCountToFiles = flag; }
  bool CountingOnly() const { return FCountingOnly; }
  // Progress of the running loop statement ("30%" or the loop value); empty between statements.
  const std::string& LoopStatus() const { return FLoopStatus; }

  // Runs the script named by FileName.
  void Execute();
  // Releases what the executor holds open.
  void Close();
  // The number of statements of the script; a trusted count tag spares the count.
  int HighestStatementNumber();
  // The count of the script's count tag when it matches the statements, otherwise 0.
  int GetTaggedLineCount();
  // Appends the count tag for the script's statements; errors are swallowed.
  void TagLineCount(int count);
  // The check value of the script's statements.
  std::string GetCheckValue();
  // The SQL text last given to the database (after the "%loopvar%" replacement).
  const std::string& GetStatementText() const { return FStatementText; }

  TNotifyEvent AfterExecution;
  TNotifyEvent AfterStatement;
  TNotifyEvent BeforeExecution;
  TNotifyEvent BeforeStatement;
  TNotifyEvent InterLoopIteration;
  TIbxSQLScriptExecutionErrorEvent OnExecutionError;

 protected:
  virtual void DoAfterExecution();
  virtual void DoBeforeExecution();
  virtual void DoAfterStatement();
  virtual void DoBeforeStatement();
  virtual void DoInterLoopIteration();
  virtual void DoExecutionError(const std::exception& error, TIbxSQLScriptRecoveryAction& action);

 private:
  void ExecuteScript(const TSqlScript& script);
  void RunStatement(const TSqlScriptStatement& statement);
  enum class TLoopQueryOutcome { Ended, Ran, Retried };
  // Runs the loop query: Ended when the whole loop statement is to end,
  // Retried when it failed and the iteration goes on with the same value.
  TLoopQueryOutcome RunLoopQuery(const std::string& loopQuery);
  void RunBody(const std::string& body);
  // Asks the error event what to do about a database error.
  TIbxSQLScriptRecoveryAction AskRecovery(const std::exception& error);
  // Called from the handler of a failed statement: rethrows what is not a
  // database error and what the recovery action fails or aborts; true to run
  // the statement again, false to skip it.
  bool RetryAfter(const std::exception& error);
  void TraceStatementText();
  std::string WithLoopValue(const std::string& text) const;
  void UpdateLoopStatus();
  void ResetStatementState();

  ISqlStatementExecutor* FExecutor = nullptr;
  std::string FFileName;
  int FLineNumber = 0;
  int FStatementNumber = 0;
  int FStartStatement = 0;
  char FTerminator = DefaultScriptTerminator;
  char FLoopMarker = DefaultScriptLoopMarker;
  bool FTagLineCountToFiles = false;
  bool FCountingOnly = false;
  std::string FLoopStatus;
  std::string FStatementText;
  int64_t FLoopValue = 0;
  int64_t FLoopTotal = 0;
};

// Runs a whole script through Executor with a temporary interpreter.
void ExecuteSqlScript(ISqlStatementExecutor& executor, const std::string& fileName);
