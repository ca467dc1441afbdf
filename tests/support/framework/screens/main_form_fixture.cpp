/*
 * Gives each main window test its own copy of the tax database, an option file with test scripts
 * and a scripted window, then takes them down in a fixed order. Log-ins go from the test into the
 * window's LogIns queue and come out when the window asks for its dialog. The data helpers open
 * their own connection to DatabasePath, apart from the window's.
 */
#include "main_form_fixture.h"

#include <QApplication>
#include <filesystem>

#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/qor_main_form_report_sync.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_schema.h"

TScriptedMainWindow::TScriptedMainWindow() {
  OptionsSynchroniser = std::make_unique<TVNSMavrelMetadataSyncAppUserOptions>();
}

// The flag is logged before the queue is looked at, so a cancelled log-in counts too. An empty
// queue answers as Cancel does, with params cleared; an empty list in the queue does the same but
// is used up.
bool TScriptedMainWindow::ShowLogInDialog(TStringList& params, bool administratorName) {
  LogInAdministratorNames.push_back(administratorName);
  params.Clear();
  if (LogIns.empty()) return false;
  params = LogIns.front();
  LogIns.pop_front();
  return params.Count() > 0;
}

void MainFormTest::SetUp() {
  MetadataTest::SetUp();
  FPreviousDialogs = SetDialogService(&Dialogs);
  AssignLocalDefaults();
  DatabasePath = DataFolder() + "tax.fdb";
  TaxSchemaTemplate().CopyTo(DatabasePath);
  AppOptionsFile = std::make_unique<TMavrelIniFile>(ConfigFolder() + "app.ini", "App");
  Execute({"create table ran (n integer)"});
  // Writes through AppOptionsFile, so that must exist by now; the rows its scripts insert need the
  // table RAN.
  GivenScripts(2);
  SetApplicationExceptionHandler([this](const std::exception& error) { HandledErrors.push_back(error.what()); });
  Window = std::make_unique<TScriptedMainWindow>();
  Window->ScriptFolder = Scripts.Path();
  Window->AppCode = "qv";
  Window->SuiteCodeOverride = "test";
}

// The window goes first, while the option file and the scripted dialogs it may use still exist.
// The handler holds this fixture's address and must not outlive it.
void MainFormTest::TearDown() {
  Window.reset();
  SetApplicationExceptionHandler({});
  AppOptionsFile.reset();
  SetDialogService(FPreviousDialogs);
  MetadataTest::TearDown();
}

TStringList MainFormTest::LogIn(const std::string& user) const {
  TStringList params;
  params.Add("DATABASENAME=localhost:" + DatabasePath);
  params.Add("USERNAME=" + user);
  params.Add("PASSWORD=");
  params.Add("ALIASNAME=TAX");
  params.Add("ALIASHOST=localhost");
  params.Add("ALIASHOSTNAME=localhost:TAX");
  return params;
}

void MainFormTest::GivenScripts(int count) {
  // Emptying the section first makes the list exactly 1 to count, whatever an earlier call left
  // there.
  AppOptionsFile->EraseSection("test Schema Manager");
  for (int n = 1; n <= count; ++n) {
    const std::string name = "script" + std::to_string(n) + ".sql";
    Scripts.Write(name, "insert into ran values (" + std::to_string(n) + ")#\n");
    AppOptionsFile->WriteString("test Schema Manager", name, "-1");
  }
}

void MainFormTest::GivenOutdatedDatabase() {
  // Brought up to date by the administrator, then one script more.
  Window->LogIns.push_back(LogIn("SYSDBA"));
  // Both answers are queued before the open, which runs through without waiting for a user.
  Dialogs.QueueMessageAnswer(mrYes);
  Window->FileOpenActionExecute();
  Window->FileCloseActionExecute();
  GivenScripts(3);
  // Messages and log-ins of the preparation are left out of what the test looks at later.
  FirstMessage = Dialogs.Messages().size();
  Window->LogInAdministratorNames.clear();
}

void MainFormTest::Execute(const std::vector<std::string>& statements) const {
  OnTestDatabase([&](db::Database& database) {
    for (const auto& sql : statements) database.ExecuteImmediate(sql);
  });
}

void MainFormTest::OnTestDatabase(const std::function<void(db::Database&)>& change) const {
  db::Database database;
  db::testing::UseTestDatabase(database, DatabasePath);
  database.Connect();
  change(database);
}

void MainFormTest::GivenUser(const std::string& user, const std::string& group) const {
  std::vector<std::string> statements = {"insert into sy_ath_users (user_code, first_name, last_name) values ('" +
                                         user + "', '" + user + "', '" + user + "')"};
  // With an empty group only the user row is written.
  if (!group.empty())
    statements.push_back("insert into sy_ath_groups_users (group_code, user_code) values ('" + group + "', '" + user +
                         "')");
  Execute(statements);
}

std::vector<std::string> MainFormTest::Column(const std::string& sql) const {
  db::Database database;
  db::testing::UseTestDatabase(database, DatabasePath);
  database.Connect();
  db::Transaction transaction(database);
  db::Statement query(database, sql, &transaction);
  std::vector<std::string> values;
  for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
  return values;
}

void MainFormTest::ProcessEvents() {
  // Handling one event may post another, so later rounds give those a turn.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::vector<std::string> MainFormTest::NewMessages() const {
  std::vector<std::string> texts;
  // With FirstMessage 2 and five messages, those at 2, 3 and 4 are answered; while it is still 0,
  // all are.
  for (std::size_t i = FirstMessage; i < Dialogs.Messages().size(); ++i) texts.push_back(Dialogs.Messages()[i].Message);
  return texts;
}
