/*
 * Checks how loading and saving the security definitions deal with the server's login accounts,
 * with a server kept in memory in place of a real one. The module gets a function that makes an
 * account list on the fixture's Server, so the tests can change the accounts between a load and a
 * save and read afterwards what was attempted. Questions to the user go to a scripted dialog
 * service, and failures on single accounts arrive in ReportedErrors while the rest of the work
 * goes on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/db/database_error.h"
#include "support/foundation/services/security_database.h"

namespace {

// The server's user list, kept in memory; names listed in Refused make add
// and modify fail as a server would.
struct TFakeServer {
  std::vector<db::ServerUser> Users;
  // Holds each attempt to add, modify or delete, the refused ones too; reading the list is not
  // noted.
  std::vector<std::string> Calls;
  std::vector<std::string> Refused;
  // Refused as a server refuses a user who is not its administrator.
  std::vector<std::string> NotPermitted;

  // The pointer leads into Users, so it holds only until an account is added or deleted.
  db::ServerUser* Find(const std::string& name) {
    for (db::ServerUser& user : Users)
      if (user.userName == name) return &user;
    return nullptr;
  }
};

class TFakeServerAccounts : public IServerAccounts {
 public:
  explicit TFakeServerAccounts(TFakeServer& server) : FServer(server) {}

  std::vector<db::ServerUser> List() override { return FServer.Users; }
  void Add(const db::ServerUser& user) override {
    // Checked first, here and in the two methods below, so a refused call leaves the accounts as
    // they were.
    Check("add", user.userName);
    FServer.Users.push_back(user);
  }
  void Modify(const db::ServerUser& user) override {
    Check("modify", user.userName);
    *FServer.Find(user.userName) = user;
  }
  void Delete(const std::string& userName) override {
    Check("delete", userName);
    std::erase_if(FServer.Users, [&](const db::ServerUser& user) { return user.userName == userName; });
  }

 private:
  // Notes the call before it may throw, so that a test expecting no calls also catches refused
  // ones.
  void Check(const std::string& action, const std::string& name) {
    FServer.Calls.push_back(action + " " + name);
    for (const std::string& refused : FServer.Refused)
      if (refused == name) throw std::runtime_error("no permission for " + action + " of " + name);
    // Thrown as a database error with its codes, unlike the plain error above: the module answers
    // this refusal with an explanation in words.
    for (const std::string& refused : FServer.NotPermitted)
      if (refused == name)
        throw db::EDatabaseError("add record error\nno permission for INSERT access to TABLE PLG$SRP_VIEW",
                                 {-551, 335544351, {}, {}, {}});
  }

  // A reference, so the accounts outlive any one list that the module makes and drops.
  TFakeServer& FServer;
};

class ServerAccountsSyncTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override {
    GivenClerks();
    // OTHERDB has an account on the server but no row in the tables; the two clerks have both.
    Server.Users = {{"SYSDBA", "", "", "", "", true},
                    {"CLERK1", "", "Cora", "", "Clerk", false},
                    {"CLERK2", "", "Carl", "", "Clerk", false},
                    {"OTHERDB", "", "", "", "", false}};
    // The service is global and Dialogs dies with the test, so TearDown has to put the previous
    // one back.
    Previous = SetDialogService(&Dialogs);
    Admin = Connect("SYSDBA");
    Auth = Module(*Admin, [this](db::Database&) { return std::make_unique<TFakeServerAccounts>(Server); });
  }
  void TearDown() override { SetDialogService(Previous); }

  // Server and Admin are declared before Auth and so outlive it; the function given to the module
  // refers to Server.
  TFakeServer Server;
  TScriptedDialogService Dialogs;
  IDialogService* Previous = nullptr;
  std::unique_ptr<db::Database> Admin;
  std::unique_ptr<TQorIbxAuthDataModule> Auth;
};

TEST_F(ServerAccountsSyncTest, ServerUsersMissingFromTheTablesLoadAsNewWithTheirNameForBlankNames) {
  const TAuthUser* other = Auth->UsersCDS.Locate("OTHERDB");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->FirstName, "OTHERDB");
  EXPECT_EQ(other->LastName, "OTHERDB");
  EXPECT_TRUE(other->IsNew && other->IsChanged);
  EXPECT_FALSE(Auth->UsersCDS.Locate("CLERK1")->IsNew);
  // He has an account on the server, but restricted users are left out here as well.
  EXPECT_EQ(Auth->UsersCDS.Locate("SYSDBA"), nullptr);
}

TEST_F(ServerAccountsSyncTest, SavingAddsNewUsersWithAPasswordAndNeverDeletesUnasked) {
  TAuthUser withPassword{"CLERK3", "Cleo", "Clerk", true, true};
  TAuthUser withoutPassword{"CLERK4", "Cid", "Clerk", true, true};
  Auth->UsersCDS.Append(withPassword);
  Auth->UsersCDS.Append(withoutPassword);
  // Passwords wait in this list as user=password until the save. CLERK4 has none here, so no
  // account is made for him.
  Auth->PasswordSH.GetStrings().Add("CLERK3=secret");
  Auth->SaveAuthDefs();

  ASSERT_NE(Server.Find("CLERK3"), nullptr);
  EXPECT_EQ(Server.Find("CLERK3")->password, "secret");
  EXPECT_EQ(Server.Find("CLERK4"), nullptr);
  EXPECT_NE(Server.Find("OTHERDB"), nullptr);
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_TRUE(ReportedErrors.empty());
  // A server user that was only missing from the tables is now in them.
  EXPECT_FALSE(Column("select user_code from sy_ath_users where user_code = 'OTHERDB'").empty());
}

TEST_F(ServerAccountsSyncTest, DeletingAUsersAccountAsksFirst) {
  Auth->DeleteUser("CLERK2");
  // Queued before the save, because it is the save that asks and not DeleteUser.
  Dialogs.QueueMessageAnswer(mrNo);
  Auth->SaveAuthDefs();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find("CLERK2"), std::string::npos);
  EXPECT_NE(Server.Find("CLERK2"), nullptr);
  // The refusal spares only the account; the row in the tables is gone. The load after the save
  // therefore finds CLERK2 on the server alone and brings him back as new.
  EXPECT_TRUE(Column("select user_code from sy_ath_users where user_code = 'CLERK2'").empty());

  // Loaded again from the server, deleted again, and confirmed this time.
  ASSERT_NE(Auth->UsersCDS.Locate("CLERK2"), nullptr);
  Auth->DeleteUser("CLERK2");
  Dialogs.QueueMessageAnswer(mrYes);
  Auth->SaveAuthDefs();
  EXPECT_EQ(Server.Find("CLERK2"), nullptr);
  EXPECT_NE(Server.Find("OTHERDB"), nullptr);
  EXPECT_NE(Server.Find("SYSDBA"), nullptr);
}

TEST_F(ServerAccountsSyncTest, AnAccountTheServerRefusesIsReportedAndTheOthersGoOn) {
  // CLERK2, who is not refused, is changed in the same save, so his new name shows that a failure
  // does not stop the others.
  Server.Refused = {"CLERK1", "CLERK3"};
  Auth->UsersCDS.Locate("CLERK1")->LastName = "Clerke";
  Auth->UsersCDS.Locate("CLERK1")->IsChanged = true;
  Auth->UsersCDS.Locate("CLERK2")->FirstName = "Carla";
  Auth->UsersCDS.Locate("CLERK2")->IsChanged = true;
  Auth->UsersCDS.Append({"CLERK3", "Cleo", "Clerk", true, true});
  Auth->PasswordSH.GetStrings().Add("CLERK3=secret");
  Auth->SaveAuthDefs();

  // Fatal, since the lines below read both entries; the change is reported before the addition.
  ASSERT_EQ(ReportedErrors.size(), 2u);
  EXPECT_NE(ReportedErrors[0].find("CLERK1 could not be changed"), std::string::npos);
  EXPECT_NE(ReportedErrors[1].find("CLERK3 could not be added"), std::string::npos);
  EXPECT_EQ(Server.Find("CLERK2")->firstName, "Carla");
}

TEST_F(ServerAccountsSyncTest, AnAccountOnlyTheServersAdministratorMayMakeIsSaidInWords) {
  Server.NotPermitted = {"CLERK1", "CLERK3"};
  Auth->UsersCDS.Locate("CLERK1")->LastName = "Clerke";
  Auth->UsersCDS.Locate("CLERK1")->IsChanged = true;
  Auth->UsersCDS.Append({"CLERK3", "Cleo", "Clerk", true, true});
  Auth->PasswordSH.GetStrings().Add("CLERK3=secret");
  Auth->SaveAuthDefs();

  ASSERT_EQ(ReportedErrors.size(), 2u);
  const std::pair<const char*, const char*> said[] = {
      {"did not let you change the account of user CLERK1: only the server's administrator (SYSDBA) may change", ""},
      {"did not let you make the account of user CLERK3: only the server's administrator (SYSDBA) may make",
       "CLERK3 is saved in this database, but cannot log in until his account is made"}};
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NE(ReportedErrors[i].find(said[i].first), std::string::npos) << ReportedErrors[i];
    EXPECT_NE(ReportedErrors[i].find(said[i].second), std::string::npos) << ReportedErrors[i];
  }
  // The row is saved even though the server refused the account, as the message tells the user.
  EXPECT_FALSE(Column("select user_code from sy_ath_users where user_code = 'CLERK3'").empty());
}

TEST_F(ServerAccountsSyncTest, AnAccountWhoseNamesAndPasswordAreUnchangedIsNotRewritten) {
  // Loaded as new (OTHERDB, blank names shown as its name) or only given
  // groups (CLERK1): the server's account is left alone, so one that another
  // administrator deleted meanwhile is no error.
  Auth->SetUserGroupsByUser("CLERK1", TStringList{"CLERK1=QV_CLERKS"});
  // Refusing both turns any attempt to write them into a reported error.
  Server.Refused = {"OTHERDB", "CLERK1"};
  Auth->SaveAuthDefs();

  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(ReportedErrors.empty()) << ReportedErrors.front();
  EXPECT_TRUE(Server.Calls.empty()) << Server.Calls.front();
  // The name shown in place of the blank one went into the tables but not to the server.
  EXPECT_TRUE(Server.Find("OTHERDB")->firstName.empty());
  EXPECT_FALSE(Column("select user_code from sy_ath_users where user_code = 'OTHERDB'").empty());
}

TEST_F(ServerAccountsSyncTest, AccountsAnotherAdministratorRenamesOrDeletesAfterTheLoadAreLeftToThem) {
  // OTHERDB loaded as new and CLERK2 given only groups; meanwhile another
  // administrator names OTHERDB and renames CLERK2. CLERK1's names are
  // edited here, so its account alone is written.
  Auth->SetUserGroupsByUser("CLERK2", TStringList{"CLERK2=QV_CLERKS"});
  Auth->UsersCDS.Locate("CLERK1")->FirstName = "Corinne";
  Auth->UsersCDS.Locate("CLERK1")->IsChanged = true;
  // Changed after SetUp loaded the users, so the module still holds the older names and would undo
  // these if it wrote every marked user.
  Server.Find("OTHERDB")->firstName = "Olga";
  Server.Find("CLERK2")->firstName = "Carlos";
  Auth->SaveAuthDefs();

  EXPECT_TRUE(ReportedErrors.empty()) << ReportedErrors.front();
  // CLERK2 and OTHERDB are marked too, but the names held for them are as loaded, so neither
  // account is written.
  EXPECT_EQ(Server.Calls, std::vector<std::string>{"modify CLERK1"});
  EXPECT_EQ(Server.Find("CLERK1")->firstName, "Corinne");
  EXPECT_EQ(Server.Find("OTHERDB")->firstName, "Olga");
  EXPECT_EQ(Server.Find("CLERK2")->firstName, "Carlos");
}

TEST_F(ServerAccountsSyncTest, AServerUserThatCannotBeLoadedIsReportedAndTheOthersLoad) {
  // Placed second, with good users after it, so that a load stopping at the first failure would be
  // seen. The 40 letters here and the last name of 35 below are each longer than the load accepts.
  Server.Users.insert(Server.Users.begin() + 1, {std::string(40, 'L'), "", "", "", "", false});
  Server.Users.push_back({"NEWCLERK", "", "Nora", "", std::string(35, 'n'), false});
  Server.Users.push_back({"LASTCLERK", "", "Lou", "", "Clerk", false});
  // SetUp has loaded once already; only the errors of the next load are to be counted.
  ReportedErrors.clear();
  Auth->OpenData();

  ASSERT_EQ(ReportedErrors.size(), 2u);
  EXPECT_NE(ReportedErrors[0].find(std::string(40, 'L') + " could not be loaded"), std::string::npos);
  EXPECT_NE(ReportedErrors[1].find("NEWCLERK could not be loaded"), std::string::npos);
  EXPECT_EQ(Auth->UsersCDS.Locate("NEWCLERK"), nullptr);
  EXPECT_NE(Auth->UsersCDS.Locate("OTHERDB"), nullptr);
  EXPECT_NE(Auth->UsersCDS.Locate("LASTCLERK"), nullptr) << "users after the bad ones still load";
}

}  // namespace
