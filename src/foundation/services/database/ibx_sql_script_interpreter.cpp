/*
 * Runs a script file through an executor, statement by statement, or merely counts its statements.
 * Execute loads the script and ExecuteScript walks it, while RunStatement repeats a loop statement
 * until its query answers 0. Loop value, total and status belong to the current statement and are
 * cleared after it. Database errors pass through RetryAfter, where the error event chooses between
 * retry, skip, failure and abort.
 */
#include "foundation/services/database/ibx_sql_script_interpreter.h"

#include <climits>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/database/sql_script_count_tag.h"
#include "foundation/services/logging/trace.h"
#include "ground/values/qor_strings_chars.h"

namespace {

constexpr const char* LoopVariable = "%loopvar%";

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Value * 100 / Total rounded to the nearest integer, halves to even; wide
// enough that no loop value can overflow it.
int64_t LoopPercentage(int64_t value, int64_t total) {
  const __int128 numerator = static_cast<__int128>(value) * 100;
  __int128 quotient = numerator / total;
  const __int128 remainder = numerator % total;
  const __int128 twiceRemainder = (remainder < 0 ? -remainder : remainder) * 2;
  // Needs a total above 0, which UpdateLoopStatus checks. 1 of 8 is 12 with remainder 4, an exact
  // half, and stays at the even 12; 3 of 8 is 37 with remainder 4 and becomes 38.
  if (twiceRemainder > total || (twiceRemainder == total && quotient % 2 != 0)) quotient += numerator < 0 ? -1 : 1;
  return static_cast<int64_t>(quotient);
}

// Restores a value when the scope ends, also on error.
template <typename T>
class TRestoreOnExit {
 public:
  TRestoreOnExit(T& target, T value) : FTarget(target), FSaved(target) { target = value; }
  ~TRestoreOnExit() { FTarget = FSaved; }
  TRestoreOnExit(const TRestoreOnExit&) = delete;
  TRestoreOnExit& operator=(const TRestoreOnExit&) = delete;

 private:
  T& FTarget;
  T FSaved;
};

}  // namespace

TIbxSqlScriptInterpreter::TIbxSqlScriptInterpreter() = default;

TIbxSqlScriptInterpreter::TIbxSqlScriptInterpreter(ISqlStatementExecutor* executor) : FExecutor(executor) {}

TIbxSqlScriptInterpreter::~TIbxSqlScriptInterpreter() = default;

void TIbxSqlScriptInterpreter::Execute() {
  FLineNumber = 1;
  FStatementNumber = 1;
  const TSqlScript script = LoadSqlScript(FFileName, FTerminator, FLoopMarker);
  // Counting needs no executor, so only a real run insists on one.
  if (!FCountingOnly && !FExecutor) throw std::logic_error("The script interpreter has no database.");
  ExecuteScript(script);
}

// Serves both running and counting; while counting, no event fires and no statement reaches the
// executor.
void TIbxSqlScriptInterpreter::ExecuteScript(const TSqlScript& script) {
  if (!FCountingOnly) DoBeforeExecution();
  try {
    for (const auto& statement : script.Statements) {
      FLineNumber = statement.LastLine;
      // Skipped statements still advance the number, so a start number means the same statement in
      // every run of an unchanged script.
      if (FCountingOnly || FStatementNumber >= FStartStatement) RunStatement(statement);
      ResetStatementState();
      ++FStatementNumber;
    }
  } catch (...) {
    FStatementText.clear();
    ResetStatementState();
    // The closing event fires after a failure too, with FStatementNumber still at the statement
    // that failed.
    if (!FCountingOnly) DoAfterExecution();
    throw;
  }
  if (!FCountingOnly) DoAfterExecution();
}

void TIbxSqlScriptInterpreter::Close() {
  if (FExecutor) FExecutor->Close();
}

// Switches to counting for the length of the call; the guards put both settings back even when
// loading throws.
int TIbxSqlScriptInterpreter::HighestStatementNumber() {
  TRestoreOnExit<bool> counting(FCountingOnly, true);
  TRestoreOnExit<int> start(FStartStatement, INT_MAX);
  FLineNumber = 1;
  FStatementNumber = 1;
  const TSqlScript script = LoadSqlScript(FFileName, FTerminator, FLoopMarker);
  if (const int tagged = TrustedTaggedCount(script); tagged > 0) return tagged;
  ExecuteScript(script);
  // The number ends one past the last statement: three statements leave it at 4, and the result is
  // 3.
  const int count = FStatementNumber - 1;
  if (FTagLineCountToFiles) AppendScriptCountTag(FFileName, count, ScriptCheckValue(script.Statements));
  return count;
}

// 0 stands both for a tag that is absent or does not match and for a script that cannot be read.
int TIbxSqlScriptInterpreter::GetTaggedLineCount() {
  try {
    return TrustedTaggedCount(LoadSqlScript(FFileName, FTerminator, FLoopMarker));
  } catch (const std::exception&) {
    return 0;
  }
}

void TIbxSqlScriptInterpreter::TagLineCount(int count) {
  try {
    AppendScriptCountTag(FFileName, count, GetCheckValue());
  } catch (const std::exception&) {
    // A script that cannot be read or written is left untagged.
  }
}

std::string TIbxSqlScriptInterpreter::GetCheckValue() {
  return ScriptCheckValue(LoadSqlScript(FFileName, FTerminator, FLoopMarker).Statements);
}

// A plain statement passes the loop once. The closing event also fires when the loop query ends at
// once and the body never ran.
void TIbxSqlScriptInterpreter::RunStatement(const TSqlScriptStatement& statement) {
  if (FCountingOnly) return;
  DoBeforeStatement();
  const bool isLoop = statement.HasLoopQuery;
  bool looped = false;
  // The rows changed so far, taken while the loop query keeps its value.
  std::optional<int64_t> changedWhileRepeating;
  do {
    const int64_t previous = FLoopValue;
    const TLoopQueryOutcome outcome = isLoop ? RunLoopQuery(statement.LoopQuery) : TLoopQueryOutcome::Ran;
    if (outcome == TLoopQueryOutcome::Ended) break;
    // Takes three equal answers to stop. If the query gives 5 twice, the second time stores the
    // change count, say 120. A third 5 with the count still 120 raises the error, while 121 is
    // stored and the loop goes on. When no count can be had, the check does not apply.
    if (isLoop && outcome == TLoopQueryOutcome::Ran && looped && FLoopValue == previous) {
      // The same value again is fine while the iterations change rows; a
      // whole iteration that changed none leaves the query answering it for ever.
      const std::optional<int64_t> changed = FExecutor->ChangedRowCount();
      if (changed && changedWhileRepeating == changed)
        throw ESqlScriptError("The loop query of statement " + std::to_string(FStatementNumber) + " (line " +
                              std::to_string(statement.FirstLine) + ") of the script \"" + FFileName +
                              "\" returned the value " + std::to_string(FLoopValue) +
                              " again after an iteration that changed nothing: the loop would never end.");
      changedWhileRepeating = changed;
    } else if (outcome == TLoopQueryOutcome::Ran) {
      // A new value starts the comparison afresh; a retried query leaves the stored count as it
      // is.
      changedWhileRepeating.reset();
    }
    looped = true;
    if (!IsBlank(statement.Body)) RunBody(statement.Body);
    if (isLoop) {
      UpdateLoopStatus();
      DoInterLoopIteration();
    }
  } while (isLoop);
  DoAfterStatement();
}

TIbxSqlScriptInterpreter::TLoopQueryOutcome TIbxSqlScriptInterpreter::RunLoopQuery(const std::string& loopQuery) {
  try {
    // The query sees the value of the iteration before, and 0 in the first one.
    FStatementText = WithLoopValue(loopQuery);
    TraceStatementText();
    const TLoopQueryRow row = FExecutor->OpenLoopQuery(FStatementText);
    // Both values are already in the row, so the query can be closed before the body uses the
    // executor.
    FExecutor->Close();
    FLoopValue = row.Value;
    // A missing or non-positive total keeps the earlier one.
    if (row.Total && *row.Total > 0) FLoopTotal = *row.Total;
    return FLoopValue != 0 ? TLoopQueryOutcome::Ran : TLoopQueryOutcome::Ended;
  } catch (const std::exception& error) {
    // Retried: the body runs with the loop value unchanged and the loop
    // query runs again in the next iteration.
    return RetryAfter(error) ? TLoopQueryOutcome::Retried : TLoopQueryOutcome::Ended;
  }
}

// Repeats for as long as the error event answers raRetry. A skipped body only ends this iteration;
// the loop query is still asked again.
void TIbxSqlScriptInterpreter::RunBody(const std::string& body) {
  for (;;) {
    try {
      FStatementText = WithLoopValue(body);
      TraceStatementText();
      FExecutor->ExecuteStatement(FStatementText);
      FExecutor->Close();
      return;
    } catch (const std::exception& error) {
      // Retried: the body runs again at once.
      if (!RetryAfter(error)) return;
    }
  }
}

// The bare throw needs the exception that is being handled, so this may be called only from inside
// a catch block.
bool TIbxSqlScriptInterpreter::RetryAfter(const std::exception& error) {
  if (!FExecutor->IsDatabaseError(error)) throw;
  // The failed statement is released before the error event is asked, so its handler does not meet
  // it still open.
  FExecutor->Close();
  const TIbxSQLScriptRecoveryAction action = AskRecovery(error);
  if (action == raFail) throw;
  if (action == raAbort) throw EAbort();
  return action == raRetry;
}

TIbxSQLScriptRecoveryAction TIbxSqlScriptInterpreter::AskRecovery(const std::exception& error) {
  // Failing is the preset answer, so without a handler the error goes on to the caller.
  TIbxSQLScriptRecoveryAction action = raFail;
  DoExecutionError(error, action);
  return action;
}

std::string TIbxSqlScriptInterpreter::WithLoopValue(const std::string& text) const {
  return Replace(text, LoopVariable, std::to_string(FLoopValue));
}

void TIbxSqlScriptInterpreter::UpdateLoopStatus() {
  FLoopStatus =
      FLoopTotal > 0 ? std::to_string(LoopPercentage(FLoopValue, FLoopTotal)) + "%" : std::to_string(FLoopValue);
}

// The value must return to 0, or the next statement's first loop query would start from this one's
// last value.
void TIbxSqlScriptInterpreter::ResetStatementState() {
  FStatementText.clear();
  FLoopValue = 0;
  FLoopTotal = 0;
  FLoopStatus.clear();
}

void TIbxSqlScriptInterpreter::TraceStatementText() {
  Trace(FStatementText);
}

void TIbxSqlScriptInterpreter::DoAfterExecution() {
  if (AfterExecution) AfterExecution(*this);
}

void TIbxSqlScriptInterpreter::DoBeforeExecution() {
  if (BeforeExecution) BeforeExecution(*this);
}

void TIbxSqlScriptInterpreter::DoAfterStatement() {
  if (AfterStatement) AfterStatement(*this);
}

void TIbxSqlScriptInterpreter::DoBeforeStatement() {
  if (BeforeStatement) BeforeStatement(*this);
}

void TIbxSqlScriptInterpreter::DoInterLoopIteration() {
  if (InterLoopIteration) InterLoopIteration(*this);
}

void TIbxSqlScriptInterpreter::DoExecutionError(const std::exception& error, TIbxSQLScriptRecoveryAction& action) {
  if (OnExecutionError) OnExecutionError(*this, error, action);
}

// No events are attached, so the first database error ends the script and reaches the caller.
void ExecuteSqlScript(ISqlStatementExecutor& executor, const std::string& fileName) {
  TIbxSqlScriptInterpreter interpreter;
  interpreter.SetDatabase(&executor);
  interpreter.SetFileName(fileName);
  interpreter.Execute();
}
