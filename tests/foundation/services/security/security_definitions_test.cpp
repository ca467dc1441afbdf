/*
 * Checks how an administrator's module loads users, groups, rights and the links between them,
 * edits them in memory and writes them back. Loading happens when the module is made, edits mark
 * the rows they touch, and SaveAuthDefs writes the marked rows and loads again. The tests compare
 * the module's lists with the tables, read through Joined, before and after a save. Rows of
 * another program, whose codes begin with AB, are there to show what loading and saving leave
 * alone.
 */
#include <gtest/gtest.h>

#include "support/foundation/services/security_database.h"

namespace {

class SecurityDefinitionsTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override {
    GivenClerks();
    // qv_Staff is stored in mixed case, in its links as well, so that the tests can see it turned
    // into upper case. CLERK2 belongs to a group of each program.
    Execute({
        // The program's own groups that a new database holds stay out of these cases.
        "delete from sy_ath_groups where group_code in ('QV_ADMINS', 'QV_PUBLIC', 'QV_STAFF')",
        "insert into sy_ath_groups values ('qv_Staff', 'Staff')",
        "insert into sy_ath_groups values ('AB_STAFF', 'Staff of another program')",
        "insert into sy_ath_rights values ('AB_Post', 'Another program''s right')",
        "insert into sy_ath_rights values ('qv_Setup', 'Setup')",
        "insert into sy_ath_groups_rights values ('AB_STAFF', 'AB_Post')",
        "insert into sy_ath_groups_rights values ('qv_Staff', 'qv_Setup')",
        "insert into sy_ath_groups_users values ('qv_Staff', 'CLERK2')",
        "insert into sy_ath_groups_users values ('AB_STAFF', 'CLERK2')",
    });
    // Connected only after the rows are in, since the module reads them as it is made.
    Admin = Connect("SYSDBA");
    Auth = Module(*Admin);
  }

  // Puts a query's first column into one text with commas, so that a whole table can be compared
  // at once. The order is the query's, so a query of several rows needs an order by.
  std::string Joined(const std::string& sql) const {
    std::string text;
    for (const std::string& value : Column(sql)) text += (text.empty() ? "" : ",") + value;
    return text;
  }

  // Declared before Auth so that it is destroyed after it: the module works on this connection.
  std::unique_ptr<db::Database> Admin;
  std::unique_ptr<TQorIbxAuthDataModule> Auth;
};

TEST_F(SecurityDefinitionsTest, LoadsTheProgramsDefinitionsWithoutTheRestrictedOnes) {
  std::string users;
  for (const TAuthUser& user : Auth->UsersCDS.Rows()) users += user.UserCode + " ";
  // SYSDBA has a row in the table too, but as a restricted user he is not offered for editing.
  EXPECT_EQ(users, "CLERK1 CLERK2 ");

  ASSERT_EQ(Auth->GroupsCDS.RecordCount(), 2);
  EXPECT_EQ(Auth->GroupsCDS.Rows()[0].GroupCode, "QV_CLERKS");
  EXPECT_FALSE(Auth->GroupsCDS.Rows()[0].IsChanged);
  EXPECT_EQ(Auth->GroupsCDS.Rows()[1].GroupCode, "QV_STAFF");
  // Loading turned qv_Staff into QV_STAFF, so the row already differs from the table and is marked
  // for the next save. QV_CLERKS was in upper case and is not.
  EXPECT_TRUE(Auth->GroupsCDS.Rows()[1].IsChanged);

  // Rights keep the case they are stored in, unlike groups, and are sorted without regard to it:
  // qv_Setup stands between the two QV rights.
  EXPECT_EQ(Auth->shRights.GetStrings().Text(),
            "QV_Cashier=Take payments\r\nqv_Setup=Setup\r\nQV_Void_Receipt=Void receipts\r\n");
  // The group rights come in the table's storage order.
  TStringList groupRights = Auth->shGroupRights.GetStrings();
  groupRights.SetSorted(true);
  EXPECT_EQ(groupRights.Text(), "QV_CLERKS=QV_Cashier\r\nQV_STAFF=qv_Setup\r\n");
  EXPECT_EQ(Auth->shUserGroups.GetStrings().Text(), "CLERK1=QV_CLERKS\r\nCLERK2=QV_STAFF\r\n");

  TStringList list;
  std::string text;
  Auth->GetUsersforGroup("QV_STAFF", list, text);
  EXPECT_EQ(text, "CLERK2");
  Auth->GetGroupsforRight("QV_Cashier", list, text);
  EXPECT_EQ(text, "QV_CLERKS");
}

TEST_F(SecurityDefinitionsTest, NothingIsLoadedForAUserWhoMayNotAdministerSecurity) {
  auto connection = Connect("CLERK1");
  auto module = Module(*connection);
  // The module can still be made for such a user; he gets empty lists and no error.
  EXPECT_EQ(module->UsersCDS.RecordCount(), 0);
  EXPECT_EQ(module->GroupsCDS.RecordCount(), 0);
  EXPECT_TRUE(module->shRights.GetStrings().IsEmpty());
}

TEST_F(SecurityDefinitionsTest, SavingWritesGroupCodesInUpperCaseAndLeavesOtherProgramsAlone) {
  // Nothing was edited: the mark that loading set on QV_STAFF is enough for the save to rewrite
  // the group with its links. sy_admins keeps its lower case.
  Auth->SaveAuthDefs();
  EXPECT_EQ(Joined("select group_code from sy_ath_groups order by group_code"),
            "AB_STAFF,QV_CLERKS,QV_STAFF,sy_admins");
  EXPECT_EQ(Joined("select group_code || '=' || user_code from sy_ath_groups_users order by 1"),
            "AB_STAFF=CLERK2,QV_CLERKS=CLERK1,QV_STAFF=CLERK2,sy_admins=SYSDBA");
  EXPECT_EQ(Joined("select group_code || '=' || right_code from sy_ath_groups_rights order by 1"),
            "AB_STAFF=AB_Post,QV_CLERKS=QV_Cashier,QV_STAFF=qv_Setup,sy_admins=sy_admin_auth");
  EXPECT_FALSE(Auth->GroupsCDS.Locate("QV_STAFF")->IsChanged);
}

TEST_F(SecurityDefinitionsTest, TheAdministratorsAndRestrictedUsersCannotBeDeleted) {
  // The name is matched without regard to case or to blanks around it. The save comes after all
  // four calls, so a deletion that got through would show in the tables.
  Auth->DeleteGroup("sy_admins");
  Auth->DeleteGroup(" SY_ADMINS ");
  Auth->DeleteUser("SYSDBA");
  Auth->DeleteUser("sysdba");
  Auth->SaveAuthDefs();
  EXPECT_EQ(Joined("select group_code || '=' || user_code from sy_ath_groups_users where group_code = 'sy_admins'"),
            "sy_admins=SYSDBA");
  EXPECT_EQ(Joined("select user_code from sy_ath_users where user_code = 'SYSDBA'"), "SYSDBA");
}

TEST_F(SecurityDefinitionsTest, EditsReachTheTablesOnlyWhenSaved) {
  TAuthUser newUser;
  newUser.UserCode = "CLERK3";
  newUser.FirstName = "Cleo";
  newUser.LastName = "Clerk";
  newUser.IsChanged = newUser.IsNew = true;
  Auth->UsersCDS.Append(newUser);
  // The code being edited stands on the left of each line: the user here, the group in the calls
  // by group below. The module's own list always has the user on the left.
  Auth->SetUserGroupsByUser("CLERK3", TStringList{"CLERK3=QV_CLERKS"});
  TAuthGroup group;
  group.GroupCode = "QV_SUPERVISORS";
  group.GroupName = "Supervisors";
  group.IsChanged = group.IsNew = true;
  Auth->GroupsCDS.Append(group);
  Auth->SetGroupRightsByGroup("QV_SUPERVISORS", TStringList{"QV_SUPERVISORS=QV_Void_Receipt"});
  Auth->SetUserGroupsByGroup("QV_SUPERVISORS", TStringList{"QV_SUPERVISORS=CLERK1"});
  Auth->DeleteGroup("QV_STAFF");
  Auth->DeleteUser("CLERK2");
  // The tables still hold the old rows, CLERK2 included.
  EXPECT_EQ(Joined("select user_code from sy_ath_users order by 1"), "CLERK1,CLERK2,SYSDBA");

  Auth->SaveAuthDefs();
  EXPECT_EQ(Joined("select user_code || ' ' || first_name from sy_ath_users order by 1"),
            "CLERK1 Cora,CLERK3 Cleo,SYSDBA SYSDBA");
  EXPECT_EQ(Joined("select group_code from sy_ath_groups order by 1"), "AB_STAFF,QV_CLERKS,QV_SUPERVISORS,sy_admins");
  // CLERK1 is in both groups, since joining a second one does not take him out of the first.
  // Deleting CLERK2 also removed his link to AB_STAFF, though that group itself stays.
  EXPECT_EQ(Joined("select group_code || '=' || user_code from sy_ath_groups_users order by 1"),
            "QV_CLERKS=CLERK1,QV_CLERKS=CLERK3,QV_SUPERVISORS=CLERK1,sy_admins=SYSDBA");
  // The rights of both his groups come together here.
  EXPECT_EQ(Joined("select right_code from sy_ath_user_rights where user_code = 'CLERK1' order by 1"),
            "QV_Cashier,QV_Void_Receipt");

  // Reloaded after the save.
  EXPECT_FALSE(Auth->UsersCDS.Locate("CLERK3")->IsNew);
  EXPECT_EQ(Auth->shUserGroups.GetStrings().Values("CLERK3"), "QV_CLERKS");
}

TEST_F(SecurityDefinitionsTest, LinkEditsMarkWhatTheyTouchAndTheSaveRewritesIt) {
  // QV_STAFF loads already marked, so without clearing the marks the check on it below would prove
  // nothing.
  for (TAuthGroup& group : Auth->GroupsCDS.MutableRows()) group.IsChanged = false;
  // The list replaces the groups that hold the right: QV_CLERKS loses it and QV_STAFF gains it, so
  // both have to be written.
  Auth->SetGroupRightsByRight("QV_Cashier", TStringList{"QV_Cashier=QV_STAFF"});
  EXPECT_TRUE(Auth->GroupsCDS.Locate("QV_CLERKS")->IsChanged);
  EXPECT_TRUE(Auth->GroupsCDS.Locate("QV_STAFF")->IsChanged);
  TStringList list;
  std::string text;
  Auth->GetGroupsforRight("QV_Cashier", list, text);
  EXPECT_EQ(text, "QV_STAFF");

  // Marks the users who hold the right now. It has just moved to QV_STAFF, so that is CLERK2 and
  // no longer CLERK1.
  Auth->SetUsersByRight("QV_Cashier");
  EXPECT_TRUE(Auth->UsersCDS.Locate("CLERK2")->IsChanged);
  EXPECT_FALSE(Auth->UsersCDS.Locate("CLERK1")->IsChanged);

  // The users panel marks the users it takes out of a group, then the new ones.
  Auth->SetUsersByGroup("QV_CLERKS");
  // Has to follow the call above: once the list is replaced, CLERK1 can no longer be found through
  // the group, and his lost membership would go unmarked.
  Auth->SetUserGroupsByGroup("QV_CLERKS", TStringList{"QV_CLERKS=CLERK2"});
  Auth->GetUsersforGroup("QV_CLERKS", list, text);
  EXPECT_EQ(text, "CLERK2");
  Auth->GetGroupsforUser("CLERK1", list, text);
  EXPECT_EQ(text, "");

  Auth->SaveAuthDefs();
  EXPECT_EQ(Joined("select group_code || '=' || right_code from sy_ath_groups_rights order by 1"),
            "AB_STAFF=AB_Post,QV_STAFF=QV_Cashier,QV_STAFF=qv_Setup,sy_admins=sy_admin_auth");
  EXPECT_EQ(Joined("select group_code || '=' || user_code from sy_ath_groups_users order by 1"),
            "AB_STAFF=CLERK2,QV_CLERKS=CLERK2,QV_STAFF=CLERK2,sy_admins=SYSDBA");
}

TEST_F(SecurityDefinitionsTest, AFailedSaveChangesNothing) {
  Auth->DeleteGroup("QV_STAFF");
  // No such right is in the rights table, so the save fails when it has other changes to write as
  // well.
  Auth->SetGroupRightsByGroup("QV_CLERKS", TStringList{"QV_CLERKS=QV_No_Such_Right"});
  EXPECT_THROW(Auth->SaveAuthDefs(), std::exception);
  // qv_Staff is back in its stored case: neither its deletion nor any other part of the save
  // stayed.
  EXPECT_EQ(Joined("select group_code from sy_ath_groups order by 1"), "AB_STAFF,QV_CLERKS,qv_Staff,sy_admins");
  EXPECT_EQ(Joined("select right_code from sy_ath_groups_rights where group_code = 'QV_CLERKS'"), "QV_Cashier");
  // The edits stay, still marked, so that the save can be tried again.
  EXPECT_EQ(Auth->GroupsCDS.Locate("QV_STAFF"), nullptr);
  ASSERT_NE(Auth->GroupsCDS.Locate("QV_CLERKS"), nullptr);
  EXPECT_TRUE(Auth->GroupsCDS.Locate("QV_CLERKS")->IsChanged);
  // Only the bad link is mended; the deletion of QV_STAFF is still waiting and goes through with
  // this save.
  Auth->SetGroupRightsByGroup("QV_CLERKS", TStringList{"QV_CLERKS=QV_Void_Receipt"});
  Auth->SaveAuthDefs();
  EXPECT_EQ(Joined("select group_code from sy_ath_groups order by 1"), "AB_STAFF,QV_CLERKS,sy_admins");
  EXPECT_EQ(Joined("select right_code from sy_ath_groups_rights where group_code = 'QV_CLERKS'"), "QV_Void_Receipt");
}

}  // namespace
