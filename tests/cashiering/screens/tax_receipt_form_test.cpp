/*
 * Checks the tax receipt screen from search to void against receipts posted in the test database.
 * A test posts bills, builds the screen, selects a row and then looks at the list, the receipt
 * detail and the quick search. Receipt numbers run on from E0001041 in posting order, so the
 * expected lists follow from the order of the posts and voids. Voiding opens a modal dialog inside
 * the button's handler, so the click in the dialog and the answer to the message box are arranged
 * beforehand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "cashiering/screens/tax_receipt_form.h"
#include "cashiering/screens/tax_receipt_frame.h"
#include "cashiering/screens/tax_receipt_quick_search_form.h"
#include "cashiering/screens/tax_receipt_void_form.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/qor_params.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "support/framework/screens/recording_main_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/screen_lock.h"

namespace {

// Hands the screen named filter values from a plain list, in the order given. The index is not
// checked, so callers have to stay below Count.
class TReceiptFilterNames : public IQorDefaultFilterParams {
 public:
  explicit TReceiptFilterNames(std::vector<std::pair<std::string, std::string>> pairs) : FPairs(std::move(pairs)) {}
  int Count() const override { return static_cast<int>(FPairs.size()); }
  std::string Name(int index) const override { return FPairs[index].first; }
  std::string Value(int index) const override { return FPairs[index].second; }

 private:
  std::vector<std::pair<std::string, std::string>> FPairs;
};

// Two receipts a page.
class TTwoReceiptPagesForm : public TQVTaxReceiptForm {
 public:
  // With this page size three posted receipts fill one page and start a second, where the reversal
  // of the first void, being the fourth receipt, also lands.
  int ComputeNumberOfRecordsPerPage() const override { return 2; }
};

class TaxReceiptFormTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    // Parcel numbers of the form "12-345-678".
    Commit(
        "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT', "
        "'>99-999-999;1; ') matching (OPTIONNAME)");
    FPreviousDialogs = SetDialogService(&Dialogs);
  }
  void TearDown() override {
    // The screen goes first because it was given a plain pointer to Search; both go while the
    // scripted dialogs and the database are still there.
    Form.reset();
    Search.reset();
    SetDialogService(FPreviousDialogs);
    PayListTest::TearDown();
  }
  // Bills 1 and 2 paid in full (E0001041, E0001042), then the screen.
  TQVTaxReceiptForm& Open(bool rights = true) {
    Post({1, 2});
    // The rights go after the posting but before the screen is built, so the receipts exist and
    // the screen finds no rights.
    if (!rights) GrantRights(false);
    return Show(std::make_unique<TQVTaxReceiptForm>());
  }
  void Post(std::initializer_list<int> bills) {
    // One call makes one payment list dated 10 February 2025 with a receipt for each bill; as the
    // first posting, Post({1, 2}) gives E0001041 and E0001042.
    NewList(EncodeDate(2025, 2, 10));
    for (int bill : bills) Add(bill);
    List->CommitPayments();
  }
  // The screen opened as the main window does: its quick search first.
  TQVTaxReceiptForm& Show(std::unique_ptr<TQVTaxReceiptForm> form, bool withSearch = false) {
    Form = std::move(form);
    Form->resize(1000, 760);
    if (withSearch) {
      Search = std::make_unique<TQVTaxReceiptsQuickSearchForm>();
      // The quick search has to be attached before the screen shows, since the first search takes
      // its criteria from it.
      Form->SetQuickSearchForm(Search.get());
    }
    ShowActive(Form.get());
    QApplication::processEvents();
    return *Form;
  }
  void Select(int row) {
    Form->ListView()->setCurrentItem(Form->ListView()->topLevelItem(row));
    Form->DisplayData();
  }
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    QTreeWidget* list = Form->ListView();
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
      numbers.push_back(list->topLevelItem(i)->text(0).toStdString());
    return numbers;
  }
  std::string Selected() const {
    QTreeWidgetItem* item = Form->ListView()->currentItem();
    return item ? item->text(0).toStdString() : std::string();
  }
  // Declared before Form because members are destroyed in reverse order: the screen then goes
  // before the quick search it points to.
  std::unique_ptr<TQVTaxReceiptsQuickSearchForm> Search;
  std::unique_ptr<TQVTaxReceiptForm> Form;
  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPreviousDialogs = nullptr;
};

using Numbers_t = std::vector<std::string>;

TEST_F(TaxReceiptFormTest, ReceiptsAreFoundByCriteriaAndType) {
  auto& form = Open();
  EXPECT_EQ(form.windowTitle().toStdString(), "Property Tax Receipts");
  EXPECT_EQ(form.cbReceiptType->currentText().toStdString(), "All Receipts");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042"}));
  EXPECT_EQ(form.ListView()->topLevelItem(0)->text(3).toStdString(), "$1,411.95");
  SaveScreenshot(&form, "tax_receipts_screen");

  // The search condition and the receipt type are kept apart and joined with "and" in Filter, so
  // changing the type from B to R brings E0001042 back without a new search.
  form.SetSearchWhere("UIReceiptNbr >= 'E0001042'");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001042"}));
  form.SetReceiptType("B");
  EXPECT_EQ(Numbers(), Numbers_t{}) << "no board-of-review receipts";
  EXPECT_EQ(form.Filter, "UIReceiptNbr >= 'E0001042' and ReceiptType = 'B'");
  form.SetReceiptType("R");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001042"})) << "the last search's criteria stay";

  std::string fields;
  std::string properties;
  for (const auto& [column, sort] :
       {std::pair{0, "uireceiptnbr"}, std::pair{1, "parcelnbr"}, std::pair{2, "uireceiptnbr"}, std::pair{3, "totaldue"},
        std::pair{4, "uireceiptnbr"}}) {
    // Columns 0, 2 and 4 sort by receipt number; the parcel and amount columns have a sort field
    // of their own.
    TaxReceiptColumnSort(column, fields, properties);
    EXPECT_EQ(fields, sort) << column;
  }
  EXPECT_EQ(form.InferColumnOrder("ParcelNbr STARTING WITH '12'"), 1);
}

TEST_F(TaxReceiptFormTest, VoidingSelectsTheReversingReceipt) {
  auto& form = Open();
  form.ListView()->setCurrentItem(form.ListView()->topLevelItem(0));
  form.ListDblClick();
  QApplication::processEvents();
  EXPECT_EQ(form.frameReceipt->edtReceiptNbr->text().toStdString(), "E0001041");
  EXPECT_EQ(form.frameHeader->lblParcel->text().toStdString(), "12-345-1");
  EXPECT_EQ(form.frameHeader->lblTaxPeriod->text().toStdString(), "W24");
  SaveScreenshot(&form, "tax_receipts_screen_detail");
  ASSERT_TRUE(form.btnVoid->isEnabled());
  // The message box after the void takes this answer. It comes up while btnVoidClick is still
  // running, so the answer must be queued before the click.
  Dialogs.QueueMessageAnswer(mrOk);
  OnNextModal([](QWidget* dialog) { static_cast<TQVTaxReceiptVoidForm*>(dialog)->VoidClick(); });
  form.btnVoidClick();
  // The voided receipt stays in the list, and the reversal is added as a receipt with the next
  // number.
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042", "E0001043"}));
  EXPECT_EQ(Selected(), "E0001043");
  EXPECT_EQ(form.frameReceipt->memComments->toPlainText().toStdString(), "Reversing receipt: E0001041");
  EXPECT_FALSE(form.btnVoid->isEnabled()) << "a voided receipt is not voided again";
}

TEST_F(TaxReceiptFormTest, AVoidTheDatabaseRefusesChangesNothing) {
  auto& form = Open();
  form.ListView()->setCurrentItem(form.ListView()->topLevelItem(1));
  form.DisplayData();
  // The row changes behind the open screen, which goes on with what it has already read, so the
  // failure comes during the void itself.
  Commit("update QV_JXTAXRECEIPTS set RECEIPTTYPE = 'M' where UIRECEIPTNBR = 'E0001042'");
  OnNextModal([](QWidget* dialog) { static_cast<TQVTaxReceiptVoidForm*>(dialog)->VoidClick(); });
  EXPECT_ANY_THROW(form.btnVoidClick());
  // The count shows that the failed void left no reversing receipt behind.
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042"}));
}

TEST_F(TaxReceiptFormTest, WithoutRightsNothingIsVoidedOrPrinted) {
  auto& form = Open(false);
  form.ListView()->setCurrentItem(form.ListView()->topLevelItem(0));
  form.DisplayData();
  EXPECT_FALSE(form.btnVoid->isEnabled());
  EXPECT_TRUE(form.btnPrint->isHidden());
}

TEST_F(TaxReceiptFormTest, OtherViewsOpenTheReceiptsParcelAndPeriodThroughTheMainWindow) {
  Post({1, 2});
  // Bill 2's receipt gets a period other than its W24, so "W 09" in the recorded call shows that
  // the period comes from the receipt.
  Commit("update QV_JXTAXRECEIPTS set TAXPERIOD = 'W09' where UIRECEIPTNBR = 'E0001042'");
  auto& form = Show(std::make_unique<TQVTaxReceiptForm>(), true);
  Select(1);
  const std::pair<int, const char*> cases[] = {
      {-1, "bills 12-345-2 W 09"}, {-2, "parcel 12-345-2"}, {-3, ""}, {-4, ""}, {-5, "form TQVTaxReceiptForm"}};
  for (const auto& [view, call] : cases) {
    // A fresh recorder for each case keeps the calls of one view out of the next comparison. An
    // empty expected string stands for no call.
    TRecordingMainForm main;
    form.DoViewClick(main, view);
    EXPECT_EQ(main.Calls, std::string(call).empty() ? std::vector<std::string>{} : std::vector<std::string>{call})
        << view;
  }

  // The main window handed over at loading serves the screen's own view switch.
  TRecordingMainForm main;
  // Without a main window this click must do nothing; the single call expected below belongs to
  // the second click.
  form.ViewClick(-1);
  form.SetVNSMainForm(&main);
  EXPECT_EQ(form.GetVNSMainForm(), &main);
  form.ViewClick(-1);
  EXPECT_EQ(main.Calls, std::vector<std::string>{"bills 12-345-2 W 09"});

  // Without a selection the quick search's criteria go.
  Search->edtParcelNbr->setText("12-345");
  Search->SetTaxPeriod("S25");
  // Qt keeps the current item and the selection apart, so both are cleared.
  form.ListView()->setCurrentItem(nullptr);
  form.ListView()->clearSelection();
  main.Calls.clear();
  form.ViewClick(-1);
  EXPECT_EQ(main.Calls, std::vector<std::string>{"bills 12-345 S 25"});
}

TEST_F(TaxReceiptFormTest, ViewsRollTheListInOnTheirPage) {
  auto& form = Open();
  Select(1);
  EXPECT_TRUE(form.btnVoid->isHidden()) << "not over the list";
  // View 1 rolls the list in and turns to the taxing units page. The Void button shows while the
  // list is rolled in and hides again when it is rolled out.
  form.ViewClick(1);
  QApplication::processEvents();
  EXPECT_TRUE(form.Rollout->Collapsed());
  EXPECT_EQ(form.frameReceipt->pcReceipt->currentWidget(), form.frameReceipt->tsTaxingUnits);
  EXPECT_EQ(form.frameReceipt->edtReceiptNbr->text().toStdString(), "E0001042") << "the selection stays";
  EXPECT_GT(form.frameReceipt->lvLevies->topLevelItemCount(), 0);
  SaveScreenshot(&form, "tax_receipts_screen_taxing_units");
  EXPECT_FALSE(form.btnVoid->isHidden());
  form.ViewClick(0);
  EXPECT_EQ(form.frameReceipt->pcReceipt->currentIndex(), 0);
  form.Rollout->SetCollapsed(false);
  EXPECT_TRUE(form.btnVoid->isHidden());

  // Opened from the list a receipt shows its "General" page.
  form.ViewClick(1);
  form.Rollout->SetCollapsed(false);
  Select(0);
  // The taxing units page was left open above; a double click in the list must return to page 0.
  form.ListDblClick();
  EXPECT_EQ(form.frameReceipt->pcReceipt->currentIndex(), 0);
  EXPECT_EQ(form.frameReceipt->edtReceiptNbr->text().toStdString(), "E0001041");
}

TEST_F(TaxReceiptFormTest, TheScreenOpensOnTheUsersPeriodAndTodaysReceipts) {
  Post({1, 2});
  NewList(EncodeDate(2025, 2, 11));
  Add(3);
  List->CommitPayments();
  // Today is set to the 10th so that the receipt posted for the 11th falls outside the opening
  // search.
  Store().SetTestDate(EncodeDate(2025, 2, 10));
  // The trailing blank must be gone from the period the quick search shows.
  TQvUserOptions().SetDefaultTaxPeriod("W24 ");
  auto& form = Show(std::make_unique<TQVTaxReceiptForm>(), true);
  EXPECT_EQ(Search->GetTaxPeriod(), "W24");
  EXPECT_EQ(Search->GetBeginAcntDate(), "02/10/2025");
  EXPECT_EQ(Search->GetEndAcntDate(), "02/10/2025");
  EXPECT_EQ(form.Filter, "AccountingDate >= '2025-02-10' and AccountingDate <= '2025-02-10' and TaxPeriod = 'W24'");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042"})) << "not the receipt of the 11th";

  // The main window's parameters, the user's period where they name none.
  Form.reset();
  auto screen = std::make_unique<TQVTaxReceiptForm>();
  // The blank period falls back to the user's W24, while the blank end date leaves the range open:
  // E0001043 is dated the 11th, a day after the test's today, and is still found.
  screen->SetDefaultFilterParams(std::make_shared<TReceiptFilterNames>(std::vector<std::pair<std::string, std::string>>{
      {"taxperiod", ""}, {"parcelnbr", "12-345-3"}, {"BeginAcntDate", "01/01/2000"}, {"EndAcntDate", ""}}));
  Show(std::move(screen), true);
  EXPECT_EQ(Search->GetTaxPeriod(), "W24");
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001043"}));
}

TEST_F(TaxReceiptFormTest, AVoidRereadsTheSavedPageAndSelectsTheReversal) {
  Post({1, 2, 3});
  auto& form = Show(std::make_unique<TTwoReceiptPagesForm>());
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042"}));
  form.actNextPageExecute();
  // The steps below need the second page, so the test stops here if paging failed.
  ASSERT_EQ(Numbers(), (Numbers_t{"E0001043"}));
  Select(0);
  Dialogs.QueueMessageAnswer(mrOk);
  OnNextModal([](QWidget* dialog) { static_cast<TQVTaxReceiptVoidForm*>(dialog)->VoidClick(); });
  form.btnVoidClick();
  // E0001044 joins E0001043 on page two; a reload from the start would have shown E0001041 and
  // E0001042 instead.
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001043", "E0001044"})) << "the page it was on, not the first";
  EXPECT_EQ(Selected(), "E0001044");
  EXPECT_EQ(form.frameReceipt->edtReceiptNbr->text().toStdString(), "E0001044");
}

// A reversing receipt lands on the last page, seldom the page voided from:
// its number is told whatever page the list shows.
TEST_F(TaxReceiptFormTest, AVoidTellsTheReversingReceiptsNumberWhateverPageItIsOn) {
  Post({1, 2, 3});
  auto& form = Show(std::make_unique<TTwoReceiptPagesForm>());
  Select(0);
  Dialogs.QueueMessageAnswer(mrOk);
  OnNextModal([](QWidget* dialog) { static_cast<TQVTaxReceiptVoidForm*>(dialog)->VoidClick(); });
  form.btnVoidClick();
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042"})) << "the reversal is not on this page";
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Receipt E0001041 is voided by reversing receipt E0001044.");
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtInformation);
}

TEST_F(TaxReceiptFormTest, TheListsHeaderFollowsTheSelectionAcrossPages) {
  Post({1, 2, 3});
  auto& form = Show(std::make_unique<TTwoReceiptPagesForm>());
  auto* header = form.ListForm()->findChild<TVNSTaxpayerHeaderframe*>(QStringLiteral("frameListHeader"));
  ASSERT_NE(header, nullptr);
  const auto shown = [header] { return header->lblParcel->text().toStdString(); };
  EXPECT_EQ(shown(), "12-345-1");
  Select(1);
  EXPECT_EQ(shown(), "12-345-2");
  // Turning the page moves the header from 12-345-2 to 12-345-3 without a Select here, so the
  // screen itself has to pick a row of the new page.
  form.actNextPageExecute();
  EXPECT_EQ(shown(), "12-345-3");
  form.SetSearchWhere("UIReceiptNbr = 'E0009999'");
  EXPECT_EQ(shown(), "") << "nothing found, nothing shown";
}

TEST_F(TaxReceiptFormTest, ColumnsShareTheListsWidthInProportion) {
  auto& form = Open();
  QTreeWidget* list = form.ListView();
  ASSERT_GT(list->columnWidth(0), 0);
  // Receipt # 70 : Parcel # 110 : Tax Period 63 : Receipt Amount 100; the last takes the rest.
  const int unit = list->columnWidth(0);
  // With a first column of 140 the next three come to 220, 126 and 200; the 2 pixels allow for
  // rounding.
  EXPECT_NEAR(list->columnWidth(1), unit * 110 / 70, 2);
  EXPECT_NEAR(list->columnWidth(2), unit * 63 / 70, 2);
  EXPECT_NEAR(list->columnWidth(3), unit * 100 / 70, 2);
  EXPECT_GT(list->columnWidth(0) * 5, list->width() / 2) << "the columns fill the list";
}

TEST_F(TaxReceiptFormTest, TheVoidDialogRunsUnderTheOrdinaryCursorAndEveryPathPutsTheCursorBack) {
  Post({1, 2, 3});
  auto& form = Show(std::make_unique<TTwoReceiptPagesForm>());
  const std::size_t depth = CursorStackDepth();
  struct Case {
    const char* name;
    bool voids;
  } cases[] = {{"cancelled", false}, {"voided", true}};
  for (const Case& c : cases) {
    Select(0);
    // Both variables start with values that fail the checks below, so a dialog that does not open
    // is noticed.
    TCursor inDialog = crHourGlass;
    std::size_t depthInDialog = 0;
    if (c.voids) Dialogs.QueueMessageAnswer(mrOk);
    // Capturing by reference works because the lambda runs inside btnVoidClick below, within the
    // same pass of the loop.
    OnNextModal([&](QWidget* dialog) {
      inDialog = CursorDisplay().ScreenCursor();
      depthInDialog = CursorStackDepth();
      auto* voidForm = static_cast<TQVTaxReceiptVoidForm*>(dialog);
      if (c.voids)
        voidForm->VoidClick();
      else
        voidForm->reject();
    });
    form.btnVoidClick();
    EXPECT_EQ(inDialog, crDefault) << c.name << ": the clerk types under the ordinary cursor";
    EXPECT_GT(depthInDialog, depth) << c.name << ": the busy cursor is held around the dialog";
    EXPECT_EQ(CursorStackDepth(), depth) << c.name;
  }
  // The first pass voids nothing, and the reversal from the second is the fourth receipt and lands
  // on page two, so page one is unchanged.
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041", "E0001042"}));
}

TEST_F(TaxReceiptFormTest, LevyListsTakeTheColourMapsRowColoursWithBlackText) {
  auto& form = Open();
  Select(0);
  form.ViewClick(1);
  QApplication::processEvents();
  // Used when the form has no colour map of its own; it has to live as long as the reference bound
  // to it.
  const TQorSetControlColors defaults;
  const TQorSetControlColors& colours = form.ControlColors() ? *form.ControlColors() : defaults;
  for (QTreeWidget* list : {form.frameReceipt->lvLevies, form.frameReceipt->lvAuthorities}) {
    SCOPED_TRACE(list->objectName().toStdString());
    EXPECT_TRUE(list->alternatingRowColors());
    EXPECT_EQ(list->palette().color(QPalette::Base), colours.EvenRowColor);
    EXPECT_EQ(list->palette().color(QPalette::AlternateBase), colours.OddRowColor);
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::black));
  }
  // The lock is counted, so a path that took it without letting it go would leave the count above
  // 0.
  EXPECT_EQ(ScreenLock().LockCount(), 0) << "the levy page's lock is let go";
  EXPECT_FALSE(form.frameHeader->lblTaxPeriod->isHidden()) << "the receipt's period shows in the header";
}

TEST_F(TaxReceiptFormTest, AReloadAfterAToolWindowRenewsTheParcelMaskWithTheScreenLocked) {
  auto& form = Show(std::make_unique<TQVTaxReceiptForm>(), true);
  EXPECT_EQ(Search->edtParcelNbr->displayText().toStdString(), "  -   -   ");
  // The format changes while the screen is open, so the reload has to fetch it again and lay the
  // new mask over the existing edit.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT', "
      "'>99-99;1; ') matching (OPTIONNAME)");
  form.ReloadAfterToolWindowUpdate();
  EXPECT_EQ(Search->edtParcelNbr->displayText().toStdString(), "  -  ");
  EXPECT_EQ(ScreenLock().LockCount(), 0);
}

TEST_F(TaxReceiptFormTest, TheMainWindowsParametersOpenTheScreenOnTheBillsParcelAndPeriod) {
  Post({1, 2});
  auto screen = std::make_unique<TQVTaxReceiptForm>();
  // Names and values alternate in one flat list. The wide date range takes in the receipts of 10
  // February 2025 whatever today's date is.
  screen->SetQORParams(QORParams(
      {"taxperiod", "W24", "parcelnbr", "12-345-2", "BeginAcntDate", "01/01/2000", "EndAcntDate", "12/31/2099"}));
  auto& form = Show(std::move(screen), true);
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001042"}));
  EXPECT_EQ(Search->GetParcelNbr(), "12-345-2");
  EXPECT_EQ(Search->GetTaxPeriod(), "W24");

  // Handed over again once shown: the parcel typed before gives way.
  form.SetQORParams(QORParams({"parcelnbr", "12-345-1"}));
  EXPECT_EQ(Numbers(), (Numbers_t{"E0001041"}));
  // The second set of parameters replaces the first as a whole: it names no period, so the earlier
  // W24 is cleared rather than kept.
  EXPECT_EQ(Search->GetTaxPeriod(), "");
}

}  // namespace
