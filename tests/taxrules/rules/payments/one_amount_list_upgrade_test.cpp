#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/database/sql_script.h"
#include "foundation/services/options/ini_file.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/data/procedures/worked_example.h"
#include "support/foundation/services/temp_folder.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"

namespace {

// The script that marks the lists paid as one amount before their receipts
// named the receipt holding the amount.
constexpr const char* MarkingScript = "-one-amount-lists-marked-from-their-receipts.sql";

// Ten more bills of the worked example and e-payment lines 1 and 2 of batch
// 7, 3 and 4 of batch 8; pay lists posted on 2025-02-10 as the program posts
// them, and the database brought up to date from the revision before the
// marking script as the program does on opening it.
class OneAmountListUpgradeTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    Commit(WorkedExampleBillsSql(4, 10));
    for (int record = 1; record <= 4; ++record)
      Commit("insert into EPAYMENTS (RECORDID, BATCHNBR, LASTEDITUSER, LASTEDITDATE) values (" +
             std::to_string(record) + ", " + (record <= 2 ? "7" : "8") + ", 'CLERK', current_timestamp)");
  }

  // Bills paid on one list of `mode`; the list's amount is held by the
  // receipt of `holder` (0: each bill pays its own); e-payment lines from `record` on.
  void Post(int mode, const std::vector<int>& bills, int holder, int record = 0) {
    NewList(EncodeDate(2025, 2, 10), mode);
    if (mode == 2) List->SetPILTPayList(true);
    Currency total;
    for (int bill : bills) {
      TQVTaxReceiptPayment& entry = Add(bill);
      if (record) entry.EPaymentRecordID = record++;
      if (mode == 1) {
        entry.SetPaymentMethodID(2);
        entry.SetCheckNumber("3003");
      }
      total += entry.Totalpayment;
      if (bill == holder) List->SetBatchPayReceipt(&entry);
    }
    if (holder) List->SetTotalAmountReceived(total);
    List->CommitPayments();
  }

  // Each payment receipt's bill and the bill of the receipt it names as
  // holding its list's amount.
  std::vector<std::string> Marks() {
    std::vector<std::string> marks;
    db::Transaction transaction(Db());
    db::Statement query(
        Db(),
        "select R.TAXBILLID || ':' || coalesce(H.TAXBILLID, '') from QV_JXTAXRECEIPTS R join "
        "TAXRECEIPTINFO I on I.TAXRECEIPTID = R.TAXRECEIPTID left join QV_JXTAXRECEIPTS H on "
        "H.TAXRECEIPTID = I.ONEAMOUNTRECEIPTID where I.REVERSESTAXRECEIPTID is null order by R.TAXBILLID",
        &transaction);
    for (query.Execute(); !query.Eof(); query.Next()) marks.push_back(query.Fields(0).AsString());
    return marks;
  }

  // Opens the database as the program does, with the shipped scripts up to
  // the marking script listed, from the revision before it.
  void UpgradeFromTheRevisionBeforeTheMarks() {
    const std::filesystem::path source(TAX_SOURCE_DIR);
    std::vector<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(source / "schema" / "tax"))
      if (entry.path().extension() == ".sql") scripts.push_back("schema/tax/" + entry.path().filename().string());
    std::sort(scripts.begin(), scripts.end());
    const auto marking = std::find_if(scripts.begin(), scripts.end(), [](const std::string& name) {
      return name.size() > std::string(MarkingScript).size() &&
             name.compare(name.size() - std::string(MarkingScript).size(), std::string::npos, MarkingScript) == 0;
    });
    ASSERT_NE(marking, scripts.end());
    scripts.erase(marking + 1, scripts.end());
    TempFolder options;
    TIniFile app(options / "app.ini");
    TIniFile user(options / "user.ini");
    app.WriteString("Schema Manager", "RootSchema", "vns");
    size_t before = 0;
    for (const std::string& script : scripts) {
      const size_t count = LoadSqlScript((source / script).string()).Statements.size();
      app.WriteString("vns Schema Manager", script, std::to_string(count));
      if (script != scripts.back()) before += count;
    }
    Commit("create table SY_SCH_REVISIONS (REVISION_NAME varchar(50) not null primary key, REVISION_VALUE integer)");
    Commit("insert into SY_SCH_REVISIONS values ('vns', " + std::to_string(before) + ")");
    TQorIbxDataModule module(app, user);
    module.SetScriptFolder(source.string());
    TStringList params;
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    params.Add("ALIASNAME=Tax");
    module.Open(params);
    EXPECT_EQ(module.DataSchemaRevision(), module.LocalSchemaRevision());
    module.Close();
    Store().ClearModels();
  }

  // Voids the standing receipt of `bill` through the rules; the bills of the
  // receipts the void names as going with it.
  std::string Void(int bill) {
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(StandingReceiptOf(bill)));
    if (!receipt) return "no receipt";
    TTaxReceiptBusinessRules rules(receipt);
    std::string with;
    for (const std::string& number : rules.ReceiptsVoidedWith())
      with += (with.empty() ? "" : ",") +
              Lookup("select TAXBILLID from QV_JXTAXRECEIPTS where UIRECEIPTNBR = '" + number + "'").value_or("?");
    rules.VoidReceipt("", "", EncodeDate(2025, 2, 12));
    Store().ClearModels();
    return with;
  }
  int32_t StandingReceiptOf(int bill) {
    return std::stoi(Lookup("select TAXRECEIPTID from QV_JXTAXRECEIPTS where HASBEENVOIDEDYN = 'N' and TAXBILLID = " +
                            std::to_string(bill))
                         .value_or("0"));
  }
  std::string VoidedBills() {
    return Lookup(
               "select list(TAXBILLID, ',') from (select R.TAXBILLID from QV_JXTAXRECEIPTS R join TAXRECEIPTINFO "
               "I on I.TAXRECEIPTID = R.TAXRECEIPTID where I.VOIDEDBYTAXRECEIPTID is not null order by 1)")
        .value_or("");
  }
};

// Each list as the program posts it now and as an older program posted it
// (before the marks), one receipt of a list already voided alone by it; then
// each void through the rules: a receipt of a list paid as one amount takes
// the rest of its list with it, wherever the amount sat in the list, and two
// such lists posted back to back stay apart; receipts that paid their own
// money are voided alone.
TEST_F(OneAmountListUpgradeTest, ListsPostedBeforeTheMarksAreMarkedAndVoidWhole) {
  Post(2, {1, 2, 3}, 2);  // a PILT list, the amount on its middle receipt
  Post(3, {4, 5}, 4, 1);  // an agent's batch against the batch (batch 7)
  Post(1, {6, 7}, 0);     // a counter list, one check typed on each receipt
  Post(4, {8, 9}, 0, 3);  // an agent that refunds per bill (batch 8)
  Post(2, {10, 11}, 10);  // two PILT lists back to back: the amount first
  Post(2, {12, 13}, 13);  // and the amount last
  const std::vector<std::string> posted = Marks();
  ASSERT_EQ(posted, (std::vector<std::string>{"1:2", "2:2", "3:2", "4:4", "5:4", "6:", "7:", "8:", "9:", "10:10",
                                              "11:10", "12:13", "13:13"}));

  Commit("update TAXRECEIPTINFO set ONEAMOUNTRECEIPTID = null");
  Void(1);  // alone, as the older program voided it
  EXPECT_EQ(VoidedBills(), "1");
  UpgradeFromTheRevisionBeforeTheMarks();
  EXPECT_EQ(Marks(), posted) << "marked as the posting marks them now";

  const struct {
    int bill;
    const char* voidedWith;
    const char* voided;  // every bill voided so far
  } cases[] = {
      {3, "2", "1,2,3"},
      {5, "4", "1,2,3,4,5"},
      {6, "", "1,2,3,4,5,6"},
      {9, "", "1,2,3,4,5,6,9"},
      {12, "13", "1,2,3,4,5,6,9,12,13"},
      {10, "11", "1,2,3,4,5,6,9,10,11,12,13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("the receipt of bill " + std::to_string(c.bill));
    EXPECT_EQ(Void(c.bill), c.voidedWith) << "the receipts the void shows it takes";
    EXPECT_EQ(VoidedBills(), c.voided);
  }
}

}  // namespace
