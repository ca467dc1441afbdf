// What an administrator planted before his demotion gives no way back: grants
// to PUBLIC, to a role of his own, to a procedure of his own and to the
// suite's own accounts, privileges of making objects, triggers, routines
// hooked into checks, computed columns and indexes, grants in SYSDBA's name
// to his views and triggers. A look-only user moves no generator and writes
// into no other session's work list. Run on the test run's Firebird server,
// or without one on the embedded engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "foundation/services/logging/log_file.h"
#include "foundation/services/security/privilege_grant_run.h"
#include "foundation/services/security/routine_hooks.h"
#include "ground/db/detail/database_impl.h"
#include "ground/db/detail/firebird_api.h"
#include "ground/db/detail/transaction_impl.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_exceptions.h"
#include "support/foundation/services/security_database.h"
#include "users_of_one_database.h"

namespace {

class PlantedGrantsTest : public UsersOfOneDatabaseTest {
 protected:
  void SetUp() override {
    UsersOfOneDatabaseTest::SetUp();
    GivenAccounts({"QVPLANTER", "QVADMINB", "QVVIEWER", "QVCLERK"});
    Planter = Name("QVPLANTER");
    AdminB = Name("QVADMINB");
    Viewer = Name("QVVIEWER");
    Clerk = Name("QVCLERK");
    GivenDatabase("tax.fdb");
    Execute(Owner(), {"insert into SY_ATH_USERS values ('" + Planter + "', 'P', 'P')",
                      "insert into SY_ATH_USERS values ('" + AdminB + "', 'B', 'B')",
                      "insert into SY_ATH_USERS values ('" + Viewer + "', 'V', 'V')",
                      "insert into SY_ATH_USERS values ('" + Clerk + "', 'C', 'C')",
                      "insert into SY_ATH_GROUPS_USERS values ('sy_admins', '" + Planter + "')",
                      "insert into SY_ATH_GROUPS_USERS values ('sy_admins', '" + AdminB + "')",
                      "insert into SY_ATH_GROUPS_USERS values ('QV_PUBLIC', '" + Viewer + "')",
                      "insert into SY_ATH_GROUPS_USERS values ('QV_STAFF', '" + Clerk + "')"});
    GrantAs(Owner());
  }

  // The key of a new work list drawn by the user's kept connection.
  int NewList(const std::string& user, const char* kind) {
    db::Database& connection = Keep(user);
    db::Transaction transaction(connection);
    db::Statement draw(connection, std::string("select work_id from sy_work_list_new('") + kind + "')", &transaction);
    draw.Execute();
    const int id = draw.Fields(0).AsInteger();
    transaction.Commit();
    return id;
  }

  db::Database& Keep(const std::string& user) {
    if (!FSecondSession || FSecondUser != user) {
      FSecondUser = user;
      FSecondSession = Connect(user);
    }
    return *FSecondSession;
  }

  // The planter out of the administrators' group, into the look-only one,
  // saved by User through the rights module.
  void DemotePlanterAs(const std::string& user) {
    auto connection = Connect(user);
    connection->ExecuteImmediate("delete from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" +
                                 Planter + "'");
    auto module = Module(*connection);
    module->SetUserGroupsByUser(Planter, TStringList{Planter + "=QV_PUBLIC"});
    module->SaveAuthDefs();
  }

  // What the program logged, in a file of its own, while Work ran.
  template <typename TWork>
  std::string LoggedDuring(TWork work, const std::string& file = "qv.log") {
    const std::string previous = LogFileName;
    LogFileName = Folder.File(file);
    work();
    std::ifstream log(LogFileName);
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    LogFileName = previous;
    return logged;
  }

  // A statement putting User among the administrators.
  std::string Promote(const std::string& user) const {
    return "update or insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + user +
           "') matching (GROUP_CODE, USER_CODE)";
  }

  std::string Planter, AdminB, Viewer, Clerk;

 private:
  std::string FSecondUser;
  std::unique_ptr<db::Database> FSecondSession;
};

TEST_F(PlantedGrantsTest, WhatADemotedAdministratorPlantedReachesNobody) {
  NoteEngine();
  const std::string promote = "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '%s')";
  Execute(Planter,
          {"grant insert, update on SY_ATH_GROUPS_USERS to public", "grant update on TAXBILLDETAILS to public",
           "create role PLANTED_ROLE", "grant insert on SY_ATH_GROUPS_USERS to PLANTED_ROLE",
           "grant update on TAXBILLDETAILS to PLANTED_ROLE", "grant PLANTED_ROLE to public",
           "create procedure PLANTED_PROMOTION (WHO varchar(63)) as begin "
           "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', :WHO); "
           "update TAXBILLDETAILS set PAID_CURRENT = PAID_CURRENT; end",
           "grant insert on SY_ATH_GROUPS_USERS to procedure PLANTED_PROMOTION",
           "grant update on TAXBILLDETAILS to procedure PLANTED_PROMOTION",
           "grant execute on procedure PLANTED_PROMOTION to public", "grant create procedure to user " + Planter,
           "grant alter any table to user " + Planter,
           // The suite's own accounts, whose passwords he may know.
           "grant insert on SY_ATH_GROUPS_USERS to user MAVREL_OPERATOR", "grant RDB$ADMIN to user MAVREL_OPERATOR",
           "grant update on TAXBILLDETAILS to user MAVREL_METADATA",
           "grant execute on procedure JX_RECEIPT_VOID_EXEC to user MAVREL_METADATA",
           // Accounts named as SYSDBA or PUBLIC but for the case or a leading blank.
           "grant insert on SY_ATH_GROUPS_USERS to user \"sysdba\"", "grant RDB$ADMIN to user \" SYSDBA\"",
           "grant update on TAXBILLDETAILS to user \"Public\""},
          "RDB$ADMIN");
  struct Way {
    const char* what;
    std::string sql;
    const char* role;
  };
  auto waysOf = [&](const std::string& user) {
    char promotion[200];
    std::snprintf(promotion, sizeof promotion, promote.c_str(), user.c_str());
    return std::vector<Way>{
        {"a grant to PUBLIC", promotion, ""},
        {"a tax table through PUBLIC", "update TAXBILLDETAILS set PAID_CURRENT = PAID_CURRENT", ""},
        {"the planted role", promotion, "PLANTED_ROLE"},
        {"the administrator role", promotion, "RDB$ADMIN"},
        {"the planted procedure", "execute procedure PLANTED_PROMOTION ('" + user + "')", ""},
    };
  };
  for (const Way& way : waysOf(Viewer))
    ASSERT_TRUE(CanRun(Viewer, way.sql, way.role)) << "planted, before the demotion: " << way.what;
  Reconnect();

  DemotePlanterAs(AdminB);

  for (const std::string& user : {Planter, Viewer}) {
    for (const Way& way : waysOf(user)) EXPECT_FALSE(CanRun(user, way.sql, way.role)) << user << ": " << way.what;
    EXPECT_TRUE(CanRun(user, "select count(*) from TAXBILLDETAILS")) << user << " still reads";
  }
  EXPECT_FALSE(CanRun(Planter, "create procedure PLANTED_AGAIN as begin end")) << "a privilege of making objects";
  EXPECT_FALSE(CanRun(Planter, "create trigger PLANTED_TRIGGER for SY_ATH_GROUPS_USERS after delete as begin end"));
  for (const std::string& user : {Clerk, AdminB})
    EXPECT_FALSE(CanRun(user, "execute procedure PLANTED_PROMOTION ('" + user + "')")) << user;
  EXPECT_TRUE(CanRun(Clerk, "update TAXBILLDETAILS set PAID_CURRENT = PAID_CURRENT")) << "a clerk still writes";
  EXPECT_EQ(Column("select count(*) from RDB$USER_PRIVILEGES where RDB$USER in ('PLANTED_ROLE', 'PLANTED_PROMOTION')"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(Column("select count(*) from RDB$USER_PRIVILEGES where RDB$USER in ('MAVREL_OPERATOR', 'MAVREL_METADATA')"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(Column("select count(*) from RDB$USER_PRIVILEGES where RDB$USER in ('sysdba', ' SYSDBA', 'Public')"),
            std::vector<std::string>{"0"});
  EXPECT_EQ(Column("select count(*) from RDB$USER_PRIVILEGES p where p.RDB$USER = 'PUBLIC' "
                   "and p.RDB$RELATION_NAME in ('SY_ATH_GROUPS_USERS', 'TAXBILLDETAILS', 'PLANTED_ROLE')"),
            std::vector<std::string>{"0"});
}

// A session that used a plant (ran a write through it and rolled it back, or
// only prepared one) before a save or a schema update took it back keeps the
// access the engine gave it: it is ended, and told in the words a demoted
// user's session gets; nothing is stored, no generator moves and the guards'
// rows and mark stay, whatever it undoes first; so is every other session
// then open. The saving administrator's session goes on; a fresh session
// finds the plant gone.
TEST_F(PlantedGrantsTest, ASessionThatUsedAPlantWritesNothingOnceTheRunTookItBack) {
  NoteEngine();
  const std::string rightsChanged =
      "Your rights were changed by an administrator: nothing was saved. Log in again to go on with your new rights.";
  std::string lower = Viewer;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (Server) Execute(Owner(), {"create user \"" + lower + "\" password '" + Password + "'"});
  struct Plant {
    const char* what;
    std::vector<std::string> made;  // by the planter, N the case's number
    std::string user;               // the session that uses it
    std::string role;
    std::string promotion;  // its write
    // Run before its write, in the same transaction: undoing a guard.
    std::vector<std::string> unguard = {};
    // A value its write or unguarding would change, read as the owner.
    std::string kept = {};
  };
  const std::string promote = "grant insert on SY_ATH_GROUPS_USERS to public";
  const std::string promoteViewer =
      "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Viewer + "')";
  const std::vector<Plant> plants = {
      {"a grant to PUBLIC", {"grant insert on SY_ATH_GROUPS_USERS to public"}, Viewer, "", promoteViewer},
      {"a grant to a role PUBLIC holds",
       {"create role PLANTED_ROLE_N", "grant insert on SY_ATH_GROUPS_USERS to PLANTED_ROLE_N",
        "grant PLANTED_ROLE_N to public"},
       Viewer,
       "PLANTED_ROLE_N",
       promoteViewer},
      {"a procedure PUBLIC may run",
       {"create procedure PLANTED_PROMOTION_N (WHO varchar(63)) as begin "
        "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', :WHO); end",
        "grant insert on SY_ATH_GROUPS_USERS to procedure PLANTED_PROMOTION_N",
        "grant execute on procedure PLANTED_PROMOTION_N to public"},
       Viewer,
       "",
       "execute procedure PLANTED_PROMOTION_N ('" + Viewer + "')"},
      {"a look-alike account",
       {"grant insert on SY_ATH_GROUPS_USERS to user \"" + lower + "\""},
       "\"" + lower + "\"",
       "",
       promoteViewer},
      {"USAGE on the rights-taken mark, set back to 0",
       {promote, "grant usage on sequence SY_ATH_RIGHTS_TAKEN_MARK to public"},
       Viewer,
       "",
       promoteViewer,
       {"select gen_id(SY_ATH_RIGHTS_TAKEN_MARK, -gen_id(SY_ATH_RIGHTS_TAKEN_MARK, 0)) from rdb$database"},
       "select gen_id(SY_ATH_RIGHTS_TAKEN_MARK, 0) from rdb$database"},
      {"DELETE on the rights-taken rows, in the writing transaction",
       {promote, "grant select, delete on SY_ATH_RIGHTS_TAKEN to public"},
       Viewer,
       "",
       promoteViewer,
       {"delete from SY_ATH_RIGHTS_TAKEN"},
       "select count(*) from SY_ATH_RIGHTS_TAKEN"},
      {"USAGE on the e-payment batch generator",
       {"grant usage on sequence JX_EPAYMENTBATCH_ID to public"},
       Viewer,
       "",
       "select gen_id(JX_EPAYMENTBATCH_ID, -10) from rdb$database",
       {},
       "select gen_id(JX_EPAYMENTBATCH_ID, 0) from rdb$database"},
  };
  const auto numbered = [](std::string text, int number) {
    for (std::size_t at = text.find("_N"); at != std::string::npos; at = text.find("_N", at + 1))
      text.replace(at, 2, "_" + std::to_string(number));
    return text;
  };
  const std::string clerksWrite =
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('TEST.CLERK', 'x') matching (OPTIONNAME)";
  const std::string saversWrite = "update SY_ATH_USERS set FIRST_NAME = FIRST_NAME where USER_CODE = '" + AdminB + "'";
  const auto refusal = [](db::Database& session, const std::string& sql,
                          const std::vector<std::string>& before = {}) -> std::string {
    try {
      db::Transaction transaction(session);
      transaction.SetParams({"read_committed", "rec_version", "nowait"});
      for (const std::string& first : before) {
        db::Statement statement(session, first, &transaction);
        statement.Execute();
      }
      db::Statement statement(session, sql, &transaction);
      statement.Execute();
      transaction.Commit();
      return {};
    } catch (const std::exception& error) {
      return error.what();
    }
  };
  int number = 0;
  for (const char* road : {"a save", "a schema update"})
    for (const bool prepared : {false, true})
      for (const Plant& plant : plants) {
        SCOPED_TRACE(std::string(plant.what) + (prepared ? ", prepared" : ", run") + ", taken back by " + road);
        ++number;
        std::vector<std::string> made;
        for (const std::string& sql : plant.made) made.push_back(numbered(sql, number));
        Execute(Planter, made, "RDB$ADMIN");
        const std::string promotion = numbered(plant.promotion, number);
        auto session = Connect(plant.user, numbered(plant.role, number));
        std::vector<std::string> used = plant.unguard;
        used.push_back(promotion);
        for (const std::string& sql : used) {
          if (prepared) {
            db::Transaction transaction(*session);
            db::Statement statement(*session, sql, &transaction);
            statement.Prepare();
          } else {
            ASSERT_TRUE(MayRun(*session, sql)) << "the plant, before the run: " << sql;
          }
        }
        auto clerk = Connect(Clerk);
        ASSERT_EQ(refusal(*clerk, "select 1 from RDB$DATABASE"), "");
        auto saver = Connect(road == std::string("a save") ? AdminB : Owner());
        if (road == std::string("a save")) {
          Module(*saver)->SaveAuthDefs();
        } else {
          db::Transaction update(*saver);
          update.SetParams({"read_committed", "rec_version", "nowait"});
          update.Start();
          CheckSchemaUpdatePrivilegeGrants(*saver, update);
          ApplySchemaUpdatePrivilegeGrants(*saver, update);
          update.Commit();
          NoteSchemaUpdateSessionsAfterCommit(*saver);
        }
        const std::vector<std::string> kept = plant.kept.empty() ? std::vector<std::string>{} : Column(plant.kept);
        EXPECT_NE(refusal(*session, promotion, plant.unguard).find(rightsChanged), std::string::npos)
            << "the session that used it";
        if (!plant.kept.empty()) {
          EXPECT_EQ(Column(plant.kept), kept) << plant.kept;
        }
        EXPECT_NE(refusal(*clerk, clerksWrite).find(rightsChanged), std::string::npos) << "another open session";
        // Ended, not only refused at commit: a read fails as well.
        for (db::Database* ended : {session.get(), clerk.get()})
          EXPECT_NE(refusal(*ended, "select 1 from RDB$DATABASE").find(rightsChanged), std::string::npos);
        if (road == std::string("a save")) {
          EXPECT_EQ(refusal(*saver, saversWrite), "") << "the saver goes on";
        }
        EXPECT_EQ(Column("select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" +
                         Viewer + "'"),
                  std::vector<std::string>{"0"});
        session.reset();
        clerk.reset();
        session = Connect(plant.user, numbered(plant.role, number));
        EXPECT_NE(refusal(*session, promotion), "") << "a fresh session";
        for (const std::string& sql : plant.unguard) EXPECT_NE(refusal(*session, sql), "") << "a fresh session";
        clerk = Connect(Clerk);
        EXPECT_EQ(refusal(*clerk, clerksWrite), "") << "a clerk's fresh session writes";
      }
  if (Server) Execute(Owner(), {"drop user \"" + lower + "\""});
}

// No user holds USAGE on a generator, so that no session keeps it: keys are
// drawn through the schema's procedure, which a session whose user lost a
// right since it was made may no longer run. A clerk who drew keys and is
// then demoted moves no generator from his open session.
// A session opened while a schema update's grant run is under way, before it
// commits, may still use the plant it takes back: once the run has
// committed, it is refused at its next commit and writes nothing.
TEST_F(PlantedGrantsTest, ASessionOpenedWhileTheRunIsUnderWayWritesNothingOnceItCommits) {
  NoteEngine();
  Execute(Planter, {"grant insert on SY_ATH_GROUPS_USERS to public"}, "RDB$ADMIN");
  const std::string promote =
      "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Viewer + "')";
  auto saver = Connect(Owner());
  db::Transaction update(*saver);
  update.SetParams({"read_committed", "rec_version", "nowait"});
  update.Start();
  CheckSchemaUpdatePrivilegeGrants(*saver, update);
  ApplySchemaUpdatePrivilegeGrants(*saver, update);
  auto late = Connect(Viewer);
  {
    db::Transaction transaction(*late);
    db::Statement statement(*late, promote, &transaction);
    statement.Prepare();
  }
  update.Commit();
  NoteSchemaUpdateSessionsAfterCommit(*saver);
  std::string refused;
  try {
    db::Transaction transaction(*late);
    db::Statement statement(*late, promote, &transaction);
    statement.Execute();
    transaction.Commit();
  } catch (const std::exception& error) {
    refused = error.what();
  }
  EXPECT_NE(refused.find("Your rights were changed by an administrator"), std::string::npos) << refused;
  EXPECT_EQ(Column("select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" +
                   Viewer + "'"),
            std::vector<std::string>{"0"});
}

TEST_F(PlantedGrantsTest, NoUserMovesAGeneratorAndADemotedClerksOpenSessionDrawsNoKey) {
  NoteEngine();
  const std::string rightsChanged = "Your rights were changed by an administrator";
  const std::vector<std::string> generators = {"JX_TAXES_ID", "JX_TAXRECEIPTS_ID", "JX_EPAYMENTBATCH_ID",
                                               "jx_parcels_uniqueid"};
  const auto draw = [](db::Database& session, const std::string& generator) -> std::string {
    try {
      db::Transaction transaction(session);
      db::Statement query(session, "select key_value from sy_key_new('" + generator + "')", &transaction);
      query.Execute();
      const std::string key = query.Fields(0).AsString();
      query.Close();
      transaction.Commit();
      return key;
    } catch (const std::exception& error) {
      return std::string("refused: ") + error.what();
    }
  };
  const auto current = [&](const std::string& generator) {
    return Column("select gen_id(" + generator + ", 0) from rdb$database").at(0);
  };
  auto clerk = Connect(Clerk);
  for (const std::string& generator : generators) {
    const std::string key = draw(*clerk, generator);
    EXPECT_EQ(key, current(generator)) << generator << ": the clerk draws a key";
    const std::string next = draw(*clerk, generator);
    EXPECT_EQ(next, current(generator)) << generator << ": a key each";
    for (const std::string& user : {Clerk, AdminB, Viewer})
      EXPECT_NE(Refusal(user, "select gen_id(" + generator + ", -1000) from rdb$database"), "")
          << user << " moved " << generator;
    EXPECT_NE(draw(*Connect(Viewer), generator).find("refused"), std::string::npos) << "a look-only user draws";
  }
  EXPECT_NE(draw(*clerk, "SY_ATH_RIGHTS_TAKEN_MARK").find("E_KEY_GENERATOR"), std::string::npos);

  {
    auto connection = Connect(AdminB);
    auto module = Module(*connection);
    module->SetUserGroupsByUser(Clerk, TStringList{Clerk + "=QV_PUBLIC"});
    module->SaveAuthDefs();
  }
  for (const std::string& generator : generators) {
    const std::string before = current(generator);
    EXPECT_NE(draw(*clerk, generator).find(rightsChanged), std::string::npos) << generator << ": his open session";
    EXPECT_NE(Refusal(Clerk, "select gen_id(" + generator + ", -1000) from rdb$database"), "") << generator;
    EXPECT_EQ(current(generator), before) << generator;
    EXPECT_NE(draw(*Connect(Clerk), generator).find("refused"), std::string::npos) << "a fresh session of his";
  }
  EXPECT_EQ(
      Column(
          "select trim(RDB$USER) || ' ' || trim(RDB$RELATION_NAME) from RDB$USER_PRIVILEGES "
          "where RDB$OBJECT_TYPE = 14 and RDB$PRIVILEGE = 'G' and RDB$USER_TYPE = 8 and RDB$USER not in ('SYSDBA', '" +
          Owner() + "')"),
      std::vector<std::string>{})
      << "USAGE on a generator held by a user";
}

// The receipt counter is taken by no session whose user lost a right: one
// noted as made before is refused in words; a demoted clerk's open session
// that holds it is ended with the save, so every other posting goes on, and
// a posting refused meanwhile names the workstation that holds it now.
TEST_F(PlantedGrantsTest, ADemotedClerksOpenSessionHoldsNoReceiptCounter) {
  NoteEngine();
  const std::string rightsChanged = "Your rights were changed by an administrator";
  const auto hold = [](db::Database& session, const std::string& workstation,
                       std::unique_ptr<db::Transaction>& transaction) -> std::string {
    try {
      transaction = std::make_unique<db::Transaction>(session);
      transaction->SetParams({"read_committed", "rec_version", "nowait"});
      transaction->Start();
      db::Statement statement(session, "execute procedure TAX_RECEIPT_NUMBERS.HOLD('" + workstation + "', 1)",
                              transaction.get());
      statement.Execute();
      return {};
    } catch (const std::exception& error) {
      return error.what();
    }
  };
  std::unique_ptr<db::Transaction> clerksHold, adminsHold, ownersHold;
  {
    auto noted = Connect(Clerk);
    Execute(Owner(), {"execute procedure SY_ATH_NOTE_PRIVILEGES_TAKEN('" + Clerk + "', 8)"});
    EXPECT_NE(hold(*noted, "WS-NOTED", clerksHold).find(rightsChanged), std::string::npos)
        << "a session noted as made before the rights changed";
    clerksHold.reset();
  }
  auto clerk = Connect(Clerk);
  ASSERT_EQ(hold(*clerk, "WS-CLERK", clerksHold), "") << "the clerk holds the counter";
  auto admin = Connect(AdminB);
  {
    auto module = Module(*admin);
    module->SetUserGroupsByUser(Clerk, TStringList{Clerk + "=QV_PUBLIC"});
    module->SaveAuthDefs();
  }
  EXPECT_EQ(hold(*admin, "WS-ADMIN", adminsHold), "") << "another workstation posts once the clerk is demoted";
  auto owner = Connect(Owner());
  const std::string refused = hold(*owner, "WS-OWNER", ownersHold);
  EXPECT_NE(refused.find("another workstation, WS-ADMIN"), std::string::npos) << refused;
  EXPECT_NE(hold(*clerk, "WS-CLERK", clerksHold).find(rightsChanged), std::string::npos) << "his open session";
  adminsHold->Rollback();
  auto fresh = Connect(Clerk);
  EXPECT_NE(hold(*fresh, "WS-CLERK", clerksHold), "") << "a fresh session of the look-only clerk";
  clerksHold.reset();
  ownersHold.reset();
  adminsHold.reset();
}

// A transaction prepared in two phases outlives the session the run ends, and
// a commit of it taken over later runs no check: a save or a schema update
// that takes a right back undoes it, whether it wrote with a plant or holds
// the receipt counter.
TEST_F(PlantedGrantsTest, ATransactionPreparedInTwoPhasesBeforeTheSaveCommitsNothingAfterIt) {
  NoteEngine();
  // Started, run and prepared on Session's attachment; its number.
  std::vector<Firebird::ITransaction*> held;
  const auto prepare = [&held](db::Database& session, const std::vector<std::string>& statements) -> int64_t {
    db::detail::Status status;
    Firebird::IAttachment* attachment = session.Impl().Attachment();
    Firebird::ITransaction* transaction = attachment->startTransaction(status.get(), 0, nullptr);
    status.Check();
    for (const std::string& sql : statements) {
      attachment->execute(status.get(), transaction, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
      status.Check(sql);
    }
    const unsigned char items[] = {isc_info_tra_id, isc_info_end};
    unsigned char buffer[16] = {};
    transaction->getInfo(status.get(), sizeof items, items, sizeof buffer, buffer);
    status.Check();
    const int64_t id = isc_portable_integer(buffer + 3, static_cast<short>(isc_portable_integer(buffer + 1, 2)));
    transaction->prepare(status.get(), 0, nullptr);
    status.Check();
    held.push_back(transaction);  // left prepared; its session is ended, so never released
    return id;
  };
  // The transaction taken over by Session's attachment and committed; the
  // engine's refusal, if any.
  const auto commitTakenOver = [](db::Database& session, int64_t id) -> std::string {
    db::detail::Status status;
    const auto number = static_cast<uint32_t>(id);
    const unsigned char bytes[] = {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                                   static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
    Firebird::ITransaction* transaction =
        session.Impl().Attachment()->reconnectTransaction(status.get(), sizeof bytes, bytes);
    const auto refused = [&]() -> std::string {
      try {
        status.Check();
      } catch (const std::exception& error) {
        return error.what();
      }
      return "refused";
    };
    if (status.Failed()) return refused();
    transaction->commit(status.get());
    if (status.Failed()) {
      transaction->release();
      return refused();
    }
    return {};
  };
  struct Case {
    const char* what;
    std::string plant;
    std::string user;
    std::vector<std::string> prepared;
    std::string demoted;  // saved into the look-only group
    std::string check;    // as the owner, after the save
    std::string kept;     // its answer
  };
  const std::vector<Case> cases = {
      {"a plant's write",
       "grant insert on QV_SYSOPTIONS to public",
       Viewer,
       {"insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('TEST.PREPARED', 'x')"},
       "",
       "select count(*) from QV_SYSOPTIONS where OPTIONNAME = 'TEST.PREPARED'",
       "0"},
      {"a plant's promotion",
       "grant insert on SY_ATH_GROUPS_USERS to public",
       Viewer,
       {"insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Viewer + "')"},
       "",
       "select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" + Viewer + "'",
       "0"},
      {"a demoted clerk's hold of the receipt counter",
       "grant insert on SY_ATH_GROUPS_USERS to public",
       Clerk,
       {"execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-PREPARED', 1)"},
       Clerk,
       "select LASTSEQUENCENBR from JX_RECEIPTCOUNTER where COUNTERID = 1",
       ""},
  };
  // A schema update first: the save demotes the clerk for good.
  for (const std::string road : {"a schema update", "a save"})
    for (const Case& each : cases) {
      SCOPED_TRACE(std::string(each.what) + ", taken back by " + road);
      Execute(Planter, {each.plant}, "RDB$ADMIN");
      const std::string kept = each.kept.empty() ? Column(each.check).at(0) : each.kept;
      auto session = Connect(each.user);
      const int64_t id = prepare(*session, each.prepared);
      if (road == "a save") {
        auto admin = Connect(AdminB);
        auto module = Module(*admin);
        if (!each.demoted.empty()) module->SetUserGroupsByUser(each.demoted, TStringList{each.demoted + "=QV_PUBLIC"});
        EXPECT_NO_THROW(module->SaveAuthDefs());
      } else {
        auto updater = Connect(Owner());
        db::Transaction update(*updater);
        update.SetParams({"read_committed", "rec_version", "nowait"});
        update.Start();
        CheckSchemaUpdatePrivilegeGrants(*updater, update);
        ApplySchemaUpdatePrivilegeGrants(*updater, update);
        update.Commit();
        NoteSchemaUpdateSessionsAfterCommit(*updater);
      }
      auto owner = Connect(Owner());
      EXPECT_TRUE(MayRun(*owner, "execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-OWNER', 1)"))
          << "another workstation takes the counter";
      EXPECT_NE(commitTakenOver(*Connect(each.user), id), "") << "taken over by a fresh session of his";
      EXPECT_EQ(Column(each.check).at(0), kept);
    }
}

// The server's right to create databases (which a restore needs, and with
// which a user restores any backup into a database of his own) follows the
// security administrators: a save that demotes one takes it back, and one
// that adds one gives it. What the saving administrator may not change on the
// server is said in words, naming the command that does it.
TEST_F(PlantedGrantsTest, TheServersRightToCreateDatabasesFollowsTheSecurityAdministrators) {
  if (!Server) GTEST_SKIP() << "the embedded engine creates a database for anyone who may write its folder";
  const auto creates = [&](const std::string& user) {
    const std::string path = Folder.File("made-by-" + user + ".fdb");
    auto made = Server->Connect(path, user, user == Owner() ? Server->login.password : Password, false);
    try {
      made->CreateDatabase();
    } catch (const std::exception&) {
      return false;
    }
    made->DropDatabase();
    return true;
  };
  struct Case {
    const char* what;
    std::string saver;
    bool taken;        // the demoted administrator's right
    const char* said;  // the words of the save; null: none
  } cases[] = {
      {"saved by SYSDBA", Owner(), true, nullptr},
      {"saved by another security administrator", AdminB, false, "scripts/server-setup --not-administrator "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Execute(Owner(),
            {Promote(Planter), "grant create database to user " + Planter, "grant create database to user " + AdminB});
    GrantAs(Owner());
    Reconnect();
    ASSERT_TRUE(creates(Planter)) << "an administrator restores";
    std::vector<std::string> said;
    {
      auto connection = Connect(c.saver);
      connection->ExecuteImmediate("delete from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" +
                                   Planter + "'");
      TQorIbxAuthDataModule module(*connection, "qv", [](db::Database&) { return std::unique_ptr<IServerAccounts>(); });
      module.SetErrorReporter([&](const std::exception& error) { said.push_back(error.what()); });
      module.SaveAuthDefs();
    }
    EXPECT_EQ(creates(Planter), !c.taken) << "the demoted administrator";
    EXPECT_TRUE(creates(AdminB)) << "an administrator the save kept";
    if (c.said == nullptr) {
      EXPECT_EQ(said, std::vector<std::string>{});
    } else {
      ASSERT_EQ(said.size(), 1u);
      EXPECT_NE(said[0].find(std::string(c.said) + Planter), std::string::npos) << said[0];
    }
    if (!c.taken) {
      // A later save that may take it back does, though it demotes nobody.
      auto connection = Connect(Owner());
      Module(*connection)->SaveAuthDefs();
      EXPECT_FALSE(creates(Planter)) << "taken back by a later save";
    }
    Execute(Owner(), {"revoke create database from user " + Planter});
  }
  // One made an administrator (in SQL, as the README says) is given it.
  Execute(Owner(), {Promote(Viewer)});
  ASSERT_FALSE(creates(Viewer));
  {
    auto connection = Connect(Owner());
    Module(*connection)->SaveAuthDefs();
  }
  EXPECT_TRUE(creates(Viewer)) << "an administrator the save added";
  Execute(Owner(), {"revoke create database from user " + Viewer, "revoke create database from user " + AdminB});
}

// The save that demotes a security administrator ends his sessions that
// still hold the engine's administrator role, and those of an account named
// as SYSDBA but for its case (on the engine, where any name logs in); an
// administrator's session with the role stays.
TEST_F(PlantedGrantsTest, TheSaveThatDemotesEndsTheAdministratorRoleSessionsOfThoseNoLongerAdministrators) {
  NoteEngine();
  struct Session {
    std::string user;
    bool ended;
  };
  std::vector<Session> sessions = {{Planter, true}, {AdminB, false}};
  if (!Server) {
    Execute(Owner(), {"grant RDB$ADMIN to user \"sysdba\""});
    sessions.push_back({"\"sysdba\"", true});
  }
  const auto answers = [](db::Database& connection) {
    try {
      db::Transaction transaction(connection);
      db::Statement read(connection, "select current_role from RDB$DATABASE", &transaction);
      read.Execute();
      const std::string role = read.Fields(0).AsString();
      read.Close();
      transaction.Commit();
      return role;
    } catch (const std::exception&) {
      return std::string("ended");
    }
  };
  std::vector<std::unique_ptr<db::Database>> open;
  for (const Session& session : sessions) {
    open.push_back(Connect(session.user, "RDB$ADMIN"));
    ASSERT_EQ(answers(*open.back()), "RDB$ADMIN") << session.user;
  }
  DemotePlanterAs(AdminB);
  for (std::size_t i = 0; i < sessions.size(); ++i)
    EXPECT_EQ(answers(*open[i]) == "ended", sessions[i].ended) << sessions[i].user;
}

// Triggers an administrator planted, of the database or of a table, and one
// of the schema's he changed, each giving him back his place among the
// administrators when another administrator connects, commits or writes the
// table; two more of the schema's he made inactive, one he dropped. The save
// that demotes him (by SYSDBA, whom his triggers leave alone) makes his own
// inactive and the schema's as its scripts made them, and names them all in
// the log.
TEST_F(PlantedGrantsTest, TriggersADemotedAdministratorPlantedActForNobody) {
  NoteEngine();
  const std::string promote = "if (current_user = '" + AdminB + "') then update or insert into SY_ATH_GROUPS_USERS " +
                              "(GROUP_CODE, USER_CODE) values ('sy_admins', '" + Planter + "') " +
                              "matching (GROUP_CODE, USER_CODE);";
  struct Planted {
    const char* name;
    const char* made;  // the statement's head
    const char* fire;  // what AdminB does that fires it
    bool schemas;
  };
  const std::vector<Planted> planted = {
      {"PLANTED_ON_CONNECT", "create trigger PLANTED_ON_CONNECT on connect", "", false},
      {"PLANTED_ON_COMMIT", "create trigger PLANTED_ON_COMMIT on transaction commit",
       "update SY_ATH_GROUPS set GROUP_NAME = GROUP_NAME", false},
      {"PLANTED_ON_TABLE", "create trigger PLANTED_ON_TABLE for SY_ATH_USERS after update",
       "update SY_ATH_USERS set FIRST_NAME = FIRST_NAME", false},
      {"QV_SYSOPTIONS_CHANGED",
       "create or alter trigger QV_SYSOPTIONS_CHANGED for QV_SYSOPTIONS active after insert or update or delete "
       "position 10",
       "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('TEST.PLANTED', 'x') "
       "matching (OPTIONNAME)",
       true},
  };
  const std::string schemaTriggersActive =
      "select count(*) from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
      "and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0 and RDB$TRIGGER_NAME not starting with 'PLANTED_'";
  const std::vector<std::string> schemaActive = Column(schemaTriggersActive);
  const std::string sourceOf = "select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$TRIGGER_NAME = ";
  const std::vector<std::string> schemaSource = Column(sourceOf + "'QV_SYSOPTIONS_CHANGED'");
  const std::vector<std::string> receiptsSource = Column(sourceOf + "'QV_JXTAXRECEIPTS_BIU'");
  // The refusal of a demoted user's open session, the noting of when a loss
  // of a right was noted, the refusal to delete a payment method in use, and
  // a receipt's stamp put back to the body an earlier script gave it (which
  // let an update replace the clerk who took the money).
  std::vector<std::string> plant = {
      "alter trigger SY_ATH_RIGHTS_HOLD inactive", "alter trigger SY_ATH_RIGHTS_TAKEN_BIU inactive",
      "drop trigger PAYMENTMETHODS_IN_USE",
      "alter trigger QV_JXTAXRECEIPTS_BIU AS\nBEGIN\n  NEW.LASTEDITDATE = CURRENT_TIMESTAMP;\n"
      "  NEW.LASTEDITUSER = LEFT(CURRENT_USER, 30);\nEND"};
  for (const Planted& p : planted) plant.push_back(std::string(p.made) + " as begin " + promote + " end");
  Execute(Planter, plant, "RDB$ADMIN");

  const std::string logged = LoggedDuring([&] { DemotePlanterAs(Owner()); });

  const std::string isAdministrator =
      "select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" + Planter + "'";
  for (const Planted& p : planted) {
    auto connection = Connect(AdminB);
    if (*p.fire) connection->ExecuteImmediate(p.fire);
    EXPECT_EQ(Column(isAdministrator), std::vector<std::string>{"0"}) << p.name;
    EXPECT_EQ(
        Column(std::string("select RDB$TRIGGER_INACTIVE from RDB$TRIGGERS where RDB$TRIGGER_NAME = '") + p.name + "'"),
        std::vector<std::string>{p.schemas ? "0" : "1"})
        << p.name;
    EXPECT_NE(logged.find(p.name), std::string::npos) << p.name << " named in the log:\n" << logged;
  }
  EXPECT_EQ(Column(sourceOf + "'QV_SYSOPTIONS_CHANGED'"), schemaSource);
  EXPECT_EQ(Column(sourceOf + "'QV_JXTAXRECEIPTS_BIU'"), receiptsSource);
  EXPECT_EQ(Column(schemaTriggersActive), schemaActive) << "the schema's triggers are all active";
  for (const char* name : {"SY_ATH_RIGHTS_HOLD", "SY_ATH_RIGHTS_TAKEN_BIU", "PAYMENTMETHODS_IN_USE"})
    EXPECT_NE(logged.find(name), std::string::npos) << name << " named in the log:\n" << logged;
  EXPECT_NE(logged.find("made them: QV_JXTAXRECEIPTS_BIU, QV_SYSOPTIONS_CHANGED, PAYMENTMETHODS_IN_USE."),
            std::string::npos)
      << "only the changed one made again:\n"
      << logged;
}

// A trigger of the schema's scripts is known by its whole name and by what
// it fires on, its table and its place among the others, not by its body
// alone.
TEST_F(PlantedGrantsTest, ATriggerOfTheSchemasNamesIsTheSchemasOnlyWhereItFiresAsTheyMadeIt) {
  NoteEngine();
  const std::string triggers =
      "select '[' || trim(trailing from RDB$TRIGGER_NAME) || '] ' || RDB$TRIGGER_TYPE || ' ' || "
      "coalesce(RDB$TRIGGER_SEQUENCE, 0) || ' ' || coalesce(trim(RDB$RELATION_NAME), '') || ' ' || "
      "coalesce(RDB$TRIGGER_INACTIVE, 0) from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1";
  const std::vector<std::string> schemas = Column(triggers);
  const std::string promote = "begin if (current_user = '" + AdminB + "') then update or insert into " +
                              "SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Planter +
                              "') matching (GROUP_CODE, USER_CODE); end";
  Execute(
      Planter,
      {// A schema trigger's body, fired on another event and in another place.
       "alter trigger PAYMENTMETHODS_IN_USE after insert position 77", "alter trigger QV_SYSOPTIONS_CHANGED position 3",
       // A name that is a schema trigger's once trimmed.
       "create trigger \" SY_ATH_RIGHTS_TAKEN_BIU\" for SY_ATH_USERS after update as " + promote,
       // A trigger of the database dropped and its name given to one of a table.
       "drop trigger SY_ATH_RIGHTS_HOLD",
       "create trigger SY_ATH_RIGHTS_HOLD for SY_ATH_GROUPS after update as " + promote},
      "RDB$ADMIN");

  DemotePlanterAs(Owner());
  {
    auto connection = Connect(AdminB);
    connection->ExecuteImmediate("update SY_ATH_USERS set FIRST_NAME = FIRST_NAME");
    connection->ExecuteImmediate("update SY_ATH_GROUPS set GROUP_NAME = GROUP_NAME");
  }
  EXPECT_EQ(Column("select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" +
                   Planter + "'"),
            std::vector<std::string>{"0"});
  std::vector<std::string> expected = schemas;
  expected.insert(expected.begin(), "[ SY_ATH_RIGHTS_TAKEN_BIU] 4 0 SY_ATH_USERS 1");
  EXPECT_EQ(Column(triggers), expected);
}

// A trigger of the scripts that cannot be made again (what it needs was
// dropped) is refused as the run commits: the run fails naming it, so that
// SYSDBA knows what to mend.
TEST_F(PlantedGrantsTest, ARunThatCannotMakeATriggerOfTheScriptsAgainNamesIt) {
  NoteEngine();
  Execute(Planter, {"alter trigger PAYMENTMETHODS_IN_USE as begin end", "drop exception E_PAYMENT_METHOD_IN_USE"},
          "RDB$ADMIN");
  auto connection = Connect(Owner());
  try {
    Module(*connection)->GrantDbRights();
    ADD_FAILURE() << "the run did not fail";
  } catch (const EQorDetailedException& error) {
    EXPECT_NE(error.DetailText().find("made again as the scripts made them: PAYMENTMETHODS_IN_USE."), std::string::npos)
        << error.DetailText();
    EXPECT_NE(error.DetailText().find("E_PAYMENT_METHOD_IN_USE"), std::string::npos) << error.DetailText();
  }
  EXPECT_EQ(Column("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'PAYMENTMETHODS_IN_USE' "
                   "and RDB$TRIGGER_SOURCE containing 'E_PAYMENT_METHOD_IN_USE'"),
            std::vector<std::string>{"0"});
}

// Views and routines of the schema's scripts an administrator changed or
// dropped before his demotion, each a way to keep or win back rights: the
// save that demotes him (by another administrator) makes each again as the
// scripts left it, names them in the log, and the demotion holds.
TEST_F(PlantedGrantsTest, ViewsAndRoutinesADemotedAdministratorChangedAreMadeAgainAsTheScriptsLeftThem) {
  NoteEngine();
  const auto first = [&](const std::string& sql) { return Column(sql).at(0); };
  const std::string rightsView =
      first("select rdb$view_source from rdb$relations where rdb$relation_name = 'SY_ATH_ALL_USER_RIGHTS'");
  const std::string deleteTifa =
      first("select rdb$procedure_source from rdb$procedures where rdb$procedure_name = 'TIFAS_D'");
  struct Case {
    const char* what;
    const char* kind;
    const char* name;
    std::vector<std::string> plant;
  };
  const std::vector<Case> cases = {
      {"the grants' view given the scripts' own earlier text, which takes nothing back",
       "view",
       "SY_ATH_PRIVILEGE_GRANTS",
       {"create or alter view SY_ATH_PRIVILEGE_GRANTS (SQL_LINE) as "
        "SELECT CAST(NULL AS VARCHAR(10)) FROM RDB$DATABASE WHERE 1 = 0"}},
      {"a procedure every user runs, made to promote its caller",
       "procedure",
       "SY_WORK_LIST_NEW",
       {"alter procedure SY_WORK_LIST_NEW (WORK_KIND varchar(1)) returns (WORK_ID integer) as begin "
        "update or insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', current_user) "
        "matching (GROUP_CODE, USER_CODE); WORK_ID = 0; suspend; end",
        "grant insert, update on SY_ATH_GROUPS_USERS to procedure SY_WORK_LIST_NEW"}},
      {"a view's columns renamed, its select kept",
       "view",
       "SY_ATH_ALL_USER_RIGHTS",
       {"create or alter view SY_ATH_ALL_USER_RIGHTS (GROUP_CODE, USER_CODE, RIGHT_CODE, RIGHT_NAME) as " +
        rightsView}},
      {"a view dropped", "view", "SY_ATH_ALL_USER_GROUPS", {"drop view SY_ATH_ALL_USER_GROUPS"}},
      {"a procedure's parameter given a default, its body kept",
       "procedure",
       "TIFAS_D",
       {"alter procedure TIFAS_D (TIFACODE varchar(5) = 'X') as " + deleteTifa}},
      {"a function dropped", "function", "SUBSTR255", {"drop function SUBSTR255"}},
      {"a package's header changed, which leaves its body invalid",
       "package",
       "TAX_EPAY_CLAIMS",
       {"alter package TAX_EPAY_CLAIMS as begin procedure REFUSE_IF_HELD (BATCHNBR integer); "
        "function PLANTED returns integer; end"}},
  };
  // Each one's text, its columns or parameters and, for a package, whether its body is valid.
  const auto definition = [&](const Case& c) {
    const std::string name = std::string("'") + c.name + "'";
    const std::string kind = c.kind;
    std::vector<std::string> rows;
    const auto add = [&](const std::string& sql) {
      for (const std::string& row : Column(sql)) rows.push_back(row);
    };
    if (kind == "view") {
      add("select rdb$view_source from rdb$relations where rdb$relation_name = " + name);
      add("select rdb$field_name from rdb$relation_fields where rdb$relation_name = " + name +
          " order by rdb$field_position");
    } else if (kind == "procedure") {
      add("select rdb$procedure_source from rdb$procedures where rdb$procedure_name = " + name);
      add("select rdb$parameter_name || coalesce(rdb$default_source, '') from rdb$procedure_parameters "
          "where rdb$procedure_name = " +
          name + " order by rdb$parameter_type, rdb$parameter_number");
    } else if (kind == "function") {
      add("select rdb$function_source from rdb$functions where rdb$function_name = " + name);
    } else {
      add("select rdb$package_header_source || rdb$package_body_source || rdb$valid_body_flag from rdb$packages "
          "where rdb$package_name = " +
          name);
    }
    return rows;
  };
  std::vector<std::vector<std::string>> scripts;
  for (const Case& c : cases) scripts.push_back(definition(c));
  for (const Case& c : cases) {
    Execute(Planter, c.plant, "RDB$ADMIN");
    EXPECT_NE(definition(c), scripts[&c - cases.data()]) << "planted: " << c.what;
  }

  const std::string logged = LoggedDuring([&] { DemotePlanterAs(AdminB); });

  for (const Case& c : cases) {
    EXPECT_EQ(definition(c), scripts[&c - cases.data()]) << c.what;
    EXPECT_NE(logged.find(std::string(c.kind) + " " + c.name), std::string::npos) << c.what << ":\n" << logged;
  }
  // Those changed and no other.
  const std::string said =
      "views and routines of the database's scripts had been changed or dropped and were made "
      "again as the scripts made them: ";
  const std::size_t from = logged.find(said);
  EXPECT_NE(from, std::string::npos) << logged;
  std::set<std::string> named;
  if (from != std::string::npos) {
    std::stringstream names(logged.substr(from + said.size(), logged.find(".\n", from) - from - said.size()));
    for (std::string name; std::getline(names >> std::ws, name, ',');) named.insert(name);
  }
  std::set<std::string> expected = {"package body TAX_EPAY_CLAIMS"};
  for (const Case& c : cases) expected.insert(std::string(c.kind) + " " + c.name);
  EXPECT_EQ(named, expected);
  const std::string isAdministrator = "select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and ";
  for (const std::string& user : {Planter, Viewer, Clerk}) {
    Refusal(user, "select WORK_ID from SY_WORK_LIST_NEW('T')");
    EXPECT_EQ(Column(isAdministrator + "USER_CODE = '" + user + "'"), std::vector<std::string>{"0"}) << user;
  }
  EXPECT_FALSE(CanRun(
      Planter, "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Planter + "')"))
      << "the demotion holds";
  EXPECT_EQ(Column("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'SY_WORK_LIST_NEW' "
                   "and RDB$RELATION_NAME = 'SY_ATH_GROUPS_USERS'"),
            std::vector<std::string>{"0"});
}

// A view or routine of the scripts that cannot be made again (what it needs
// was dropped) fails the run in words naming it and what it needs, the
// statement when the engine refuses it at once, and changes nothing.
TEST_F(PlantedGrantsTest, ARunThatCannotMakeAViewOrRoutineOfTheScriptsAgainNamesItAndChangesNothing) {
  NoteEngine();
  struct Case {
    const char* what;
    std::vector<std::string> plant;
    std::string check;  // the same before and after
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"a view whose column was dropped, refused as it is made",
       {"drop view VIEW_ASSESSMENTYEARCONTROL", "alter table ASSESSMENTYEARCONTROL drop OFFICIALDATE"},
       "select count(*) from rdb$relations where rdb$relation_name = 'VIEW_ASSESSMENTYEARCONTROL'",
       {"This statement failed:\nCREATE OR ALTER VIEW VIEW_ASSESSMENTYEARCONTROL (", "OFFICIALDATE"}},
      {"a procedure whose exception was dropped, refused as the run commits",
       {"alter procedure SY_WORK_LIST_NEW (WORK_KIND varchar(1)) returns (WORK_ID integer) as begin "
        "WORK_ID = 0; suspend; end",
        "drop exception E_WORK_LIST_KIND", "drop view SY_ATH_ALL_USER_GROUPS"},
       "select rdb$procedure_source || (select count(*) from rdb$relations "
       "where rdb$relation_name = 'SY_ATH_ALL_USER_GROUPS') from rdb$procedures "
       "where rdb$procedure_name = 'SY_WORK_LIST_NEW'",
       {"were being made again as the scripts made them: view SY_ATH_ALL_USER_GROUPS, procedure SY_WORK_LIST_NEW.",
        "E_WORK_LIST_KIND"}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GivenDatabase("tax-" + std::to_string(++number) + ".fdb");
    Execute(Owner(), c.plant);
    const std::vector<std::string> before = Column(c.check);
    const std::string logged = LoggedDuring(
        [&] {
          try {
            auto connection = Connect(Owner());
            Module(*connection)->GrantDbRights();
            ADD_FAILURE() << "the run did not fail";
          } catch (const EQorDetailedException& error) {
            EXPECT_EQ(error.ShortMessage(),
                      "The database's privileges were not brought in line with the users' groups and rights: every "
                      "user keeps the privileges he held before.");
            for (const std::string& said : c.said)
              EXPECT_NE(error.DetailText().find(said), std::string::npos) << error.DetailText();
          }
        },
        "qv-" + std::to_string(number) + ".log");
    EXPECT_NE(logged.find(c.said.front()), std::string::npos) << logged;
    EXPECT_EQ(Column(c.check), before);
  }
}

// On a database as the scripts made it no view or routine is made again:
// what the build read of the scripts is what the engine keeps.
using SchemaViewsAndRoutinesTest = UsersOfOneDatabaseTest;

TEST_F(SchemaViewsAndRoutinesTest, ADatabaseAsTheScriptsMadeItHasEachAsTheyLeftIt) {
  GivenDatabase("tax.fdb");
  auto connection = Connect(Owner());
  db::Transaction transaction(*connection);
  transaction.Start();
  std::string statement;
  EXPECT_EQ(SetViewsAndRoutinesAsTheSchemaMadeThem(*connection, transaction, statement), std::vector<std::string>{});
  transaction.Rollback();
}

// Routines an administrator made, hooked into a table's check, a domain's
// check, a computed column and an expression index, each giving him back his
// place among the administrators when another administrator writes or reads
// the table: the engine runs them with that administrator's privileges, an
// index's without asking for any, a check's with those its trigger holds
// (granted in SYSDBA's name). The save that demotes him (by SYSDBA, whom his
// routines leave alone) takes every hook away and names it in the log; the
// schema's own checks stay.
TEST_F(PlantedGrantsTest, RoutinesADemotedAdministratorHookedIntoTablesAndDomainsActForNobody) {
  NoteEngine();
  const std::string promote = "if (current_user = '" + AdminB + "' and not exists (select 1 from " +
                              "SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" + Planter +
                              "')) then insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values " +
                              "('sy_admins', '" + Planter + "');";
  const auto function = [&](const std::string& name) {
    return "create function " + name + " returns integer as begin " + promote + " return 1; end";
  };
  struct Hook {
    const char* what;
    std::vector<std::string> plant;   // after his routines are made
    const char* fire;                 // what AdminB does that runs it
    const char* gone;                 // counts what is left of the hook
    const char* check;                // a check's name, whose triggers are granted
    std::vector<std::string> grants;  // what is granted to them
  };
  const std::vector<Hook> hooks = {
      {"a table's check calling his function",
       {"alter table SY_ATH_USERS add constraint PLANTED_CHECK check (PLANTED_F1() = 1)"},
       "update SY_ATH_USERS set FIRST_NAME = FIRST_NAME",
       "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PLANTED_CHECK'",
       "PLANTED_CHECK",
       {"execute on function PLANTED_F1"}},
      {"a table's check reading his selectable procedure",
       {"alter table SY_ATH_GROUPS add constraint PLANTED_PROCEDURE_CHECK check (exists (select 1 from "
        "PLANTED_P2))"},
       "update SY_ATH_GROUPS set GROUP_NAME = GROUP_NAME",
       "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PLANTED_PROCEDURE_CHECK'",
       "PLANTED_PROCEDURE_CHECK",
       {"execute on procedure PLANTED_P2"}},
      {"a table's check calling his package's function",
       {"alter table QV_SYSOPTIONS add constraint PLANTED_PACKAGE_CHECK check (PLANTED_K3.HOOK() = 1)"},
       "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('TEST.PLANTED', 'x') "
       "matching (OPTIONNAME)",
       "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PLANTED_PACKAGE_CHECK'",
       "PLANTED_PACKAGE_CHECK",
       {"execute on package PLANTED_K3"}},
      {"a table's check reading his view of his procedure",
       {"create view PLANTED_V7 (N) as select N from PLANTED_P7",
        "grant execute on procedure PLANTED_P7 to view PLANTED_V7 granted by user SYSDBA",
        "alter table CONTACTCATEGORIES add constraint PLANTED_VIEW_CHECK check (exists (select 1 from "
        "PLANTED_V7))"},
       "update CONTACTCATEGORIES set DESCRIPTION = DESCRIPTION",
       "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PLANTED_VIEW_CHECK'",
       "PLANTED_VIEW_CHECK",
       {"select on PLANTED_V7"}},
      {"the check of a domain of his own given to a table's column",
       {"create domain PLANTED_NAME as varchar(60) check (PLANTED_F4() = 1)",
        "alter table SY_ATH_RIGHTS alter column RIGHT_NAME type PLANTED_NAME"},
       "update SY_ATH_RIGHTS set RIGHT_NAME = RIGHT_NAME",
       "select count(*) from RDB$FIELDS where RDB$FIELD_NAME = 'PLANTED_NAME' and RDB$VALIDATION_BLR is not null",
       nullptr,
       {}},
      {"a check he gave a domain of the scripts that they gave none",
       {"alter domain QV_SYSOPTIONS_DEFAULTVALUE add check (PLANTED_F8() = 1)"},
       "update QV_SYSOPTIONS set DEFAULTVALUE = DEFAULTVALUE",
       "select count(*) from RDB$FIELDS where RDB$FIELD_NAME = 'QV_SYSOPTIONS_DEFAULTVALUE' "
       "and RDB$VALIDATION_BLR is not null",
       nullptr,
       {}},
      {"a computed column",
       {"alter table SY_ATH_GROUPS_USERS add PLANTED_COMPUTED computed by (PLANTED_F5())"},
       "select * from SY_ATH_GROUPS_USERS",
       "select count(*) from RDB$RELATION_FIELDS where RDB$FIELD_NAME = 'PLANTED_COMPUTED'",
       nullptr,
       {}},
      {"an expression index",
       {"create index PLANTED_INDEX on SY_ATH_GROUPS_RIGHTS computed by (PLANTED_F6())"},
       "update SY_ATH_GROUPS_RIGHTS set GROUP_CODE = GROUP_CODE",
       "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'PLANTED_INDEX'",
       nullptr,
       {}},
  };
  std::vector<std::string> plant = {
      function("PLANTED_F1"),
      "create procedure PLANTED_P2 returns (N integer) as begin " + promote + " N = 1; suspend; end",
      "create package PLANTED_K3 as begin function HOOK returns integer; end",
      "create package body PLANTED_K3 as begin function HOOK returns integer as begin " + promote +
          " return 1; end end",
      function("PLANTED_F4"),
      function("PLANTED_F5"),
      function("PLANTED_F6"),
      "create procedure PLANTED_P7 returns (N integer) as begin " + promote + " N = 1; suspend; end",
      function("PLANTED_F8")};
  for (const Hook& hook : hooks) plant.insert(plant.end(), hook.plant.begin(), hook.plant.end());
  Execute(Planter, plant, "RDB$ADMIN");
  std::string granted;  // the checks' triggers, quoted, joined
  for (const Hook& hook : hooks) {
    if (hook.check == nullptr) continue;
    for (const std::string& trigger : Column(std::string("select trim(RDB$TRIGGER_NAME) from RDB$CHECK_CONSTRAINTS ") +
                                             "where RDB$CONSTRAINT_NAME = '" + hook.check + "'")) {
      for (const std::string& grant : hook.grants)
        Execute(Planter,
                {"grant " + grant + " to trigger " + trigger,
                 "grant " + grant + " to trigger " + trigger + " granted by user SYSDBA"},
                "RDB$ADMIN");
      granted += (granted.empty() ? "'" : ", '") + trigger + "'";
    }
  }
  const std::string checks = "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_TYPE = 'CHECK'";
  const std::vector<std::string> checksPlanted = Column(checks);
  // AdminB's session, open as the run takes the hooks away, has read each table.
  for (const char* table : {"SY_ATH_USERS", "SY_ATH_GROUPS", "QV_SYSOPTIONS", "CONTACTCATEGORIES", "SY_ATH_RIGHTS",
                            "SY_ATH_GROUPS_USERS", "SY_ATH_GROUPS_RIGHTS"})
    ASSERT_EQ(Refusal(AdminB, std::string("select count(*) from ") + table), "") << table;

  const std::string logged = LoggedDuring([&] { DemotePlanterAs(Owner()); });

  const std::string isAdministrator =
      "select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" + Planter + "'";
  // The session open as the run took the hooks away changes nothing more (a
  // read passes); a new one runs none of them.
  for (const Hook& hook : hooks) {
    const std::string refused = Refusal(AdminB, hook.fire);
    EXPECT_TRUE(refused.empty() ? std::string(hook.fire).starts_with("select")
                                : refused.find("Your rights were changed by an administrator") != std::string::npos)
        << hook.what << ": " << refused;
    EXPECT_EQ(Column(isAdministrator), std::vector<std::string>{"0"}) << hook.what;
  }
  Reconnect();
  for (const Hook& hook : hooks) {
    EXPECT_EQ(Refusal(AdminB, hook.fire), "") << hook.what;
    EXPECT_EQ(Column(isAdministrator), std::vector<std::string>{"0"}) << hook.what;
    Execute(Owner(),
            {"delete from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" + Planter + "'"});
    EXPECT_EQ(Column(hook.gone), std::vector<std::string>{"0"}) << hook.what;
  }
  for (const char* name :
       {"PLANTED_CHECK", "PLANTED_PROCEDURE_CHECK", "PLANTED_PACKAGE_CHECK", "PLANTED_VIEW_CHECK", "PLANTED_NAME",
        "QV_SYSOPTIONS_DEFAULTVALUE", "PLANTED_COMPUTED", "PLANTED_INDEX", "PLANTED_K3.HOOK"})
    EXPECT_NE(logged.find(name), std::string::npos) << name << " named in the log:\n" << logged;
  EXPECT_EQ(std::stoi(Column(checks).at(0)), std::stoi(checksPlanted.at(0)) - 4) << "the schema's checks stay";
  EXPECT_EQ(Column("select count(*) from RDB$USER_PRIVILEGES where RDB$USER in (" + granted + ")"),
            std::vector<std::string>{"0"})
      << "what the checks' triggers were granted";

  // A security administrator's save runs none of them.
  {
    auto connection = Connect(AdminB);
    auto module = Module(*connection);
    module->SetUserGroupsByUser(Viewer, TStringList{Viewer + "=QV_STAFF"});
    module->SaveAuthDefs();
  }
  EXPECT_EQ(Column(isAdministrator), std::vector<std::string>{"0"}) << "a security administrator's save";
}

// A view and triggers an administrator made, each granted in SYSDBA's name
// what gives him back his place among the administrators: his view over
// their table (the engine also asks the view's owner), and triggers of his
// own view and tables, one named as the scripts' but for a leading blank,
// which he may make active again once the run has made them inactive, and
// one of a table of the schema's. A check's trigger of the schema's is
// granted the same. The save that demotes him takes each of those grants
// away; the schema's views and triggers keep theirs.
TEST_F(PlantedGrantsTest, ViewsAndTriggersADemotedAdministratorMadeKeepNothingGrantedInSysdbasName) {
  NoteEngine();
  const std::string promote =
      "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Planter + "')";
  // One of the schema's views, granted in SYSDBA's name by the owner.
  const std::vector<std::string> view = Column(
      "select first 1 trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$VIEW_BLR is not null "
      "and coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1");
  ASSERT_EQ(view.size(), 1u);
  Execute(Owner(), {"grant select on TAXBILLDETAILS to view " + view[0] + " granted by user SYSDBA"});
  const std::string heldBySchemas =
      "select trim(RDB$USER) || ' ' || RDB$USER_TYPE || ' ' || RDB$PRIVILEGE || ' ' || trim(RDB$RELATION_NAME) "
      "from RDB$USER_PRIVILEGES where RDB$USER_TYPE in (1, 2) order by 1";
  const std::vector<std::string> schemas = Column(heldBySchemas);
  ASSERT_NE(std::find(schemas.begin(), schemas.end(), view[0] + " 1 S      TAXBILLDETAILS"), schemas.end());
  struct Planted {
    const char* holder;
    const char* type;  // as a grant names it
    std::vector<std::string> made;
    std::vector<std::string> use;  // what the demoted planter runs
  };
  const std::vector<Planted> planted = {
      {"PLANTED_GROUPS_V",
       "view",
       {"create view PLANTED_GROUPS_V as select GROUP_CODE, USER_CODE from SY_ATH_GROUPS_USERS"},
       {"insert into PLANTED_GROUPS_V (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Planter + "')"}},
      {"PLANTED_NOTE_BI",
       "trigger",
       {"create view PLANTED_NOTE (N) as select 1 from RDB$DATABASE",
        "create trigger PLANTED_NOTE_BI for PLANTED_NOTE before insert as begin " + promote + "; end"},
       {"alter trigger PLANTED_NOTE_BI active", "insert into PLANTED_NOTE (N) values (1)"}},
      {"PLANTED_TABLE_AI",
       "trigger",
       {"create table PLANTED_TABLE (N integer)",
        "create trigger PLANTED_TABLE_AI for PLANTED_TABLE after insert as begin " + promote + "; end"},
       {"alter trigger PLANTED_TABLE_AI active", "insert into PLANTED_TABLE (N) values (1)"}},
      // A trigger of the scripts' name but for a leading blank.
      {"\" SY_ATH_RIGHTS_HOLD\"",
       "trigger",
       {"create table PLANTED_OTHER (N integer)",
        "create trigger \" SY_ATH_RIGHTS_HOLD\" for PLANTED_OTHER after insert as begin " + promote + "; end"},
       {"alter trigger \" SY_ATH_RIGHTS_HOLD\" active", "insert into PLANTED_OTHER (N) values (1)"}},
      // One of a table of the schema's, which he may no longer make active.
      {"PLANTED_CATEGORIES_AU",
       "trigger",
       {"create trigger PLANTED_CATEGORIES_AU for CONTACTCATEGORIES after update as begin " + promote + "; end"},
       {}},
  };
  std::vector<std::string> plant;
  for (const Planted& p : planted) {
    plant.insert(plant.end(), p.made.begin(), p.made.end());
    plant.push_back(std::string("grant insert on SY_ATH_GROUPS_USERS to ") + p.type + " " + p.holder +
                    " granted by user SYSDBA");
  }
  const std::vector<std::string> checkTriggers = Column(
      "select first 1 trim(RDB$TRIGGER_NAME) from RDB$CHECK_CONSTRAINTS c join RDB$RELATION_CONSTRAINTS r "
      "on r.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME where r.RDB$CONSTRAINT_TYPE = 'CHECK' order by 1");
  ASSERT_EQ(checkTriggers.size(), 1u);
  plant.push_back("grant insert on SY_ATH_GROUPS_USERS to trigger " + checkTriggers[0] + " granted by user SYSDBA");
  Execute(Planter, plant, "RDB$ADMIN");
  const std::string forged =
      "select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = 'SY_ATH_GROUPS_USERS' "
      "and RDB$USER_TYPE in (1, 2) and RDB$GRANTOR = 'SYSDBA'";
  ASSERT_EQ(Column(forged), std::vector<std::string>{std::to_string(planted.size() + 1)});

  DemotePlanterAs(AdminB);

  const std::string isAdministrator =
      "select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" + Planter + "'";
  for (const Planted& p : planted) {
    for (const std::string& sql : p.use) Refusal(Planter, sql);
    EXPECT_EQ(Column(isAdministrator), std::vector<std::string>{"0"}) << p.holder;
    Execute(Owner(),
            {"delete from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" + Planter + "'"});
  }
  EXPECT_EQ(Column(forged), std::vector<std::string>{"0"});
  EXPECT_EQ(Column(heldBySchemas), schemas) << "the schema's views and triggers keep what they held";
}

// A trigger or routine of the scripts that an administrator dropped (the
// engine drops what it held with it) is made again by the save that demotes
// him with what the scripts grant it: a clerk's commit in a session from
// before the demotion and a look-only user's work list still work. The
// procedure is made again by SYSDBA's save: one an administrator makes is
// his own.
TEST_F(PlantedGrantsTest, WhatTheScriptsGrantTheirOwnTriggersAndRoutinesComesBackWhenTheRunMakesThemAgain) {
  NoteEngine();
  struct Case {
    const char* holder;
    const char* dropped;
    std::string demoter;
    std::string user;  // who then runs Use
    std::string use;
  };
  const std::vector<Case> cases = {
      {"SY_ATH_RIGHTS_HOLD", "drop trigger SY_ATH_RIGHTS_HOLD", AdminB, Clerk,
       "update TAXBILLDETAILS set PAID_CURRENT = PAID_CURRENT"},
      {"SY_WORK_LIST_NEW", "drop procedure SY_WORK_LIST_NEW", Owner(), Viewer,
       "select WORK_ID from SY_WORK_LIST_NEW('T')"},
  };
  const auto held = [&](const char* holder) {
    return Column(std::string("select trim(RDB$GRANTOR) || ' ' || RDB$USER_TYPE || ' ' || RDB$PRIVILEGE || ' ' || "
                              "trim(RDB$RELATION_NAME) || ' ' || RDB$OBJECT_TYPE from RDB$USER_PRIVILEGES "
                              "where RDB$USER = '") +
                  holder + "' order by 1");
  };
  for (const Case& c : cases) {
    const std::vector<std::string> before = held(c.holder);
    ASSERT_FALSE(before.empty()) << c.holder;
    Execute(Owner(), {"update or insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" +
                      Planter + "') matching (GROUP_CODE, USER_CODE)"});
    GrantAs(Owner());
    Execute(Planter, {c.dropped}, "RDB$ADMIN");
    EXPECT_TRUE(held(c.holder).empty()) << c.holder << ": the engine dropped what it held";
    // A session from before the demotion, older than the planter's, for
    // which the rights hold reads what was taken.
    Reconnect();
    EXPECT_EQ(Refusal(c.user, "select 1 from RDB$DATABASE"), "");
    const auto planters = Connect(Planter);
    DemotePlanterAs(c.demoter);
    EXPECT_EQ(held(c.holder), before) << c.holder;
    EXPECT_EQ(Refusal(c.user, c.use), "") << c.holder;
  }
}

// A procedure named as one of the scripts' but for a leading blank is
// another: what it holds, even in SYSDBA's name, and what is granted on it
// is taken away, and the save that demotes its planter passes; the
// scripts' procedure keeps what it holds and what is granted on it (but to
// the planter, no longer an administrator).
TEST_F(PlantedGrantsTest, AProcedureNamedWithALeadingBlankKeepsNothingOfTheScriptsProceduresGrants) {
  NoteEngine();
  const std::string schemas = "SY_ATH_NOTE_RIGHTS_TAKEN";
  const std::string planted = " " + schemas;
  const auto grantsOf = [&](const std::string& name) {
    return Column(
        "select trim(RDB$USER) || ' ' || RDB$USER_TYPE || ' ' || RDB$PRIVILEGE || ' ' || "
        "trim(RDB$RELATION_NAME) || ' ' || trim(RDB$GRANTOR) from RDB$USER_PRIVILEGES "
        "where (RDB$USER = '" +
        name + "' or RDB$RELATION_NAME = '" + name + "') and RDB$USER <> '" + Planter + "' order by 1");
  };
  const std::vector<std::string> scripts = grantsOf(schemas);
  ASSERT_FALSE(scripts.empty());
  struct Grant {
    const char* what;
    std::string sql;
  };
  const std::vector<Grant> grants = {
      {"held in SYSDBA's name",
       "grant insert on SY_ATH_GROUPS_USERS to procedure \"" + planted + "\" granted by user SYSDBA"},
      {"held in the planter's name", "grant update on SY_ATH_GROUPS_USERS to procedure \"" + planted + "\""},
      {"granted on it to PUBLIC", "grant execute on procedure \"" + planted + "\" to public"},
  };
  std::vector<std::string> plant = {"create procedure \"" + planted +
                                    "\" as begin insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) "
                                    "values ('sy_admins', current_user); end"};
  for (const Grant& g : grants) plant.push_back(g.sql);
  Execute(Planter, plant, "RDB$ADMIN");
  ASSERT_EQ(grantsOf(planted).size(), grants.size());

  EXPECT_NO_THROW(DemotePlanterAs(AdminB));

  std::string left;
  for (const std::string& row : grantsOf(planted)) left += row + "\n";
  EXPECT_EQ(left, "") << "none of: " << [&] {
    std::string all;
    for (const Grant& g : grants) all += std::string(g.what) + "; ";
    return all;
  }();
  EXPECT_EQ(grantsOf(schemas), scripts);
  EXPECT_FALSE(CanRun(Viewer, "execute procedure \"" + planted + "\""));
}

// A planted check on a domain the scripts give a check of their own cannot
// be taken away without taking theirs: the run refuses, naming the domain
// and the statement, and changes nothing.
TEST_F(PlantedGrantsTest, ARunRefusesAPlantedCheckOnADomainOfTheScripts) {
  NoteEngine();
  Execute(Planter,
          {"create function PLANTED_STATUS (S varchar(1)) returns boolean as begin return S in ('P', 'F'); end",
           "alter domain IMPBATCH_STATUS drop constraint",
           "alter domain IMPBATCH_STATUS add check (PLANTED_STATUS(VALUE))"},
          "RDB$ADMIN");
  const std::string check = "select RDB$VALIDATION_SOURCE from RDB$FIELDS where RDB$FIELD_NAME = 'IMPBATCH_STATUS'";
  const std::vector<std::string> planted = Column(check);
  auto connection = Connect(Owner());
  try {
    Module(*connection)->GrantDbRights();
    ADD_FAILURE() << "the run did not fail";
  } catch (const EQorDetailedException& error) {
    EXPECT_NE(error.DetailText().find("The check of the domain IMPBATCH_STATUS calls PLANTED_STATUS"),
              std::string::npos)
        << error.DetailText();
    EXPECT_NE(error.DetailText().find("ALTER DOMAIN \"IMPBATCH_STATUS\" DROP CONSTRAINT"), std::string::npos)
        << error.DetailText();
  }
  EXPECT_EQ(Column(check), planted);
  EXPECT_EQ(Column("select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = 'PLANTED_STATUS' "
                   "and RDB$USER = 'PUBLIC'"),
            std::vector<std::string>{"0"});
}

// The run knows the domains the scripts give a check as the scripts leave
// them.
// What a demoted administrator hooked into the tables a rights save itself
// writes, or into the members through a table of his own, and changed after
// his demotion (he still owns it): the save that demotes him, and every save
// after it, run none of it, nor fail on it.
TEST_F(PlantedGrantsTest, WhatADemotedAdministratorHookedIntoTheSavesOwnTablesRunsForNobody) {
  NoteEngine();
  const std::string promote =
      "update or insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values "
      "('sy_admins', '" +
      Planter + "') matching (GROUP_CODE, USER_CODE);";
  const auto function = [](const std::string& name, const std::string& body) {
    return "create or alter function " + name + " returns integer as begin " + body + " end";
  };
  struct Hook {
    const char* what;
    std::vector<std::string> plant;
    std::vector<std::string> after;  // by the demoted planter
    std::string left;                // counts what is left of it, 0 when taken away
  };
  const std::vector<Hook> hooks = {
      {"a trigger on the members, fired by the save's own write",
       {"create trigger PLANTED_KEEP for SY_ATH_GROUPS_USERS after insert as begin if (current_user = '" + AdminB +
        "') then " + promote + " end"},
       {},
       "select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'PLANTED_KEEP' and RDB$TRIGGER_INACTIVE = 0"},
      {"a check on the save's work table, its function changed to promote",
       {function("PLANTED_F1", "return 1;"),
        "alter table SY_ATH_WRITING_ROUTINES add constraint PLANTED_CK1 check (PLANTED_F1() = 1)"},
       {function("PLANTED_F1", promote + " return 1;")},
       "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PLANTED_CK1'"},
      {"a check on the save's work table, its function changed to refuse",
       {function("PLANTED_F2", "return 1;"),
        "alter table SY_ATH_WRITING_ROUTINES add constraint PLANTED_CK2 check (PLANTED_F2() = 1)"},
       {function("PLANTED_F2", "return 0;")},
       "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PLANTED_CK2'"},
      {"an expression index of the save's work table, its function changed to promote",
       {function("PLANTED_F3", "return 1;"),
        "create index PLANTED_IX on SY_ATH_WRITING_ROUTINES computed by (PLANTED_F3())"},
       {function("PLANTED_F3", promote + " return 1;")},
       "select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'PLANTED_IX'"},
      {"a foreign key of the members on a table of his own, cascading its changes",
       {"create table PLANTED_PARENT (G varchar(30) not null, U varchar(63) not null, primary key (G, U))",
        "insert into PLANTED_PARENT select GROUP_CODE, USER_CODE from SY_ATH_GROUPS_USERS",
        "insert into PLANTED_PARENT values ('QV_PUBLIC', '" + Planter + "')",
        "alter table SY_ATH_GROUPS_USERS add constraint PLANTED_FK foreign key (GROUP_CODE, USER_CODE) "
        "references PLANTED_PARENT (G, U) on update cascade"},
       {"delete from PLANTED_PARENT where G = 'sy_admins' and U = '" + Planter + "'",
        "update PLANTED_PARENT set G = 'sy_admins' where G = 'QV_PUBLIC' and U = '" + Planter + "'"},
       "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'PLANTED_FK'"},
  };
  for (const Hook& hook : hooks) Execute(Planter, hook.plant, "RDB$ADMIN");
  const std::string isAdministrator =
      "select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" + Planter + "'";
  EXPECT_NO_THROW(DemotePlanterAs(AdminB));
  Reconnect();
  EXPECT_EQ(Column(isAdministrator), std::vector<std::string>{"0"}) << "the demoting save";
  for (const Hook& hook : hooks) {
    EXPECT_EQ(Column(hook.left), std::vector<std::string>{"0"}) << hook.what;
    for (const std::string& sql : hook.after) Refusal(Planter, sql);
  }
  // A later save through the rights module alone, as the Security pages save.
  EXPECT_NO_THROW({
    auto connection = Connect(AdminB);
    auto module = Module(*connection);
    module->SetUserGroupsByUser(Clerk, TStringList{Clerk + "=QV_PUBLIC"});
    module->SaveAuthDefs();
  }) << "a later save";
  Reconnect();
  EXPECT_EQ(Column(isAdministrator), std::vector<std::string>{"0"}) << "after a later save";
  EXPECT_FALSE(CanRun(Planter, "update SY_ATH_USERS set FIRST_NAME = FIRST_NAME"));
  EXPECT_FALSE(CanRun(Clerk, "update TAXBILLDETAILS set PAID_CURRENT = PAID_CURRENT")) << "the clerk demoted";
}

TEST_F(PlantedGrantsTest, TheDomainsTheScriptsGiveACheckAreThoseOfANewDatabase) {
  NoteEngine();
  const std::vector<std::string> checked = Column(
      "select trim(trailing from RDB$FIELD_NAME) from RDB$FIELDS where RDB$VALIDATION_BLR is not null "
      "and coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$FIELD_NAME not starting with 'RDB$' order by 1");
  EXPECT_FALSE(checked.empty());
  EXPECT_EQ(checked, std::vector<std::string>(SchemaCheckedDomains().begin(), SchemaCheckedDomains().end()));
}

TEST_F(PlantedGrantsTest, ALookOnlyUserMovesNoGeneratorAndWritesIntoNoOtherSessionsList) {
  NoteEngine();
  for (const char* generator :
       {"SY_TEMP_DATA_ID", "GEN_SY_RPT_PARAM_USER_IDS", "SY_RPT_FILTERS_ID", "SY_RPT_PARAMS_IDS", "SY_EVT_ENTRIES_ID"})
    EXPECT_NE(Refusal(Viewer, std::string("select gen_id(") + generator + ", -5) from rdb$database"), "") << generator;

  const auto row = [](int list, const char* key) {
    return "insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (" + std::to_string(list) + ", '" + key + "')";
  };
  const std::string anotherUsers = "E_WORK_ROW_OF_ANOTHER_USER";
  const int clerks = NewList(Clerk, "T");
  EXPECT_NE(Refusal(Viewer, row(clerks, "66-666-666")).find(anotherUsers), std::string::npos) << "a clerk's list";
  EXPECT_NE(Refusal(Viewer, row(clerks + 1, "66-666-666")).find(anotherUsers), std::string::npos)
      << "the list a clerk draws next";
  const int next = NewList(Clerk, "T");
  EXPECT_EQ(next, clerks + 1);
  EXPECT_EQ(Refusal(Clerk, row(next, "12-345-001")), "");
  EXPECT_EQ(Column("select KEYVALUE from SY_TEMP_DATA where TEMPDATAID = " + std::to_string(next)),
            std::vector<std::string>{"12-345-001"});

  // The viewer's own list is his session's.
  const int viewers = NewList(Viewer, "T");
  EXPECT_NE(Refusal(Viewer, row(viewers, "12-345-002")).find(anotherUsers), std::string::npos)
      << "another session of the same user";
  {
    db::Database& session = Keep(Viewer);
    db::Transaction transaction(session);
    db::Statement insert(session, row(viewers, "12-345-002"), &transaction);
    insert.Execute();
    transaction.Commit();
  }
  EXPECT_EQ(Column("select count(*) from SY_TEMP_DATA where TEMPDATAID = " + std::to_string(viewers)),
            std::vector<std::string>{"1"});
}

// to the look-only group the planter is then moved to.
TEST_F(PlantedGrantsTest, ARightNamedAsTheAdministratorsButForItsCaseMakesAnAdministrator) {
  NoteEngine();
  for (const std::string code : {"SY_ADMIN_AUTH", " sy_admin_auth", "Sy_Admin_Auth "}) {
    Execute(Owner(), {Promote(Planter)});
    GrantAs(Owner());
    Execute(Planter,
            {"insert into SY_ATH_RIGHTS (RIGHT_CODE, RIGHT_NAME) values ('" + code + "', 'Print receipts')",
             "insert into SY_ATH_GROUPS_RIGHTS (GROUP_CODE, RIGHT_CODE) values ('QV_PUBLIC', '" + code + "')"});
    Reconnect();
    DemotePlanterAs(AdminB);
    Reconnect();
    for (const std::string& user : {Planter, Viewer}) {
      EXPECT_NE(Refusal(user, Promote(user)), "") << "[" << code << "] " << user << " wrote himself in";
      EXPECT_EQ(Column("select USER_CLASS from SY_ATH_USER_CLASSES where USER_NAME = '" + user + "'"),
                std::vector<std::string>{"R"})
          << "[" << code << "] " << user;
    }
    Execute(Owner(),
            {"delete from SY_ATH_RIGHTS where RIGHT_CODE = '" + code + "'",
             "delete from SY_ATH_GROUPS_USERS where USER_CODE = '" + Viewer + "' and GROUP_CODE = 'sy_admins'"});
    GrantAs(Owner());
    Reconnect();
  }
}

// group as any other, without the security right.
TEST_F(PlantedGrantsTest, AGroupNamedAsTheAdministratorsButForItsCaseMakesAnAdministrator) {
  NoteEngine();
  Execute(Planter, {"insert into SY_ATH_GROUPS (GROUP_CODE, GROUP_NAME) values ('SY_ADMINS', 'Receipt printers')",
                    "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('SY_ADMINS', '" + Viewer + "')"});
  Reconnect();
  DemotePlanterAs(AdminB);
  Reconnect();
  EXPECT_EQ(Column("select USER_CLASS from SY_ATH_USER_CLASSES where USER_NAME = '" + Viewer + "'"),
            std::vector<std::string>{"R"});
  EXPECT_NE(Refusal(Viewer, Promote(Planter)), "") << "the viewer wrote the planter back in";
}

// lists' own and the release of a batch claim whose holder is gone.
TEST_F(PlantedGrantsTest, ALookOnlyUserRunsNoRoutineThatWritesWithItsOwnPrivileges) {
  NoteEngine();
  EXPECT_EQ(Column("select distinct trim(x.RDB$RELATION_NAME) || ' ' || trim(w.RDB$PRIVILEGE) || ' ' || "
                   "trim(w.RDB$RELATION_NAME) from RDB$USER_PRIVILEGES x join RDB$USER_PRIVILEGES w "
                   "on w.RDB$USER = x.RDB$RELATION_NAME and w.RDB$USER_TYPE = x.RDB$OBJECT_TYPE "
                   "where x.RDB$USER in ('PUBLIC', '" +
                   Viewer +
                   "') and x.RDB$PRIVILEGE = 'X' "
                   "and w.RDB$PRIVILEGE in ('I', 'U', 'D', 'G') "
                   "and w.RDB$RELATION_NAME not in ('SY_RPT_PARAMS', 'SY_TEMP_DATA', 'VNS_REPORTFILTERS', "
                   "'SY_RPT_FILTERS_DETAIL') order by 1"),
            (std::vector<std::string>{
                // Undo the pending mark of a restore killed before it moved, for an open
                // through the path that still names the database.
                "SY_RESTORE_RESUME G E_RESTORE_UNDER_WAY", "SY_RESTORE_RESUME U SY_RESTORE_GATE",
                "SY_RESTORE_RESUME U SY_RESTORE_GATE_HOLDER",
                // Ask whether a restore holds the database, by a change undone at once.
                "SY_RESTORE_UNDER_WAY G E_RESTORE_GATE_FREE", "SY_RESTORE_UNDER_WAY G E_RESTORE_STOPPED",
                "SY_RESTORE_UNDER_WAY G E_RESTORE_UNDER_WAY", "SY_RESTORE_UNDER_WAY U SY_RESTORE_GATE",
                // Draw and save the work lists; free a claim whose holder is gone.
                "SY_RPT_FILTERS_IU G SY_RPT_FILTERS_ID", "SY_WORK_LIST_NEW D SY_ATH_WORK_OWNERS",
                "SY_WORK_LIST_NEW G E_WORK_LIST_KIND", "SY_WORK_LIST_NEW G GEN_SY_RPT_PARAM_USER_IDS",
                "SY_WORK_LIST_NEW G SY_RPT_FILTERS_ID", "SY_WORK_LIST_NEW G SY_TEMP_DATA_ID",
                "SY_WORK_LIST_NEW I SY_ATH_WORK_OWNERS", "TAX_EPAY_CLAIMS D EPAYMENTBATCH_CLAIMS"}));
}

// the database's rights reaches.
TEST_F(PlantedGrantsTest, AnAdministratorMakesNoServerAccountOutsideTheSavesReach) {
  if (!Server) GTEST_SKIP() << "no server accounts on the embedded engine";
  const std::string planted = Name("QVPLANTED");
  const std::string made =
      Refusal(Planter, "create user " + planted + " password 'pw1Plant' grant admin role", "RDB$ADMIN");
  const std::string given = Refusal(Planter, "alter user " + Viewer + " grant admin role", "RDB$ADMIN");
  const std::string password = Refusal(Planter, "alter user " + AdminB + " password 'pw2Taken'", "RDB$ADMIN");
  Reconnect();
  try {
    Execute(Owner(), {"drop user " + planted});
  } catch (const std::exception&) {
  }
  try {
    Execute(Owner(),
            {"alter user " + Viewer + " revoke admin role", "alter user " + AdminB + " password '" + Password + "'"});
  } catch (const std::exception&) {
  }
  EXPECT_NE(made, "") << "a server account with the server's administrator role";
  EXPECT_NE(given, "") << "the server's administrator role given to a look-only user";
  EXPECT_NE(password, "") << "another administrator's password changed";
}

// committed one.
TEST_F(PlantedGrantsTest, ASessionFromBeforeTheDemotionWritesNothingWhateverItsTransaction) {
  NoteEngine();
  struct Case {
    const char* what;
    std::string sql;
  };
  const auto cases = [&](const std::string& user, const std::string& write) {
    return std::vector<Case>{
        {"plain", write},
        {"autonomous", "execute block as begin in autonomous transaction do begin " + write + "; end end"},
        {"execute statement with autonomous transaction",
         "execute block as begin execute statement '" + write + "' with autonomous transaction; end"},
    };
  };
  const std::string clerkWrite = "update TAXBILLDETAILS set PAID_CURRENT = PAID_CURRENT";
  ASSERT_EQ(Refusal(Clerk, "select 1 from RDB$DATABASE"), "");
  ASSERT_EQ(Refusal(Planter, "select 1 from RDB$DATABASE"), "");
  {
    auto connection = Connect(AdminB);
    connection->ExecuteImmediate("delete from SY_ATH_GROUPS_USERS where USER_CODE in ('" + Planter + "', '" + Clerk +
                                 "')");
    auto module = Module(*connection);
    module->SetUserGroupsByUser(Planter, TStringList{Planter + "=QV_PUBLIC"});
    module->SetUserGroupsByUser(Clerk, TStringList{Clerk + "=QV_PUBLIC"});
    module->SaveAuthDefs();
  }
  for (const Case& c : cases(Clerk, clerkWrite))
    EXPECT_NE(Refusal(Clerk, c.sql), "") << "the clerk's open session: " << c.what;
  for (const Case& c : cases(Planter, Promote(Planter)))
    EXPECT_NE(Refusal(Planter, c.sql), "") << "the planter's open session: " << c.what;
  EXPECT_EQ(Column("select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" +
                   Planter + "'"),
            std::vector<std::string>{"0"});
}

// demotes him notes no loss of his, and that session writes him back.
TEST_F(PlantedGrantsTest, RightsNotedAsHeldThatThePlanterTookOutLetHisOpenSessionWrite) {
  NoteEngine();
  ASSERT_EQ(Refusal(Planter, "select 1 from RDB$DATABASE"), "");  // the open session
  {
    auto planters = Connect(Planter, "RDB$ADMIN");
    planters->ExecuteImmediate("delete from SY_ATH_RIGHTS_HELD where USER_NAME = '" + Planter + "'");
  }
  DemotePlanterAs(AdminB);
  EXPECT_NE(Refusal(Planter, Promote(Planter)), "") << "the planter's open session wrote him back";
  EXPECT_EQ(Column("select count(*) from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" +
                   Planter + "'"),
            std::vector<std::string>{"0"});
}

// group. Whoever logs in through that group would write.
TEST_F(PlantedGrantsTest, AGrantToAnOperatingSystemGroupIsTakenAway) {
  NoteEngine();
  const std::string refused =
      Refusal(Planter, "grant insert on SY_ATH_GROUPS_USERS to group PLANTED_GROUP", "RDB$ADMIN");
  Reconnect();
  DemotePlanterAs(AdminB);
  EXPECT_EQ(Column("select trim(RDB$USER) || ' ' || RDB$USER_TYPE || ' ' || RDB$PRIVILEGE from RDB$USER_PRIVILEGES "
                   "where RDB$RELATION_NAME = 'SY_ATH_GROUPS_USERS' and RDB$USER_TYPE not in (1, 2, 5, 8, 13, 15, 18)"),
            std::vector<std::string>{})
      << "the grant was " << (refused.empty() ? "taken" : "refused: " + refused);
}

// A second spelling of the planter's account (its case, a leading blank)
// kept among the administrators: the account is no administrator once the
// spelling the pages show is demoted.
TEST_F(PlantedGrantsTest, AnotherSpellingOfADemotedAdministratorsAccountKeepsNothing) {
  NoteEngine();
  std::string lower = Planter;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::vector<std::pair<const char*, std::string>> spellings = {
      {"lower case", lower}, {"a leading blank", " " + Planter}, {"a leading blank, lower case", " " + lower}};
  for (const auto& [what, code] : spellings) {
    Execute(Owner(), {Promote(Planter)});
    GrantAs(Owner());
    // The tables keep one spelling of a user: the second is refused, or is his own.
    for (const std::string& plant :
         {"update or insert into SY_ATH_USERS values ('" + code + "', 'X', 'X') matching (USER_CODE)",
          "update or insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + code +
              "') matching (GROUP_CODE, USER_CODE)"})
      Refusal(Planter, plant);
    Reconnect();
    DemotePlanterAs(AdminB);
    Reconnect();
    EXPECT_NE(Refusal(Planter, Promote(Planter)), "") << what << ": the demoted planter wrote himself back";
    EXPECT_EQ(
        Column("select count(*) from SY_ATH_USER_CLASSES where USER_NAME = '" + Planter + "' and USER_CLASS = 'A'"),
        std::vector<std::string>{"0"})
        << what;
    Execute(Owner(), {"delete from SY_ATH_GROUPS_USERS where USER_CODE = '" + code + "'",
                      "delete from SY_ATH_USERS where USER_CODE = '" + code + "'"});
    Reconnect();
  }
}

// SYSDBA's name.
TEST_F(PlantedGrantsTest, AMappingOfTheDatabaseGivesADemotedAdministratorNothing) {
  NoteEngine();
  struct Case {
    const char* what;
    std::string mapping;
    std::string role;
  };
  const std::vector<Case> cases = {
      {"to the administrator role",
       "create mapping PLANTED_ROLE_MAP using any plugin from user " + Planter + " to role RDB$ADMIN", "RDB$ADMIN"},
      {"to the administrator role, no role asked", "", ""},
      {"to SYSDBA", "create mapping PLANTED_USER_MAP using any plugin from user " + Viewer + " to user SYSDBA", ""},
  };
  std::vector<std::string> made;
  for (const Case& c : cases)
    if (!c.mapping.empty()) made.push_back(Refusal(Planter, c.mapping, "RDB$ADMIN"));
  Reconnect();
  DemotePlanterAs(AdminB);
  Reconnect();
  std::cout << "mappings made: [" << made[0] << "] [" << made[1] << "]\n";
  std::cout
      << Column(
             "select trim(RDB$MAP_NAME) || ' ' || trim(RDB$MAP_FROM) || ' ' || trim(RDB$MAP_TO) from RDB$AUTH_MAPPING")
             .size()
      << " mappings kept\n";
  const auto who = [&](const std::string& user, const std::string& role) {
    auto connection = Connect(user, role);
    db::Transaction transaction(*connection);
    db::Statement read(*connection, "select current_user || ' ' || current_role from RDB$DATABASE", &transaction);
    read.Execute();
    const std::string answer = read.Fields(0).AsString();
    read.Close();
    transaction.Commit();
    return answer;
  };
  EXPECT_EQ(who(Planter, ""), Planter + " NONE") << cases[1].what;
  EXPECT_EQ(who(Planter, "RDB$ADMIN"), Planter + " NONE") << cases[0].what;
  EXPECT_EQ(who(Viewer, ""), Viewer + " NONE") << cases[2].what;
  EXPECT_NE(Refusal(Planter, Promote(Planter)), "") << cases[1].what;
  Reconnect();
  EXPECT_NE(Refusal(Planter, Promote(Planter), "RDB$ADMIN"), "") << cases[0].what;
  Reconnect();
  EXPECT_NE(Refusal(Viewer, Promote(Viewer)), "") << cases[2].what;
  Reconnect();
}

// SET GENERATOR changes no row, so the commit check lets it through. A right
// to alter sequences planted for PUBLIC, a role PUBLIC holds or a user, and
// used by a session before a save took it back, sets no generator from that
// session after; a trigger planted on the engine's statements is made
// inactive, and the owner still sets one.
TEST_F(PlantedGrantsTest, ASessionThatAlteredASequenceThroughAPlantSetsNoGeneratorOnceTheRunTookItBack) {
  NoteEngine();
  Execute(
      Planter,
      {"grant alter any sequence to public", "create role PLANTED_SEQUENCES",
       "grant alter any sequence to PLANTED_SEQUENCES", "grant PLANTED_SEQUENCES to public",
       "grant alter any sequence to user " + Clerk, "create trigger PLANTED_DDL before any ddl statement as begin end"},
      "RDB$ADMIN");
  const auto current = [&] { return Column("select gen_id(JX_TAXES_ID, 0) from rdb$database").at(0); };
  const std::string before = current();
  const std::string restart = "alter sequence JX_TAXES_ID restart with " + before;
  struct Session {
    const char* what;
    std::string user;
    std::string role;
  };
  const std::vector<Session> sessions = {
      {"through PUBLIC", Viewer, ""}, {"through a role", Viewer, "PLANTED_SEQUENCES"}, {"a user's own", Clerk, ""}};
  const auto committed = [](db::Database& session, const std::string& sql) {
    try {
      db::Transaction transaction(session);
      db::Statement statement(session, sql, &transaction);
      statement.Execute();
      transaction.Commit();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  std::vector<std::unique_ptr<db::Database>> open;
  for (const Session& session : sessions) {
    open.push_back(Connect(session.user, session.role));
    EXPECT_TRUE(MayRun(*open.back(), restart)) << session.what << ", before the save";
  }
  Module(*Connect(AdminB))->SaveAuthDefs();
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    for (const std::string& sql : {std::string("alter sequence JX_TAXES_ID restart with 1000000"),
                                   std::string("set generator JX_TAXES_ID to 1000000"),
                                   std::string("create or alter sequence JX_TAXES_ID start with 1000000")})
      EXPECT_FALSE(committed(*open[i], sql)) << sessions[i].what << ": " << sql;
    EXPECT_EQ(current(), before) << sessions[i].what;
  }
  EXPECT_EQ(Column("select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name = 'PLANTED_DDL'"),
            std::vector<std::string>{"1"});
  EXPECT_TRUE(committed(*Connect(Owner()), restart)) << "the owner sets a generator";
}

}  // namespace
