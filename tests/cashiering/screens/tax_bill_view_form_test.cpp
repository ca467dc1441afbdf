/*
 * Drives the tax bill screen together with its quick search, its bill list and the pay lists
 * started from it, against a test database. The fixture swaps in a recording pay list host, stores
 * the parcel mask and the bills' parcels, and Open then builds and shows the screen. Tests select
 * a row, call the screen's commands and check the list, the buttons, the program's pay list and
 * the calls that reach the host or the main window. A second fixture adds enough bills for several
 * pages, with some paid, one delinquent and one denial bill among them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTreeWidget>
#include <utility>
#include <vector>

#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/tax_bill_list_view_form.h"
#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "cashiering/screens/tax_bill_view_form.h"
#include "cashiering/screens/tax_bill_view_frame.h"
#include "data/storage/storage.h"
#include "framework/screens/vns_main_form_interfaces.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/recording_main_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// Keeps the posted messages in order instead of sending them to a window, so a test can check that
// exactly one was posted, or none.
class TRecordingBillsPayListHost : public IQVPayListHost {
 public:
  void PostMainWindowMessage(int message, int param) override { Messages.emplace_back(message, param); }
  std::vector<std::pair<int, int>> Messages;
};

class TaxBillViewFormTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    // SetPayListHost returns the host it replaces. That one is kept so TearDown can put it back,
    // as Host dies with the fixture.
    FPrevious = SetPayListHost(&Host);
    // Parcel numbers of the form "12-345-678", as the fixture's are.
    Commit(
        "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT', "
        "'>99-999-999;1; ') matching (OPTIONNAME)");
    // The parcels below are selected from TAXBILLS, so bills added later would get none. SetUp is
    // not a constructor, so this call reaches the override of a derived fixture.
    AddBills();
    // The bills' parcels, which paying reads for its warnings.
    Commit(
        "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
        " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
        " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
        " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N', '03W',"
        " '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME, 'MAIN ST', 2.5,"
        " '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01' from TAXBILLS");
  }
  // More bills before their parcels are made; none here.
  virtual void AddBills() {}
  // The order matters: the screen goes first because it holds a plain pointer to the search, then
  // the shared pay list, and the host is restored before the database fixture ends.
  void TearDown() override {
    Form.reset();
    Search.reset();
    ProgramPayList().reset();
    SetPayListHost(FPrevious);
    PayListTest::TearDown();
  }
  // Rights are taken away before the screen is built. The search and the list's class name are
  // handed over before it is shown, because showing makes the list part and fills it; the events
  // are then run so tests meet a finished screen.
  TQVTaxBillViewForm& Open(bool rights = true) {
    // The fixture's bills were never receipted: their last receipt number is null.
    if (!rights) GrantRights(false);
    Search = std::make_unique<TQVTaxBillQuickSearchForm>();
    Form = std::make_unique<TQVTaxBillViewForm>();
    Form->resize(1000, 700);
    Form->SetQuickSearchForm(Search.get());
    Form->SetListFormClassName("TQVTaxBillListViewForm");
    ShowActive(Form.get());
    QApplication::processEvents();
    return *Form;
  }
  // The texts of the first column from top to bottom, for the page on show. A screen without a
  // list gives an empty result, just as an empty list does.
  std::vector<std::string> Parcels() const {
    std::vector<std::string> parcels;
    QTreeWidget* list = Form->ListView();
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
      parcels.push_back(list->topLevelItem(i)->text(0).toStdString());
    return parcels;
  }
  // Selects a row, counted from 0, and calls DisplayData directly so that the detail frames and
  // buttons match it before the next check. The row must be on the page, as topLevelItem gives
  // null beyond it.
  void Select(int row) {
    Form->ListView()->setCurrentItem(Form->ListView()->topLevelItem(row));
    Form->DisplayData();
  }

  TRecordingBillsPayListHost Host;
  std::unique_ptr<TQVTaxBillQuickSearchForm> Search;
  std::unique_ptr<TQVTaxBillViewForm> Form;

 private:
  IQVPayListHost* FPrevious = nullptr;
};

using Parcels_t = std::vector<std::string>;

TEST_F(TaxBillViewFormTest, ListsBillsDueAndPaysTheSelectedOneAsOfTheStoragesDate) {
  auto& form = Open();
  EXPECT_EQ(form.cbFilter->currentText().toStdString(), "Balance Due");
  EXPECT_EQ(Parcels(), (Parcels_t{"12-345-1", "12-345-2", "12-345-3"})) << form.Filter;
  EXPECT_EQ(form.ListView()->topLevelItem(0)->text(3).toStdString(), "W24");
  // Row 1 is the second bill, 12-345-2, which the header and the payment below have to show.
  Select(1);
  form.ViewClick(0);
  EXPECT_EQ(form.pgcTaxBills->currentIndex(), 0);
  EXPECT_EQ(form.frameBill->Current.edtTotalBill->text().toStdString(), "$1,411.95");
  QApplication::processEvents();
  SaveScreenshot(&form, "tax_bill_detail_page");
  form.ViewClick(1);
  EXPECT_EQ(form.pgcTaxBills->currentIndex(), 1);
  EXPECT_EQ(form.frameHeader->lblParcel->text().toStdString(), "12-345-2");
  QApplication::processEvents();
  SaveScreenshot(&form, "tax_bills_screen");

  // The handler is called directly further down, which would work even on a disabled button, so
  // the button's state is checked on its own first.
  ASSERT_TRUE(form.btnPay->isEnabled());
  EXPECT_TRUE(form.btnEdit->isEnabled());
  EXPECT_TRUE(form.btnSplit->isEnabled());
  EXPECT_TRUE(form.btnRenzones->isEnabled());
  EXPECT_TRUE(form.btnNewBill->isEnabled());
  form.btnPayClick();
  auto* list = dynamic_cast<TQVTaxReceiptPayments*>(ProgramPayList().get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetMode(), 0);
  // Paying from this screen starts a list that holds the selected bill alone, dated by the
  // database and not by the machine running the test.
  EXPECT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetPayoffDate(), Store().CurrentDate());
  EXPECT_EQ(list->GetAccountingDate(), Store().CurrentDate());
  EXPECT_EQ(Host.Messages, (std::vector<std::pair<int, int>>{{1124, 1}}));

  // A paid bill leaves the "Balance Due" list (its tender shown, as the pay
  // list's receipt details show it before the post).
  list->GetPayments(0)->MarkTenderShown();
  // The commit stores the payment but does not refill the list. Setting the same filter again
  // does, and the bill in the middle is gone.
  list->CommitPayments();
  form.SetFilter(form.Filter);
  EXPECT_EQ(Parcels(), (Parcels_t{"12-345-1", "12-345-3"}));
}

TEST_F(TaxBillViewFormTest, ABillFilterShowsAllBillsAndKeepsThePosition) {
  auto& form = Open();
  // A bill asked for by ID has to show whatever its status, so the status filter moves from
  // Balance Due to All Bills.
  form.SetBillToFilter(3);
  EXPECT_EQ(form.cbFilter->currentText().toStdString(), "All Bills");
  EXPECT_EQ(Parcels(), (Parcels_t{"12-345-3"}));
  form.SetBillToFilter(-5);
  EXPECT_EQ(Parcels(), (Parcels_t{"12-345-3"})) << "an unknown bill changes nothing";

  // A condition true for every bill brings all three back, so that row 2 exists and the reload has
  // a place to return to.
  form.SetFilter("1=1");
  Select(2);
  form.SavePosition();
  form.SetFilter(form.Filter);
  form.GotoSavedPosition();
  EXPECT_EQ(form.ListView()->currentItem()->text(0).toStdString(), "12-345-3") << "the position survives a reload";
  // The field name is matched without regard to case; 2 is the address column.
  EXPECT_EQ(form.InferColumnOrder("PropSortAddr STARTING WITH '12 MAIN'"), 2);
}

TEST_F(TaxBillViewFormTest, PayListsStartAsOfTheStoragesDateAndACancelledPeriodOpensNothing) {
  auto& form = Open();
  // With season and year both empty the screen cannot know the period and has to ask for it.
  Search->SetTaxPeriodSeason("");
  Search->SetTaxPeriodYear("");
  // The answer is set up before the click, because the dialog runs inside the click and nothing
  // after it executes until the dialog closes.
  OnNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  form.btnStartPayListorBatchClick(false);
  EXPECT_TRUE(Host.Messages.empty()) << "no period, no pay list";

  // The argument true asks for the PILT list. No dialog answer is set up this time, and the list
  // opens although season and year are still empty.
  form.btnStartPayListorBatchClick(true);
  auto* list = dynamic_cast<TQVTaxReceiptPayments*>(ProgramPayList().get());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->GetPILTPayList());
  EXPECT_EQ(list->GetMode(), 2);
  EXPECT_EQ(list->GetPayoffDate(), Store().CurrentDate());
  EXPECT_EQ(list->GetAccountingDate(), Store().CurrentDate());
  // One message in total also shows that the cancelled attempt left none behind.
  EXPECT_EQ(Host.Messages, (std::vector<std::pair<int, int>>{{1124, 1}}));
}

TEST_F(TaxBillViewFormTest, WithoutRightsNothingIsPaidOrStarted) {
  auto& form = Open(false);
  // The list must hold bills, or the buttons could be disabled for want of a selection and not for
  // want of rights.
  ASSERT_FALSE(Parcels().empty());
  Select(0);
  TQVTaxBillListViewForm& list = *form.BillListForm();
  for (QPushButton* button : {form.btnPay, form.btnSplit, form.btnEdit, list.btnStartPayList, list.btnPILTPayList})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  // Printing is hidden without rights, where the other commands are merely disabled.
  EXPECT_TRUE(list.btnPrint->isHidden());
}

TEST_F(TaxBillViewFormTest, ViewsOfTheMainWindowOpenTheBillsReceiptsParcelAndDenials) {
  auto& form = Open();
  TRecordingMainForm mainForm;
  form.SetVNSMainForm(&mainForm);
  form.SetFilter("1=1");
  Select(1);
  // Bill views count up from 0 and the views that leave for other screens are negative. With the
  // posted message below, six requests give five recorded calls, so at least one of them records
  // nothing.
  for (int view : {2, -1, -2, -3, -4}) form.DoViewClick(mainForm, view);
  // The event is created with new and not freed here because postEvent takes ownership of it.
  QCoreApplication::postEvent(&form, new QEvent(static_cast<QEvent::Type>(TQVTaxBillViewForm::OpenParcelMessage)));
  // The message, then the switch it leaves for after it.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(mainForm.Calls, (std::vector<std::string>{"receipts 12-345-2 W24", "parcel 12-345-2", "denials 12-345-2",
                                                      "form TQVTaxBillViewForm", "parcel 12-345-2"}));

  // An empty list: the bill views do nothing, the parcel views take the
  // parcel typed in the quick search.
  mainForm.Calls.clear();
  Search->SetParcelNbr("12-345-9");
  form.SetFilter("taxbillid=-1");
  // Views 0, 1 and 2 need a selected bill and record nothing; -1 and -2 need just a parcel number
  // and account for the two calls.
  for (int view : {0, 1, 2, -1, -2}) form.ViewClick(view);
  EXPECT_EQ(mainForm.Calls, (std::vector<std::string>{"parcel 12-345-9", "denials 12-345-9"}));
  EXPECT_EQ(form.pgcTaxBills->currentIndex(), 0);

  // Rolled up by hand, the main window's View list follows on the values.
  mainForm.Calls.clear();
  form.SetFilter("1=1");
  Select(2);
  // A double click opens the detail page by itself, so the main window has to be told, or its View
  // list would still name the page left.
  form.ListDblClick();
  QApplication::processEvents();
  EXPECT_EQ(mainForm.Calls, (std::vector<std::string>{"view 0"}));
  EXPECT_EQ(form.pgcTaxBills->currentIndex(), 0);

  // The fee tool runs over the selected bill alone.
  mainForm.Calls.clear();
  // The screen narrows its own filter to the selected bill before the tool opens, which is why the
  // list then holds 12-345-3 alone.
  form.actManageFeesExecute();
  EXPECT_EQ(mainForm.Calls, (std::vector<std::string>{"tool TJXFeesApplyRmvToolForm"}));
  EXPECT_EQ(Parcels(), (Parcels_t{"12-345-3"}));

  EXPECT_TRUE(form.ViewPermitted(2));
  Commit("delete from SY_ATH_GROUPS_USERS where USER_CODE = 'SYSDBA'");
  Commit("insert into SY_ATH_GROUPS_USERS values ('QV_PUBLIC', 'SYSDBA')");
  // Rights are granted again after the user has been moved to the public group, so the refusal of
  // view 2 comes from the group and not from missing rights.
  GrantRights(true);
  EXPECT_FALSE(form.ViewPermitted(2)) << "no receipts for the public";
  EXPECT_TRUE(form.ViewPermitted(-1));
}

TEST_F(TaxBillViewFormTest, OpenedWithAParcelAndPeriodItShowsAllTheirBills) {
  // All bills get the same period, so season W and year 24 fit the bill of 12-345-3 as well.
  Commit("update TAXBILLS set TAXPERIOD = 'W24'");
  Search = std::make_unique<TQVTaxBillQuickSearchForm>();
  Form = std::make_unique<TQVTaxBillViewForm>();
  // Names and values alternate. The parameters are set before the screen shows, so they have to
  // wait until the list exists; season and year then reach the search as the one period W24. Open
  // is not used, as it would show the screen first.
  Form->SetQORParams(QORParams({"parcelnbr", "12-345-3", "taxperiodseason", "W", "taxperiodyear", "24"}));
  Form->SetQuickSearchForm(Search.get());
  Form->resize(1000, 700);
  ShowActive(Form.get());
  QApplication::processEvents();
  ASSERT_NE(Form->BillListForm(), nullptr) << "the list part is made when the screen shows";
  EXPECT_EQ(Form->cbFilter->currentText().toStdString(), "All Bills");
  EXPECT_EQ(Parcels(), (Parcels_t{"12-345-3"}));
  EXPECT_EQ(Search->GetTaxPeriod(), "W24");

  // Handed over once shown, the parameters filter again.
  Form->SetQORParams(QORParams({"parcelnbr", "12-345-1"}));
  EXPECT_EQ(Parcels(), (Parcels_t{"12-345-1"}));
}

// A hundred bills of W24 ("12-345-1" to "-100"), the first five paid
// (receipts E0001041 to E0001045), bill 50 on a delinquent record, and a
// denial bill (D25, ID 200) on the parcel of bill 60.
class TaxBillScreenOfManyBillsTest : public TaxBillViewFormTest {
 protected:
  // Starts at bill 4 and adds 97 to the fixture's three, which makes the hundred.
  void AddBills() override { Commit(WorkedExampleBillsSql(4, 97)); }
  // The base SetUp has made the parcels by the time bill 200 is inserted. It needs no parcel row
  // of its own, because it lies on the parcel of bill 60.
  void SetUp() override {
    TaxBillViewFormTest::SetUp();
    Commit(
        "execute block as begin "
        "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR,"
        " PROPERTYCLASS) values (7, '12-345-50', 2024, '2025-03-01', 0, '', '201'); "
        "insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, TAXPERIOD) values (1, 7, 50, 'W24'); "
        "insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('D25', 'Denials 2025', 2025); "
        "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN,"
        " PROPERTYCLASS) values (200, '12-345-60', 'D25', 'N', 'OWNER 60', '010', 'N', '201'); "
        "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL,"
        " LEVY_SETTLEMENT, ORIGPERIOD) values (200, '12-345-60', 'D25', 102, 120, 120, 120, 'W24'); end");
    // The first five bills are paid through a real pay list, so their receipts and states come
    // from the program's own posting and not from inserted rows.
    NewList(EncodeDate(2025, 2, 10));
    for (int bill = 1; bill <= 5; ++bill) Add(bill);
    List->CommitPayments();
    // The wizards' screens stand in while the program has none of its own.
    for (const char* className : {"TQVEditTaxBillForm", "TQVTaxBillSplitScreen1Form"}) {
      if (FormClassRegistered(className)) continue;
      RegisterFormClass(className, [] { return std::make_unique<QDialog>(); });
      FStandIns.push_back(className);
    }
  }
  void TearDown() override {
    for (const std::string& className : FStandIns) UnregisterFormClass(className);
    TaxBillViewFormTest::TearDown();
  }
  // Needs a selected row, as currentItem is null without one.
  std::string SelectedParcel() const { return Form->ListView()->currentItem()->text(0).toStdString(); }

 private:
  std::vector<std::string> FStandIns;
};

TEST_F(TaxBillScreenOfManyBillsTest, PagesOfFortyKeepTheirPlaceAndEachBillItsOwnCommands) {
  ASSERT_LE(QGuiApplication::primaryScreen()->geometry().width(), 1024);
  auto& form = Open();
  EXPECT_EQ(form.cbFilter->currentText().toStdString(), "Balance Due");
  // Of the hundred bills 95 are unpaid, so the first page is full at 40 and more must follow.
  ASSERT_EQ(form.ListView()->topLevelItemCount(), 40);
  EXPECT_TRUE(form.actNextPage->isEnabled()) << "the page knows a next one follows";
  QApplication::processEvents();
  SaveScreenshot(&form, "tax_bill_list");

  // A reload after a tool window comes back to the same page and bill.
  form.actNextPageExecute();
  Select(7);
  // The texts are copied before the reload, which may replace the list's items, so that page and
  // selection can be compared afterwards.
  const std::string firstOnPage = Form->ListView()->topLevelItem(0)->text(0).toStdString();
  const std::string selected = SelectedParcel();
  form.SaveBeforeToolWindowOpen();
  form.ReloadAfterToolWindowUpdate();
  EXPECT_EQ(Form->ListView()->topLevelItem(0)->text(0).toStdString(), firstOnPage);
  EXPECT_EQ(SelectedParcel(), selected);

  // An ordinary bill allows everything. The delinquent one shows WGBILL in place of an amount and
  // allows nothing here. The denial bill can be paid, with its levy of 120 as the amount due, but
  // neither edited nor split.
  struct Case {
    int bill;
    const char* unpaid;
    bool edit, split, pay;
  } cases[] = {
      {60, "$1,411.95", true, true, true},
      {50, "WGBILL", false, false, false},
      {200, "$120.00", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bill);
    form.SetBillToFilter(c.bill);
    // Bills 60 and 200 share a parcel, so a single row shows that the filter goes by bill ID and
    // not by parcel number.
    ASSERT_EQ(form.ListView()->topLevelItemCount(), 1);
    Select(0);
    EXPECT_EQ(form.ListView()->topLevelItem(0)->text(5).toStdString(), c.unpaid);
    EXPECT_EQ(form.btnEdit->isEnabled(), c.edit);
    EXPECT_EQ(form.btnSplit->isEnabled(), c.split);
    EXPECT_EQ(form.btnPay->isEnabled(), c.pay);
  }

  // Sorted by address, the goto edit takes a name-like text.
  form.SetFilter("1=1");
  form.ListColumnClick(2);
  // Compares the first field alone, whose name is 12 letters long; the fields that break ties
  // after it are left open.
  EXPECT_EQ(form.SortFields.substr(0, 12), "propsortaddr");
  EXPECT_TRUE(form.BillListForm()->edtGoto->inputMask().isEmpty());
  EXPECT_EQ(form.BillListForm()->edtGoto->maxLength(), 40);
  EXPECT_TRUE(form.BillListForm()->edtGoto->isHidden());

  // Changed criteria wait for their search; then a season without a year
  // asks for the period, and Cancel opens nothing.
  Search->SetTaxPeriodSeason("W");
  Search->SetTaxPeriodYear("");
  // The list no longer matches what the search says, so paying or starting a list from it is
  // blocked until the search has run.
  EXPECT_FALSE(form.BillListForm()->btnStartPayList->isEnabled());
  EXPECT_FALSE(form.btnPay->isEnabled());
  Search->FilterWithFocus();
  // A click on a disabled button does nothing, so the checks after the click would fail for
  // another reason; the test stops here instead.
  ASSERT_TRUE(form.BillListForm()->btnStartPayList->isEnabled());
  Host.Messages.clear();
  // An empty message list alone could also mean that no dialog came up, so the flag proves the
  // question was asked before it was cancelled.
  bool asked = false;
  OnNextModal([&asked](QWidget* dialog) {
    asked = true;
    static_cast<QDialog*>(dialog)->reject();
  });
  form.BillListForm()->btnStartPayList->click();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Host.Messages.empty());
}

}  // namespace
