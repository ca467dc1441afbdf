// The denial reports as a clerk prints them from Reports > Denials through
// the denial dialog: the bills of TAXRULES Ex 10's denial and its twin.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <functional>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "qv_main_form_fixture.h"
#include "reports/screens/qv_receipt_filter_form.h"
#include "reports/screens/vns_manage_pa_filter_form.h"
#include "reports/screens/vns_report_denials_frame.h"
#include "support/data/procedures/denial_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// The denial example's W20 bills of 55-000-1 and 55-000-2, denied on
// 2022-06-10 by the state (half its interest to the state) and by the county.
class QVDenialReportsWalkTest : public QVMainFormTest {
 protected:
  // The denial example's bills, denied by the state and the county, and the clerk.
  void PrepareDatabase() override {
    Execute({DenialExampleSetupSql(), "update TAXBILLS set OWNERSORTNAME = 'OWEN ALICE' where TAXBILLID = 20",
             "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE) values ('201', 'Residential', 'R')",
             "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, PROPERTYCLASS, TAXABLE_CURRENT, "
             "HOMESTEADPERCENT_CURRENT, HOMESTEAD_CURRENT, OWNERSORTNAME) values (21, '55-000-2', 'W20', '010', '401', "
             "100000, 100, 100000, 'BAKER BEN')",
             "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) values (21, '55-000-2', 'W20', 201)",
             "insert into DENIALINTERESTSHARES (DENIEDBY, COUNTYSHARE, STATESHARE) values ('S', 0, 50)",
             "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
             "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)"});
    GivenParcelsOfTheBills();
    for (const char* bill :
         {"'55-000-1', DATE '2022-06-10', 'D22', 'D', 'S'", "'55-000-2', DATE '2022-06-10', 'D22', 'D', 'C'"})
      Execute({std::string("execute procedure WG_TBILLDENIAL_NEW_EXEC(") + bill +
               ", 'N', 'Y', 'N', '', 'N', null, '', 0, '', 'N', '/W20=0/', 18, 'N')"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // Reports > Denials, the report chosen and the denial dialog answered with
  // payoff date 1 of 09/15/2022; printed to a PDF, whose pages come back.
  std::vector<std::string> Print(const char* report) {
    return PrintThrough<TVNSManagePAFilterForm>(report, [](TVNSManagePAFilterForm* dialog) {
      dialog->frameDenials->edtDenialPayoffDate[0]->setText("09/15/2022");
      dialog->ckbToPrinter->setChecked(true);
      dialog->OKButton->click();
    });
  }
  // Reports > Denials, the report chosen and its filter dialog of class
  // Dialog answered by answer; printed to a PDF, whose pages come back.
  template <class Dialog>
  std::vector<std::string> PrintThrough(const char* report, const std::function<void(Dialog*)>& answer) {
    if (!Main->DatabaseConnected()) {
      EXPECT_TRUE(OpenAs("CLERK"));
    }
    return PrintFromReportsMenu<Dialog>("Denials", report, answer);
  }
};

TEST_F(QVDenialReportsWalkTest, AClerkPrintsTheDenialBillsAsOfAPayoffDate) {
  ExpectHolds(Print("Denial Bills"), {"Denial Bills", "55-000-1", "55-000-2", "$2,299.50", "$427.50", "County"});
}

TEST_F(QVDenialReportsWalkTest, AClerkPrintsTheSettlementInterestSummary) {
  ExpectHolds(Print("Denial Settlement Interest Summary"),
              {"Denial Settlement Interest Summary", "55-000-2", "$427.50"});
}

// The state's denial paid in full at the counter on 2022-07-01, then
// Reports > Denials > Form 4142 asked through the receipt dialog: the
// receipt's interest and its local, county and state portions.
TEST_F(QVDenialReportsWalkTest, AClerkPrintsForm4142OfThePaidDenial) {
  GivenPayListTables();
  ASSERT_TRUE(OpenAs("CLERK"));
  Storage()->SetTestDate(EncodeDate(2022, 7, 1));
  auto& payList = static_cast<TQVTaxReceiptPayments&>(*ProgramPayList());
  payList.SetPayoffDate(EncodeDate(2022, 7, 1));
  payList.SetAccountingDate(EncodeDate(2022, 7, 1));
  bool already = false;
  ASSERT_TRUE(payList.AddPayment("55-000-1", "D22", already));
  payList.CommitPayments();
  ASSERT_FALSE(payList.GetReceiptIDs().empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());

  const std::vector<std::string> pages =
      PrintThrough<TQVReceiptFilterForm>("Form 4142 Denial Interest Summary", [](TQVReceiptFilterForm* dialog) {
        SaveScreenshot(dialog, "qv_denial_form4142_receipt_dialog");
        dialog->ckbToPrinter->setChecked(true);
        dialog->OKButton->click();
      });
  ExpectHolds(pages, {"Form 4142", "55-000-1", "$382.50", "$191.25", "$0.00"});
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages[0].find("55-000-2"), std::string::npos) << "the unpaid twin has no receipt";
}

// A database made before the county name option: the report prints with the
// name empty; the administrator's log-in then upgrades the database with the
// shipped script, which puts the option back at its default.
TEST_F(QVDenialReportsWalkTest, ADatabaseWithoutTheCountyNamePrintsAndTheUpgradeAddsTheOption) {
  Execute({"delete from QV_SYSOPTIONS where OPTIONNAME = 'SYS.DEFAULT_COUNTY_NAME'"});
  const std::vector<std::string> nameless = Print("Denial Bills");
  ExpectHolds(nameless, {"Denial Bills", "55-000-1", "55-000-2", "$2,299.50"});
  ASSERT_FALSE(nameless.empty());
  EXPECT_EQ(nameless[0].find("Sample County"), std::string::npos) << nameless[0];

  Trigger("FileCloseAction");
  const std::string script = "186-default-county-name-option.sql";
  Scripts.Write(script, ReadTextFile(std::string(TAX_SOURCE_DIR) + "/schema/tax/" + script));
  AppOptionsFile->WriteString("test Schema Manager", script, "-1");
  Dialogs.QueueMessageAnswer(mrYes);
  ASSERT_TRUE(OpenAs("SYSDBA")) << (HandledErrors.empty() ? "" : HandledErrors.front());
  Trigger("FileCloseAction");
  EXPECT_EQ(Column("select OPTIONVALUE || '|' || DEFAULTVALUE || '|' || OPTIONDESCRIPTION from QV_SYSOPTIONS"
                   " where OPTIONNAME = 'SYS.DEFAULT_COUNTY_NAME'"),
            std::vector<std::string>{"||Default County Name"});
  ExpectHolds(Print("Denial Bills"), {"Denial Bills", "55-000-1", "55-000-2", "$2,299.50"});
}

}  // namespace
