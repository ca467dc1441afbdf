/*
 * Checks that option values written through the suite, application and user INI services reach the
 * metadata database and come back from it. A test changes values through GetINI(), sends them off
 * with UpdateFile(), and then either reads them again through rebuilt services or compares the raw
 * APP_OPTIONS rows. The services are shared globals, so the fixture sets them up before each test
 * and Restart() replaces them in the middle of one.
 */
#include <gtest/gtest.h>

#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "ground/db/statement.h"
#include "ground/values/assertion_failed.h"
#include "support/foundation/services/metadata_fixture.h"

namespace {

class IniOptionsTest : public MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    AssignLocalDefaults();
  }
  // Starts the program again: every service and file is made afresh and
  // reads the database.
  void Restart() {
    // Rebuilding loses the settings assigned earlier, so the local defaults have to be assigned
    // again afterwards.
    InitMetadataServices();
    AssignLocalDefaults();
  }
  // The rows of APP_OPTIONS as "app/section/ident=value", read past the caches.
  static std::vector<std::string> AppRows() {
    TMetadataConnection connection(*DbAliasService);
    // The sort order lets tests compare against a literal list: "**" sorts before "qv", so suite
    // rows come ahead of application rows.
    db::Statement query(mmd::Storage()->Database(),
                        "select OPT_APP, OPT_SECTION, OPT_IDENT, OPT_VALUE from APP_OPTIONS "
                        "order by OPT_APP, OPT_SECTION, OPT_IDENT");
    std::vector<std::string> rows;
    for (query.Execute(); !query.Eof(); query.Next())
      rows.push_back(query.Fields(0).AsString() + "/" + query.Fields(1).AsString() + "/" + query.Fields(2).AsString() +
                     "=" + query.Fields(3).AsString());
    return rows;
  }
};

TEST_F(IniOptionsTest, SuiteApplicationAndUserOptionsRoundTripThroughTheDatabase) {
  AppINIOptionsService->GetINI().WriteString("Reports", "Folder", "/reports");
  AppINIOptionsService->GetINI().UpdateFile();
  SuiteINIOptionsService->GetINI().WriteString("Shared", "Company", "Ottawa County");
  SuiteINIOptionsService->GetINI().UpdateFile();
  // The apostrophe would end a quoted SQL literal early, so this name also checks that user names
  // reach the database intact.
  UserINIOptionsService->SetUserName("o'brien");
  UserINIOptionsService->GetINI().WriteString("Mail", "From", "clerk@example.com");
  // An empty value must stay distinct from a missing key: after the restart it reads as "", not as
  // the default "?".
  UserINIOptionsService->GetINI().WriteString("Mail", "Empty", "");
  UserINIOptionsService->GetINI().UpdateFile();

  Restart();
  EXPECT_EQ(AppINIOptionsService->GetINI().ReadString("Reports", "Folder", "?"), "/reports");
  // Getting the default "?" back proves the key is absent here, so application and suite options
  // do not leak into each other.
  EXPECT_EQ(AppINIOptionsService->GetINI().ReadString("Shared", "Company", "?"), "?");
  EXPECT_EQ(SuiteINIOptionsService->GetINI().ReadString("Shared", "Company", "?"), "Ottawa County");
  EXPECT_EQ(SuiteINIOptionsService->GetINI().ReadString("Reports", "Folder", "?"), "?");
  EXPECT_EQ(UserINIOptionsService->GetINI().ReadString("Mail", "From", "?"), "?");  // no user yet
  UserINIOptionsService->SetUserName("o'brien");
  EXPECT_EQ(UserINIOptionsService->GetINI().ReadString("Mail", "From", "?"), "clerk@example.com");
  EXPECT_EQ(UserINIOptionsService->GetINI().ReadString("Mail", "Empty", "?"), "");
  SuiteUserINIOptionsService->SetUserName("o'brien");
  // The same user name in the suite-wide user options still finds nothing, because these are kept
  // apart from the application's user options.
  EXPECT_EQ(SuiteUserINIOptionsService->GetINI().ReadString("Mail", "From", "?"), "?");
  // Suite rows carry "**" as their application, and the user's values do not show up in this
  // table.
  EXPECT_EQ(AppRows(), (std::vector<std::string>{"**/Shared/Company=Ottawa County", "qv/Reports/Folder=/reports"}));
}

TEST_F(IniOptionsTest, ErasingASectionDeletesItsRowsOnlyForThatApplication) {
  TQorMetadataINIFile& app = AppINIOptionsService->GetINI();
  app.WriteString("Old", "A", "1");
  app.WriteString("Old", "B", "2");
  app.WriteString("Keep", "C", "3");
  app.UpdateFile();
  TQorMetadataINIFile& suite = SuiteINIOptionsService->GetINI();
  // Uses the same section and key as the application's row, so an erase that ignored the
  // application would remove this one too.
  suite.WriteString("Old", "A", "shared");
  suite.UpdateFile();

  app.EraseSection("Old");
  app.UpdateFile();
  EXPECT_EQ(AppRows(), (std::vector<std::string>{"**/Old/A=shared", "qv/Keep/C=3"}));
}

TEST_F(IniOptionsTest, AStaleCopyKeepsKeysThatOthersAddedSinceItWasRead) {
  TQorMetadataINIFile& mine = AppINIOptionsService->GetINI();
  mine.WriteString("Mail", "Host", "smtp");
  mine.UpdateFile();

  // Another user's program, started later, adds a key and changes nothing else.
  TQorINIOptionsService other(TQorINIOptionsService::FileClassOf<TQorMetadataAppINIFile>());
  // Suite and application code must match the global service's, or the two copies would not be
  // working on the same "qv" rows.
  other.SetSuite("vns");
  other.AppCode = "qv";
  other.GetINI().WriteString("Mail", "Port", "25");
  other.GetINI().UpdateFile();

  // This copy has not seen Port, so saving Host must write only its own change and leave Port=25
  // in place.
  mine.WriteString("Mail", "Host", "smtp2");
  // Deleting a key that exists nowhere must neither fail nor disturb other rows.
  mine.DeleteKey("Mail", "Missing");
  mine.UpdateFile();
  EXPECT_EQ(AppRows(), (std::vector<std::string>{"qv/Mail/Host=smtp2", "qv/Mail/Port=25"}));

  // A key this copy read and then deleted is deleted.
  other.GetINI().DeleteKey("Mail", "Host");
  other.GetINI().UpdateFile();
  EXPECT_EQ(AppRows(), (std::vector<std::string>{"qv/Mail/Port=25"}));
}

TEST_F(IniOptionsTest, UserOptionsNeedAUser) {
  // Caught by hand rather than with EXPECT_THROW because the message text is checked as well.
  try {
    UserINIOptionsService->GetINI().WriteString("Mail", "From", "x");
    FAIL() << "written without a user";
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "Cannot update user options with no username set");
  }
}

TEST_F(IniOptionsTest, ObserversHearOfANewUserOnlyWhenTheUserChanges) {
  TQorUserMetadataProxy proxy;
  int told = 0;
  proxy.OnNotify = [&told](TQorUserMetadataProxy&, TQorMetadataINIFile&) { ++told; };
  UserINIOptionsService->SetUserName("clerk");
  UserINIOptionsService->SetUserName("clerk");
  // The first call goes from no user to "clerk" and notifies; the second sets the same name and
  // must stay silent, so the count is 1.
  EXPECT_EQ(told, 1);
  // Compares addresses: the proxy hands out the service's own file object, not a copy.
  EXPECT_EQ(&proxy.GetINI(), &UserINIOptionsService->GetINI());
}

TEST_F(IniOptionsTest, AChangeOfServerDropsTheFileAndItsUnsavedValues) {
  AppINIOptionsService->GetINI().WriteString("Mail", "Host", "saved");
  AppINIOptionsService->GetINI().UpdateFile();
  // Without UpdateFile() this value exists only in memory, so the later read of "saved" shows that
  // the file object was dropped.
  AppINIOptionsService->GetINI().WriteString("Mail", "Host", "unsaved");
  AppINIOptionsService->SetServerName("elsewhere");
  // GetINI follows the alias service's server back and reads the database again.
  EXPECT_EQ(AppINIOptionsService->GetINI().ReadString("Mail", "Host", "?"), "saved");
  EXPECT_EQ(AppINIOptionsService->GetServerName(), "<local>");
}

}  // namespace
