/*
 * Opens real databases through the data module and checks how their schema is brought up to date.
 * A schema's revision is the number of its script statements already run, added up over its
 * scripts in listed order, so opening compares the stored revision with the total and runs the
 * statements in between. Each test writes scripts and option entries first, opens the module, and
 * then reads the result through connections of its own. Refusals, malformed scripts and a refused
 * confirmation have to come before the first change, while a failing statement keeps what was done
 * before it. The last tests follow the SQL trace and build the shipped schema.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/database/schema_manager_exception.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/db/database_error.h"
#include "schema_manager_fixture.h"
#include "trace_viewer.h"

namespace {

using ::testing::ElementsAre;

TEST_F(SchemaManagerTest, NewDatabaseGetsRevisionTableGrantAndEveryScript) {
  // The table and two inserts make 3 statements in the first script, and the second adds 2, which
  // gives revision 5. The -1 marks a script whose count is not known yet.
  Folder.Write("a.sql", "create table ran (tag varchar(5), n integer)#\n" + CountedScript("a", 2));
  Folder.Write("b.sql", CountedScript("b", 2));
  ListScripts({{"a.sql", "-1"}, {"b.sql", ""}});
  auto module = NewModule();
  int confirmations = 0;
  module->OnConfirmSchemaUpdates = [&](auto&, bool&) { ++confirmations; };
  module->Open(Params());

  EXPECT_TRUE(module->Connected());
  // The question is asked once for the whole upgrade, not per script or statement.
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(module->DataSchemaRevision(), 5);
  EXPECT_EQ(module->LocalSchemaRevision(), 5);
  EXPECT_EQ(module->AliasName(), "Tax");
  // Built without forced writes (as a new database is made), it keeps its
  // pages on the disk from now on.
  EXPECT_TRUE(module->IBDatabase().ForcedWrites());
  module->Close();

  EXPECT_EQ(Revision("vns"), 5);
  // The patch row exists from the start with 0, although no patch is listed.
  EXPECT_EQ(Revision("vns_patch"), 0);
  EXPECT_THAT(Column("select tag || n from ran order by tag, n"), ElementsAre("a1", "a2", "b1", "b2"));
  // Everyone may read the revision table, but no other right on it is granted to PUBLIC.
  EXPECT_THAT(Column("select trim(rdb$privilege) from rdb$user_privileges "
                     "where rdb$relation_name = 'SY_SCH_REVISIONS' and rdb$user = 'PUBLIC'"),
              ElementsAre("S"));
  // Counts are kept for every script but the last.
  EXPECT_EQ(AppOptions.ReadString("vns Schema Manager", "a.sql", ""), "3");
  EXPECT_EQ(AppOptions.ReadString("vns Schema Manager", "b.sql", "x"), "");

  // Opened again, the database is up to date: no question, nothing runs.
  auto again = NewModule();
  again->OnConfirmSchemaUpdates = [&](auto&, bool&) { ++confirmations; };
  again->Open(Params());
  EXPECT_EQ(confirmations, 1);
  EXPECT_EQ(again->DataSchemaRevision(), 5);
}

TEST_F(SchemaManagerTest, EmptyScriptsSectionRunsTheSchemaScript) {
  // Without a list of scripts, the file named after the root schema is used, here vns.sql. The
  // fallback is not written back to the options, as the last check shows.
  Folder.Write("vns.sql", "create table ran (tag varchar(5), n integer)#\n" + CountedScript("v", 1));
  auto module = NewModule();
  module->Open(Params());
  EXPECT_EQ(Revision("vns"), 2);
  EXPECT_FALSE(AppOptions.SectionExists("vns Schema Manager"));
}

TEST_F(SchemaManagerTest, DataAtRevision120RunsSecondScriptFromStatement21) {
  // The scripts only insert, so the table they fill has to exist beforehand.
  Execute({"create table ran (tag varchar(5), n integer)"});
  GivenRevisions({{"vns", 120}});
  Folder.Write("first.sql", CountedScript("a", 100));
  Folder.Write("second.sql", CountedScript("b", 50));
  // The first script covers revisions 1 to 100 and the second 101 to 150. At 120 the first is
  // skipped whole and the second has 20 statements behind it, so it goes on with its statement 21
  // and runs 30.
  ListScripts({{"first.sql", "100"}, {"second.sql", "50"}});
  auto module = NewModule();
  std::vector<int> statements;
  module->BeforeStatementAction = [&](TQorIbxDataModule& sender) { statements.push_back(sender.CurrentStatement()); };
  module->Open(Params());

  EXPECT_EQ(Revision("vns"), 150);
  const auto ran = Column("select tag || n from ran order by n");
  ASSERT_EQ(ran.size(), 30u);
  EXPECT_EQ(ran.front(), "b21");
  EXPECT_EQ(ran.back(), "b50");
  ASSERT_EQ(statements.size(), 30u);
  // CurrentStatement counts the statements done before this one, over all scripts. It is 120
  // before the first statement run and 149 before the last.
  EXPECT_EQ(statements.front(), 120);
  EXPECT_EQ(statements.back(), 149);
}

// Every refusal comes before any change to the database.
TEST_F(SchemaManagerTest, RefusalsLeaveTheDatabaseUnchanged) {
  struct TCase {
    const char* Name;
    int DataRevision;
    std::vector<std::pair<std::string, int>> OtherRows;
    std::vector<std::pair<std::string, std::string>> Prerequisites;
    std::vector<std::pair<std::string, std::string>> Throttles;
    const char* Message;
    const char* Detail;
  };
  // The program's revision is 150 in every case, from 100 and 50. A prerequisite schema is refused
  // when its data differs from the 2 statements of its script: a missing row reads as -1 and asks
  // for the earlier program, while 3 asks for a newer one. A throttle refuses data above its
  // limit, as 8 is above 7. A limit that is no number reads as -1, so even revision 0 is above it
  // and the upgrade is refused.
  const TCase cases[] = {
      {"data newer than program",
       200,
       {},
       {},
       {},
       "Your data requires a newer version of this application.",
       "Data Revision = 200\r\nApp Revision = 150"},
      {"prerequisite without row",
       120,
       {},
       {{"child", "1"}},
       {},
       "Your data requires an update from the earlier version of this application.\r\nPlease run \"Check for "
       "Updates\" from within the earlier version, then try this operation again.",
       "Child Data = -1, Child Local = 2, Child Schema = child\r\nData Revision = 120, Local Revision = 150, "
       "Schema = vns"},
      {"prerequisite newer",
       120,
       {{"child", 3}},
       {{"child", "1"}},
       {},
       "Your data requires a new version of this application.\r\nPlease run \"Check for Updates\", then try this "
       "operation again.",
       "Child Data = 3, Child Local = 2, Child Schema = child\r\nData Revision = 120, Local Revision = 150, "
       "Schema = vns"},
      {"throttle passed",
       120,
       {{"other", 8}},
       {},
       {{"other", "7"}},
       "Your data has been modified by a newer version of this application.\r\nPlease use the newer version of "
       "this application.",
       "Throttle Data = 8, Throttle Local = 7, Throttle Schema = other\r\nData Revision = 120, Local Revision = "
       "150, Schema = vns"},
      {"throttle limit no number",
       120,
       {{"other", 0}},
       {},
       {{"other", "abc"}},
       "Your data has been modified by a newer version of this application.\r\nPlease use the newer version of "
       "this application.",
       "Throttle Data = 0, Throttle Local = -1, Throttle Schema = other\r\nData Revision = 120, Local Revision = "
       "150, Schema = vns"},
  };
  Execute({"create table ran (tag varchar(5), n integer)"});
  Folder.Write("first.sql", CountedScript("a", 100));
  Folder.Write("second.sql", CountedScript("b", 50));
  // These statements are there to be counted: they give the child schema its local revision 2.
  Folder.Write("child.sql", "select 1 from rdb$database#\nselect 2 from rdb$database#\n");
  bool tableMade = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The revision table can be created only once in this database. Later cases reuse it after its
    // rows are deleted.
    if (!tableMade) GivenRevisions({});
    tableMade = true;
    Execute({"delete from sy_sch_revisions"});
    std::vector<std::string> rows = {"insert into sy_sch_revisions values ('vns', " + std::to_string(c.DataRevision) +
                                     ")"};
    for (const auto& [name, value] : c.OtherRows)
      rows.push_back("insert into sy_sch_revisions values ('" + name + "', " + std::to_string(value) + ")");
    Execute(rows);
    ListScripts({{"first.sql", "100"}, {"second.sql", "50"}});
    // The options outlive each case, so the entries of the case before would otherwise take part
    // in the next one.
    AppOptions.EraseSection("vns Schema Manager Prerequisites");
    AppOptions.EraseSection("vns Schema Manager Throttles");
    for (const auto& [name, value] : c.Prerequisites)
      AppOptions.WriteString("vns Schema Manager Prerequisites", name, value);
    for (const auto& [name, value] : c.Throttles) AppOptions.WriteString("vns Schema Manager Throttles", name, value);

    auto module = NewModule();
    bool asked = false;
    module->OnConfirmSchemaUpdates = [&](auto&, bool&) { asked = true; };
    try {
      module->Open(Params());
      ADD_FAILURE() << "not refused";
    } catch (const TQorIbxSchemaManagerException& error) {
      EXPECT_EQ(error.ShortMessage(), c.Message);
      EXPECT_EQ(error.DetailText(), c.Detail);
    }
    // The refusal comes before the user is asked, so nobody confirms an upgrade that cannot run.
    EXPECT_FALSE(asked);
    EXPECT_FALSE(module->Connected());
    EXPECT_EQ(Revision("vns"), c.DataRevision);
    EXPECT_TRUE(Column("select n from ran").empty());
  }
}

TEST_F(SchemaManagerTest, RefusedConfirmationAbortsSilently) {
  Folder.Write("vns.sql", "create table ran (tag varchar(5), n integer)#\n");
  auto module = NewModule();
  module->OnConfirmSchemaUpdates = [](auto&, bool& allow) { allow = false; };
  EXPECT_THROW(module->Open(Params()), EAbort);
  EXPECT_FALSE(module->Connected());
  // The result -3 means that the revision table is missing: the question comes even before that
  // table is created.
  EXPECT_EQ(Revision("vns"), -3);
}

TEST_F(SchemaManagerTest, FailingStatementIsTriedThreeTimesAndKeepsTheLastGoodRevision) {
  Folder.Write("vns.sql",
               "create table ran (tag varchar(5), n integer)#\n"
               "insert into ran values ('a', 1)#\n"
               "insert into missing_table values (1)#\n"
               "insert into ran values ('a', 3)#\n");
  auto module = NewModule();
  int attemptsAtThird = 0;
  module->BeforeStatementAction = [&](TQorIbxDataModule& sender) {
    // The count of statements done is 2 before the third one. The action is called before each
    // attempt, so it also counts the retries.
    if (sender.CurrentStatement() == 2) ++attemptsAtThird;
  };
  // After the third failure the database error itself reaches the caller.
  EXPECT_THROW(module->Open(Params()), db::EDatabaseError);
  EXPECT_EQ(attemptsAtThird, 3);
  EXPECT_EQ(module->StatementFailures(), 3);
  EXPECT_FALSE(module->Connected());
  // The revision is stored as the statements succeed, so a later opening can go on at the third.
  // The fourth was not run, which is why its row is missing below.
  EXPECT_EQ(Revision("vns"), 2);
  EXPECT_THAT(Column("select n from ran"), ElementsAre("1"));
}

TEST_F(SchemaManagerTest, StatementThatFailsOnceSucceedsOnRetry) {
  // The existing row blocks the second insert through the primary key, so the first attempt at it
  // fails.
  Execute({"create table ran (tag varchar(5) not null primary key, n integer)", "insert into ran values ('dup', 0)"});
  Folder.Write("vns.sql", "insert into ran values ('a', 1)#\ninsert into ran values ('dup', 2)#\n");
  auto module = NewModule();
  int attempts = 0;
  module->BeforeStatementAction = [&](TQorIbxDataModule& sender) {
    // The attempt is counted only for the second statement, since the left side is tested first.
    // Just before the second attempt the blocking row is deleted and committed on another
    // connection, and the retry finds the key free.
    if (sender.CurrentStatement() == 1 && ++attempts == 2) Execute({"delete from ran where tag = 'dup'"});
  };
  module->Open(Params());
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(module->StatementFailures(), 1);
  EXPECT_EQ(Revision("vns"), 2);
  EXPECT_THAT(Column("select tag || n from ran order by tag"), ElementsAre("a1", "dup2"));
}

// Counted or not, a malformed script stops the upgrade before the first change.
TEST_F(SchemaManagerTest, MalformedScriptChangesNothing) {
  Folder.Write("a.sql", "create table ran (tag varchar(5), n integer)#\n");
  const std::string bad = Folder.Write("b.sql", "insert into ran values ('b', 1)#\ninsert into ran\n");
  // With -1 the scripts have to be counted, while 1 is a count that could be taken as it stands.
  // The missing terminator in the second script must be found either way, before the first script
  // creates its table.
  for (const char* storedCount : {"-1", "1"}) {
    ListScripts({{"a.sql", storedCount}, {"b.sql", storedCount}});
    auto module = NewModule();
    try {
      module->Open(Params());
      ADD_FAILURE() << "no error";
    } catch (const ESqlScriptError& error) {
      EXPECT_EQ(std::string(error.what()),
                "The script \"" + bad + "\" ends in statement 2 (line 2) that has no terminator \"#\".");
    }
    EXPECT_EQ(Revision("vns"), -3) << storedCount;
    EXPECT_TRUE(Column("select 1 from rdb$relations where rdb$relation_name = 'RAN'").empty());
  }
}

TEST_F(SchemaManagerTest, LoopStatementsRunPerRowAndReportTheirStatus) {
  Folder.Write("vns.sql",
               "create table work (id integer not null primary key, done integer default 0)#\n"
               "insert into work (id) values (10)#\n"
               "insert into work (id) values (20)#\n"
               "?select first 1 id from work where id > %loopvar% order by id#\n"
               "update work set done = 1 where id = %loopvar%#\n"
               "?select first 1 id, 40 from work where id > %loopvar% order by id#\n"
               "update work set done = done + 1 where id = %loopvar%#\n");
  auto module = NewModule();
  std::vector<std::string> statuses;
  module->AfterLoopIteration = [&](TQorIbxDataModule& sender) { statuses.push_back(sender.GetSchemaLoopStatusMsg()); };
  module->Open(Params());
  // A loop query with one column shows the loop value itself. The second loop also returns a total
  // of 40, so 10 and 20 show as 25% and 50%.
  EXPECT_THAT(statuses, ElementsAre("10", "20", "25%", "50%"));
  // Both loops reached both rows: the first sets done to 1 and the second adds 1.
  EXPECT_THAT(Column("select done from work order by id"), ElementsAre("2", "2"));
  // Three plain statements and two loops make 5, as each loop counts once however many rows it
  // visits.
  EXPECT_EQ(Revision("vns"), 5);
}

TEST_F(SchemaManagerTest, PatchOfTheCurrentRevisionRunsOnceAndIsUndoneBeforeAnUpgrade) {
  Folder.Write("vns.sql", "create table ran (tag varchar(5), n integer)#\n");
  Folder.Write("patch1.sql", CountedScript("p", 2));
  Folder.Write("undo1.sql", "delete from ran where tag = 'p'#\n");
  // The value ties a script to a revision: this patch belongs to revision 1, which is what the one
  // statement of vns.sql gives. The undo script carries the same revision, so it can be found when
  // the data moves on from there.
  AppOptions.WriteString("vns Schema Patch", "patch1.sql", "1");
  AppOptions.WriteString("vns Schema PatchUndo", "undo1.sql", "1");
  // The module is a temporary object and is destroyed at the end of this statement, before the
  // checks below open their own connections.
  NewModule()->Open(Params());
  EXPECT_EQ(Revision("vns"), 1);
  // The patch has its own count in its own row, so its 2 statements do not raise the schema's
  // revision.
  EXPECT_EQ(Revision("vns_patch"), 2);
  EXPECT_THAT(Column("select tag || n from ran order by n"), ElementsAre("p1", "p2"));

  // A new program revision: the patch is taken out, its count reset, and the upgrade runs.
  Folder.Write("vns.sql", "create table ran (tag varchar(5), n integer)#\ninsert into ran values ('v', 2)#\n");
  NewModule()->Open(Params());
  EXPECT_EQ(Revision("vns"), 2);
  EXPECT_EQ(Revision("vns_patch"), 0);
  // The rows p1 and p2 are gone, so the undo script ran as well as the new second statement.
  EXPECT_THAT(Column("select tag || n from ran"), ElementsAre("v2"));
}

TEST_F(SchemaManagerTest, ForcedRecountStoresEveryCountButTheLast) {
  Folder.Write("a.sql", "create table ran (tag varchar(5), n integer)#\n");
  Folder.Write("b.sql", CountedScript("b", 2));
  // Both stored counts are wrong on purpose: the scripts hold 1 and 2 statements.
  ListScripts({{"a.sql", "7"}, {"b.sql", "9"}});
  auto module = NewModule();
  TStringList params = Params();
  params.Add("ForceSchemaRecount=1");
  module->Open(params);
  // The result is 3, not 16, so neither stored count was used. The 9 of the last script stays in
  // the options all the same, because the last count is not stored.
  EXPECT_EQ(Revision("vns"), 3);
  EXPECT_EQ(AppOptions.ReadString("vns Schema Manager", "a.sql", ""), "1");
  EXPECT_EQ(AppOptions.ReadString("vns Schema Manager", "b.sql", ""), "9");
}

TEST_F(SchemaManagerTest, SqlTraceGoesToFileAndViewerWhenNoTargetIsSet) {
  const std::string traceFile = Folder / "sqltrace.txt";
  // No SendOutputTo is written, which is the case under test: both targets receive the output.
  UserOptions.WriteBool("InterbaseTrace", "EnableInterbaseTrace", true);
  UserOptions.WriteBool("InterbaseTrace", "AllSQL", true);
  UserOptions.WriteBool("InterbaseTrace", "PrepareQuery", true);
  UserOptions.WriteBool("InterbaseTrace", "ExecuteQuery", true);
  UserOptions.WriteString("InterbaseTrace", "OutputPathFileName", traceFile);
  Folder.Write("vns.sql", "create table ran (tag varchar(5), n integer)#\n");
  // The viewer has to exist before the module opens, so that it is there when the statements are
  // sent.
  TTraceViewer viewer(Folder.Path());
  NewModule()->Open(Params());

  EXPECT_NE(ReadTextFile(traceFile).find("create table ran"), std::string::npos);
  EXPECT_NE(viewer.Received().find("create table ran"), std::string::npos);
}

TEST_F(SchemaManagerTest, SqlTraceShowsTheModelStoragesStatementsToo) {
  const std::string traceFile = Folder / "sqltrace.txt";
  UserOptions.WriteBool("InterbaseTrace", "EnableInterbaseTrace", true);
  UserOptions.WriteBool("InterbaseTrace", "PrepareQuery", true);
  UserOptions.WriteString("InterbaseTrace", "SendOutputTo", "FILE");
  UserOptions.WriteString("InterbaseTrace", "OutputPathFileName", traceFile);
  Folder.Write("vns.sql", "create table ran (tag varchar(5), n integer)#\n");
  auto module = NewModule();
  module->Open(Params());
  {
    // The storage connects through a database object of its own, not the module's. Its statement
    // shows up in the trace because the module is still alive.
    TQorIbxModelsStorage storage;
    Use(storage.Database());
    storage.Open();
    auto query = storage.GetNewQuery();
    query->SetSql("select 'storage-probe' from rdb$database");
    query->Execute();
  }
  EXPECT_NE(ReadTextFile(traceFile).find("storage-probe"), std::string::npos);
  // The module is destroyed here while the trace options stay switched on, so a missing entry
  // below can only come from the end of the module.
  module.reset();
  {
    TQorIbxModelsStorage storage;
    Use(storage.Database());
    storage.Open();
    storage.GetNewQuery()->ExecuteText("select 'after-close' from rdb$database");
  }
  EXPECT_EQ(ReadTextFile(traceFile).find("after-close"), std::string::npos) << "the monitor ends with the module";
}

TEST_F(SchemaManagerTest, TaxSchemaScriptsBuildEveryTable) {
  // The shipped App option file script lists every tax schema script, in order.
  const std::filesystem::path source = std::filesystem::path(TAX_SOURCE_DIR);
  std::vector<std::string> onDisk;
  for (const auto& entry : std::filesystem::directory_iterator(source / "schema" / "tax"))
    if (entry.path().extension() == ".sql") onDisk.push_back("schema/tax/" + entry.path().filename().string());
  ASSERT_FALSE(onDisk.empty());
  // A directory is read in no particular order. Sorting makes the names comparable with the listed
  // ones, which therefore have to be listed in alphabetical order.
  std::sort(onDisk.begin(), onDisk.end());
  TMavrelIniFile shipped(Folder / "shipped-app.ini", "App");
  ApplyOptionUpgradeScript(shipped, (source / "schema" / "options" / "App.ism").string());
  TStringList listed;
  shipped.ReadSection("vns Schema Manager", listed);
  // The module reads its scripts from the test's own options, so the shipped list is copied there
  // with its values, in the same order.
  AppOptions.EraseSection("vns Schema Manager");
  for (int i = 0; i < listed.Count(); ++i)
    AppOptions.WriteString("vns Schema Manager", listed[i], shipped.ReadString("vns Schema Manager", listed[i], ""));
  std::vector<std::string> scripts;
  for (int i = 0; i < listed.Count(); ++i) scripts.push_back(listed[i]);
  // A script on the disk that is not listed, a listed one without a file and a wrong order all
  // fail here, before any database work.
  ASSERT_EQ(scripts, onDisk);
  int createdTables = 0;
  for (const auto& script : scripts) {
    const std::string text = ReadTextFile((source / script).string());
    // The two texts do not overlap: the temporary form has no "CREATE TABLE " in it, so no table
    // is counted twice. The search is by exact upper case text, and a script that writes its
    // statements differently would upset the count.
    for (const char* create : {"CREATE TABLE ", "CREATE GLOBAL TEMPORARY TABLE "})
      for (auto at = text.find(create); at != std::string::npos; at = text.find(create, at + 1)) ++createdTables;
    // A table dropped by a script no longer exists at the end and is taken off again.
    for (auto at = text.find("DROP TABLE "); at != std::string::npos; at = text.find("DROP TABLE ", at + 1))
      --createdTables;
  }
  auto module = NewModule();
  // The listed names are relative to the source folder, so it replaces the temporary folder set by
  // NewModule.
  module->SetScriptFolder(source.string());
  module->Open(Params());
  EXPECT_EQ(module->DataSchemaRevision(), module->LocalSchemaRevision());
  EXPECT_GT(module->DataSchemaRevision(), 0);
  module->Close();
  // Views are listed in the same system table and are left out by their definition. A missing
  // system flag is read as 0, so such tables count as user tables.
  const auto tables = Column(
      "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null");
  // The one table more is the revision table, which the module creates itself and no script
  // counts.
  EXPECT_EQ(static_cast<int>(tables.size()), createdTables + 1);
}

}  // namespace
