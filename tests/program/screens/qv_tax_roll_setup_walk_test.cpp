// The Tax Roll Setup screen as a clerk reaches it in QV: its task and tool,
// a search for the worked example's W24, an edit of a control row and a new
// levy; and the whole road from W23: a clone into W24 by the screen's tool,
// the edit, a levy and a W24 payment at the counter.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/list_view.h"
#include "ground/dbtesting/test_database.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxperiods/screens/create_clone_tax_period_tool_form.h"
#include "taxperiods/screens/tax_levy_definitions_view.h"
#include "taxperiods/screens/tax_roll_setup_form.h"
#include "taxperiods/screens/tax_roll_setup_pages.h"
#include "taxperiods/screens/tax_roll_setup_quick_search_form.h"
#include "taxperiods/screens/tax_unit_control_frame.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/qor_panel.h"

namespace {

// Drives the main form against a test database, working widgets as a clerk would and reading the
// saved rows back with SQL. The base fixture fills the periods, the township authority and the
// CLERK user before the window is shown; AddPeriods is the hook by which the derived fixture
// starts from W23 alone, so its test must make W24 by cloning before it can edit or bill it. Both
// tests enter through the task list, take the screen from Screen() and show the last handled error
// when a save or payment check fails. The clone test goes on to the pay list, which lives outside
// the fixture and is therefore dropped in TearDown.
class QVTaxRollSetUpWalkTest : public QVMainFormTest {
 protected:
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    // Virtual call: gtest runs SetUp on the finished object, so a derived fixture's AddPeriods is
    // the one used here.
    OnTestDatabase([this](db::Database& database) { AddPeriods(database); });
    // "matching" updates the row if TWP is already there and inserts it otherwise. The new levy's
    // authority combo is later set to this key.
    Execute(
        {"update or insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values "
         "('TWP', 'Township', 1) matching (AUTHORITYCODE)"});
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
    Main->resize(1280, 800);
    Main->show();
    ShowActive(Main.get());
  }
  // The pay list and the main form go before the base fixture's TearDown. The pay list belongs to
  // the program, not to this object, so without the reset its state would carry over into the next
  // test.
  void TearDown() override {
    ProgramPayList().reset();
    Main.reset();
    QVMainFormTest::TearDown();
  }
  virtual void AddPeriods(db::Database& database) { AddWorkedExample(database, 1); }
  // Returns a reference, so a gtest ASSERT, which needs a void function, cannot be used; the throw
  // ends the test as a failure instead. Call it only after the task click has hosted the screen.
  TQVTaxRollSetUpForm& Screen() {
    auto* screen = dynamic_cast<TQVTaxRollSetUpForm*>(Main->HostedForm());
    if (!screen) throw std::runtime_error("the Tax Roll Setup screen is not hosted");
    return *screen;
  }
};

TEST_F(QVTaxRollSetUpWalkTest, AClerkFindsAPeriodEditsAUnitAndAddsALevy) {
  ASSERT_TRUE(OpenAs("CLERK"));
  const int task = IndexOfCaption(Main->Tasks(), "Tax Roll Setup");
  // The click goes by position, so a caption that is not found must stop the test before TaskClick
  // gets a bad index.
  ASSERT_GE(task, 0);
  Main->TaskClick(task);
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxRollSetUpForm");
  TQVTaxRollSetUpForm& screen = Screen();
  EXPECT_EQ(screen.List().GetItemCount(), 0) << "empty until a search";

  const int tool = IndexOfCaption(Main->RelatedItems().Tools, "Create/Clone a Tax Period");
  // Only the tool's presence matters here, so a miss does not end the test; the clone test, which
  // clicks the tool, asserts it.
  EXPECT_GE(tool, 0) << "the screen's tool";

  // A search lists W24; the clerk opens unit 010's row and edits it.
  auto* search = dynamic_cast<TQVTaxRollSetUpQuickSearchForm*>(screen.QuickSearchForm());
  ASSERT_NE(search, nullptr);
  // Season and year are separate fields of the search: "W" and "24" together find the period shown
  // as W24 in the list's column 1.
  search->cbSeason->setEditText(QStringLiteral("W"));
  search->cbYear->setEditText(QStringLiteral("24"));
  search->btnSearch->click();
  ProcessEvents();
  ASSERT_EQ(screen.List().GetItemCount(), 1);
  EXPECT_EQ(screen.ListView()->topLevelItem(0)->text(1).toStdString(), "W24");
  screen.ListDblClick();
  TQVTaxUnitControlFrame& frame = *screen.pages->frameUnitControl;
  screen.btnEdit->click();
  // Mode 1 is what the form reports while editing, and 0 once the save is through. A save that is
  // refused would leave the later check for 0 failing with its error text.
  EXPECT_EQ(Main->GetMode(), 1);
  frame.edtPenaltyDate->SetDate(EncodeDate(2025, 2, 14));
  // Each line of the memo is stored in a column of its own. The query reads the first and the
  // third, so lines that were joined or shifted would show up.
  frame.memoSendPaymentTo->setPlainText(QStringLiteral("Alden Treasurer\nPO Box 10\nAlden MI"));
  screen.btnSave->click();
  ProcessEvents();
  EXPECT_EQ(Main->GetMode(), 0) << (HandledErrors.empty() ? "" : HandledErrors.back());
  EXPECT_EQ(Column("select BEGINPENALTYDATE || '|' || SENDPAYMENTTO_1 || '|' || SENDPAYMENTTO_3 from TAXUNITCONTROL "
                   "where TAXPERIOD = 'W24' and TAXUNIT = '010'")
                .front(),
            "2025-02-14|Alden Treasurer|Alden MI");
  SaveScreenshot(Main.get(), "qv_tax_roll_setup_saved");

  // The levy view: a new levy of W24.
  const int levies = IndexOfCaption(Main->RelatedItems().Steps, "Tax Levy Definitions");
  ASSERT_GE(levies, 0);
  Main->ViewClick(levies);
  ProcessEvents();
  ASSERT_EQ(screen.CurrentView(), TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& view = *screen.levies;
  EXPECT_GT(view.LevyCount(), 0) << "the period's levies";
  // The period already has levies at this point, so New adds to a filled list, and the row is
  // later looked up by its own code ROAD.
  screen.btnNew->click();
  view.edtTaxCode->setText(QStringLiteral("ROAD"));
  view.edtDescription->setText(QStringLiteral("Roads"));
  view.edtReportTitle->setText(QStringLiteral("ROADS"));
  // Set by the key TWP, not by the description "Township" that goes with it.
  SetComboKeyValue(view.cbAuthority, "TWP");
  view.edtMillageRate->setText(QStringLiteral("1.25"));
  screen.btnSave->click();
  ProcessEvents();
  EXPECT_EQ(Main->GetMode(), 0) << (HandledErrors.empty() ? "" : HandledErrors.back());
  // The test never enters a calculation method, so the "M" comes from the screen. The cast fixes
  // the scale at four places, which turns the typed 1.25 into "1.2500" whatever the column's own
  // scale.
  EXPECT_EQ(Column("select CALCULATIONMETHOD || '|' || cast(MILLAGERATE as numeric(9, 4)) from TAXES "
                   "where TAXPERIOD = 'W24' and UITAXCODE = 'ROAD'")
                .front(),
            "M|1.2500");
  // After the save the view must stand on the new levy, not fall back to another one.
  EXPECT_EQ(view.SelectedTaxCode(), "ROAD");
  SaveScreenshot(Main.get(), "qv_tax_roll_setup_new_levy");
}

// The worked example a year earlier: W23 with unit 010's control row and
// levies, its dates a year before W24's, and no bill.
class QVTaxRollCloneWalkTest : public QVTaxRollSetUpWalkTest {
 protected:
  void AddPeriods(db::Database& database) override {
    std::string sql = WorkedExampleSetupSql();
    // Text pairs applied in this order to the W24 setup SQL. The 2024-12-01 date moves to 2023
    // before the 2025 dates move to 2024, so no date is shifted twice. The last pair has an open
    // end and catches every quoted 2025 date: '2025-02-15' becomes '2024-02-15'.
    const std::pair<const char*, const char*> earlier[] = {{"'W24'", "'W23'"},
                                                           {"'Winter 2024', 2024", "'Winter 2023', 2023"},
                                                           {"'2024-12-01'", "'2023-12-01'"},
                                                           {"'2025-", "'2024-"}};
    // Replaces every occurrence, not just the first. Each pair has equal lengths and no
    // replacement contains its own search text, so going on from at + 1 neither skips a match nor
    // finds the same one again.
    for (const auto& [from, to] : earlier)
      for (std::size_t at = sql.find(from); at != std::string::npos; at = sql.find(from, at + 1))
        sql.replace(at, std::string(from).size(), to);
    database.DefaultTransaction().Start();
    database.ExecuteImmediate(sql);
    // Control rows made later take numbers after the one written here.
    database.ExecuteImmediate("ALTER SEQUENCE JX_TAXUNITCONTROL_ID RESTART WITH 1");
    // Until this commit other transactions cannot see the W23 rows.
    database.DefaultTransaction().Commit();
  }
  // The worked example's bill "12-345-1" in W24, its lines on the cloned levies.
  void GivenTheW24Bill() const {
    // Can run only after the clone: the detail rows take their TAXID from W24's levies by joining
    // on the levy code. The join is an inner one, so a code the clone had not brought over would
    // drop out and lower the bill, and ROAD, which has no amount in the list, is not charged. The
    // five amounts add up to 1411.95.
    Execute(
        {"insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN,"
         " PROPERTYCLASS, TAXABLE_CURRENT, TAXABLE_ORIGINAL, TAXABLE_SETTLEMENT, HOMESTEADPERCENT_CURRENT)"
         " values (1, '12-345-1', 'W24', 'N', 'OWNER 1', '010', 'Y', '201', 83217, 83217, 83217, 40)",
         "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL,"
         " LEVY_SETTLEMENT) select 1, '12-345-1', 'W24', t.TAXID, l.LEVY, l.LEVY, l.LEVY from TAXES t join ("
         "select 'FEE' CODE, 13.53 LEVY from RDB$DATABASE union all select 'CNTY', 375.50 from RDB$DATABASE"
         " union all select 'DRAIN', 45.00 from RDB$DATABASE union all select 'SCHOP', 898.76 from RDB$DATABASE"
         " union all select 'TWP', 79.16 from RDB$DATABASE) l on l.CODE = t.UITAXCODE where t.TAXPERIOD = 'W24'"});
    // Follows the insert because the parcels are made for the bills already stored.
    GivenParcelsOfTheBills();
  }
};

TEST_F(QVTaxRollCloneWalkTest, AClerkClonesW23EditsW24AddsALevyAndTakesAW24Payment) {
  GivenPayListTables();
  // The clerk joins a second group, and the privileges are granted again afterwards, both before
  // the program is opened as CLERK.
  Execute({"insert into sy_ath_groups_users (group_code, user_code) values ('QV_STAFF', 'CLERK')"});
  GrantPrivileges();
  ASSERT_TRUE(OpenAs("CLERK"));
  Storage()->SetTestDate(EncodeDate(2025, 2, 14));
  Main->TaskClick(IndexOfCaption(Main->Tasks(), "Tax Roll Setup"));
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxRollSetUpForm");
  TQVTaxRollSetUpForm& screen = Screen();

  // The screen's tool clones W23 into W24.
  const int tool = IndexOfCaption(Main->RelatedItems().Tools, "Create/Clone a Tax Period");
  ASSERT_GE(tool, 0);
  std::string button;
  // Registered before ToolClick, because the modal dialog holds that call until it closes and the
  // handler has to work it meanwhile. What is to be checked afterwards leaves through the captured
  // string.
  OnNextModal([&button](QWidget* window) {
    auto* form = static_cast<TJXCreateCloneTaxPeriodToolForm*>(window);
    form->edtTaxYear->setText(QStringLiteral("2024"));
    // Setting the text by code does not move the focus, so the field's exit handler is called by
    // hand before the period type and the year to clone are chosen.
    form->edtTaxYearExit();
    form->rbWinter->click();
    form->cbCloneYear->setCurrentIndex(form->cbCloneYear->findText(QStringLiteral("2023")));
    button = form->btnClone->text().toStdString();
    SaveScreenshot(form, "qv_tax_roll_setup_clone_tool");
    // An exception must not travel through Qt's event handling, so a refused clone is recorded as
    // a test failure here.
    try {
      form->btnClone->click();
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the clone was refused: " << error.what();
    }
    // A clone that did not close the dialog would otherwise leave ToolClick waiting forever.
    if (form->isVisible()) form->reject();
  });
  Main->ToolClick(tool);
  ProcessEvents();
  EXPECT_EQ(button, "C&lone");
  // The clone moves W23's penalty date on by a year, 2024-02-15 to 2025-02-15, and leaves the tax
  // roll date empty. The coalesce is needed because a null in a concatenation would make the whole
  // text null.
  ASSERT_EQ(Column("select BEGINPENALTYDATE || '|' || coalesce(TAXROLLDATE, '') from TAXUNITCONTROL where "
                   "TAXPERIOD = 'W24' "
                   "and TAXUNIT = '010'"),
            std::vector<std::string>{"2025-02-15|"})
      << (HandledErrors.empty() ? "" : HandledErrors.back());

  // The clerk finds W24 and moves unit 010's penalty date to the day of
  // payment, sets the tax roll date and the payment address.
  auto* search = dynamic_cast<TQVTaxRollSetUpQuickSearchForm*>(screen.QuickSearchForm());
  ASSERT_NE(search, nullptr);
  search->cbSeason->setEditText(QStringLiteral("W"));
  search->cbYear->setEditText(QStringLiteral("24"));
  search->btnSearch->click();
  ProcessEvents();
  ASSERT_EQ(screen.List().GetItemCount(), 1);
  screen.ListDblClick();
  TQVTaxUnitControlFrame& frame = *screen.pages->frameUnitControl;
  EXPECT_TRUE(frame.lbAdminFeeHeading->isVisible());
  EXPECT_EQ(frame.lbTreasurerHeading->text().toStdString(), "Treasurer's Name and Address");
  screen.btnEdit->click();
  // Left at the cloned 2025-02-15, the penalty would begin a day after the payment on the 14th,
  // and the receipt total below would not include it.
  frame.edtPenaltyDate->SetDate(EncodeDate(2025, 2, 14));
  frame.edtTaxRollDate->SetDate(EncodeDate(2024, 12, 1));
  frame.memoSendPaymentTo->setPlainText(QStringLiteral("Alden Treasurer\nPO Box 10\nAlden MI"));
  screen.btnSave->click();
  ProcessEvents();
  EXPECT_EQ(Main->GetMode(), 0) << (HandledErrors.empty() ? "" : HandledErrors.back());
  EXPECT_EQ(Column("select BEGINPENALTYDATE || '|' || TAXROLLDATE || '|' || SENDPAYMENTTO_1 from TAXUNITCONTROL "
                   "where TAXPERIOD = 'W24' and TAXUNIT = '010'"),
            std::vector<std::string>{"2025-02-14|2024-12-01|Alden Treasurer"});

  // A levy of W24.
  Main->ViewClick(IndexOfCaption(Main->RelatedItems().Steps, "Tax Levy Definitions"));
  ProcessEvents();
  TQVTaxLevyDefinitionsView& view = *screen.levies;
  screen.btnNew->click();
  view.edtTaxCode->setText(QStringLiteral("ROAD"));
  view.edtDescription->setText(QStringLiteral("Roads"));
  view.edtReportTitle->setText(QStringLiteral("ROADS"));
  SetComboKeyValue(view.cbAuthority, "TWP");
  view.edtMillageRate->setText(QStringLiteral("1.25"));
  screen.btnSave->click();
  ProcessEvents();
  // Five levies came with the clone (FEE, CNTY, DRAIN, SCHOP and TWP); ROAD makes six.
  EXPECT_EQ(Column("select count(*) from TAXES where TAXPERIOD = 'W24'").front(), "6")
      << (HandledErrors.empty() ? "" : HandledErrors.back());

  // The W24 bill is paid in full at the counter on the penalty date: the
  // bill's levies and 3 % penalty on all but the admin fee.
  GivenTheW24Bill();
  gCachedSysOptionsTable.SysOptionsTableChanged();
  ProgramPayList()->SetPayoffDate(EncodeDate(2025, 2, 14));
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F9);
  ProcessEvents();
  auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
  ASSERT_NE(payList, nullptr);
  payList->edtParcelNumber->setFocus();
  // Only the digits are typed; the bill found is that of parcel 12-345-1.
  QTest::keyClicks(payList->edtParcelNumber, "123451");
  OnNextModal([](QWidget* prompt) { prompt->findChild<QPushButton*>("OkButton")->click(); });
  QTest::keyClick(payList->edtParcelNumber, Qt::Key_Return);
  ProcessEvents();
  ASSERT_EQ(payList->framePayList->lvTaxBillBatchListView->topLevelItemCount(), 1)
      << (HandledErrors.empty() ? "" : HandledErrors.back());
  // The confirmation opens from within the print click, while the details dialog is still up, so
  // its handler is registered inside this one, just before that click.
  OnNextModal([](QWidget* details) {
    OnNextModal([](QWidget* confirmation) {
      static_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  payList->btnContinueTaxBillPay->click();
  // Levies of 1411.95 less the 13.53 fee leave 1398.42; 3 % of that is 41.95, and 1411.95 + 41.95
  // = 1453.90. Comparing the whole list also proves that there is just one receipt.
  EXPECT_EQ(Column("select TAXPERIOD || ' ' || cast(AMOUNTRECEIVED as numeric(18, 2)) from QV_JXTAXRECEIPTS"),
            std::vector<std::string>{"W24 1453.90"})
      << (HandledErrors.empty() ? "" : HandledErrors.back());
}

}  // namespace
