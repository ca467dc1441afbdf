#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_claim.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_server.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

namespace fs = std::filesystem;

// Bills 11 to 30, of the parcels "12-345-11" to "-30".
constexpr int FirstBill = 11;
constexpr int Bills = 20;

// A workstation process started and waiting for the word to go.
struct TWorkstation {
  pid_t Pid = 0;
  int In = -1;
  int Out = -1;
};

TWorkstation StartWorkstation(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{EPAYMENT_WORKSTATION};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  int input[2], output[2];
  if (pipe(input) != 0 || pipe(output) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  return {pid, input[1], output[0]};
}

std::string ReadAll(int fd) {
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  close(fd);
  return said;
}

// A county's database on the test run's server: the worked example's bills
// 11 to 30 with their parcels, the e-payment method and agent A1, who pays
// against the batch.
class EPaymentWorkstationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = db::testing::FindTestServer();
    if (!Server) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
    fs::permissions(Folder.Path(), fs::perms::all);
    Path = Folder.File("tax.fdb");
    TaxSchemaTemplate().CopyTo(Path);
    fs::permissions(Path, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    Connection = Server->Connect(Path, Server->login.user, Server->login.password);
    AddWorkedExample(*Connection, 0);
    Connection->DefaultTransaction().Start();
    Connection->ExecuteImmediate(WorkedExampleBillsSql(FirstBill, Bills));
    Connection->DefaultTransaction().Commit();
    std::string sql = "execute block as begin\n";
    sql +=
        "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
        "INHERENTYN, PAYMENTCATEGORYID) values (4, 'EPAY', 'E-payment', 'N', 'N', 1);\n";
    sql +=
        "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values "
        "('A1', 'FIRST BANK', 4, 2, 'N');\n";
    sql += "insert into sy_ath_groups_users values ('QV_STAFF', '" + Server->login.user + "');\n";
    sql +=
        "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT', "
        "'>99-999-99;1; ');\n";
    for (int bill = FirstBill; bill < FirstBill + Bills; ++bill)
      sql +=
          "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS, "
          "TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE, "
          "OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, "
          "UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('12-345-" +
          std::to_string(bill) +
          "', '01', '02N', '03W', '', '201', '201', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', 'OWNER', "
          "'MAIN ST', 2.5, '1899-12-30', 0, '1899-12-30', " +
          std::to_string(bill) + ", '', '1899-12-30', '', '', '2000-01-01');\n";
    sql += "end";
    Connection->DefaultTransaction().Start();
    Connection->ExecuteImmediate(sql);
    Connection->DefaultTransaction().Commit();
    StartStorageUnit();
    Storage()->Database().SetDatabaseName(Server->DatabaseName(Path));
    Storage()->Database().SetParam("user_name", Server->login.user);
    Storage()->Database().SetParam("password", Server->login.password);
    Storage()->Open();
    RegisterTaxRulesRowClasses(*Storage());
  }
  void TearDown() override {
    if (!Server) return;
    Storage()->Close();
    EndStorageUnit();
    Connection.reset();
  }
  // A new batch of agent A1 through the agent's file: 5.00 on every bill.
  int32_t ImportBatch() {
    const std::string file = Folder.File("agent.csv");
    {
      std::ofstream out(file, std::ios::binary);
      out << "Parcel,Paid,Amount\r\n";
      for (int bill = FirstBill; bill < FirstBill + Bills; ++bill) out << "12-345-" << bill << ",02/10/2025,5.00\r\n";
    }
    return TEPaymentsBusinessRules().ImportFileAsNewBatch(file, "W24", "A1", 2);
  }
  std::string Lookup(const std::string& sql) {
    db::Transaction transaction(*Connection);
    db::Statement query(*Connection, sql, &transaction);
    query.Execute();
    const std::string value = query.Eof() ? "-" : query.Fields(0).AsString();
    query.Close();
    transaction.Commit();
    return value;
  }

  std::optional<db::testing::TestServer> Server;
  db::testing::TempFolder Folder;
  std::string Path;
  std::unique_ptr<db::Database> Connection;
};

// 2, 4 and 8 workstations load and post one batch at once, two rounds each:
// one posts it whole, every other is refused in words, and the batch reads
// posted only with a receipt for each of its lines.
TEST_F(EPaymentWorkstationsTest, OfSeveralWorkstationsOnOneBatchOnePostsItWholeAndTheOthersAreRefused) {
  for (int workstations : {2, 4, 8}) {
    for (int round = 1; round <= 2; ++round) {
      const int32_t batchNbr = ImportBatch();
      SCOPED_TRACE(std::to_string(workstations) + " workstations, batch " + std::to_string(batchNbr));
      std::vector<TWorkstation> started;
      for (int n = 0; n < workstations; ++n)
        started.push_back(StartWorkstation({Server->DatabaseName(Path), Server->login.user, Server->login.password,
                                            "W24", "A1", std::to_string(batchNbr)}));
      for (const TWorkstation& one : started) {
        char ready = 0;
        EXPECT_EQ(read(one.Out, &ready, 1), 1);
      }
      for (const TWorkstation& one : started) {
        EXPECT_EQ(write(one.In, "go\n", 3), 3);
        close(one.In);
      }
      int posted = 0;
      for (const TWorkstation& one : started) {
        const std::string said = ReadAll(one.Out);
        int status = 0;
        waitpid(one.Pid, &status, 0);
        if (said == "P" + std::to_string(Bills)) {
          ++posted;
          continue;
        }
        EXPECT_TRUE(said == "R" + EscrowBatchHeldElsewhereText(batchNbr) ||
                    said == "R" + EscrowBatchPostedText(batchNbr))
            << said;
      }
      EXPECT_EQ(posted, 1);
      const std::string batch = " where BATCHNBR = " + std::to_string(batchNbr);
      EXPECT_EQ(Lookup("select BATCHSTATUS from QV_EPAYMENTBATCH" + batch), "P");
      EXPECT_EQ(Lookup("select count(*) from EPAYMENTS E join TAXRECEIPTINFO I on I.EPAYMENTRECORDID = E.RECORDID" +
                       std::string(" join QV_JXTAXRECEIPTS R on R.TAXRECEIPTID = I.TAXRECEIPTID") + batch),
                std::to_string(Bills));
      EXPECT_EQ(Lookup("select count(*) from EPAYMENTS" + batch + " and AFTERSTATUS = '1' and TAXPAID > 0"),
                std::to_string(Bills))
          << "each row reads what was posted";
    }
  }
}

}  // namespace
