/*
 * Exercises the metadata services for aliases, server options, folders and the administrator
 * password, mostly against a local metadata database in the test's data folder. Tests change the
 * global services, then reload or refresh them so that the checks see stored state rather than
 * cached values. Some tests go around the services, to the database, the file system or the
 * environment, to set up a state or to confirm what was really stored. Several services share the
 * current server and suite, so changing either affects the calls that follow.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/metadata/admin_password_store.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/foundation/services/temp_folder.h"

namespace {

using MetadataServicesTest = MetadataTest;

// The alias service's names, sorted.
std::vector<std::string> AliasNames() {
  TStringList names;
  DbAliasService->AssignAliasNamesTo(names);
  std::vector<std::string> result;
  for (int i = 0; i < names.Count(); ++i) result.push_back(names[i]);
  // Sorting frees the tests from the service's own order; strings compare byte by byte, so
  // capitals come before small letters.
  std::sort(result.begin(), result.end());
  return result;
}

TEST_F(MetadataServicesTest, TheLocalServerIsStoredAsLocalhostAndShownAsLocal) {
  for (const char* name : {"", "<local>", "localhost"}) {
    SCOPED_TRACE(name);
    // Fresh services on each pass keep a name left by the previous pass from satisfying the
    // checks.
    InitMetadataServices();
    DbAliasService->SetServerName(name);
    EXPECT_EQ(DbAliasService->RawServerName(), "localhost");
    EXPECT_EQ(DbAliasService->GetServerName(), "<local>");
    EXPECT_TRUE(DbAliasService->ServerNameIsLocalMachine());
  }
  // An unknown alias still gets the server prefix, while its path comes back empty rather than
  // raising an error.
  EXPECT_EQ(DbAliasService->ServerAliasName("Unknown"), "localhost:Unknown");
  EXPECT_EQ(DbAliasService->AliasPath("Unknown"), "");
}

TEST_F(MetadataServicesTest, AliasesAreAddedListedUpdatedAndDeleted) {
  AssignLocalDefaults();
  EXPECT_TRUE(std::filesystem::exists(DataFolder() + "mavrel_metadata.fdb"));
  DbAliasService->InsertAlias("TAX2010", "/srv/tax2010.fdb", true);
  DbAliasService->InsertAlias("Payroll", "/srv/payroll.fdb", true);
  DbAliasService->InsertAlias("Testing", "/srv/testing.fdb", true);
  // Delinquent is stored under another suite; once "vns" is set again and the list reloaded, it
  // must not appear.
  DbAliasService->SetSuite("wg");
  DbAliasService->InsertAlias("Delinquent", "/srv/wg.fdb", true);
  DbAliasService->SetSuite("vns");
  DbAliasService->ReloadAliases();
  EXPECT_EQ(AliasNames(), (std::vector<std::string>{"Payroll", "TAX2010", "Testing"}));
  EXPECT_EQ(DbAliasService->ServerAliasPath("TAX2010"), "localhost:/srv/tax2010.fdb");
  // With false, surrounding spaces and letter case are ignored; with true the name must match
  // exactly, so "tax2010" does not find TAX2010.
  EXPECT_TRUE(DbAliasService->AliasExists(" tax2010 ", false));
  EXPECT_FALSE(DbAliasService->AliasExists("tax2010", true));

  // The filter is a comma-separated list matched without regard to case: "tax" keeps TAX2010,
  // "test" keeps Testing, and Payroll fits neither.
  setenv("Alias-Filter", "tax,test", 1);
  DbAliasService->ReloadAliases();
  EXPECT_EQ(AliasNames(), (std::vector<std::string>{"TAX2010", "Testing"}));
  // The variable belongs to the whole process; clearing it before the next reload means Payroll is
  // missing there because it was deleted, not filtered out.
  unsetenv("Alias-Filter");

  DbAliasService->UpdateAlias("TAX2010", "/srv/tax2010b.fdb", true);
  DbAliasService->DeleteAlias("Payroll", true);
  // Deleting an alias that does not exist must pass without an error.
  DbAliasService->DeleteAlias("Nobody", true);
  DbAliasService->ReloadAliases();
  EXPECT_EQ(AliasNames(), (std::vector<std::string>{"TAX2010", "Testing"}));
  EXPECT_EQ(DbAliasService->AliasPath("TAX2010"), "/srv/tax2010b.fdb");
}

TEST_F(MetadataServicesTest, AnAliasDatabaseIsCreatedAndDroppedWithoutAnAdministratorPassword) {
  AssignLocalDefaults();
  // No dialog service is installed: a question for a password would fail.
  DbAliasService->CreateDatabase("Trial");
  const std::string path = DataFolder() + "Trial.fdb";
  // The new alias is visible at once, with no ReloadAliases() between.
  EXPECT_EQ(DbAliasService->AliasPath("Trial"), path);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(DbAliasService->ServerDbExists(path));
  EXPECT_FALSE(DbAliasService->ServerDbExists(DataFolder() + "missing.fdb"));
  EXPECT_TRUE(DbAliasService->IsValidAliasPath(path));
  // A bare file name without a folder is not accepted as an alias path.
  EXPECT_FALSE(DbAliasService->IsValidAliasPath("Trial.fdb"));

  DbAliasService->StartupDatabase("Trial");  // never shut down: nothing to do
  DbAliasService->ShutdownDatabase("Trial");
  DbAliasService->StartupDatabase("Trial");
  DbAliasService->DropDatabase("Trial");
  EXPECT_FALSE(std::filesystem::exists(path));
  DbAliasService->ReloadAliases();
  EXPECT_TRUE(AliasNames().empty());
}

TEST_F(MetadataServicesTest, AnotherServersDatabaseIsDroppedByThatServerWhateverIsSeenHere) {
  const std::string here = DataFolder() + "here.fdb";
  std::filesystem::create_directories(DataFolder());
  // The content is not a database, so the decision can rest only on whether the file exists.
  WriteTextFile(here, "x");
  // For a remote server, a file found or missing on this machine says nothing, so the drop goes
  // through the server either way. For the local server, written as "localhost" or as an empty
  // name, the server is needed only when the file exists.
  const struct {
    const char* server;
    std::string path;
    bool throughServer;
  } cases[] = {
      {"farhost", "/srv/data/TAX2010.fdb", true},
      {"farhost", here, true},
      {"localhost", here, true},
      {"localhost", DataFolder() + "gone.fdb", false},
      {"", DataFolder() + "gone.fdb", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AliasDropNeedsServer(c.server, c.path), c.throughServer) << c.server << " " << c.path;
}

TEST_F(MetadataServicesTest, ServerChoicesAreRememberedInTheUserOptionFile) {
  AssignLocalDefaults();
  // Names differing only in case count as duplicates. Loading drops FARHOST and puts "<local>"
  // first, so nearhost is at index 2 both before and after.
  TStringList saved{"farhost", "FARHOST", "nearhost"};
  DbAliasService->SaveServerList(saved, 2);
  TStringList servers;
  EXPECT_EQ(DbAliasService->LoadServerList(servers), 2);
  EXPECT_EQ(servers.Text(), TStringList({"<local>", "farhost", "nearhost"}).Text());
  EXPECT_EQ(LastSelectedServer(), "nearhost");

  TStringList aliases{"A", "B"};
  // An empty list gives -1; with nothing remembered yet, the first alias is selected.
  EXPECT_EQ(DbAliasService->LoadServerSelectedAlias("ignored", TStringList()), -1);
  EXPECT_EQ(DbAliasService->LoadServerSelectedAlias("ignored", aliases), 0);
  DbAliasService->SaveServerSelectedAlias("ignored", aliases, 1);
  // The key is built from the current server, localhost, and not from the "ignored" argument.
  EXPECT_EQ(UserOptionsFile->ReadString("QorMavrelMetadataServices", "localhost.SelectedAlias", ""), "B");
  EXPECT_EQ(DbAliasService->LoadServerSelectedAlias("ignored", aliases), 1);
}

TEST_F(MetadataServicesTest, ServerOptionsAndFoldersComeFromTheServer) {
  AssignLocalDefaults();
  EXPECT_EQ(OsOptionsService->FolderSeparator, "/");
  EXPECT_FALSE(OsOptionsService->EolUsesCr);
  EXPECT_TRUE(OsOptionsService->EolUsesLf);
  // An empty path becomes "/", and a path that already ends in a separator does not get a second
  // one.
  EXPECT_EQ(OsOptionsService->PathWithFolderSeparator(""), "/");
  EXPECT_EQ(OsOptionsService->PathWithFolderSeparator("/a/"), "/a/");
  EXPECT_EQ(DbFolderService->DefaultArchivesFolder(),
            OsOptionsService->CommonAppdataFolder + "mavrel/firebird/vns/archives/");
  EXPECT_EQ(DbFolderService->UpdatesFolder(), "");

  TQorDbFolder& folder = DbFolderService->Folders().Add();
  folder.Suite = "vns";
  folder.DefaultAliasFolder = DataFolder() + "vns";
  folder.UpdatesFolder = "/updates";
  DbFolderService->ApplyUpdates();
  // Reads the folders back from the database, so the next check covers the stored row; "/updates"
  // comes out with a closing separator.
  DbFolderService->RefreshServer();
  EXPECT_EQ(DbFolderService->UpdatesFolder(), "/updates/");

  // New alias databases now go to the suite's own folder.
  DbAliasService->ImportDbFolderAlias("Imported", "file");
  EXPECT_EQ(DbAliasService->AliasPath("Imported"), "");  // the list is not reloaded
  DbAliasService->ReloadAliases();
  // The path is the suite's folder, a separator, the given file name and ".fdb".
  EXPECT_EQ(DbAliasService->AliasPath("Imported"), DataFolder() + "vns/file.fdb");
}

TEST_F(MetadataServicesTest, TheAdministratorPasswordIsKeptOnlyInTheUsersOwnFile) {
  AssignLocalDefaults();
  // An older version kept the password in clear in the metadata database.
  {
    db::Database database;
    database.SetDatabaseName(DataFolder() + "mavrel_metadata.fdb");
    database.SetParam("user_name", "SYSDBA");
    database.Connect();
    database.ExecuteImmediate("update OS_OPTIONS set FIREBIRD_SYSDBA_PASSWORD = 'clear'");
  }
  // The inner block has already destroyed the direct connection; this refresh must not take over
  // the clear password from the table.
  OsOptionsService->RefreshServer();
  EXPECT_EQ(OsOptionsService->FirebirdSysdbaPassword, "");
  OsOptionsService->FirebirdSysdbaPassword = "s3cret";
  OsOptionsService->KeepFirebirdSysdbaPassword = true;
  OsOptionsService->ApplyUpdates();

  struct stat info {};
  // ASSERT rather than EXPECT, because info holds nothing meaningful when stat fails.
  ASSERT_EQ(stat(AdminPasswordFileName().c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions; 0600 lets only the owner read
  // and write.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_EQ(KeptAdminPassword("localhost"), "s3cret");
  {
    db::Database database;
    database.SetDatabaseName(DataFolder() + "mavrel_metadata.fdb");
    database.SetParam("user_name", "SYSDBA");
    database.Connect();
    db::Statement query(database, "select FIREBIRD_SYSDBA_PASSWORD from OS_OPTIONS");
    query.Execute();
    // The old clear text must be gone from the table too, not merely disregarded.
    EXPECT_EQ(query.Fields(0).AsString(), "");
  }
  OsOptionsService->RefreshServer();
  EXPECT_EQ(OsOptionsService->FirebirdSysdbaPassword, "s3cret");
  EXPECT_TRUE(OsOptionsService->KeepFirebirdSysdbaPassword);

  OsOptionsService->KeepFirebirdSysdbaPassword = false;
  OsOptionsService->ApplyUpdates();
  // No value at all, as opposed to an empty password, shows that the entry was removed.
  EXPECT_EQ(KeptAdminPassword("localhost"), std::nullopt);
  // The local server is the embedded engine: it never needs the password.
  EXPECT_EQ(OsOptionsService->AdministratorPassword(), "");
}

// A server that cannot be reached: the options stay empty and the password is
// kept or asked for.
TEST_F(MetadataServicesTest, AnotherServersAdministratorPasswordIsKeptOrAskedFor) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  TQorOsOptionsService options;
  options.SetServerName("127.0.0.1");
  EXPECT_EQ(options.FolderSeparator, "");
  // One answer is queued for two calls: the second must reuse the password already given, which
  // the count of one query confirms.
  dialogs.QueueInputQueryAnswer(true, "asked");
  EXPECT_EQ(options.AdministratorPassword(), "asked");
  EXPECT_EQ(options.AdministratorPassword(), "asked");
  ASSERT_EQ(dialogs.InputQueries().size(), 1u);
  EXPECT_NE(dialogs.InputQueries()[0].Prompt.find("127.0.0.1"), std::string::npos);

  // Clearing the remembered password forces a new question, and cancelling that question ends in
  // EAbort.
  options.FirebirdSysdbaPassword.clear();
  dialogs.QueueInputQueryAnswer(false);
  EXPECT_THROW(options.AdministratorPassword(), EAbort);

  KeepAdminPassword("127.0.0.1", "kept");
  // The refresh picks up the password kept for this server, so no further dialog answer is queued.
  options.RefreshServer();
  EXPECT_EQ(options.AdministratorPassword(), "kept");
  EXPECT_EQ(dialogs.PendingAnswers(), 0u);
  // The scripted service is a local variable, so the previous one is put back before it goes out
  // of scope.
  SetDialogService(previous);
}

TEST_F(MetadataServicesTest, KeptPasswordsAreStoredPerServer) {
  KeepAdminPassword("alpha", "one");
  // The "=" inside the value checks that a password is not cut at a separator when read back.
  KeepAdminPassword("beta", "two=three");
  // Keeping a second password for the same server replaces the first and leaves beta's alone.
  KeepAdminPassword("alpha", "four");
  EXPECT_EQ(KeptAdminPassword("alpha"), "four");
  EXPECT_EQ(KeptAdminPassword("beta"), "two=three");
  ForgetAdminPassword("alpha");
  EXPECT_EQ(KeptAdminPassword("alpha"), std::nullopt);
  EXPECT_EQ(KeptAdminPassword("beta"), "two=three");
  // A password with a line break is refused with an exception instead of being stored.
  EXPECT_THROW(KeepAdminPassword("gamma", "line\nbreak"), std::invalid_argument);
  // Searching backwards from position 0 can match only at the start, so this tests that the file
  // lies under the configuration folder.
  EXPECT_EQ(AdminPasswordFileName().rfind(ConfigFolder(), 0), 0u);
}

}  // namespace
