// A right taken away reaches a clerk's program that is open: another
// administrator's save demotes the clerk while his workstation (a process of
// its own, on the program's rules and storage) stays logged in; the save ends
// his session, and his next posting, void, batch post and edit are told so
// in words with nothing written. Logged in again, his rights are the new
// ones. On the test run's Firebird server, or without one on the embedded
// engine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "clerk_office.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "first_value.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/db/database_services.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/dbtesting/test_server.h"
#include "support/data/procedures/worked_example.h"
#include "support/process/program_process.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

constexpr const char* RightsChanged =
    "Your rights were changed by an administrator: nothing was saved. Log in again to go on with your new rights.";

class RightsTakenFromAnOpenSessionTest : public TClerkOfficeTest {};

TEST_F(RightsTakenFromAnOpenSessionTest, TheClerksNextPostingVoidBatchPostAndEditAreRefusedInWords) {
  if (!Server) std::cout << "[ NOTE     ] no Firebird server in this run: the walk runs on the embedded engine\n";
  TClerkWorkstation clerk(DatabaseName(), Clerk, Password);
  ASSERT_EQ(clerk.Ready(), ".");
  // A day at the counter: a posting, a void and the posting again, a batch,
  // a parcel's edit.
  for (const char* right : {"QV_Pay_Tax_Bill", "QV_Void_Receipt"})
    EXPECT_EQ(clerk.Ask(std::string("permits ") + right), "Y") << right;
  const std::string voided = clerk.Ask("post 12-345-11");
  ASSERT_EQ(voided.substr(0, 1), "P") << voided;
  ASSERT_EQ(clerk.Ask("void " + voided.substr(1)).substr(0, 1), "P");
  const std::string posted = clerk.Ask("post 12-345-11");
  ASSERT_EQ(posted.substr(0, 1), "P") << posted;
  const std::string receipt = posted.substr(1);
  EXPECT_EQ(clerk.Ask("batch A1 " + std::to_string(ImportBatch("12-345-12"))), "P1");
  EXPECT_EQ(clerk.Ask("edit 12-345-11 Z1"), "P");
  EXPECT_EQ(Lookup("select ZONE from PARCELS where PARCELNBR = '12-345-11'"), "Z1");
  const int32_t batchNbr = ImportBatch("12-345-13");
  const std::string before = Written();

  // Another administrator moves the clerk to the look-only group on the
  // Security pages and applies.
  {
    auto admin = Connect(Admin);
    TQorIbxAuthDataModule rights(*admin, "qv", [](db::Database&) { return std::unique_ptr<IServerAccounts>(); });
    rights.SetUserGroupsByUser(Clerk, TStringList{Clerk + "=QV_PUBLIC"});
    rights.SaveAuthDefs();
  }

  for (const std::string& road : {std::string("post 12-345-12"), "void " + receipt,
                                  "batch A1 " + std::to_string(batchNbr), std::string("edit 12-345-12 Z2")})
    EXPECT_NE(clerk.Ask(road).find(RightsChanged), std::string::npos) << road;
  EXPECT_EQ(Written(), before) << "nothing written";

  // Logged in again, his commands follow the new rights, and the engine's
  // own privileges refuse him.
  TClerkWorkstation again(DatabaseName(), Clerk, Password);
  ASSERT_EQ(again.Ready(), ".");
  EXPECT_EQ(again.Ask("permits QV_Pay_Tax_Bill"), "N");
  EXPECT_EQ(again.Ask("post 12-345-13").substr(0, 1), "E");
  EXPECT_EQ(Written(), before);
}

}  // namespace

namespace {

// A session opened before its user lost a right: whatever its transaction
// read first, a write is refused as it commits and a read commits.
TEST(RightsTakenFromAnOpenSessionSqlTest, AWriteIsRefusedWhateverTheTransactionReadFirst) {
  db::testing::TempFolder folder;
  const std::string path = folder.File("tax.fdb");
  TaxSchemaTemplate().CopyTo(path);
  auto connect = [&path] {
    auto database = std::make_unique<db::Database>();
    db::testing::UseTestDatabase(*database, path);
    database->SetParam("user_name", db::testing::TestUser);
    database->Connect();
    return database;
  };
  auto open = connect();
  auto grantor = connect();
  std::string attachment;
  {
    db::Transaction transaction(*open);
    db::Statement query(*open, "select current_connection from rdb$database", &transaction);
    query.Execute();
    attachment = query.Fields(0).AsString();
  }
  grantor->DefaultTransaction().Start();
  grantor->ExecuteImmediate(
      "execute block as declare variable mark bigint; begin "
      "insert into SY_ATH_RIGHTS_TAKEN (USER_NAME, BEFORE_ATTACHMENT, TAKEN_AT) values (current_user, " +
      attachment + ", current_timestamp); mark = gen_id(SY_ATH_RIGHTS_TAKEN_MARK, " + attachment +
      " - gen_id(SY_ATH_RIGHTS_TAKEN_MARK, 0)); end");
  grantor->DefaultTransaction().Commit();

  const std::string write =
      "insert into SY_EVT_ENTRIES (ENTRY_STAMP, ENTRY_USER, ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, "
      "ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) values (current_timestamp, 'U', 'I', 'S', 'C', 'S', 'written')";
  const std::string read = "select count(*) from SY_EVT_ENTRIES";
  const std::string monitoring =
      "select count(*) from mon$transactions t join mon$record_stats r on "
      "r.mon$stat_id = t.mon$stat_id where t.mon$transaction_id = current_transaction";
  const std::string attachments = "select count(*) from mon$attachments";
  struct Case {
    const char* name;
    std::vector<std::string> statements;
    bool refused;
  };
  for (const Case& c : std::vector<Case>{{"a write", {write}, true},
                                         {"the monitoring read first", {monitoring, write}, true},
                                         {"the attachments read first", {attachments, write}, true},
                                         {"the monitoring read after", {write, monitoring}, true},
                                         {"reads only", {monitoring, read}, false}}) {
    db::Transaction transaction(*open);
    transaction.Start();
    for (const std::string& sql : c.statements) {
      db::Statement statement(*open, sql, &transaction);
      statement.Execute();
    }
    std::string refusal;
    try {
      transaction.Commit();
    } catch (const std::exception& error) {
      refusal = error.what();
    }
    if (c.refused)
      EXPECT_NE(refusal.find(RightsChanged), std::string::npos) << c.name << ": " << refusal;
    else
      EXPECT_EQ(refusal, "") << c.name;
  }
  db::Transaction check(*grantor);
  db::Statement written(*grantor, "select count(*) from SY_EVT_ENTRIES where ENTRY_DESCRIPTION = 'written'", &check);
  written.Execute();
  EXPECT_EQ(written.Fields(0).AsString(), "0") << "nothing written";
}

}  // namespace

namespace {

// A loss of a right is of the database's own life: after a backup is
// restored (its attachments numbered from 1 again), a session of the user who
// lost it writes; a session opened before a loss is refused still, before a
// restore and after it.
TEST(RightsTakenFromAnOpenSessionSqlTest, ALossNotedBeforeARestoreRefusesNoSessionAfterIt) {
  db::testing::TempFolder folder;
  const std::string path = folder.File("tax.fdb");
  const std::string restored = folder.File("restored.fdb");
  TaxSchemaTemplate().CopyTo(path);
  auto connect = [](const std::string& file) {
    auto database = std::make_unique<db::Database>();
    db::testing::UseTestDatabase(*database, file);
    database->SetParam("user_name", db::testing::TestUser);
    database->Connect();
    return database;
  };
  auto value = [](db::Database& database, const std::string& sql) {
    db::Transaction transaction(database);
    db::Statement query(database, sql, &transaction);
    query.Execute();
    const std::string result = query.Fields(0).AsString();
    query.Close();
    transaction.Commit();
    return result;
  };
  // The user loses a right while this session is open (the grant run's note:
  // his attachments up to this one's are marked).
  auto noteLoss = [](db::Database& grantor, const std::string& attachment) {
    grantor.DefaultTransaction().Start();
    grantor.ExecuteImmediate(
        "execute block as declare variable mark bigint; begin "
        "update or insert into SY_ATH_RIGHTS_TAKEN (USER_NAME, BEFORE_ATTACHMENT, TAKEN_AT) values (current_user, " +
        attachment +
        ", current_timestamp) matching (USER_NAME); "
        "if (gen_id(SY_ATH_RIGHTS_TAKEN_MARK, 0) < " +
        attachment + ") then mark = gen_id(SY_ATH_RIGHTS_TAKEN_MARK, " + attachment +
        " - gen_id(SY_ATH_RIGHTS_TAKEN_MARK, 0)); end");
    grantor.DefaultTransaction().Commit();
  };
  auto refusalOfAWrite = [](db::Database& database) {
    db::Transaction transaction(database);
    transaction.Start();
    db::Statement statement(database,
                            "insert into SY_EVT_ENTRIES (ENTRY_STAMP, ENTRY_USER, ENTRY_TYPE, ENTRY_SOURCE, "
                            "ENTRY_CATEGORY, ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) values (current_timestamp, 'U', "
                            "'I', 'S', 'C', 'S', 'written')",
                            &transaction);
    statement.Execute();
    try {
      transaction.Commit();
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
    return std::string();
  };

  // Attachments of a county's days before the backup.
  for (int day = 0; day < 12; ++day) connect(path);
  auto open = connect(path);
  const std::string mark = value(*open, "select current_connection from rdb$database");
  noteLoss(*connect(path), mark);

  db::DatabaseServices services{db::ServiceLogin{}};
  const std::string backup = folder.File("tax.fbk");
  services.Backup(path, backup);
  services.Restore(backup, restored, false);
  auto fresh = connect(restored);
  const std::string freshAttachment = value(*fresh, "select current_connection from rdb$database");
  ASSERT_LE(std::stoll(freshAttachment), std::stoll(mark)) << "the restored database numbers its attachments anew";
  ASSERT_NE(value(*fresh, "select mon$creation_date from mon$database"),
            value(*open, "select mon$creation_date from mon$database"))
      << "a restored database is made anew";

  struct Case {
    const char* name;
    db::Database* session;
    bool refused;
  };
  for (const Case& c : std::vector<Case>{{"a session opened before the loss", open.get(), true},
                                         {"a fresh session after a restore", fresh.get(), false}}) {
    const std::string refusal = refusalOfAWrite(*c.session);
    if (c.refused)
      EXPECT_NE(refusal.find(RightsChanged), std::string::npos) << c.name << ": " << refusal;
    else
      EXPECT_EQ(refusal, "") << c.name;
  }
  // A loss noted after the restore refuses the restored database's sessions
  // opened before it.
  noteLoss(*connect(restored), freshAttachment);
  EXPECT_NE(refusalOfAWrite(*fresh).find(RightsChanged), std::string::npos) << "a loss after the restore";
  EXPECT_EQ(value(*fresh, "select count(*) from SY_EVT_ENTRIES where ENTRY_DESCRIPTION = 'written'"), "1");
  EXPECT_EQ(value(*open, "select count(*) from SY_EVT_ENTRIES where ENTRY_DESCRIPTION = 'written'"), "0");
}

}  // namespace
