#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_claim.h"
#include "cashiering/rules/escrow_batch_store.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "first_value.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_server.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"
#include "workstation_process.h"

namespace {

namespace fs = std::filesystem;

// Bills 11 to 30, of the parcels "12-345-11" to "-30".
constexpr int FirstBill = 11;
constexpr int Bills = 20;

// A county's database on the test run's server: the worked example's bills
// 11 to 30 with their parcels, the e-payment method and agent A1, who pays
// against the batch.
class EPaymentWorkstationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = db::testing::FindTestServer();
    if (!Server) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
    Path = Folder.File("tax.fdb");
    CopyTaxSchemaForServer(Path);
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
    for (int bill = FirstBill; bill < FirstBill + Bills; ++bill) sql += WorkedExampleParcelSql(bill) + ";\n";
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
    SetDialogService(FPreviousDialogs);
    if (!Server) return;
    Storage()->Close();
    EndStorageUnit();
    Connection.reset();
  }
  // A new batch of agent A1 through the agent's file: `amount` on every bill
  // from `first` on. `again`: the same file was taken before, and the clerk
  // says to take it again.
  int32_t ImportBatch(int first = FirstBill, const std::string& amount = "5.00", bool again = false) {
    if (again) Dialogs.QueueMessageAnswer(mrYes);
    const std::string file = Folder.File("agent.csv");
    {
      std::ofstream out(file, std::ios::binary);
      out << "Parcel,Paid,Amount\r\n";
      for (int bill = first; bill < FirstBill + Bills; ++bill)
        out << "12-345-" << bill << ",02/10/2025," << amount << "\r\n";
    }
    return TEPaymentsBusinessRules().ImportFileAsNewBatch(file, "W24", "A1", 2);
  }
  // The words that start a workstation on this database.
  std::vector<std::string> Words(const char* verb, std::vector<std::string> rest) {
    std::vector<std::string> words{verb, Server->DatabaseName(Path), Server->login.user, Server->login.password};
    words.insert(words.end(), rest.begin(), rest.end());
    return words;
  }
  std::string Lookup(const std::string& sql) { return FirstValue(*Connection, sql); }

  std::optional<db::testing::TestServer> Server;
  TScriptedDialogService Dialogs;
  IDialogService* FPreviousDialogs = SetDialogService(&Dialogs);
  db::testing::TempFolder Folder;
  std::string Path;
  std::unique_ptr<db::Database> Connection;
};

// 2, 4 and 8 workstations load and post one batch at once, two rounds each:
// one posts it whole, every other is refused in words, and the batch reads
// posted only with a receipt for each of its lines.
TEST_F(EPaymentWorkstationsTest, OfSeveralWorkstationsOnOneBatchOnePostsItWholeAndTheOthersAreRefused) {
  bool again = false;
  for (int workstations : {2, 4, 8}) {
    for (int round = 1; round <= 2; ++round) {
      const int32_t batchNbr = ImportBatch(FirstBill, "5.00", again);
      again = true;
      SCOPED_TRACE(std::to_string(workstations) + " workstations, batch " + std::to_string(batchNbr));
      std::vector<std::unique_ptr<TWorkstationProcess>> started;
      for (int n = 0; n < workstations; ++n)
        started.push_back(
            std::make_unique<TWorkstationProcess>(Words("batch", {"W24", "A1", std::to_string(batchNbr), "post"})));
      for (const auto& one : started) EXPECT_TRUE(one->AwaitReady());
      for (const auto& one : started) one->Go();
      int posted = 0;
      for (const auto& one : started) {
        const std::string said = one->Outcome();
        if (said == "P" + std::to_string(Bills)) {
          ++posted;
          continue;
        }
        EXPECT_TRUE(
            said.starts_with("RE-payment batch " + std::to_string(batchNbr) + " is held at another workstation") ||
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

// One agent's file of payoffs imported twice, its two batches loaded at two
// workstations and posted at once: one posts, the other is refused in words
// with nothing of it written, and loaded again it finds every bill paid.
// Each bill is paid once, to the cent.
TEST_F(EPaymentWorkstationsTest, OneFileImportedTwiceAndPostedAtTwoWorkstationsPaysEachBillOnce) {
  const std::array<int32_t, 2> batches{ImportBatch(FirstBill, "1411.95"), ImportBatch(FirstBill, "1411.95", true)};
  std::vector<std::unique_ptr<TWorkstationProcess>> started;
  for (int32_t batchNbr : batches)
    started.push_back(
        std::make_unique<TWorkstationProcess>(Words("batch", {"W24", "A1", std::to_string(batchNbr), "hold"})));
  for (const auto& one : started) ASSERT_TRUE(one->AwaitReady()) << one->Outcome();
  for (const auto& one : started) one->Go();
  std::vector<int32_t> refused;
  for (size_t n = 0; n < started.size(); ++n) {
    const std::string said = started[n]->Outcome();
    if (said == "P" + std::to_string(Bills)) continue;
    refused.push_back(batches[n]);
    EXPECT_TRUE(
        said.starts_with("RParcel #12-345-") &&
        (said.ends_with("(W24): This tax bill was changed at another workstation; look it up again and retry.") ||
         said.ends_with("(W24): This tax bill is being changed at another workstation or has just been changed "
                        "there; look it up again and retry.")))
        << said;
  }
  ASSERT_EQ(refused.size(), 1U);
  const std::string batch = " where BATCHNBR = " + std::to_string(refused[0]);
  EXPECT_EQ(Lookup("select BATCHSTATUS from QV_EPAYMENTBATCH" + batch), "U");
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTS" + batch + " and (AFTERSTATUS <> '' or TAXPAID <> 0)"), "0");
  TWorkstationProcess again(Words("batch", {"W24", "A1", std::to_string(refused[0]), "hold"}));
  EXPECT_EQ(again.Outcome(), "E12-345-11 ERROR:Parcel #12-345-11. The tax bill appears to be paid in full.");
  EXPECT_EQ(Lookup("select count(*) || ' ' || count(distinct TAXBILLID) || ' ' || count(distinct UIRECEIPTNBR) || ' ' "
                   "|| sum(AMOUNTRECEIVED) from QV_JXTAXRECEIPTS"),
            std::to_string(Bills) + " " + std::to_string(Bills) + " " + std::to_string(Bills) + " 28239.0000");
  EXPECT_EQ(Lookup("select count(*) from (select TAXBILLID from TAXBILLDETAILS group by 1 having sum(PAID_CURRENT) <> "
                   "1411.95)"),
            "0");
}

// The county's road on the server, one walk: a bill held inside another
// workstation's write is refused in words within the lock timeout; a batch
// loaded at another workstation cannot be deleted here, its lines never read
// as paid though that workstation is killed, and it is deleted here once it
// is gone; two postings at once and a refused one leave the receipt series
// without a gap.
TEST_F(EPaymentWorkstationsTest, TheOfficeRoadOnTheServerWaitsBoundedNamesTheHolderAndLeavesNoGap) {
  using namespace std::chrono_literals;
  const std::chrono::seconds lockTimeout = db::DefaultLockTimeout();
  db::SetDefaultLockTimeout(2s);
  Connection->DefaultTransaction().Start();
  Connection->ExecuteImmediate(
      "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, INHERENTYN, "
      "PAYMENTCATEGORYID) values (1, 'CASH', 'Cash', 'Y', 'N', 1)");
  Connection->DefaultTransaction().Commit();
  UserOptionsFile = std::make_unique<TMavrelIniFile>("/dev/null", "Usr");
  auto rights = std::make_unique<TQorIbxAuthDataModule>(Storage()->Database(), "qv");
  QorIbxAuthDataModule = rights.get();
  struct Restore {
    std::chrono::seconds LockTimeout;
    ~Restore() {
      db::SetDefaultLockTimeout(LockTimeout);
      QorIbxAuthDataModule = nullptr;
      UserOptionsFile.reset();
    }
  } restore{lockTimeout};
  const auto postHere = [&](std::initializer_list<int> bills) -> std::string {
    TQVTaxReceiptPayments payList;
    payList.SetMode(1);
    for (int bill : bills) {
      bool already = false;
      payList.AddPayment("12-345-" + std::to_string(bill), "W24", already);
    }
    try {
      payList.CommitPayments();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "posted";
  };

  {
    TWorkstationProcess holder(
        Words("hold", {"update TAXBILLDETAILS set LASTPAIDDATE = LASTPAIDDATE where TAXBILLID = 12"}));
    ASSERT_TRUE(holder.AwaitReady()) << holder.Outcome();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(postHere({11, 12}),
              "Parcel #12-345-12 (W24): This tax bill is being changed at another workstation or has just been changed "
              "there; look it up again and retry.");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 7s);
    EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0");
    EXPECT_EQ(holder.Outcome(), "R");
  }

  {
    TWorkstationProcess first(Words("pay", {"hold", "12-345-11"}));
    ASSERT_TRUE(first.AwaitReady()) << first.Outcome();
    // Started while the first holds the receipt numbers: it waits for them.
    TWorkstationProcess second(Words("pay", {"now", "12-345-12"}));
    EXPECT_NE(postHere({13}).find("Receipt numbers are being drawn by a posting at another workstation"),
              std::string::npos)
        << "this one waited the timeout for the numbers and was refused";
    first.Go();
    EXPECT_EQ(first.Outcome(), "PE0001041");
    EXPECT_EQ(second.Outcome(), "PE0001042");
  }
  EXPECT_EQ(postHere({13}), "posted");

  const int32_t batchNbr = ImportBatch(14);
  const std::string batch = " where BATCHNBR = " + std::to_string(batchNbr);
  TWorkstationProcess loaded(Words("batch", {"W24", "A1", std::to_string(batchNbr), "hold"}));
  ASSERT_TRUE(loaded.AwaitReady()) << loaded.Outcome();
  try {
    DeleteEscrowBatch("W24", "A1", batchNbr);
    ADD_FAILURE() << "deleted";
  } catch (const EVNSBRException& refusal) {
    EXPECT_EQ(refusal.what(), EscrowBatchHeldElsewhereText(batchNbr, EscrowWorkstationName(), Server->login.user));
  }
  loaded.Kill();
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTS" + batch + " and (AFTERSTATUS <> '' or TAXPAID <> 0)"), "0")
      << "no line reads as paid after a killed load";
  DeleteEscrowBatch("W24", "A1", batchNbr);
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTS" + batch), "0");
  EXPECT_EQ(Lookup("select list(RECEIPTSEQUENCENBR, ' ') from (select RECEIPTSEQUENCENBR from TAXRECEIPTINFO order "
                   "by 1)"),
            "1041 1042 1043");
}

}  // namespace
