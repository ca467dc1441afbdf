#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/rules/backup_container.h"
#include "admin/rules/backup_data.h"
#include "admin/screens/ibx_backup_form.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_schema.h"
#include "foundation/services/options/option_file_places.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/administrator_log_in.h"
#include "framework/screens/exception_handlers.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/dbtesting/test_server.h"
#include "support/platform/mail/support_tools_fixture.h"
#include "support/schema/tax_schema.h"

namespace {

TEST(BackupData, OtherUsersAreCountedWithoutTheClerk) {
  EXPECT_FALSE(OtherUsersMessage(1).has_value());
  EXPECT_EQ(OtherUsersMessage(2).value(),
            "Currently 1 user is still  in the data.  All other users must be out of the database before you may "
            "backup your data.");
  EXPECT_EQ(OtherUsersMessage(4).value().substr(0, 31), "Currently 3 users are still  in");
}

// A backup that fails (here: a database that cannot be read) leaves last
// week's backup of the same name whole, and nothing beside it.
TEST(BackupData, AFailedBackupLeavesTheOldBackupWhole) {
  db::testing::TempFolder folder;
  const std::string container = folder.File("tax.bck");
  const std::string old(100000, 'b');
  std::ofstream(container, std::ios::binary) << old;
  TBackupMedium medium;
  struct : TBackupPrompts {
    bool InsertAnotherDisk() override { return false; }
    bool InsertNextDisk(int) override { return false; }
  } noDisks;
  EXPECT_ANY_THROW(BackupData(folder.File("missing.fdb"), container, db::ServiceLogin{}, medium, noDisks));
  std::ifstream kept(container, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), old);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"tax.bck"});
}

// Calls Look before every event of the application it filters.
class TEventWatch : public QObject {
 public:
  explicit TEventWatch(std::function<void()> look) : look_(std::move(look)) {}
  bool eventFilter(QObject*, QEvent*) override {
    look_();
    return false;
  }

 private:
  std::function<void()> look_;
};

// The run's own temporary folder: each test points TMPDIR at a folder of
// its own, gone after it, where the shared database templates must not go.
const std::string RunTempFolder = std::filesystem::temp_directory_path().string();

class BackupFormTest : public SupportToolsTest {
 protected:
  void SetUp() override {
    SupportToolsTest::SetUp();
    FPreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
  }
  void TearDown() override {
    if (FModule) {
      QorIbxDataModule = FPreviousModule;
      FModule->IBDatabase().Disconnect();
    }
    SetApplicationExceptionHandler(FPreviousHandler);
    SupportToolsTest::TearDown();
  }
  // A new database at Path, opened as the program's data module.
  void OpenNewDatabase(const std::string& path) {
    {
      db::Database created;
      db::testing::CreateTestDatabase(created, path);
      created.Disconnect();
    }
    FModule = std::make_unique<TQorIbxDataModule>(*AppOptionsFile, *UserOptionsFile);
    db::testing::UseTestDatabase(FModule->IBDatabase(), path);
    FModule->IBDatabase().Connect();
    FPreviousModule = QorIbxDataModule;
    QorIbxDataModule = FModule.get();
  }
  std::vector<std::string> Errors;

 private:
  static std::string TemplatesFolder() {
    const char* chosen = std::getenv("TAX_TEST_TEMPLATES");
    return chosen && *chosen ? chosen : RunTempFolder;
  }
  ScopedEnvironment FTemplates{"TAX_TEST_TEMPLATES", TemplatesFolder()};
  TQorExceptionHandler FPreviousHandler;
  std::unique_ptr<TQorIbxDataModule> FModule;
  TQorIbxDataModule* FPreviousModule = nullptr;
};

TEST_F(BackupFormTest, WithoutADatabaseItRestoresAndRefusesWhatIsNoContainerKeepingTheDialogOpen) {
  TQorIbxBackupForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.BackupMode());
  EXPECT_EQ(form.windowTitle().toStdString(), "Restore Data");
  EXPECT_FALSE(form.OKButton->isEnabled());
  form.edtBackupFileName->setText("   ");
  EXPECT_FALSE(form.OKButton->isEnabled());
  SaveScreenshot(&form, "backup_restore_dialog");

  const std::string upper = (std::filesystem::path(Temp.Path()) / "TAX.BCK").string();
  std::ofstream(upper) << "x";
  const std::string missing = (std::filesystem::path(Temp.Path()) / "none.bck").string();
  for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
           {upper, "Please enter a valid backup file name"},
           {"\"" + missing + "\"", "Unable to find the backup file entered."}}) {
    Errors.clear();
    form.edtBackupFileName->setText(QString::fromStdString(name));
    form.OKButtonClick();
    ASSERT_EQ(Errors.size(), 1u) << name;
    EXPECT_EQ(Errors.front(), message);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.edtBackupFileName->isEnabled()) << "the name can be mended";
  }
}

// The Backup/Restore Data tool with no database open: a restore that would
// replace a database asks for its security administrator's log-in before
// anything is touched; one that makes a new database asks for none.
TEST_F(BackupFormTest, ARestoreOverAnExistingDatabaseAsksForItsAdministrator) {
  namespace fs = std::filesystem;
  const fs::path folder = Temp.Path();
  const fs::path data = MavrelDataFolder();  // the data folder, not the working folder
  fs::create_directories(data);
  struct NoPrompts : TBackupPrompts {
    bool InsertAnotherDisk() override { return false; }
    bool InsertNextDisk(int) override { return false; }
  } prompts;
  TBackupMedium medium;
  std::ofstream(folder / "TAX.gdk") << "not an engine's backup";
  CompressFile(folder / "TAX.gdk", folder / "TAX.bck", medium, prompts);
  const fs::path existing = data / "TAX.fdb";
  std::ofstream(existing) << "the county's database";

  TQorIbxBackupForm form;
  form.show();
  form.edtBackupFileName->setText(QString::fromStdString((folder / "TAX.bck").string()));
  // Not overwriting leaves the name to be mended and the run to be started.
  Dialogs.QueueMessageAnswer(mrNo);
  form.OKButtonClick();
  EXPECT_TRUE(Dialogs.InputQueries().empty());
  for (const QWidget* control : std::initializer_list<const QWidget*>{form.edtBackupFileName, form.OKButton})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  Dialogs.QueueMessageAnswer(mrYes);  // overwrite it
  Dialogs.QueueInputQueryAnswer(true, "CLERK");
  Dialogs.QueueInputQueryAnswer(true, "secret");
  Dialogs.QueueMessageAnswer(mrOk);
  form.OKButtonClick();
  ASSERT_EQ(Dialogs.InputQueries().size(), 2u);
  EXPECT_EQ(Dialogs.InputQueries()[0].Caption, AdministratorLogInCaption);
  EXPECT_EQ(Dialogs.Messages().back().Message, RestoreNeedsAdministratorMessage);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.OKButton->isEnabled()) << "the clerk may try again";
  std::ifstream kept(existing);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the county's database");
  EXPECT_TRUE(Errors.empty()) << Errors.front();

  // A new database: no log-in asked; the engine then reads the backup (here
  // no engine's backup, so it refuses it).
  kept.close();
  fs::remove(existing);
  form.OKButtonClick();
  EXPECT_EQ(Dialogs.InputQueries().size(), 2u) << "no log-in for a new database";
  EXPECT_EQ(Errors.size(), 1u) << "the engine's refusal of the file";
  EXPECT_FALSE(fs::exists(existing));
  // A failed run leaves the dialog open with the name as typed, to be
  // mended or run again.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.edtBackupFileName->text().toStdString(), (folder / "TAX.bck").string());
  for (const QWidget* control :
       std::initializer_list<const QWidget*>{form.edtBackupFileName, form.OKButton, form.btnBrowse, form.CancelButton})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_FALSE(fs::exists(fs::current_path() / "TAX.fdb")) << "nothing goes to the working folder";
}

// The tax database at Path with a security administrator ADMIN1 and the
// revisions the program records, as a restore takes it.
void MakeCountyDatabase(const std::string& path) {
  TaxSchemaTemplate().CopyTo(path);
  db::Database database;
  db::testing::UseTestDatabase(database, path);
  database.Connect();
  database.ExecuteImmediate(
      "create table SY_SCH_REVISIONS (REVISION_NAME varchar(50) not null primary key, REVISION_VALUE integer)");
  database.ExecuteImmediate("insert into SY_SCH_REVISIONS values ('TAX', 1)");
  database.ExecuteImmediate("insert into SY_ATH_USERS (USER_CODE) values ('ADMIN1')");
  database.ExecuteImmediate("insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', 'ADMIN1')");
  database.Disconnect();
}

// Whether the database at Path holds the user row Code.
bool HoldsUser(const std::string& path, const std::string& code) {
  db::Database database;
  db::testing::UseTestDatabase(database, path);
  database.Connect();
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement query(database, "select count(*) from SY_ATH_USERS where USER_CODE = :CODE", &transaction);
  query.ParamByName("CODE").SetString(code);
  query.Execute();
  const bool held = query.Fields(0).AsInteger() > 0;
  query.Close();
  transaction.Commit();
  return held;
}

// Restore Data with no database open, started from a working folder that is
// not the data folder: typed and OK pressed as the clerk does, it replaces
// the database where it lives, the one the alias of the backup's database
// opens (or, without an alias, the data folder's), after the overwrite
// question and the administrator's log-in; the database it replaced is
// kept beside it. Its last words say "done" only when an alias names the
// restored database, and always where it is.
TEST_F(BackupFormTest, ARestoreWithNoDatabaseOpenReplacesTheDatabaseWhereItLives) {
  namespace fs = std::filesystem;
  const fs::path data = MavrelDataFolder();
  const fs::path aliased = fs::path(Temp.Path()) / "county databases";
  const fs::path elsewhere = fs::path(Temp.Path()) / "started here";
  const fs::path backups = fs::path(Temp.Path()) / "backups";
  for (const fs::path& folder : {data, aliased, elsewhere, backups}) fs::create_directories(folder);
  // This computer's metadata database, as the program makes it.
  const auto metadataDatabase = [](db::Database& metadata) {
    metadata.SetDatabaseName(MetadataDatabaseName(""));
    metadata.SetParam("user_name", MetadataUserName);
  };
  {
    db::Database metadata;
    metadataDatabase(metadata);
    metadata.CreateDatabase();
    RunMetadataScript(metadata, MetadataSchemaScript());
    metadata.Disconnect();
  }
  const auto setAlias = [&metadataDatabase](const std::string& path) {
    db::Database metadata;
    metadataDatabase(metadata);
    metadata.Connect();
    metadata.ExecuteImmediate("delete from DB_ALIASES");
    if (!path.empty())
      metadata.ExecuteImmediate(
          "insert into DB_ALIASES (ALIAS_SUITE, ALIAS_NAME, ALIAS_PATH) values ('vns', "
          "'COUNTY', '" +
          path + "')");
    metadata.Disconnect();
  };
  struct TCase {
    std::string Name;
    // Where the database lives; the alias COUNTY names it when Aliased.
    fs::path Live;
    bool Aliased;
    std::string Words;
  };
  const std::vector<TCase> cases{
      {"the alias names a database outside the data folder", aliased / "COUNTY.fdb", true,
       "The restore for the selected data is done.  The database 'COUNTY' is the restored " +
           (aliased / "COUNTY.fdb").string() + ".  The database it replaced is kept as "},
      {"no alias: the data folder's database", data / "COUNTY.fdb", false,
       "The backup was restored into the database " + (data / "COUNTY.fdb").string() +
           ", which no database alias names: the program does not open it until an alias names it (File > Open "
           "lists the aliases).  The database it replaced is kept as "},
  };
  const fs::path was = fs::current_path();
  fs::current_path(elsewhere);
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    setAlias(test.Aliased ? test.Live.string() : std::string());

    MakeCountyDatabase(test.Live.string());
    const fs::path container = backups / "COUNTY.bck";
    {
      TBackupMedium medium;
      struct : TBackupPrompts {
        bool InsertAnotherDisk() override { return false; }
        bool InsertNextDisk(int) override { return false; }
      } noDisks;
      BackupData(test.Live.string(), container.string(), db::ServiceLogin{}, medium, noDisks);
    }
    {
      // Made after the backup: gone from the restored database, kept in
      // the one it replaced.
      db::Database live;
      db::testing::UseTestDatabase(live, test.Live.string());
      live.Connect();
      live.ExecuteImmediate("insert into SY_ATH_USERS (USER_CODE) values ('AFTER')");
      live.Disconnect();
    }
    TQorIbxBackupForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(form.edtBackupFileName, QString::fromStdString(container.string()));
    Dialogs.QueueMessageAnswer(mrYes);  // overwrite the database there
    Dialogs.QueueInputQueryAnswer(true, "ADMIN1");
    Dialogs.QueueInputQueryAnswer(true, "secret");
    Dialogs.QueueMessageAnswer(mrOk);  // the last words
    const size_t asked = Dialogs.Messages().size();
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    EXPECT_EQ(Errors, std::vector<std::string>{});
    ASSERT_EQ(Dialogs.Messages().size(), asked + 2);
    EXPECT_EQ(Dialogs.Messages()[asked].Message,
              "The file " + test.Live.string() + " already exists, do you wish to overwrite it?");
    const std::string words = Dialogs.Messages().back().Message;
    EXPECT_TRUE(words.starts_with(test.Words)) << words;
    EXPECT_FALSE(HoldsUser(test.Live.string(), "AFTER")) << "the database where it lives is the restored one";
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(test.Live.parent_path()))
      if (entry.path().filename().string().starts_with("COUNTY-replaced-")) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(words.find(kept.front().string()), std::string::npos) << words;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing goes to the working folder";
    fs::remove(kept.front());
    fs::remove(test.Live);
  }
  fs::current_path(was);
}

// The same on the server road: the installation's data folder is on the
// county's server (prepared by scripts/server-setup), whose metadata
// database holds the alias. From a working folder that is not the data
// folder, typed and OK pressed as the clerk does, the restore asks before
// overwriting, takes the server administrator's log-in, and moves the alias
// to the restored database; the one it replaced is kept on the server.
TEST_F(BackupFormTest, ARestoreWithNoDatabaseOpenReplacesTheDatabaseTheServersAliasOpens) {
  namespace fs = std::filesystem;
  const std::optional<db::testing::TestServer> server = db::testing::FindTestServer();
  const char* metadataPassword = std::getenv("TAX_TEST_SERVER_METADATA_PASSWORD");
  if (!server || !metadataPassword || !*metadataPassword)
    GTEST_SKIP() << "no test server prepared by scripts/server-setup (scripts/test-server start)";
  // The workstation holds the metadata log-in's password, as
  // scripts/workstation-setup leaves it.
  struct TMachineOptionsScope {
    std::unique_ptr<TMavrelIniFile> Previous = std::move(MachineOptionsFile);
    ~TMachineOptionsScope() { MachineOptionsFile = std::move(Previous); }
  } machine;
  MachineOptionsFile = std::make_unique<TMavrelIniFile>(DefaultMachinePath(), "Mac");
  MachineOptionsFile->WriteString("QorMavrelMetadataServices", "MetadataPassword", metadataPassword);
  const fs::path data = fs::path(Temp.Path()) / "server data";
  const fs::path aliased = fs::path(Temp.Path()) / "county databases";
  const fs::path elsewhere = fs::path(Temp.Path()) / "started here";
  const fs::path backups = fs::path(Temp.Path()) / "backups";
  for (const fs::path& folder : {data, aliased, elsewhere, backups}) fs::create_directories(folder);
  AppOptionsFile->WriteString("QorIbxDM", "IBDataPath", server->DatabaseName(data.string()));
  // The server is shared with other tests: an alias of this run's own.
  const std::string alias = "RESTORED" + std::to_string(getpid());
  const fs::path live = aliased / (alias + ".fdb");
  // Aliases are the server administrator's to write.
  const auto onMetadata = [&](const std::string& sql) {
    auto metadata = server->Connect(MetadataDatabaseFileName, server->login.user, server->login.password);
    metadata->ExecuteImmediate(sql);
    metadata->Disconnect();
  };
  // The path the alias names on the server.
  const auto aliasPath = [&] {
    auto metadata = server->Connect(MetadataDatabaseFileName, MetadataUserName, metadataPassword);
    db::Transaction transaction(*metadata);
    transaction.Start();
    db::Statement query(*metadata, "select ALIAS_PATH from DB_ALIASES where ALIAS_NAME = '" + alias + "'",
                        &transaction);
    query.Execute();
    const std::string path = query.Eof() ? std::string() : query.Fields(0).AsString();
    query.Close();
    transaction.Commit();
    return path;
  };

  // The county's database, whose security administrator is the server's,
  // backed up before the row AFTER was added.
  MakeCountyDatabase(live.string());
  const fs::path container = backups / (alias + ".bck");
  {
    db::Database database;
    db::testing::UseTestDatabase(database, live.string());
    database.Connect();
    database.ExecuteImmediate(
        "update or insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" +
        server->login.user + "') matching (GROUP_CODE, USER_CODE)");
    database.Disconnect();
    TBackupMedium medium;
    struct : TBackupPrompts {
      bool InsertAnotherDisk() override { return false; }
      bool InsertNextDisk(int) override { return false; }
    } noDisks;
    BackupData(live.string(), container.string(), db::ServiceLogin{}, medium, noDisks);
    database.Connect();
    database.ExecuteImmediate("insert into SY_ATH_USERS (USER_CODE) values ('AFTER')");
    database.Disconnect();
  }
  onMetadata("delete from DB_ALIASES where ALIAS_NAME = '" + alias + "'");
  onMetadata("insert into DB_ALIASES (ALIAS_SUITE, ALIAS_NAME, ALIAS_PATH) values ('vns', '" + alias + "', '" +
             live.string() + "')");
  // Whether the database the alias names holds the user row Code.
  const auto holdsUser = [&](const std::string& code) {
    auto database = server->Connect(aliasPath(), server->login.user, server->login.password);
    db::Transaction transaction(*database);
    transaction.Start();
    db::Statement query(*database, "select count(*) from SY_ATH_USERS where USER_CODE = '" + code + "'", &transaction);
    query.Execute();
    const bool held = query.Fields(0).AsInteger() > 0;
    query.Close();
    transaction.Commit();
    return held;
  };
  ASSERT_TRUE(holdsUser("AFTER"));

  const fs::path was = fs::current_path();
  fs::current_path(elsewhere);
  {
    TQorIbxBackupForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(form.edtBackupFileName, QString::fromStdString(container.string()));
    Dialogs.QueueMessageAnswer(mrYes);  // overwrite the database there
    Dialogs.QueueInputQueryAnswer(true, server->login.user);
    Dialogs.QueueInputQueryAnswer(true, server->login.password);
    Dialogs.QueueMessageAnswer(mrOk);  // the last words
    const size_t asked = Dialogs.Messages().size();
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    EXPECT_EQ(Errors, std::vector<std::string>{});
    ASSERT_EQ(Dialogs.Messages().size(), asked + 2);
    EXPECT_EQ(Dialogs.Messages()[asked].Message,
              "The file " + server->DatabaseName(live.string()) + " already exists, do you wish to overwrite it?");
    ASSERT_EQ(Dialogs.InputQueries().size(), 2u);
    EXPECT_EQ(Dialogs.InputQueries()[0].Caption, AdministratorLogInCaption);
    const std::string restored = aliasPath();
    EXPECT_EQ(fs::path(restored).parent_path(), aliased) << "restored where the database lives";
    EXPECT_NE(restored, live.string()) << "the alias moves to the restored copy";
    EXPECT_EQ(Dialogs.Messages().back().Message, "The restore for the selected data is done.  The database '" + alias +
                                                     "' is the restored " + server->DatabaseName(restored) +
                                                     ".  The database it replaced is kept as " +
                                                     server->DatabaseName(live.string()) + ".");
    EXPECT_FALSE(holdsUser("AFTER")) << "the database the alias opens is the restored one";
    EXPECT_TRUE(holdsUser("ADMIN1"));
    EXPECT_TRUE(fs::exists(live)) << "the database it replaced is kept";
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing goes to the working folder";
    EXPECT_FALSE(form.isVisible()) << "a restore done closes the dialog";
  }
  fs::current_path(was);
  onMetadata("delete from DB_ALIASES where ALIAS_NAME = '" + alias + "'");
}

// With a database open the dialog backs it up, offering the database's
// whole path with the extension ".bck": the dialog is as wide as the path
// needs, and every caption and the path show whole; the backup runs with
// the window alive and its steps shown.
TEST_F(BackupFormTest, TheBackupDialogShowsTheWholePathAndEveryCaption) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(Temp.Path()) / "Treasurer" / "Tax Collection 2024" / "Winter Roll Settlement";
  fs::create_directories(folder);
  const std::string database = (folder / "county_tax_collection.fdb").string();
  OpenNewDatabase(database);
  {
    TQorIbxBackupForm form;
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.BackupMode());
    EXPECT_EQ(form.windowTitle().toStdString(), "Backup Data");
    const QString path = QString::fromStdString((folder / "county_tax_collection.bck").string());
    EXPECT_EQ(form.edtBackupFileName->text(), path);
    EXPECT_LE(form.frameGeometry().width(), 1280);
    EXPECT_LE(form.frameGeometry().height(), 720);
    for (const QLabel* label : form.findChildren<QLabel*>()) {
      if (!label->isVisible()) continue;
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
          << label->objectName().toStdString();
    }
    // The edit's room for text: inside its frame and its margins of 2 pixels.
    const QLineEdit* edit = form.edtBackupFileName;
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(path), edit->contentsRect().width() - 2 * frame - 4);
    SaveScreenshot(&form, "backup_data_dialog");

    // OK: the window stays alive while the backup runs, its steps shown on
    // the bar; the backup takes the database's own mode.
    fs::permissions(database, fs::perms(0640));
    form.edtBackupFileName->setText(QString::fromStdString(folder / "county.bck"));
    std::vector<std::string> steps;
    // The label looked at before every event the window's thread handles:
    // a step shown only until the run's end is seen too.
    TEventWatch watch([&] {
      const std::string step = form.lblProgress->text().toStdString();
      if (form.Running() && !step.empty() && (steps.empty() || steps.back() != step)) steps.push_back(step);
    });
    qApp->installEventFilter(&watch);
    Dialogs.QueueMessageAnswer(mrOk);  // "The backup of the requested data is done."
    form.OKButtonClick();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(steps, (std::vector<std::string>{"Backing up the database...", "Checking the backup...",
                                               "Writing the backup file..."}));
    EXPECT_EQ(Errors, std::vector<std::string>{});
    EXPECT_FALSE(form.isVisible()) << "a backup done closes the dialog";
    for (const fs::path& file : {folder / "county.bck", folder / "county.bck.sha256"})
      EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms(0640)) << file;
  }
}

// A backup that fails once its steps were shown (here: a folder stands
// where the backup file goes) leaves the dialog open; run again in the same
// dialog to another name, it shows only its own steps from the start.
TEST_F(BackupFormTest, ABackupRunAgainAfterAFailureShowsOnlyItsOwnSteps) {
  namespace fs = std::filesystem;
  const fs::path folder = Temp.Path();
  const std::string database = (folder / "tax.fdb").string();
  OpenNewDatabase(database);
  fs::create_directories(folder / "taken.bck");
  {
    TQorIbxBackupForm form;
    form.show();
    QApplication::processEvents();
    std::vector<std::string> steps;
    TEventWatch watch([&] {
      const std::string step = form.lblProgress->text().toStdString();
      if (form.Running() && !step.empty() && (steps.empty() || steps.back() != step)) steps.push_back(step);
    });
    qApp->installEventFilter(&watch);
    const std::vector<std::string> all = {"Backing up the database...", "Checking the backup...",
                                          "Writing the backup file..."};
    form.edtBackupFileName->setText(QString::fromStdString(folder / "taken.bck"));
    Dialogs.QueueMessageAnswer(mrYes);  // replace what is there
    form.OKButtonClick();
    EXPECT_EQ(Errors.size(), 1u) << "a folder is no backup file";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(steps, all) << (Errors.empty() ? std::string() : Errors.front());
    steps.clear();
    form.edtBackupFileName->setText(QString::fromStdString(folder / "tax.bck"));
    Dialogs.QueueMessageAnswer(mrOk);  // "The backup of the requested data is done."
    form.OKButtonClick();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(steps, all);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(fs::is_directory(folder / "taken.bck"));
  }
}

}  // namespace
