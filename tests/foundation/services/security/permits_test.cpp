/*
 * Checks which permission checks pass for which users, and that program and database agree on
 * which rights may change data. The checks answer from the module that the global
 * QorIbxAuthDataModule points to, so a test connects as a user, builds a module on that
 * connection, sets the global and then calls them. PermitsTest compares whole sets of passed
 * names, so a check that wrongly passes fails the test as surely as one that wrongly refuses.
 * RightClassesTest gives each right in the database a user of its own and compares the class the
 * database computes with the table RightChangesData.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/services/security/permits.h"
#include "support/foundation/services/security_database.h"

namespace {

// The name is what the expected sets use; the function takes no arguments and answers for
// whichever module is current.
struct TNamedCheck {
  const char* name;
  bool (*check)();
};

const std::vector<TNamedCheck>& AllChecks() {
  // The last entry is a member function, so a lambda without captures wraps it to fit the plain
  // function pointer.
  static const std::vector<TNamedCheck> checks = {
      {"Copy_Report", Permits_Copy_Report},
      {"SplitTaxBill", Permits_SplitTaxBill},
      {"VoidReceipt", Permits_VoidReceipt},
      {"EditTaxBill", Permits_EditTaxBill},
      {"PayTaxBill", Permits_PayTaxBill},
      {"PayDenials", Permits_PayDenials},
      {"TaxRollSetup", Permits_TaxRollSetup},
      {"Import", Permits_Import},
      {"Export", Permits_Export},
      {"Public", Permits_Public},
      {"View", Permits_View},
      {"ResetTaxBill", Permits_ResetTaxBill},
      {"EditReports", Permits_EditReports},
      {"Setup", Permits_Setup},
      {"NamesEdit", Permits_NamesEdit},
      {"AddressEdit", Permits_AddressEdit},
      {"SysAdmin", Permits_SysAdmin},
      {"ViewSecuredNotes", Permits_ViewSecuredNotes},
      {"EditNotes", Permits_EditNotes},
      {"View_Secured_Images", Permits_View_Secured_Images},
      {"CreateTaxPeriods", Permits_CreateTaxPeriods},
      {"View_PayoffCalculator", Permits_View_PayoffCalculator},
      {"ParcelsIFTEdit", Permits_ParcelsIFTEdit},
      {"MPRPrint", Permits_MPRPrint},
      {"ReceiptPrint", Permits_ReceiptPrint},
      {"TBCPrint", Permits_TBCPrint},
      {"ViewReports", Permits_ViewReports},
      {"Name_View_AddDtl", Permits_Name_View_AddDtl},
      {"MTTCalc", Permits_MTTCalc},
      {"ParcelEdits", Permits_ParcelEdits},
      {"ViewTentValues", Permits_ViewTentValues},
      {"Manage_PA123_Names", Permits_Manage_PA123_Names},
      {"OnlyPublic", Permits_OnlyPublic},
      {"ViewSecuredNames", [] { return VNSAuthenticationRights().Permits_ViewSecuredNames(); }},
  };
  return checks;
}

// The answer depends on the module set at the time of the call; with none set, the result is
// empty.
std::set<std::string> Passed() {
  std::set<std::string> passed;
  for (const TNamedCheck& named : AllChecks())
    if (named.check()) passed.insert(named.name);
  return passed;
}

// Written out in full, so a new check that staff should pass has to be added here as well as to
// AllChecks.
const std::set<std::string> StaffChecks = {"SplitTaxBill",
                                           "VoidReceipt",
                                           "EditTaxBill",
                                           "PayTaxBill",
                                           "PayDenials",
                                           "Public",
                                           "View",
                                           "NamesEdit",
                                           "AddressEdit",
                                           "EditNotes",
                                           "View_PayoffCalculator",
                                           "MPRPrint",
                                           "ReceiptPrint",
                                           "TBCPrint",
                                           "ViewReports",
                                           "Name_View_AddDtl",
                                           "MTTCalc"};

// Built by subtraction: a check added to AllChecks is expected to pass for administrators unless
// it is named among the closed ones.
std::set<std::string> AdminChecks() {
  std::set<std::string> checks;
  for (const TNamedCheck& named : AllChecks()) checks.insert(named.name);
  // Belonging to the program's administrators group does not open these. SysAdmin passes for
  // SYSDBA in the test below, and OnlyPublic fails because administrators hold more than the
  // public right.
  for (const char* closed : {"SysAdmin", "ParcelEdits", "ViewTentValues", "Manage_PA123_Names", "OnlyPublic"})
    checks.erase(closed);
  return checks;
}

class PermitsTest : public SecurityDatabaseTest {
 protected:
  // Six users for six situations: the administrators, staff and public groups, the public group
  // plus one extra right (VIEWER and SETUP), and no group at all (NOBODY). SETUP's right is
  // spelled qv_setup on purpose, to show that a right matches whatever its case.
  void SetUp() override {
    Execute({
        "insert into sy_ath_users values ('ADMIN', 'Ada', 'Admin')",
        "insert into sy_ath_users values ('STAFF', 'Sam', 'Staff')",
        "insert into sy_ath_users values ('VISITOR', 'Val', 'Visitor')",
        "insert into sy_ath_users values ('VIEWER', 'Vic', 'Viewer')",
        "insert into sy_ath_users values ('SETUP', 'Sue', 'Setup')",
        "insert into sy_ath_users values ('NOBODY', 'Ned', 'Nobody')",
        "insert into sy_ath_groups_users values ('QV_ADMINS', 'ADMIN')",
        "insert into sy_ath_groups_users values ('QV_STAFF', 'STAFF')",
        "insert into sy_ath_groups_users values ('QV_PUBLIC', 'VISITOR')",
        "insert into sy_ath_groups_users values ('QV_PUBLIC', 'VIEWER')",
        "insert into sy_ath_groups_users values ('QV_PUBLIC', 'SETUP')",
        "insert into sy_ath_groups values ('QV_VIEWERS', 'Viewers')",
        "insert into sy_ath_groups_rights values ('QV_VIEWERS', 'QV_View')",
        "insert into sy_ath_groups_users values ('QV_VIEWERS', 'VIEWER')",
        "insert into sy_ath_rights values ('qv_setup', 'Set-up spelled in lower case')",
        "insert into sy_ath_groups values ('QV_SETUP', 'Set-up')",
        "insert into sy_ath_groups_rights values ('QV_SETUP', 'qv_setup')",
        "insert into sy_ath_groups_users values ('QV_SETUP', 'SETUP')",
    });
  }

  // The checks User passes while its rights module is the program's.
  std::set<std::string> PassedBy(const std::string& user) {
    auto connection = Connect(user);
    // Declared after the connection it uses, the module is destroyed before it. The checks run
    // while both still exist, because the return value is computed before the locals go.
    auto module = Module(*connection);
    QorIbxAuthDataModule = module.get();
    return Passed();
  }
};

TEST_F(PermitsTest, EachGroupOfTheProgramPassesItsChecks) {
  // One right beyond the public one is enough to lose OnlyPublic: VISITOR passes it, VIEWER and
  // SETUP do not.
  std::set<std::string> viewer = {"Public", "ViewReports", "View"};
  std::set<std::string> setup = {"Public", "ViewReports", "Setup"};
  struct Case {
    const char* user;
    std::set<std::string> passed;
  } cases[] = {
      {"ADMIN", AdminChecks()}, {"STAFF", StaffChecks}, {"VISITOR", {"Public", "ViewReports", "OnlyPublic"}},
      {"VIEWER", viewer},       {"SETUP", setup},       {"NOBODY", {}},
      {"SYSDBA", {"SysAdmin"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PassedBy(c.user), c.passed) << c.user;
  // PassedBy never resets the global, so this shows that destroying the module clears it and
  // leaves no dangling pointer.
  EXPECT_EQ(QorIbxAuthDataModule, nullptr) << "the module leaves with its database";
}

TEST_F(PermitsTest, WithNoDatabaseOpenEveryCheckAnswersFalse) {
  // Stops the test if an earlier one left a module behind, since the answers below would then come
  // from that user.
  ASSERT_EQ(QorIbxAuthDataModule, nullptr);
  EXPECT_EQ(Passed(), std::set<std::string>{});
  EXPECT_FALSE(Permits("sy_admin_auth"));
  EXPECT_FALSE(VNSAuthenticationRights().Permits_SysAdmin());
}

TEST_F(PermitsTest, TheSuitesOnlyPublicTestUsesItsProgramCode) {
  auto connection = Connect("VISITOR");
  auto module = Module(*connection);
  QorIbxAuthDataModule = module.get();
  // The same user gets two answers: the object from VNSAuthenticationRights refuses, while one
  // built with the code "QV" recognises his public right.
  EXPECT_FALSE(VNSAuthenticationRights().Permits_OnlyPublic()) << "the program's own object has no code";
  EXPECT_TRUE(TVNSAuthenticationRights("QV").Permits_OnlyPublic());
  auto setupConnection = Connect("SETUP");
  auto setupModule = Module(*setupConnection);
  // The global moves to the second user while the first module still exists, so the next answer is
  // about SETUP, who holds more than the public right.
  QorIbxAuthDataModule = setupModule.get();
  EXPECT_FALSE(TVNSAuthenticationRights("QV").Permits_OnlyPublic());
  // Reset while both modules are still alive, so the global points to neither as they are
  // destroyed.
  QorIbxAuthDataModule = nullptr;
}

}  // namespace

namespace {

// Every right of the program, as its check's guarded feature says: whether
// a user holding it may change data. The database's privileges follow the
// same class, so that the program never offers what the engine refuses.
const std::map<std::string, bool> RightChangesData = {
    {"QV_copyrpt_setup", true},
    {"QV_Split_Tax_Bill", true},
    {"QV_Void_Receipt", true},
    {"QV_Edit_Tax_Bill", true},
    {"QV_Pay_Tax_Bill", true},
    {"qv.denials_payment", true},
    {"QV_Tax_Roll_Setup", true},
    {"QV_Import", true},
    {"QV_Export", true},
    {"QV_Public", false},
    {"QV_View", true},
    {"QV_Reset_Tax_Bill", true},
    {"QV_Edit_Reports", true},
    {"QV_Setup", true},
    {"QV_Names_Edit", true},
    {"QV_Address_Edit", true},
    {"QV_View_Secured_Notes", false},
    {"QV_Manage_Notes", true},
    {"qv_view_secured_images", false},
    {"QV_Create_Tax_Period", true},
    {"QV_View_PayoffCalculator", false},
    {"QV_Parcels_IFTEdit", true},
    {"QV_MPR_PRINT", false},
    {"QV_RECEIPT_PRINT", false},
    {"QV_TBC_PRINT", false},
    {"QV_View_Reports", false},
    {"QV_name_view_adddtl", false},
    {"QV_mtt_calc", false},
    {"jx.name_view_secured", false},
};

class RightClassesTest : public SecurityDatabaseTest {};

TEST_F(RightClassesTest, EveryRightIsClassedAlikeByTheProgramAndByTheDatabase) {
  // The list is read from the database, so a right added there is tested without a change here.
  // The security administrators' right is left out because it has no entry in RightChangesData.
  const std::vector<std::string> rights =
      Column("select RIGHT_CODE from SY_ATH_RIGHTS where RIGHT_CODE <> 'sy_admin_auth' order by RIGHT_CODE");
  std::vector<std::string> setup;
  for (size_t i = 0; i < rights.size(); ++i) {
    const std::string user = "HOLDER" + std::to_string(i);
    const std::string group = "QV_HOLDERS" + std::to_string(i);
    // Holder i gets a group with QV_Public and right i, so his class depends on that one right.
    // The second grant is an "update or insert" because QV_Public is itself in the list, and a
    // plain insert would repeat the row above it.
    for (const std::string& sql :
         {"insert into sy_ath_users values ('" + user + "', 'Holder', 'Holder')",
          "insert into sy_ath_groups values ('" + group + "', 'Holders')",
          "insert into sy_ath_groups_rights values ('" + group + "', 'QV_Public')",
          "update or insert into sy_ath_groups_rights values ('" + group + "', '" + rights[i] + "')",
          "insert into sy_ath_groups_users values ('" + group + "', '" + user + "')"})
      setup.push_back(sql);
  }
  Execute(setup);
  for (size_t i = 0; i < rights.size(); ++i) {
    SCOPED_TRACE(rights[i]);
    const auto known = RightChangesData.find(rights[i]);
    // The assertion ends the test on an unknown right, which also keeps the lines below from
    // dereferencing the end iterator.
    ASSERT_NE(known, RightChangesData.end()) << "a right of the database that the program does not class";
    const std::string user = "HOLDER" + std::to_string(i);
    // W is the class of a user who may change data, R of one who may only look: the holder of
    // QV_Void_Receipt must come out as W, the holder of QV_MPR_PRINT as R.
    EXPECT_EQ(Column("select USER_CLASS from SY_ATH_USER_CLASSES where USER_NAME = '" + user + "'"),
              std::vector<std::string>{known->second ? "W" : "R"});
    // Just the look-only rights are tried in the program as well: holding one beside QV_Public
    // must not end the look-up-only state, as QV_View does for VIEWER above.
    if (!known->second) {
      auto connection = Connect(user);
      auto module = Module(*connection);
      QorIbxAuthDataModule = module.get();
      EXPECT_TRUE(Permits_OnlyPublic()) << "a look-only right keeps the screens look-up only";
      QorIbxAuthDataModule = nullptr;
    }
  }
  // The loop finds each database right in the table; equal sizes cover the other direction, an
  // entry in the table that the database no longer has.
  EXPECT_EQ(rights.size(), RightChangesData.size()) << "every right the program classes is in a new database";
}

}  // namespace
