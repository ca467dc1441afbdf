/*
 * Checks how the module answers whether the logged-in user holds a right or belongs to a program,
 * against a database that GivenClerks fills. Each test connects as a user, makes a module on that
 * connection and asks it. The module keeps its answers, so a change that Execute makes in the
 * tables shows only after FlushCaches.
 */
#include <gtest/gtest.h>

#include "support/foundation/services/security_database.h"

namespace {

class RightsQuestionsTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override { GivenClerks(); }
};

TEST_F(RightsQuestionsTest, ARightOfAGroupReachesItsMembersWhateverTheCaseOfItsCode) {
  struct Case {
    const char* user;
    const char* right;
    bool held;
  } cases[] = {
      {"CLERK1", "qv_cashier", true},     {"CLERK1", "QV_CASHIER", true},       {"CLERK1", "Qv_Cashier", true},
      {"clerk1", "QV_CASHIER", true},     {"CLERK1", "qv_void_receipt", false}, {"CLERK2", "qv_cashier", false},
      {"CLERK1", "sy_admin_auth", false}, {"SYSDBA", "SY_ADMIN_AUTH", true},    {"SYSDBA", "qv_cashier", false},
  };
  // A new connection and module for each row keep an answer cached for one row from serving the
  // next. SYSDBA holds only what his groups give him, so he is refused qv_cashier.
  for (const Case& c : cases) {
    auto connection = Connect(c.user);
    auto module = Module(*connection);
    EXPECT_EQ(module->Permits(c.right), c.held) << c.user << " " << c.right;
  }
}

TEST_F(RightsQuestionsTest, AnswersComeFromTheCacheUntilItIsFlushed) {
  auto connection = Connect("CLERK1");
  auto module = Module(*connection);
  ASSERT_TRUE(module->Permits("qv_cashier"));
  // The key is the right's code in upper case though it was asked in lower case, so the question
  // below as QV_CASHIER finds the same entry.
  EXPECT_EQ(module->PermissionsCache.GetStrings().Values("QV_CASHIER"), "TRUE");
  ASSERT_TRUE(module->IsAppMember("QV"));

  // Both answers were cached above; removing the membership behind the module's back shows where
  // the next ones come from.
  Execute({"delete from sy_ath_groups_users where user_code = 'CLERK1'"});
  EXPECT_TRUE(module->Permits("QV_CASHIER"));
  EXPECT_TRUE(module->IsAppMember("QV"));

  module->FlushCaches();
  EXPECT_FALSE(module->Permits("qv_cashier"));
  EXPECT_FALSE(module->IsAppMember("QV"));
}

TEST_F(RightsQuestionsTest, MembershipOfTheProgramComesFromTheProcedureWithoutRegardToCase) {
  Execute({"insert into sy_ath_groups values ('AB_STAFF', 'Staff of another program')",
           "insert into sy_ath_groups_users values ('AB_STAFF', 'CLERK2')"});
  struct Case {
    const char* user;
    const char* app;
    bool member;
  } cases[] = {{"CLERK1", "QV", true},  {"CLERK1", "qv", true}, {"CLERK1", "AB", false},
               {"CLERK2", "QV", false}, {"CLERK2", "ab", true}, {"CLERK1", "", false}};
  for (const Case& c : cases) {
    auto connection = Connect(c.user);
    auto module = Module(*connection);
    EXPECT_EQ(module->IsAppMember(c.app), c.member) << c.user << " " << c.app;
  }
}

TEST_F(RightsQuestionsTest, AFailedQuestionRaisesAndCachesNothing) {
  auto connection = Connect("CLERK1");
  auto module = Module(*connection);
  connection->Disconnect();
  EXPECT_THROW(module->Permits("qv_cashier"), std::exception);
  // A FALSE kept here would go on refusing the right after the database could be reached again.
  EXPECT_EQ(module->PermissionsCache.GetStrings().IndexOfName("QV_CASHIER"), -1);
}

TEST_F(RightsQuestionsTest, TheUsersRightsAreReadOnceAndJoined) {
  Execute({"insert into sy_ath_groups_rights values ('QV_CLERKS', 'QV_Void_Receipt')"});
  auto connection = Connect("CLERK1");
  auto module = Module(*connection);
  TStringList unused;
  std::string rights;
  module->GetRightsForUser("CLERK1", unused, rights);
  EXPECT_EQ(rights, "QV_Cashier,QV_Void_Receipt");
  // The second call names another user and still gets the first answer: the list read once is
  // kept.
  module->GetRightsForUser("CLERK2", unused, rights);
  EXPECT_EQ(rights, "QV_Cashier,QV_Void_Receipt");
}

}  // namespace
