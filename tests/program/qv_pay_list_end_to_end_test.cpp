/*
 * Drives the pay list as a clerk would, from F9 in the task list to a posted receipt, with
 * simulated keys and clicks on a real window and database. The fixture fills the database, sets
 * the task keys and the clerk's rights, and opens the hosted form; the tests then type parcels and
 * work through the dialogs. A modal dialog blocks the click that opens it, so its handler is
 * registered with OnNextModal before that click. Handlers mostly collect what they see in local
 * variables, which are checked once the dialogs have closed. Results are read both from the
 * widgets and from the database.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "cashiering/pay_list_form.h"
#include "cashiering/pay_list_frame.h"
#include "cashiering/payment_distribution_form.h"
#include "cashiering/receipt_confirmation.h"
#include "controls/currency_edits.h"
#include "controls/mask_edit.h"
#include "foundation/options/option_files.h"
#include "platform/db/testing/test_database.h"
#include "qv_main_form_fixture.h"
#include "queries/procedures/worked_example.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "platform/ui/framework/list_view.h"
#include "taxrules/payments/pay_list_types.h"
#include "taxrules/payments/tax_receipt_payments.h"
#include "taxrules/sysoptions/sys_options_table.h"
#include "ui_test_support.h"

namespace {

// QV on a database holding two bills of the worked example ("12-345-1" and
// "-2", W24), opened by a clerk of the staff on 2025-02-10.
class QVPayListEndToEndTest : public QVMainFormTest {
 protected:
  void SetUp() override {
    QVMainFormTest::SetUp();
    // The task list is built from these options. The second entry ties F9 to
    // TQVTaxReceiptBatchForm, the class that OpenPayList expects to find hosted.
    AppOptionsFile->WriteString("QVPrimaryTasks", "Task01", "Overview&TVNSOverviewForm&F2&113");
    AppOptionsFile->WriteString("QVPrimaryTasks", "Task02", "Pay List&TQVTaxReceiptBatchForm&F9&120");
    {
      // The connection is local to this block, so it is gone before Execute runs the statements
      // below.
      db::Database database;
      db::testing::UseTestDatabase(database, DatabasePath);
      database.Connect();
      AddWorkedExample(database, 2);
    }
    // The PARCELS rows are selected from TAXBILLS, one for each bill, so the worked example has to
    // be in the database first. The parcel format lets the plain digits 123451 be read as
    // 12-345-1; "matching" replaces an option row that exists already instead of adding a second.
    Execute({"insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
             "INHERENTYN, PAYMENTCATEGORYID) values (1, 'CASH', 'Cash', 'Y', 'N', 1)",
             "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
             "INHERENTYN, PAYMENTCATEGORYID) values (2, 'CHK', 'Check', 'N', 'N', 1)",
             "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
             " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
             " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
             " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N',"
             " '03W', '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME,"
             " 'MAIN ST', 2.5, '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01'"
             " from TAXBILLS",
             // Parcel numbers of the bills' shape.
             "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
             "('JX.PARCEL.PARCEL_FORMAT', '>99-999-9;1; ', 'Parcel Number Format') matching (OPTIONNAME)"});
    GivenUser("CLERK", "QV_ADMINS");
    Execute({"insert into sy_ath_groups_users (group_code, user_code) values ('QV_STAFF', 'CLERK')"});
    GrantPrivileges();
    // The pay list is held outside the window and would carry its entries from one test into the
    // next, so it is dropped both here and in TearDown.
    ProgramPayList().reset();
  }
  void TearDown() override {
    // Released before the base fixture starts its own clean-up.
    ProgramPayList().reset();
    QVMainFormTest::TearDown();
  }

  // F9 in the task list: the pay list hosted in the main window.
  TQVTaxReceiptBatchForm& OpenPayList() {
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
    EXPECT_TRUE(OpenAs("CLERK"));
    // The options as they are now, whatever the window read before.
    gCachedSysOptionsTable.SysOptionsTableChanged();
    Storage()->SetTestDate(EncodeDate(2025, 2, 10));
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F9);
    ProcessEvents();
    EXPECT_EQ(Main->HostedClassName(), "TQVTaxReceiptBatchForm");
    auto* form = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
    // Throws because the function returns a reference: there is nothing to hand back, and ASSERT
    // macros need a void function.
    if (!form) throw std::runtime_error("the pay list is not hosted");
    return *form;
  }
  // Types the parcel's digits and Enter, answering the period prompt (W24) with OK.
  void TypeParcel(TQVTaxReceiptBatchForm& form, const char* digits) {
    form.edtParcelNumber->setFocus();
    // What is typed replaces anything left in the edit from an earlier parcel.
    form.edtParcelNumber->selectAll();
    QTest::keyClicks(form.edtParcelNumber, digits);
    // Must be set before Enter is sent: the prompt opens inside that key click, which returns only
    // after the prompt is closed.
    OnNextModal([](QWidget* prompt) { prompt->findChild<QPushButton*>("OkButton")->click(); });
    QTest::keyClick(form.edtParcelNumber, Qt::Key_Return);
    ProcessEvents();
  }
  QTreeWidget* Rows(TQVTaxReceiptBatchForm& form) { return form.framePayList->lvTaxBillBatchListView; }
  std::string Receipts() const {
    // The count comes back as text, hence the comparison with "0".
    return Column("select count(*) from QV_JXTAXRECEIPTS").front();
  }
};

// Types an amount into the edit and leaves it with Tab.
void TypeAmount(TQORCurrencyEdit* edit, const char* amount) {
  // Leaving the edit matters: the check of the amount answers once the edit has lost the focus,
  // not while digits are typed.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, amount);
  QTest::keyClick(edit, Qt::Key_Tab);
}

TEST_F(QVPayListEndToEndTest, AClerkTypesAParcelTakesCashPostsAndSeesTheReceiptNumber) {
  TQVTaxReceiptBatchForm& form = OpenPayList();
  EXPECT_NE(form.QuickSearchForm(), nullptr) << "the tax-bill quick search stands beside the pay list";

  // A parcel without a bill is refused with its number and period; nothing is added.
  TypeParcel(form, "999999");
  // This refusal stays in HandledErrors for the rest of the test; the last check counts on exactly
  // this one entry.
  ASSERT_EQ(HandledErrors, std::vector<std::string>{"Parcel # 99-999-9 has no tax bill for W24."});
  EXPECT_EQ(Rows(form)->topLevelItemCount(), 0);

  TypeParcel(form, "123451");
  TypeParcel(form, "123452");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 2) << HandledErrors.back();
  EXPECT_EQ(Main->focusWidget(), form.edtParcelNumber) << "ready for the next parcel";
  EXPECT_TRUE(form.edtParcelNumber->IsBlank());
  QApplication::processEvents();
  SaveScreenshot(Main.get(), "qv_pay_list_two_entries");
  // Only the first bill is paid now.
  Rows(form)->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  // The details dialog opened below works on the current row, so the first bill is chosen
  // explicitly.
  Rows(form)->setCurrentItem(Rows(form)->topLevelItem(0));

  // "Rece&ipt Details": both pages; an amount short of the bill is refused and
  // put back, the bill's cash saves.
  std::vector<std::string> refusals;
  OnNextModal([this, &refusals](QWidget* dialog) {
    auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
    SaveScreenshot(details, "qv_pay_list_distribution_summary");
    details->btnEdit->click();
    QApplication::processEvents();
    SaveScreenshot(details, "qv_pay_list_distribution_levies");
    details->btnCancel->click();

    // The refusal shows a message as soon as the amount is left, so its answer has to be queued
    // before the typing.
    Dialogs.QueueMessageAnswer(mrOk);
    TypeAmount(details->edtAmountRcvd, "100");
    refusals.push_back(Dialogs.Messages().back().Message);
    // 100 is 1,311.95 short of the bill, far beyond the allowed dollar, so the edit goes back to
    // the full amount.
    EXPECT_EQ(details->edtAmountRcvd->GetCurrencyValue(), Currency::Parse("1411.95"));
    // With the dialog opened from "Receipt Details" this button only saves the distribution; no
    // receipt exists afterwards. Opened from "Prepare Receipts" further down, the same button
    // posts the payment.
    details->btnPrintReceipt->click();
  });
  form.framePayList->btnAdjustThisPay->click();
  EXPECT_EQ(refusals, std::vector<std::string>{"Under adjustments of more than $1.00 are not allowed. Please change "
                                               "the Amount Received to be within $1.00 of the Total Bill Pay."});
  EXPECT_EQ(Receipts(), "0");

  // "&Prepare Receipts", "P&ost Payment", and the receipt made.
  std::vector<std::string> listed;
  OnNextModal([&listed](QWidget* details) {
    // Registered from inside the first handler because the confirmation opens during the click on
    // btnPrintReceipt, before the details dialog has closed.
    OnNextModal([&listed](QWidget* dialog) {
      auto* confirmation = static_cast<TQVTaxReceiptConfirmationForm*>(dialog);
      SaveScreenshot(confirmation, "qv_pay_list_receipts_created");
      QTreeWidget* receipts = confirmation->frameConfirmations->lvTaxDetail;
      // Columns 2 and 3 hold the receipt number and the amount, joined here as "E0001041
      // $1,411.95".
      for (int i = 0; i < receipts->topLevelItemCount(); ++i)
        listed.push_back(receipts->topLevelItem(i)->text(2).toStdString() + " " +
                         receipts->topLevelItem(i)->text(3).toStdString());
      confirmation->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  form.btnContinueTaxBillPay->click();
  EXPECT_EQ(listed, std::vector<std::string>{"E0001041 $1,411.95"});
  // A single row is expected, since the second bill was unchecked. The cast fixes the amount at
  // two decimals so that it compares as text.
  EXPECT_EQ(Column("select r.RECEIPTTYPE || '/' || i.CREATEDFORCYCLE || '/' || r.PAYERSTATUS || '/' || "
                   "cast(r.AMOUNTRECEIVED as numeric(18,2)) from QV_JXTAXRECEIPTS r join TAXRECEIPTINFO i on "
                   "i.TAXRECEIPTID = r.TAXRECEIPTID"),
            std::vector<std::string>{"R/S/PAID/1411.95"});
  // The unchecked bill leaves the list too, although it was not paid.
  EXPECT_EQ(Rows(form)->topLevelItemCount(), 0) << "the list is emptied after posting";
  EXPECT_EQ(HandledErrors.size(), 1u) << HandledErrors.back();
}

TEST_F(QVPayListEndToEndTest, TheOwnersNameFollowsTheSeparatorTheCountyChose) {
  // The contact, its link to the parcel as OWNER and the separator are stored before the window
  // opens; OpenPayList then has the cached options read again, so the comma takes effect.
  Execute(
      {"insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, MIDDLENAME, SORTNAME, ISSECUREYN) values "
       "(9500, 'SMITH', 'JOHN', 'Q', 'SMITH JOHN Q', 'N')",
       "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values "
       "(0, '12-345-1', 'OWNER', 9500, '')",
       "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('VNS.NAME_SEPARATOR', ',') "
       "matching (OPTIONNAME)"});
  TQVTaxReceiptBatchForm& form = OpenPayList();
  TypeParcel(form, "123451");
  ASSERT_EQ(Rows(form)->topLevelItemCount(), 1);
  EXPECT_EQ(Rows(form)->headerItem()->text(2).toStdString(), "Owner Name");
  // The stored SORTNAME "SMITH JOHN Q" has no comma, so the name shown is put together from its
  // parts, with the separator right after the last name.
  EXPECT_EQ(Rows(form)->topLevelItem(0)->text(2).toStdString(), "SMITH, JOHN Q");
}

}  // namespace
