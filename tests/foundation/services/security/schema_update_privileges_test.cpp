// A schema update's privileges are given in the transaction of the statement
// that completes it: an update whose privileges cannot be given changes
// nothing and says why.
#include <gtest/gtest.h>

#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/database/schema_manager_exception.h"
#include "foundation/services/options/ini_file.h"
#include "foundation/services/security/privilege_grant_run.h"
#include "support/foundation/services/temp_script_folder.h"
#include "users_of_one_database.h"

namespace {

// Runs an update of one script the way the program does, with the privilege checks hooked in, on a
// database that the base class makes. The test then reads the database to see whether the update
// and its privileges came in together or not at all.
class SchemaUpdatePrivilegesTest : public UsersOfOneDatabaseTest {
 protected:
  void SetUp() override {
    UsersOfOneDatabaseTest::SetUp();
    GivenAccounts({"QVUPDATER", "QVCLERK"});
    // The script section that Update fills and the row in sy_sch_revisions are both named after
    // this schema.
    AppOptions.WriteString("Schema Manager", "RootSchema", "vns");
  }

  // Opens the database as User through the revision manager with one
  // script, Statement, still to run, as the main window does when security
  // is on.
  void Update(const std::string& user, const std::string& statement) {
    // The options live as long as the test, so what an earlier case left in the section is cleared
    // before the script is entered again.
    AppOptions.EraseSection("vns Schema Manager");
    Scripts.Write("update.sql", statement + "#\n");
    AppOptions.WriteString("vns Schema Manager", "update.sql", "-1");
    TQorIbxDataModule module(AppOptions, UserOptions);
    module.SetScriptFolder(Scripts.Path());
    // The hooks have to be in place before Open, because Open runs the waiting script and with it
    // the check and the grants.
    module.OnCheckSchemaPrivileges = CheckSchemaUpdatePrivilegeGrants;
    module.OnApplySchemaPrivileges = ApplySchemaUpdatePrivilegeGrants;
    module.OnSchemaPrivilegesCommitted = NoteSchemaUpdateSessionsAfterCommit;
    TStringList params;
    params.Add("USERNAME=" + user);
    // On a server the owner logs in with the server's own password; the other accounts, and
    // everyone when there is no server, use the shared one.
    params.Add("PASSWORD=" + (user == Owner() && Server ? Server->login.password : Password));
    params.Add("DATABASENAME=" + (Server ? Server->DatabaseName(Path) : Path));
    module.Open(params);
  }

  // Declared before the two option files, which take their paths from it: members are built in
  // this order and destroyed in reverse.
  TTempScriptFolder Scripts;
  TIniFile AppOptions{Scripts / "app.ini"};
  TIniFile UserOptions{Scripts / "user.ini"};
};

TEST_F(SchemaUpdatePrivilegesTest, AnUpdateWhosePrivilegesCannotBeGivenChangesNothing) {
  NoteEngine();
  const std::string updater = Name("QVUPDATER");
  const std::string clerk = Name("QVCLERK");
  struct Case {
    const char* what;
    std::string user;
    std::vector<std::string> broken;  // what the grant run meets
    const char* said;                 // null: the update is applied
  } cases[] = {
      {"an updater who may not take away what others granted",
       updater,
       {},
       "Only SYSDBA may update your data: an update's privileges may need to take away what other users granted. "
       "Log in as SYSDBA to update your data."},
      // The grants' view is made again as the scripts left it first.
      {"the grants' view changed to a grant the engine refuses",
       Owner(),
       {"create or alter view SY_ATH_PRIVILEGE_GRANTS (SQL_LINE) as select cast('GRANT SELECT ON NO_SUCH_TABLE TO "
        "USER \"" +
        clerk + "\"' as varchar(200)) from rdb$database"},
       nullptr},
      {"a procedure of the scripts that cannot be made again",
       Owner(),
       {"alter procedure SY_WORK_LIST_NEW (WORK_KIND varchar(1)) returns (WORK_ID integer) as begin WORK_ID = 0; "
        "suspend; end",
        "drop exception E_WORK_LIST_KIND"},
       "E_WORK_LIST_KIND"},
      {"an update its privileges follow", Owner(), {}, nullptr},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a database of its own, tax-1.fdb to tax-4.fdb, so neither a broken object nor
    // an applied update reaches the next case.
    GivenDatabase("tax-" + std::to_string(++number) + ".fdb");
    // The revision starts at 0. The grant to public lets an updater who is not the owner read it,
    // and membership of QV_STAFF is what should let the clerk run the new procedure.
    Execute(Owner(), {"create table sy_sch_revisions (revision_name varchar(50) not null primary key, "
                      "revision_value integer not null)",
                      "grant select on sy_sch_revisions to public", "insert into sy_sch_revisions values ('vns', 0)",
                      "insert into SY_ATH_USERS values ('" + clerk + "', 'C', 'C')",
                      "insert into SY_ATH_GROUPS_USERS values ('QV_STAFF', '" + clerk + "')"});
    // The privileges are given once while all is whole, so a later failure comes from what the
    // case breaks.
    GrantAs(Owner());
    const std::string grantsView =
        "select rdb$view_source from rdb$relations where rdb$relation_name = 'SY_ATH_PRIVILEGE_GRANTS'";
    // Taken before the case breaks anything, to be compared with the view after the update.
    const std::vector<std::string> scriptsView = Column(grantsView);
    Execute(Owner(), c.broken);
    try {
      Update(c.user, "create procedure UPDATE_MADE as begin end");
      EXPECT_EQ(c.said, nullptr) << "the update went through";
    } catch (const TQorIbxSchemaManagerException& error) {
      // Fatal, because the search below cannot take a null text.
      ASSERT_NE(c.said, nullptr) << error.DetailText();
      EXPECT_EQ(error.ShortMessage(),
                "Your data was not updated: the privileges of the updated data could not be given as the users' "
                "groups and rights say.");
      EXPECT_NE(error.DetailText().find(c.said), std::string::npos) << error.DetailText();
    }
    // The revision and the procedure have to agree: 1 and 1 when applied, 0 and 0 when refused. A
    // refused update that left either behind would be half done.
    const bool applied = c.said == nullptr;
    EXPECT_EQ(Column("select revision_value from sy_sch_revisions where revision_name = 'vns'"),
              std::vector<std::string>{applied ? "1" : "0"});
    EXPECT_EQ(Column("select count(*) from rdb$procedures where rdb$procedure_name = 'UPDATE_MADE'"),
              std::vector<std::string>{applied ? "1" : "0"});
    if (applied) {
      EXPECT_TRUE(CanRun(clerk, "execute procedure UPDATE_MADE")) << "granted with the update";
    }
    // Holds for applied and refused updates alike; in the second case it shows that the update put
    // back the view that the case had replaced.
    EXPECT_EQ(Column(grantsView), scriptsView);
  }
}

}  // namespace
