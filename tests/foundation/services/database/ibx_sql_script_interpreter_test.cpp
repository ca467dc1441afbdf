/*
 * Runs SQL scripts through the interpreter against a fake executor and compares the texts sent,
 * the events raised and the errors thrown. A script is split at lines ending in "#", and a
 * statement starting with "?" is a loop query that is run together with the statement after it
 * until it returns 0 or no row. The fake records the texts in order, hands out queued loop rows
 * and fails on chosen texts, so each test fills its queues before running. The later tests count
 * statements without running them and check the count tag kept at the end of a script file.
 */
#include "foundation/services/database/ibx_sql_script_interpreter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "fake_statement_executor.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/database/sql_script_count_tag.h"
#include "support/foundation/services/temp_script_folder.h"

namespace {

using ::testing::ElementsAre;

std::string Fixture(const std::string& name) {
  return FixtureFile("scripts/" + name);
}

// Records the interpreter's events as text.
class TEventRecorder {
 public:
  // The handlers capture this recorder's address, so it must stay in place while the interpreter
  // can raise events. A test that assigns one of these handlers itself replaces the recorder's,
  // and that event is then no longer recorded.
  explicit TEventRecorder(TIbxSqlScriptInterpreter& interpreter) {
    interpreter.BeforeExecution = [this](auto&) { Events.push_back("BeforeExecution"); };
    interpreter.AfterExecution = [this](auto&) { Events.push_back("AfterExecution"); };
    interpreter.BeforeStatement = [this](auto& sender) {
      Events.push_back("BeforeStatement " + std::to_string(sender.StatementNumber()));
    };
    interpreter.AfterStatement = [this](auto& sender) {
      Events.push_back("AfterStatement " + std::to_string(sender.StatementNumber()));
    };
    interpreter.InterLoopIteration = [this](auto& sender) { Events.push_back("Loop " + sender.LoopStatus()); };
  }
  std::vector<std::string> Events;
};

// The order of the fields matters, because members are constructed in the order of their
// declaration: the interpreter receives the executor's address, and the recorder sets handlers on
// an interpreter that must already exist.
class InterpreterTest : public ::testing::Test {
 protected:
  InterpreterTest() : Interpreter(&Executor), Recorder(Interpreter) {}

  void Run(const std::string& file) {
    Interpreter.SetFileName(file);
    Interpreter.Execute();
  }

  TTempScriptFolder Folder;
  TFakeStatementExecutor Executor;
  TIbxSqlScriptInterpreter Interpreter;
  TEventRecorder Recorder;
};

TEST_F(InterpreterTest, RunsTerminatedStatementsAndDropsEmptyLines) {
  Run(Fixture("two_statements.sql"));
  // The terminator is replaced by one blank, which is why the expected texts end in a blank.
  EXPECT_THAT(Executor.Sent, ElementsAre("create table t (a integer) ", "insert into t values (1) "));
  EXPECT_THAT(Recorder.Events, ElementsAre("BeforeExecution", "BeforeStatement 1", "AfterStatement 1",
                                           "BeforeStatement 2", "AfterStatement 2", "AfterExecution"));
  // After a full run the number stands one past the last statement: two statements leave 3.
  EXPECT_EQ(Interpreter.StatementNumber(), 3);
  EXPECT_EQ(Interpreter.GetStatementText(), "");
}

TEST_F(InterpreterTest, JoinsLinesAndPassesTextThrough) {
  // Only a "#" at the end of a line ends a statement; one inside a comment or a quoted text is
  // passed on. Blanks at the end of an inner line are dropped and lines are joined with CR LF. The
  // last statement ends in two blanks, its own and the one that replaces the terminator.
  Run(Folder.Write("s.sql",
                   "create procedure p (a integer) as\r\n"
                   "  declare x integer;   \r\n"
                   "begin x = :a; /* # is text here */ end#\n"
                   "select '#' from rdb$database #\n"));
  EXPECT_THAT(Executor.Sent, ElementsAre("create procedure p (a integer) as\r\n  declare x integer;\r\n"
                                         "begin x = :a; /* # is text here */ end ",
                                         "select '#' from rdb$database  "));
}

TEST_F(InterpreterTest, LoopRunsBodyPerRowWithLoopValue) {
  // Three rows give three iterations. The fourth query finds the queue empty and gets a default
  // row, which ends the loop.
  Executor.LoopRows = {{1, {}}, {2, {}}, {3, {}}};
  Run(Fixture("loop_update.sql"));
  // The four statements before the loop are left out, so the comparison starts with the first loop
  // query. The loop value is 0 there, then takes the value of the row just read: 1 for the first
  // body and for the second query.
  const std::vector<std::string> tail(Executor.Sent.begin() + 4, Executor.Sent.end());
  EXPECT_THAT(tail, ElementsAre("query: select first 1 id from work\r\n  where id > 0 order by id ",
                                "update work set done = 1 where id = 1 ",
                                "query: select first 1 id from work\r\n  where id > 1 order by id ",
                                "update work set done = 1 where id = 2 ",
                                "query: select first 1 id from work\r\n  where id > 2 order by id ",
                                "update work set done = 1 where id = 3 ",
                                "query: select first 1 id from work\r\n  where id > 3 order by id "));
  // The whole loop is one statement with one pair of statement events, and the iterations are
  // reported between them. That is also why the number is 6 after statement 5, although seven
  // texts were sent for the loop.
  const std::vector<std::string> loopEvents(Recorder.Events.end() - 6, Recorder.Events.end());
  EXPECT_THAT(loopEvents,
              ElementsAre("BeforeStatement 5", "Loop 1", "Loop 2", "Loop 3", "AfterStatement 5", "AfterExecution"));
  EXPECT_EQ(Interpreter.StatementNumber(), 6);
  EXPECT_EQ(Interpreter.LoopStatus(), "");
}

TEST_F(InterpreterTest, LoopStatusShowsPercentageOfLoopTotal) {
  struct TCase {
    int64_t Value;
    int64_t Total;
    const char* Status;
  };
  // Exact halves go to the even neighbour: 1 of 8 is 12.5 and shows 12%, 3 of 8 is 37.5 and shows
  // 38%. The last row has values beyond 32 bits, so neither the values nor the product with 100
  // may be narrowed.
  const TCase cases[] = {{120, 400, "30%"},
                         {1, 8, "12%"},
                         {3, 8, "38%"},
                         {1, 3, "33%"},
                         {2, 3, "67%"},
                         {400, 400, "100%"},
                         {4000000000000LL, 8000000000000LL, "50%"}};
  const std::string file = Folder.Write("loop.sql", "?select id, n from w where id > %loopvar%#\ndelete from w#\n");
  for (const auto& c : cases) {
    Executor.LoopRows = {{c.Value, c.Total}};
    std::string status;
    // The status is read inside the event, because it is empty again once the loop has ended.
    Interpreter.InterLoopIteration = [&](auto& sender) { status = sender.LoopStatus(); };
    Run(file);
    EXPECT_EQ(status, c.Status) << c.Value << "/" << c.Total;
  }
}

TEST_F(InterpreterTest, StartStatementSkipsEarlierStatementsWithoutEvents) {
  // The skipped statements still count: the first one run is reported as number 3, not 1.
  Interpreter.SetStartStatement(3);
  Run(Folder.Write("s.sql", "s1#\ns2#\ns3#\ns4#\n"));
  EXPECT_THAT(Executor.Sent, ElementsAre("s3 ", "s4 "));
  EXPECT_THAT(Recorder.Events, ElementsAre("BeforeExecution", "BeforeStatement 3", "AfterStatement 3",
                                           "BeforeStatement 4", "AfterStatement 4", "AfterExecution"));
}

TEST_F(InterpreterTest, MissingFileRaisesBeforeAnyEvent) {
  const std::string file = Folder / "none.sql";
  Interpreter.SetFileName(file);
  try {
    Interpreter.Execute();
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to find \"" + file + "\"");
  }
  // Counting needs the file as well and fails in the same situation.
  EXPECT_THROW(Interpreter.HighestStatementNumber(), std::exception);
  EXPECT_TRUE(Recorder.Events.empty());
}

// A malformed script raises before anything runs and names file and statement.
TEST_F(InterpreterTest, MalformedScriptChangesNothing) {
  struct TCase {
    const char* Text;
    const char* Message;
  };
  const TCase cases[] = {
      {"s1#\ns2#\ninsert into t\nvalues (1)\n", "ends in statement 3 (line 3) that has no terminator \"#\"."},
      {"s1#\n?select id from t where id > %loopvar%#\n",
       "has a loop query at statement 2 (line 2) without a statement to run."},
      {"s1#\n?select id from t#\n-- only a comment\n",
       "has a loop query at statement 2 (line 2) without a statement to run."},
      {"s1#\n?  #\nupdate t set a = 1#\n", "has a loop marker without a query at statement 2 (line 2)."},
      {"s1#\n-- make the table #\ncreate table t (a integer)#\n",
       "has a statement of comments only at statement 2 (line 2): a comment line ends in the terminator \"#\"."},
      {"s1#\n?select id from t#\n?select id from u#\nupdate t set a = 1#\n",
       "has two loop queries in a row at statement 2 (line 3): a loop query is followed by the statement it runs."},
  };
  for (const auto& c : cases) {
    const std::string file = Folder.Write("bad.sql", c.Text);
    try {
      Run(file);
      ADD_FAILURE() << "no error for " << c.Text;
    } catch (const ESqlScriptError& error) {
      EXPECT_EQ(std::string(error.what()), "The script \"" + file + "\" " + c.Message);
    }
    // Counting applies the same checks as running, so a malformed script gets no count either.
    EXPECT_THROW(Interpreter.HighestStatementNumber(), ESqlScriptError);
  }
  // Nothing is cleared between the cases, so this covers all of them. Each text begins with a
  // valid s1, which would have been sent if the script were parsed while it runs.
  EXPECT_TRUE(Executor.Sent.empty());
  EXPECT_TRUE(Recorder.Events.empty());
}

TEST_F(InterpreterTest, TrailingCommentsAndTagAreNoStatements) {
  // The text after the last terminator holds only comment lines, and the tag is one of them. It
  // therefore needs no terminator and adds nothing to the count.
  const std::string file = Folder.Write("s.sql", "s1#\n-- trailing note\n   -- another\n--++QORSCMLC+1-x\n");
  Run(file);
  EXPECT_THAT(Executor.Sent, ElementsAre("s1 "));
  EXPECT_EQ(Interpreter.HighestStatementNumber(), 1);
}

// The recovery action chosen by OnExecutionError for a failing body.
TEST_F(InterpreterTest, RecoveryActionsOfAFailingBody) {
  const std::string file = Folder.Write("s.sql", "s1#\nbad#\ns3#\n");

  // The fake removes an entry when it fails, so the text fails once and a retry of it succeeds.
  Executor.FailingTexts = {"bad "};
  Interpreter.OnExecutionError = [](auto&, auto&, auto& action) { action = raSkip; };
  Run(file);
  EXPECT_THAT(Executor.Sent, ElementsAre("s1 ", "bad ", "s3 "));
  EXPECT_EQ(Recorder.Events.size(), 8u);  // every statement still ends with AfterStatement

  Executor.Sent.clear();
  Executor.FailingTexts = {"bad "};
  Interpreter.OnExecutionError = [](auto&, auto&, auto& action) { action = raRetry; };
  Run(file);
  EXPECT_THAT(Executor.Sent, ElementsAre("s1 ", "bad ", "bad ", "s3 "));

  Executor.Sent.clear();
  Recorder.Events.clear();
  Executor.FailingTexts = {"bad "};
  std::string seenText;
  // This handler leaves the action as it was given, and the original error then reaches the
  // caller. The text of the failing statement is still available inside the handler.
  Interpreter.OnExecutionError = [&](auto& sender, auto&, auto&) { seenText = sender.GetStatementText(); };
  Interpreter.SetFileName(file);
  EXPECT_THROW(Interpreter.Execute(), EFakeDatabaseError);
  EXPECT_EQ(seenText, "bad ");
  EXPECT_THAT(Executor.Sent, ElementsAre("s1 ", "bad "));
  // Statement 2 has no AfterStatement, since it was neither completed nor skipped, but
  // AfterExecution is raised even when the run ends in an error.
  EXPECT_THAT(Recorder.Events, ElementsAre("BeforeExecution", "BeforeStatement 1", "AfterStatement 1",
                                           "BeforeStatement 2", "AfterExecution"));

  Executor.FailingTexts = {"bad "};
  // Abort replaces the database error with EAbort, so a caller can tell a chosen stop from a
  // failure.
  Interpreter.OnExecutionError = [](auto&, auto&, auto& action) { action = raAbort; };
  EXPECT_THROW(Interpreter.Execute(), EAbort);
}

TEST_F(InterpreterTest, OtherErrorsBypassRecovery) {
  Executor.FailingTexts = {"bad "};
  // The fake now throws an error that its own IsDatabaseError denies. The handler would choose to
  // skip, so a run that still ends in the error shows that it was not asked.
  Executor.FailWithOtherError = true;
  bool asked = false;
  Interpreter.OnExecutionError = [&](auto&, auto&, auto& action) {
    asked = true;
    action = raSkip;
  };
  Interpreter.SetFileName(Folder.Write("s.sql", "bad#\ns2#\n"));
  EXPECT_THROW(Interpreter.Execute(), std::logic_error);
  EXPECT_FALSE(asked);
  EXPECT_EQ(Recorder.Events.back(), "AfterExecution");
}

TEST_F(InterpreterTest, RecoveryOfAFailingLoopQuery) {
  const std::string file =
      Folder.Write("loop.sql", "?select id from w where id > %loopvar%#\nbody %loopvar%#\nlast#\n");

  // Skip ends the whole loop statement.
  Executor.LoopRows = {{5, {}}};
  Executor.FailingTexts = {"query: select id from w where id > 0 "};
  Interpreter.OnExecutionError = [](auto&, auto&, auto& action) { action = raSkip; };
  Run(file);
  EXPECT_THAT(Executor.Sent, ElementsAre("query: select id from w where id > 0 ", "last "));
  // AfterStatement follows BeforeStatement directly: no iteration was reported. The queued row 5
  // was not used either, because the fake fails before it takes a row.
  EXPECT_EQ(Recorder.Events[2], "AfterStatement 1");

  // Retry goes on with the body, the loop value unchanged, and runs the loop
  // query again in the next iteration; in the first iteration the value is 0.
  struct TCase {
    const char* Name;
    std::string Failing;
    std::vector<std::string> Sent;
    std::vector<std::string> Events;
  };
  // The failed query takes no row from the queue, so the rows 7 and 0 are both still handed out in
  // order. In the first case 7 is read, the query after it fails, the body runs with 7 again and
  // the repeated query reads 0. In the second case the body runs with 0 first, and the repeated
  // query then reads 7.
  const TCase cases[] = {
      {"a later query fails",
       "query: select id from w where id > 7 ",
       {"query: select id from w where id > 0 ", "body 7 ", "query: select id from w where id > 7 ", "body 7 ",
        "query: select id from w where id > 7 ", "last "},
       {"BeforeExecution", "BeforeStatement 1", "Loop 7", "Loop 7", "AfterStatement 1", "BeforeStatement 2",
        "AfterStatement 2", "AfterExecution"}},
      {"the first query fails",
       "query: select id from w where id > 0 ",
       {"query: select id from w where id > 0 ", "body 0 ", "query: select id from w where id > 0 ", "body 7 ",
        "query: select id from w where id > 7 ", "last "},
       {"BeforeExecution", "BeforeStatement 1", "Loop 0", "Loop 7", "AfterStatement 1", "BeforeStatement 2",
        "AfterStatement 2", "AfterExecution"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Executor.Sent.clear();
    Recorder.Events.clear();
    Executor.FailingTexts = {c.Failing};
    // The queue is set anew for each case, since the skipped loop above left its row 5 behind.
    Executor.LoopRows = {{7, {}}, {0, {}}};
    std::string failedText;
    Interpreter.OnExecutionError = [&](auto& sender, auto&, auto& action) {
      failedText = sender.GetStatementText();
      action = raRetry;
    };
    Run(file);
    EXPECT_EQ("query: " + failedText, c.Failing);
    EXPECT_EQ(Executor.Sent, c.Sent);
    EXPECT_EQ(Recorder.Events, c.Events);
  }
}

// The database is set after creation, as ExecuteSqlScript does; without one
// a run refuses before any event.
TEST(InterpreterDatabaseTest, RunsOnTheDatabaseSetAfterCreation) {
  TFakeStatementExecutor executor;
  TIbxSqlScriptInterpreter interpreter;
  interpreter.SetFileName(Fixture("two_statements.sql"));
  EXPECT_EQ(interpreter.GetDatabase(), nullptr);
  bool began = false;
  interpreter.BeforeExecution = [&](auto&) { began = true; };
  EXPECT_THROW(interpreter.Execute(), std::logic_error);
  EXPECT_FALSE(began);
  interpreter.SetDatabase(&executor);
  EXPECT_EQ(interpreter.GetDatabase(), &executor);
  // The refused run leaves the interpreter usable: the file name is kept and only the database had
  // to be added.
  interpreter.Execute();
  EXPECT_THAT(executor.Sent, ElementsAre("create table t (a integer) ", "insert into t values (1) "));
}

TEST_F(InterpreterTest, ALoopStopsOnlyWhenAnIterationChangedNothing) {
  const std::string file = Folder.Write("stuck.sql", "s1#\n?select id from w where id > %loopvar%#\nbody %loopvar%#\n");
  const std::string stuck = "The loop query of statement 2 (line 2) of the script \"" + file +
                            "\" returned the value 4 again after an iteration that changed nothing: the loop "
                            "would never end.";
  struct TCase {
    const char* Name;
    std::deque<TLoopQueryRow> Rows;
    std::vector<std::string> Unchanging;  // bodies that change no row
    bool CountsChanges;
    int Bodies;  // bodies run
    bool Stops;
  };
  // Stopping takes both a repeated value and an iteration without changes. In the second case 4 is
  // read, the body changes nothing, 4 is read again and a second body still runs; the stop comes
  // after that, so two bodies are counted. With values 3, 4, 5 the idle body does no harm, as the
  // value moves on. Without counts from the database a repeated value is no proof, and the loop
  // runs until it reads 0.
  const TCase cases[] = {
      {"the same value while each body works", {{4, {}}, {4, {}}, {4, {}}, {0, {}}}, {}, true, 3, false},
      {"the same value after a body that changed nothing",
       {{4, {}}, {4, {}}, {4, {}}, {0, {}}},
       {"body 4 "},
       true,
       2,
       true},
      {"a body that changes nothing, values moving on",
       {{3, {}}, {4, {}}, {5, {}}, {0, {}}},
       {"body 4 "},
       true,
       3,
       false},
      {"no counts from the database", {{4, {}}, {4, {}}, {4, {}}, {0, {}}}, {"body 4 "}, false, 3, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fake derives its count of changed rows from the recorded texts, so clearing them also
    // starts that count from zero.
    Executor.Sent.clear();
    Executor.LoopRows = c.Rows;
    Executor.UnchangingTexts = c.Unchanging;
    Executor.CountsChanges = c.CountsChanges;
    bool stopped = false;
    try {
      Run(file);
    } catch (const ESqlScriptError& error) {
      stopped = true;
      EXPECT_EQ(std::string(error.what()), stuck);
    }
    EXPECT_EQ(stopped, c.Stops);
    EXPECT_EQ(std::count_if(Executor.Sent.begin(), Executor.Sent.end(),
                            [](const std::string& text) { return text.rfind("body", 0) == 0; }),
              c.Bodies);
    // The event closes a stopped run as well as a completed one.
    EXPECT_EQ(Recorder.Events.back(), "AfterExecution");
  }
}

TEST(ExecuteSqlScriptTest, RunsAWholeScript) {
  TFakeStatementExecutor executor;
  ExecuteSqlScript(executor, Fixture("two_statements.sql"));
  EXPECT_EQ(executor.Sent.size(), 2u);
}

class CountingTest : public ::testing::Test {
 protected:
  std::string TwelveStatements() const {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "insert into t values (" + std::to_string(i) + ")#\n";
    return text;
  }
  // Counts with a new interpreter, so no result is carried over from an earlier call. It also
  // checks that counting raises no event and leaves the counting mode and the start statement as
  // they were before.
  int Count(const std::string& file, bool tagFiles) {
    TIbxSqlScriptInterpreter interpreter(&Executor);
    TEventRecorder recorder(interpreter);
    interpreter.SetFileName(file);
    interpreter.SetTagLineCountToFiles(tagFiles);
    const int count = interpreter.HighestStatementNumber();
    EXPECT_TRUE(recorder.Events.empty());
    EXPECT_FALSE(interpreter.CountingOnly());
    EXPECT_EQ(interpreter.StartStatement(), 0);
    return count;
  }

  TTempScriptFolder Folder;
  TFakeStatementExecutor Executor;
};

TEST_F(CountingTest, CountsWithoutRunningAndTagsWhenAsked) {
  // The loop query and its body count as one statement: 12 inserts and one loop make 13.
  const std::string file = Folder.Write("s.sql", TwelveStatements() + "?select 1 from t#\nupdate t set a = 1#\n");
  EXPECT_EQ(Count(file, false), 13);
  EXPECT_EQ(ReadTextFile(file).find("QORSCMLC"), std::string::npos);

  EXPECT_EQ(Count(file, true), 13);
  const std::string tagged = ReadTextFile(file);
  // The tag goes on a line of its own at the end of the file, and that line is ended too.
  EXPECT_NE(tagged.find("\r\n--++QORSCMLC+13-"), std::string::npos);
  EXPECT_EQ(tagged.back(), '\n');

  // A trusted tag is not written again.
  EXPECT_EQ(Count(file, true), 13);
  EXPECT_EQ(ReadTextFile(file), tagged);
  EXPECT_TRUE(Executor.Sent.empty());
}

TEST_F(CountingTest, TagIsTrustedOnlyWhenItMatchesTheStatements) {
  const std::string statements = TwelveStatements();
  TSqlScript parsed;
  {
    std::istringstream input(statements);
    parsed = ParseSqlScript(input, "x");
  }
  // The check value comes from the statements parsed without a tag line. It still fits once the
  // tag is appended, because a comment line is no statement.
  const std::string check = ScriptCheckValue(parsed.Statements);
  struct TCase {
    std::string Tag;
    int Trusted;
  };
  // A tag is trusted when its form is right and both its count and its check value fit the script.
  // A count of 13 beside the right check value fails, and so does a tag without the dash or
  // without a number. The result 0 stands for no trusted tag.
  const TCase cases[] = {
      {FormatScriptCountTag(12, check), 12}, {FormatScriptCountTag(12, "0000000000000000"), 0},
      {FormatScriptCountTag(13, check), 0},  {"--++QORSCMLC+12" + check, 0},
      {"--++QORSCMLC+x-" + check, 0},
  };
  for (const auto& c : cases) {
    const std::string file = Folder.Write("tagged.sql", statements + c.Tag + "\r\n");
    TIbxSqlScriptInterpreter interpreter(&Executor);
    interpreter.SetFileName(file);
    EXPECT_EQ(interpreter.GetTaggedLineCount(), c.Trusted) << c.Tag;
    // A tag that is not trusted does no harm: the statements are counted instead, giving 12 in
    // each case.
    EXPECT_EQ(interpreter.HighestStatementNumber(), 12) << c.Tag;
  }

  // Editing a statement after tagging makes the tag untrusted.
  std::string edited = statements + FormatScriptCountTag(12, check) + "\r\n";
  // The edit keeps the number of statements at 12, so only the check value can reveal it.
  edited.replace(edited.find("(5)"), 3, "(55)");
  TIbxSqlScriptInterpreter interpreter(&Executor);
  interpreter.SetFileName(Folder.Write("edited.sql", edited));
  EXPECT_EQ(interpreter.GetTaggedLineCount(), 0);
}

TEST_F(CountingTest, EmptyScriptCountsZeroAndIsNotTagged) {
  const std::string file = Folder.Write("empty.sql", "\n-- nothing here\n\n");
  // Tagging was asked for, but a count of 0 leaves the file untouched, down to its line ends.
  EXPECT_EQ(Count(file, true), 0);
  EXPECT_EQ(ReadTextFile(file), "\n-- nothing here\n\n");
}

}  // namespace
