/*
 * Builds one database file per test that workstation processes and the test's own connections can
 * use side by side. SetUp copies the schema, creates the accounts, commits the sample rows, grants
 * the rights and last opens the program's storage, since each step relies on the ones before it. A
 * test then drives a TClerkWorkstation by lines of text, makes batches with ImportBatch, and
 * compares Written before and after. TearDown closes the storage before it drops the database and
 * the accounts.
 */
#pragma once

// A county office on one database for the tests of several workstations: on
// the test run's Firebird server, or without one on the embedded engine. The
// worked example's bills 11 to 13 with their parcels, a clerk (QV_STAFF) and
// an administrator (sy_admins) of their own, agent A1 paying by e-payment,
// and the program's storage open here as the database's owner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "first_value.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/dbtesting/test_server.h"
#include "support/data/procedures/worked_example.h"
#include "support/process/program_process.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

// The clerk's workstation: one line asked, one line answered.
class TClerkWorkstation {
 public:
  // `variables` over the test's own (TAX_TEST_LOCK_TIMEOUT, TAX_TEST_ENGINE_WATCH).
  TClerkWorkstation(const std::string& database, const std::string& user, const std::string& password,
                    const TProgramProcess::TVariables& variables = {})
      : FProcess(CLERK_WORKSTATION, {database, user, password}, variables) {}

  // The first line: "." once the workstation is logged in.
  std::string Ready() { return FProcess.Line(); }
  // Adds the line end itself, so the question must hold none, or questions and answers fall out of
  // step. Call Ready once before the first Ask; otherwise the "." of the login is taken for the
  // answer.
  std::string Ask(const std::string& question) {
    FProcess.Write(question + "\n");
    return FProcess.Line();
  }

 private:
  // Started by the constructor with database, user and password as its arguments, in that order.
  TProgramProcess FProcess;
};

class TClerkOfficeTest : public ::testing::Test {
 protected:
  // Server decides most branches here: with a server there are real accounts and passwords,
  // without one the embedded engine opens the file by its path.
  void SetUp() override {
    Server = db::testing::FindTestServer();
    // The server process may run under another system account, which must be able to enter the
    // folder and write the file.
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms::all);
    Path = Folder.File("tax.fdb");
    TaxSchemaTemplate().CopyTo(Path);
    // Follows the copy because the file must exist; read and write are enough for a database file.
    std::filesystem::permissions(Path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_write);
    // On a shared server the process id keeps the accounts of test runs going on at the same time
    // apart, for example QVCLERKO4321. The embedded engine needs none, as no accounts are created
    // there.
    const std::string suffix = Server ? std::to_string(getpid()) : "";
    Clerk = "QVCLERKO" + suffix;
    Admin = "QVADMINO" + suffix;
    if (Server)
      for (const std::string& name : {Clerk, Admin})
        Server->Accounts().Add({name, Password, "", "", "", false}, Server->host);
    Connection = Connect(Owner());
    AddWorkedExample(*Connection, 0);
    // Bills 11 to 13: the first number and how many. They are committed before the block below
    // runs.
    Connection->DefaultTransaction().Start();
    Connection->ExecuteImmediate(WorkedExampleBillsSql(11, 3));
    Connection->DefaultTransaction().Commit();
    // One execute block carries the remaining rows, so they are stored together or not at all.
    // Each piece added must end with a semicolon, and "end" closes the block.
    std::string sql = "execute block as begin\n";
    // Payment method 4 is inserted before agent A1, who refers to it. The parcel format ends in
    // two digits, for the numbers of bills 11 to 13.
    sql +=
        "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
        "INHERENTYN, PAYMENTCATEGORYID) values (1, 'CASH', 'Cash', 'Y', 'N', 1);\n"
        "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
        "INHERENTYN, PAYMENTCATEGORYID) values (4, 'EPAY', 'E-payment', 'N', 'N', 1);\n"
        "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values "
        "('A1', 'FIRST BANK', 4, 2, 'N');\n"
        "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT', "
        "'>99-999-99;1; ');\n";
    for (const std::string& user : {Clerk, Admin})
      sql += "insert into SY_ATH_USERS (USER_CODE, FIRST_NAME, LAST_NAME) values ('" + user + "', 'F', 'L');\n";
    sql += "insert into SY_ATH_GROUPS_USERS values ('QV_STAFF', '" + Clerk + "');\n";
    sql += "insert into SY_ATH_GROUPS_USERS values ('sy_admins', '" + Admin + "');\n";
    // The owner joins the staff group too, because the storage opened below logs in as the owner.
    sql += "insert into SY_ATH_GROUPS_USERS values ('QV_STAFF', '" + Owner() + "');\n";
    for (int bill = 11; bill <= 13; ++bill) sql += WorkedExampleParcelSql(bill) + ";\n";
    sql += "end";
    Connection->DefaultTransaction().Start();
    Connection->ExecuteImmediate(sql);
    Connection->DefaultTransaction().Commit();
    // Runs once the users and groups are committed. The factory returns an empty pointer, so this
    // module gets no server accounts to manage; they were added above.
    TQorIbxAuthDataModule(*Connection, "qv", [](db::Database&) {
      return std::unique_ptr<IServerAccounts>();
    }).GrantDbRights();
    StartStorageUnit();
    // Name, user and password have to be set before Open. The embedded engine gets no password.
    Storage()->Database().SetDatabaseName(DatabaseName());
    Storage()->Database().SetParam("user_name", Owner());
    if (Server) Storage()->Database().SetParam("password", Server->login.password);
    Storage()->Open();
    RegisterTaxRulesRowClasses(*Storage());
  }

  // GoogleTest calls this even when SetUp failed, so the storage and the connection are tested
  // before use.
  void TearDown() override {
    if (Storage()) {
      // An open storage would hold an attachment, and Firebird drops a database only when no other
      // attachment is left.
      Storage()->Close();
      EndStorageUnit();
    }
    if (Server && Connection) {
      try {
        Connection->DropDatabase();
      } catch (const std::exception&) {
        // Already gone.
      }
      // Each account has its own try, so a failure on one does not leave the other on the server.
      for (const std::string& name : {Clerk, Admin}) {
        try {
          Server->Accounts().Delete(name, Server->host);
        } catch (const std::exception&) {
          // Already gone.
        }
      }
    }
    Connection.reset();
  }

  std::string Owner() const { return Server ? Server->login.user : db::testing::TestUser; }
  std::string DatabaseName() const { return Server ? Server->DatabaseName(Path) : Path; }

  // Hands back a connected database that the caller owns. On a server the owner logs in with the
  // server login's password and other users with the shared Password.
  std::unique_ptr<db::Database> Connect(const std::string& user) const {
    std::unique_ptr<db::Database> database;
    if (Server) {
      database = Server->Connect(Path, user, user == Owner() ? Server->login.password : Password, false);
    } else {
      database = std::make_unique<db::Database>();
      db::testing::UseTestDatabase(*database, Path);
      database->SetParam("user_name", user);
    }
    database->Connect();
    return database;
  }

  // A new batch of agent A1 through the agent's file: 5.00 on the parcel's bill.
  int32_t ImportBatch(const std::string& parcel) {
    const std::string file = Folder.File("agent.csv");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // import reads it. A repeated call overwrites the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "Parcel,Paid,Amount\r\n"
                                                            << parcel << ",02/10/2025,5.00\r\n";
    return TEPaymentsBusinessRules().ImportFileAsNewBatch(file, "W24", "A1", 2);
  }

  std::string Lookup(const std::string& sql) { return FirstValue(*Connection, sql); }

  // What the clerk's writes would change: receipts, their voids, the bills'
  // paid amounts, the batch and its lines.
  std::string Written() {
    // Joins six values with "|". Equal texts before and after an action mean that none of these
    // values changed.
    std::string state;
    for (const char* sql :
         {"select count(*) from QV_JXTAXRECEIPTS", "select count(*) from QV_JXTAXRECEIPTS where HASBEENVOIDEDYN = 'Y'",
          "select sum(PAID_CURRENT) from TAXBILLDETAILS", "select list(BATCHSTATUS) from QV_EPAYMENTBATCH",
          "select count(*) from EPAYMENTS where coalesce(AFTERSTATUS, '') <> ''",
          "select list(PARCELNBR || ':' || ZONE) from PARCELS"})
      state += Lookup(sql) + "|";
    return state;
  }

  // Empty when the run has no Firebird server; the embedded engine is used then.
  std::optional<db::testing::TestServer> Server;
  // Declared before Connection and so destroyed after it: the connection is gone before its
  // folder.
  db::testing::TempFolder Folder;
  std::string Path;
  std::string Clerk, Admin;
  const std::string Password = "pw1Clerk";
  std::unique_ptr<db::Database> Connection;
};
