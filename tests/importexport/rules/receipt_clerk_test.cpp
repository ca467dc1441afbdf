// Every road that changes a receipt after it was posted, run by the
// administrator on the receipts a clerk posted: the receipt still names the
// clerk who took the money, with the time it was taken, and the receipt
// reports' "User:" filter still finds the clerk's receipts.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/glexport/gl_export_run.h"
#include "support/importexport/rules/gl_export_fixture.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"

namespace {

class ReceiptClerkTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // The clerk and the administrator with the privileges their groups give.
    for (const char* user : {"'CLERK1', 'Carla', 'Clerk'", "'ADMIN1', 'Ada', 'Admin'"})
      Commit(std::string("insert into SY_ATH_USERS values (") + user + ")");
    for (const char* membership : {"'QV_STAFF', 'CLERK1'", "'QV_ADMINS', 'ADMIN1'"})
      Commit(std::string("insert into SY_ATH_GROUPS_USERS values (") + membership + ")");
    std::vector<std::string> statements;
    {
      db::Transaction read(Db());
      db::Statement lines(Db(), "select SQL_LINE from SY_ATH_PRIVILEGE_GRANTS", &read);
      for (lines.Execute(); !lines.Eof(); lines.Next()) statements.push_back(lines.Fields(0).AsString());
      lines.Close();
      read.Commit();
    }
    for (const std::string& statement : statements) Db().ExecuteImmediate(statement);

    ConnectAs("CLERK1");
    AddGLWorkedReceipts(Store(), Db());  // E0001041, its void E0001042, E0001043
    ConnectAs("ADMIN1");
  }
  void TearDown() override {
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    TaxRulesDatabaseTest::TearDown();
  }

  // The program's storage reconnected as that user, with the user's rights.
  void ConnectAs(const std::string& user) {
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    Store().Close();
    Store().Database().SetParam("user_name", user);
    Store().Open();
    Rights = std::make_unique<TQorIbxAuthDataModule>(Store().Database(), "qv");
    QorIbxAuthDataModule = Rights.get();
  }

  // "receipt=clerk@stamp" of the clerk's three receipts.
  std::string Clerks() {
    return Lookup(
               "select list(UIRECEIPTNBR || '=' || LASTEDITUSER || '@' || LASTEDITDATE, ',') from (select * from "
               "QV_JXTAXRECEIPTS where UIRECEIPTNBR <= 'E0001043' order by UIRECEIPTNBR)")
        .value_or("");
  }

  // The GL export's marks over February, the exported receipts too or not.
  void Mark(std::initializer_list<TGLFlagRequest> requests, bool includeExported = false) {
    TGLExportRun run(Store());
    run.BeginDate = EncodeDate(2025, 2, 1);
    run.EndDate = EncodeDate(2025, 2, 28);
    run.IncludeExported = includeExported;
    for (TGLFlagRequest request : requests) run.FlagReceipts(request);
  }

  std::unique_ptr<TQorIbxAuthDataModule> Rights;
};

TEST_F(ReceiptClerkTest, EveryRoadThatChangesAReceiptKeepsTheClerkWhoTookTheMoney) {
  const std::string posted = Clerks();
  ASSERT_NE(posted.find("E0001041=CLERK1@"), std::string::npos) << posted;
  ASSERT_NE(posted.find("E0001043=CLERK1@"), std::string::npos) << posted;

  struct Road {
    const char* Name;
    std::function<void()> Run;
  };
  const Road roads[] = {
      {"GL export trial", [&] { Mark({TGLFlagRequest::Trial}); }},
      {"GL export cancel", [&] { Mark({TGLFlagRequest::Remove}); }},
      {"GL export trial and finish",
       [&] {
         Mark({TGLFlagRequest::Trial, TGLFlagRequest::Final});
       }},
      {"GL re-export trial of exported receipts", [&] { Mark({TGLFlagRequest::Trial}, true); }},
      {"void by the administrator",
       [&] {
         auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(
             std::stoi(Lookup("select TAXRECEIPTID from QV_JXTAXRECEIPTS where UIRECEIPTNBR = 'E0001043'").value())));
         ASSERT_NE(receipt, nullptr);
         TTaxReceiptBusinessRules rules(receipt);
         Store().SetTestDate(EncodeDate(2025, 2, 21));  // voided on the day it is dated
         rules.VoidReceipt("", "", EncodeDate(2025, 2, 21));
       }},
      {"a statement of the SQL script runner",
       [&] {
         Store().Database().ExecuteImmediate(
             "update QV_JXTAXRECEIPTS set PAYERSTATUS = PAYERSTATUS, COMMENTS = 'Checked'");
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.Name);
    road.Run();
    EXPECT_EQ(Clerks(), posted);
  }
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS where HASBEENVOIDEDYN = 'Y'"), "4")
      << "both voids and their reversals";
  EXPECT_EQ(Lookup("select LASTEDITUSER from QV_JXTAXRECEIPTS where UIRECEIPTNBR = 'E0001044'"), "ADMIN1")
      << "the reversal is the administrator's";

  // The receipt reports' "User:" filter: the clerk's receipts are the clerk's.
  EXPECT_EQ(Lookup("select list(UIRECEIPTNBR, ',') from (select UIRECEIPTNBR from RPT_RECEIPT_SELECTION(null, null, "
                   "null, null, null, null, null, null, null, null, null, null, null, null, null, null, 'clerk1', "
                   "null, null, null, null, null, null, null, null, null, null, null, null, null, null) order by 1)"),
            "E0001041,E0001042,E0001043");
}

}  // namespace
