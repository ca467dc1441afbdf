/*
 * Drives the denial bills screen against a database holding two bills of one parcel, one owing and
 * one paid. The fixture stores the bills, swaps in scripted dialogs and a fake rollup context, and
 * puts the user in one group; Open then builds the quick search and the list form and joins them.
 * Tests work the controls or call the handlers directly, then check list columns, page labels,
 * criteria text and table rows. A handler that opens a modal dialog blocks, so its answer or
 * callback is queued first. The closing test checks the filter text without any form.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "data/models/prefixed_tables/qv_taxbill_parcel_owners.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/values/assertion_failed.h"
#include "reports/rules/denials/denial_filter_options.h"
#include "support/framework/screens/note_rollup_fixture.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxperiods/rules/denial_bill_fixture.h"
#include "support/taxperiods/screens/denial_wizard_steps.h"
#include "taxperiods/rules/denial_bill_search.h"
#include "taxperiods/rules/wg_denial_bill.h"
#include "taxperiods/rules/wg_denial_bill_business_rules.h"
#include "taxperiods/screens/denial_bill_pages.h"
#include "taxperiods/screens/denial_bills_form.h"
#include "taxperiods/screens/denial_bills_list_view_form.h"
#include "taxperiods/screens/denial_bills_quick_search_form.h"
#include "taxperiods/screens/denial_delete_tool_form.h"
#include "taxperiods/screens/denial_wizard_form.h"
#include "taxperiods/screens/denial_wizard_header_frame.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/qor_panel.h"

namespace {

// The example's D22 bill with its balance due and a D23 bill of the same
// parcel paid in full.
class DenialBillsFormTest : public DenialBillFixture {
 protected:
  // The base fixture comes first because the group, the bills and the commits below all need its
  // database. The previous dialog service and rollup context are kept so that TearDown can put
  // them back.
  void SetUp() override {
    DenialBillFixture::SetUp();
    GivenGroup("QV_STAFF");
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousContext = SetBusinessRollupFormContext(&Context);
    DueBill = StoreExampleBill();
    auto later = NewExampleBill();
    // This date puts the second bill in tax year 2023, period D23. Its grace then ends 60 days
    // later, on 04/02/2023, just as 06/10/2022 gives 08/09/2022 for the first bill.
    later->GetDenialBill()->SetDenialdate(EncodeDate(2023, 2, 1));
    later->GetDenialBill()->SetDeniedby("S");
    later->GetDenialBill()->SetIsReasonPersonNotOwner(true);
    {
      // The block ends the procedure work before the direct SQL update below, which has to find
      // the saved bill's lines.
      TProcedureWork work(Store());
      later->Save();
      work.Apply();
    }
    // Paid equal to levied on every D23 line brings that bill's balance to zero, which is what the
    // "Paid" status looks for.
    Commit("update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT where TAXPERIOD = 'D23'");
    // The update above went past the model objects, so the cached ones are dropped and the forms
    // read the paid amounts from the database.
    Store().ModelHeap().Clear();
  }
  // Taken down in the reverse of use: the list form goes before the search form it points to, and
  // both go before the services they were opened with. The global rights pointer is cleared before
  // the module it points to is destroyed, and the database goes last.
  void TearDown() override {
    Form.reset();
    Search.reset();
    SetBusinessRollupFormContext(FPreviousContext);
    SetDialogService(FPreviousDialogs);
    QorIbxAuthDataModule = nullptr;
    FRights.reset();
    DenialBillFixture::TearDown();
  }
  // The storage's user (the clerk) a member of Group alone, with the rights
  // module that answers for him.
  void GivenGroup(const char* group) {
    // Assigning FRights below destroys the module of an earlier call, so the global must not point
    // at it meanwhile.
    QorIbxAuthDataModule = nullptr;
    Commit("delete from SY_ATH_GROUPS_USERS where USER_CODE = 'SYSDBA'");
    Commit(std::string("insert into SY_ATH_GROUPS_USERS values ('") + group + "', 'SYSDBA')");
    // Made after the membership is committed, so the module answers for the new group and not for
    // the one before.
    FRights = std::make_unique<TQorIbxAuthDataModule>(Db(), "qv");
    QorIbxAuthDataModule = FRights.get();
  }
  // Expects Search and Form to be empty. On a second call the new search form would replace the
  // old one while the old list form still pointed to it, so a test that opens again resets Form
  // first and then Search.
  void Open() {
    Search = std::make_unique<TVNSManagePAQuickSearchForm>();
    Form = std::make_unique<TVNSManagePAForm>();
    Form->SetQuickSearchForm(Search.get());
    Form->resize(1000, 700);
    Form->show();
    ShowActive(Form.get());
  }
  // Joins one column's texts from top to bottom with single spaces, so that one comparison checks
  // the values, the row count and the order. Without a list view, or without rows, it returns an
  // empty string.
  std::string Column(int column) const {
    std::string texts;
    QTreeWidget* list = Form->ListView();
    for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i)
      texts += (texts.empty() ? "" : " ") + list->topLevelItem(i)->text(column).toStdString();
    return texts;
  }
  // Sets the box and then calls its handler itself, since the filter is applied by the handler.
  // The text must match an entry of the box: findText gives -1 for an unknown one, which would
  // deselect the box.
  void ChooseStatus(const char* status) {
    Form->cbFilter->setCurrentIndex(Form->cbFilter->findText(QString::fromLatin1(status)));
    Form->cbFilterSelect();
  }
  // Selecting alone does not stand for opening a bill here; the double-click handler is called
  // after it to bring the selected bill onto the pages. Row 0 is the D22 bill, row 1 the D23 bill.
  void ShowRow(int index) {
    Form->SelectListViewItemByIndex(index);
    Form->ListDblClick();
  }

  TScriptedDialogService Dialogs;
  TFakeRollupContext Context;
  // Declared before Form so that, even without TearDown, members destroyed in reverse order would
  // release the list form first.
  std::unique_ptr<TVNSManagePAQuickSearchForm> Search;
  std::unique_ptr<TVNSManagePAForm> Form;
  std::unique_ptr<TQorIbxAuthDataModule> FRights;
  // TAXBILLID of the D22 bill, for the tests that change its rows by SQL.
  int32_t DueBill = 0;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  IQORBusinessRollupFormContext* FPreviousContext = nullptr;
};

TEST_F(DenialBillsFormTest, OpensOnEveryBillAndTheStatusFilters) {
  Open();
  EXPECT_EQ(Form->windowTitle().toStdString(), "Manage Denial Tax Bills");
  EXPECT_EQ(Form->cbFilter->currentText().toStdString(), "All Bills");
  ASSERT_EQ(Form->List().GetItemCount(), 2);
  EXPECT_EQ(Column(0), "55-000-1 55-000-1");
  EXPECT_EQ(Column(1), "2022 2023");
  // 1,818.00 is the 1,800.00 levy plus the 18.00 fee line; the second bill carries the levy alone.
  EXPECT_EQ(Column(2), "$1,818.00 $1,800.00") << "D23 has no fee levy";
  EXPECT_EQ(Column(3), "$1,818.00 $0.00");
  EXPECT_EQ(Column(4), "08/09/2022 04/02/2023");
  SaveScreenshot(Form.get(), "denial_bills_list");

  struct Case {
    const char* status;
    const char* years;
  };
  // "All Bills" comes last so that the owner searches below start from an unfiltered status.
  for (const Case& c : std::vector<Case>{{"Paid", "2023"}, {"Balance Due", "2022"}, {"All Bills", "2022 2023"}}) {
    ChooseStatus(c.status);
    EXPECT_EQ(Column(1), c.years) << c.status;
  }
  Search->edtOwnerName->setText(QStringLiteral("OWEN, AL"));
  Search->btnSearch->click();
  EXPECT_EQ(Form->List().GetItemCount(), 2) << "the owner's name is searched without its comma";
  // No bill here has an owner whose sort name starts with PRIOR, so the list empties. The text
  // stays in the box for the status change that follows.
  Search->edtOwnerName->setText(QStringLiteral("PRIOR"));
  Search->btnSearch->click();
  EXPECT_EQ(Form->List().GetItemCount(), 0);

  // Changing the status filters again with the owner still typed. LastCriteria reports the quick
  // search's own part, so the status condition must not show up in it.
  ChooseStatus("Paid");
  EXPECT_EQ(Search->LastCriteria(), "OwnerSortName STARTING WITH 'PRIOR'") << "kept without the status";
  Search->edtOwnerName->clear();
  ChooseStatus("Balance Due");
  EXPECT_EQ(Search->LastCriteria(), "") << "the status alone leaves no criteria";
}

TEST_F(DenialBillsFormTest, TheSelectedBillShowsOnItsTwoPagesReadOnly) {
  Open();
  ShowRow(0);
  EXPECT_EQ(Form->lblParcelNbr->text().toStdString(), "55-000-1");
  EXPECT_EQ(Form->lblOwnerName->text().toStdString(), "OWEN ALICE");
  EXPECT_EQ(Form->lblDenialDate->text().toStdString(), "06/10/2022");
  EXPECT_EQ(Form->lblDenialYear->text().toStdString(), "2022");
  EXPECT_EQ(Form->frameGeneral->lblDeniedBy->text().toStdString(), "Township");
  EXPECT_EQ(Form->frameGeneral->lblReasons->text().toStdString(), "Not a principal residence");
  EXPECT_EQ(Form->frameGeneral->lblEndOfGrace->text().toStdString(), "08/09/2022");
  EXPECT_TRUE(Form->btnEditDQ->isEnabled());
  SaveScreenshot(Form.get(), "denial_bills_general");

  // The second page is reached without selecting the bill again. Its penalty of 54.00 is shown
  // apart and is not in the 1,818.00 total of the list.
  Form->ViewClick(TVNSManagePAForm::ViewSummary);
  EXPECT_EQ(Form->pcPA->currentIndex(), 1);
  ASSERT_EQ(Form->frameSummary->lvPeriods->topLevelItemCount(), 1);
  EXPECT_EQ(Form->frameSummary->lvPeriods->topLevelItem(0)->text(0).toStdString(), "W20");
  EXPECT_EQ(Form->frameSummary->lblDeniedAmount->text().toStdString(), "$1,800.00");
  EXPECT_EQ(Form->frameSummary->lblPenalty->text().toStdString(), "$54.00");
  EXPECT_EQ(Form->frameSummary->lblAdminFee->text().toStdString(), "$18.00");
  SaveScreenshot(Form.get(), "denial_bills_summary");
  // The pages are numbered 0 and 1, so 2 is the first number out of range and must be refused, not
  // ignored.
  EXPECT_THROW(Form->SelectView(2), EAssertionFailed);
}

TEST_F(DenialBillsFormTest, TheSelectedBillIsAnsweredAsAParcelOwnerRowReadAnew) {
  Open();
  // Asked through the const interface, as another screen would ask that knows nothing of this
  // form's class.
  const IQVSelectedTaxBillForm& screen = *Form;
  ShowRow(0);
  const TCustomQvTaxbillParcelOwner* bill = screen.GetSelectedTaxBill();
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->GetTaxbillid(), DueBill);
  EXPECT_EQ(bill->GetParcelnbr(), "55-000-1");
  EXPECT_EQ(bill->GetTaxperiod(), "D22");
  EXPECT_EQ(bill->GetLevyCurrent(), Currency::FromUnits(1818)) << "the bill total";
  EXPECT_EQ(bill->GetDueCurrent(), Currency::FromUnits(1818)) << "the balance";
  EXPECT_FALSE(bill->GetTaxunit().empty()) << "the calculator reads the bill's tax unit";

  // A payment of 300 on the levy line, behind the form's back: 1,818 less 300 leaves 1,518. The
  // list is not refreshed, so the new balance can only come from a fresh read.
  Commit("update TAXBILLDETAILS set PAID_CURRENT = 300 where TAXBILLID = " + std::to_string(DueBill) +
         " and TAXID = 201");
  EXPECT_EQ(screen.GetSelectedTaxBill()->GetDueCurrent(), Currency::FromUnits(1518)) << "read anew";
  Commit("delete from TAXBILLS_DENIALS where TAXBILLID = " + std::to_string(DueBill));
  EXPECT_THROW(screen.GetSelectedTaxBill(), EAssertionFailed) << "a bill gone since the list was read";

  // A filter that matches nothing leaves no selection, and that is answered with null. The
  // exception above is kept for a selected row whose bill has gone.
  Form->SetParcelToFilter("99-999-9");
  EXPECT_EQ(screen.GetSelectedTaxBill(), nullptr) << "no row selected";
}

TEST_F(DenialBillsFormTest, ATransferredBillShowsWGBILLAndComputesToTheEndOfFebruary) {
  // Transferred before the screen opens, so that the list's first read already finds the bill in
  // that state.
  Transfer(DueBill);
  Open();
  EXPECT_EQ(Column(3), "WGBILL $0.00");
  ShowRow(0);
  const TWGDenialBill* bill = Form->CurrentBill();
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->GetPaymentDate(), EncodeDate(2023, 2, 28));
  EXPECT_FALSE(Form->btnDelete->isEnabled()) << "a transferred bill is not deleted here";
  EXPECT_FALSE(Form->btnEditDQ->isEnabled());
  EXPECT_EQ(Form->frameSummary->lblTotalDue->text().toStdString(), "WGBILL");
  // The function takes the earlier of the given day and the last day of February after the denial
  // year. For 2022 and 10 January 2023 the given day wins; for 2023 and 10 January 2025 it is 29
  // February 2024.
  EXPECT_EQ(TransferredDenialPaymentDate(2022, EncodeDate(2023, 1, 10)), EncodeDate(2023, 1, 10)) << "today is earlier";
  EXPECT_EQ(TransferredDenialPaymentDate(2023, EncodeDate(2025, 1, 10)), EncodeDate(2024, 2, 29)) << "a leap year";
}

TEST_F(DenialBillsFormTest, AParcelFromAnotherScreenFiltersTheList) {
  Open();
  Form->SetParcelToFilter("99-999-9");
  EXPECT_EQ(Form->List().GetItemCount(), 0);
  EXPECT_EQ(Search->edtParcelNbr->text().toStdString(), "99-999-9");
  // A leading part of a number is enough: 55-000 finds both bills of 55-000-1. The new parcel
  // replaces the one set before.
  Form->SetParcelToFilter("55-000");
  EXPECT_EQ(Form->List().GetItemCount(), 2);
}

// "Advanced" opens the denial reports dialog as a filter of its own: no
// printer, order, zero-line or payoff choices, the quick search's key lists;
// its OK clears the parcel and owner, shows the denial year and filters the
// list by the dialog's condition; Cancel changes nothing.
TEST_F(DenialBillsFormTest, AdvancedFiltersTheListByTheDenialDialog) {
  TVNSManagePAFilterInputOptions asked;
  bool answer = true;
  const TDenialsFilterDialog previous = DenialsFilterDialog();
  DenialsFilterDialog() = [&](const TVNSManagePAFilterInputOptions& input, TVNSManagePAFilterOutputOptions& output) {
    asked = input;
    output.DenialYear = "2023";
    output.WhereSQL = "TaxPeriod starting 'D23'";
    return answer;
  };
  // Puts the previous dialog back however the test ends, including a return from a failed ASSERT.
  // The lambda refers to locals of this test and must not outlive them.
  struct Restore {
    TDenialsFilterDialog dialog;
    ~Restore() { DenialsFilterDialog() = dialog; }
  } restore{previous};
  Open();
  ASSERT_TRUE(Search->btnAdvanced->isEnabled());
  Search->edtOwnerName->setText(QStringLiteral("OWEN"));
  answer = false;
  Search->btnAdvanced->click();
  EXPECT_EQ(Search->edtOwnerName->text().toStdString(), "OWEN") << "Cancel leaves the quick search as it was";
  EXPECT_EQ(Form->List().GetItemCount(), 2);

  answer = true;
  Search->btnAdvanced->click();
  EXPECT_EQ(asked.Caption, "Filter");
  EXPECT_FALSE(asked.ShowPrintToPrinter);
  EXPECT_FALSE(asked.ShowOrderTab);
  EXPECT_FALSE(asked.ShowAllZeroLines);
  EXPECT_FALSE(asked.ShowPayoffDates);
  EXPECT_NE(asked.KeyListRules, nullptr) << "the pick list and file lists of the quick search";
  EXPECT_TRUE(Search->edtOwnerName->text().isEmpty());
  EXPECT_EQ(Search->cbDenialYear->currentText().toStdString(), "2023");
  EXPECT_EQ(Column(1), "2023") << "the dialog's condition filters the list";
}

// The parcel box takes the county's partial mask: digits typed fill it, the
// typed part is searched, and a box left blank (or emptied) searches nothing.
TEST_F(DenialBillsFormTest, TheQuickSearchParcelIsTypedUnderThePartialMask) {
  Open();
  TQORMaskEdit* parcel = Search->edtParcelNbr;
  struct Case {
    const char* keys;
    const char* shown;
    const char* criteria;
    int rows;
  };
  // The shown text keeps the mask's separators and blanks, while the criteria drop the unfilled
  // tail: "55-000- " searches '55-000' and "99-   - " searches '99'. The last case types nothing
  // after a filled box, so it also checks that emptying the box lifts the filter.
  const Case cases[] = {
      {"55000", "55-000- ", "ParcelNbr STARTING WITH '55-000'", 2},
      {"550001", "55-000-1", "ParcelNbr STARTING WITH '55-000-1'", 2},
      {"99", "99-   - ", "ParcelNbr STARTING WITH '99'", 0},
      {"", "  -   - ", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    parcel->setFocus();
    // Select all and Delete remove the previous case's digits; Home then puts the cursor on the
    // first place of the mask.
    parcel->selectAll();
    QTest::keyClick(parcel, Qt::Key_Delete);
    QTest::keyClick(parcel, Qt::Key_Home);
    QTest::keyClicks(parcel, QString::fromLatin1(c.keys));
    EXPECT_EQ(parcel->displayText().toStdString(), c.shown);
    Search->btnSearch->click();
    EXPECT_EQ(Search->LastCriteria(), c.criteria);
    EXPECT_EQ(Form->List().GetItemCount(), c.rows);
  }
}

TEST_F(DenialBillsFormTest, NewDenialRaisesABillThroughTheWizard) {
  // Both stored bills go first, so the one row expected at the end must be the bill the wizard
  // raised.
  Commit("delete from TAXBILLS_DENIALS");
  Open();
  ASSERT_TRUE(Form->btnNew->isEnabled());
  bool raised = false;
  // Registered before the click, because btnNewClick does not return until the wizard closes. The
  // two Next steps lead from the general page over the details to the summary, where Finish saves.
  OnNextModal([&raised](QWidget* dialog) {
    auto* wizard = dynamic_cast<TVNSManagePANewDenialForm*>(dialog);
    if (wizard == nullptr) return;
    FillExampleGeneralPage(*wizard);
    wizard->FormNextActionExecute();
    wizard->FormNextActionExecute();
    wizard->FormFinishActionExecute();
    raised = !wizard->isVisible();
    // A wizard still visible after Finish has refused the bill. It is cancelled so that the modal
    // call returns and the test fails instead of hanging.
    if (!raised) wizard->FormCancelActionExecute();
  });
  Form->btnNewClick();
  EXPECT_TRUE(raised);
  ASSERT_EQ(Form->List().GetItemCount(), 1) << "the list is read again";
  EXPECT_EQ(Column(2), "$1,818.00");
}

// Raising, editing and deleting a denial bill ask the tax-bill edit right:
// the public looks the bills up only.
TEST_F(DenialBillsFormTest, OnlyAGroupThatEditsTaxBillsRaisesEditsOrDeletesDenials) {
  for (const auto& [group, edits] : {std::pair{"QV_STAFF", true}, {"QV_ADMINS", true}, {"QV_PUBLIC", false}}) {
    SCOPED_TRACE(group);
    // The group is set before Open so that the buttons are enabled or disabled by that group's
    // rights.
    GivenGroup(group);
    Open();
    ShowRow(0);
    EXPECT_EQ(Form->btnNew->isEnabled(), edits);
    EXPECT_EQ(Form->btnEditDQ->isEnabled(), edits);
    EXPECT_EQ(Form->btnDelete->isEnabled(), edits);
    // The list form goes before the search form it points to, and both are empty for the next
    // Open.
    Form.reset();
    Search.reset();
  }
}

TEST_F(DenialBillsFormTest, TheDeleteToolRefusesABillWithPaymentsAndDeletesOneWithout) {
  Open();
  ShowRow(1);
  ASSERT_TRUE(Form->btnDelete->isEnabled());
  // The refusal is a message box, so its OK is queued before the delete is asked for.
  Dialogs.QueueMessageAnswer(mrOk);
  Form->btnDeleteClick();
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message, "Bill with payments cannot be deleted");
  EXPECT_EQ(Value("select count(*) from TAXBILLS_DENIALS"), "2") << "the paid bill stays";

  Form->SelectListViewItemByIndex(0);
  ShowRow(0);
  bool asked = false;
  // From here the unpaid bill is selected, and the delete opens the confirmation tool instead of a
  // refusal. The flag is set inside the callback, so a tool that never appears fails the test.
  OnNextModal([&asked](QWidget* dialog) {
    auto* tool = dynamic_cast<TVNSManagePADeleteToolForm*>(dialog);
    asked = tool != nullptr && tool->windowTitle() == QStringLiteral("Confirm Deletion of Denial Tax Bill");
    if (tool == nullptr) return;
    EXPECT_TRUE(tool->btnCancel->isDefault()) << "Enter leaves the bill";
    EXPECT_EQ(tool->frameHeader->edtParcelNbr->text().toStdString(), "55-000-1") << "the bill's header";
    EXPECT_TRUE(tool->frameHeader->edtParcelNbr->isReadOnly());
    EXPECT_EQ(tool->frameHeader->lbDenialDate->text().toStdString(), "06/10/2022");
    EXPECT_EQ(tool->frameHeader->lbDenialYear->text().toStdString(), "2022");
    SaveScreenshot(tool, "denial_delete_tool");
    tool->btnDelete->click();
  });
  Form->btnDeleteClick();
  EXPECT_TRUE(asked);
  EXPECT_EQ(Value("select count(*) from TAXBILLS_DENIALS"), "1");
  EXPECT_EQ(Form->List().GetItemCount(), 1) << "the list is read again";
}

TEST(DenialBillsFilterTest, TheQuickSearchConditions) {
  struct Case {
    const char* parcel;
    const char* owner;
    int year;
    int status;
    const char* filter;
  };
  // No condition gives "1=1", which is still a valid where clause. The year keeps two digits, 2007
  // becoming D07. The parcel is trimmed, the owner is put in capitals without its comma, and a
  // quote is doubled: O'NEIL becomes 'O''NEIL'. Several conditions are joined by "and", the status
  // last.
  const std::vector<Case> cases{
      {"", "", 0, dsAllBills, "1=1"},
      {"", "", 2007, dsAllBills, "TaxPeriod starting 'D07'"},
      {" 55-0 ", "owen, alice", 0, dsAllBills,
       "ParcelNbr STARTING WITH '55-0' and OwnerSortName STARTING WITH 'OWEN ALICE'"},
      {"", "", 0, dsPaid, "BillBalance <= 0"},
      {"", "", 2022, dsBalanceDue, "TaxPeriod starting 'D22' and BillBalance > 0"},
      {"", "O'NEIL", 0, dsAllBills, "OwnerSortName STARTING WITH 'O''NEIL'"},
  };
  for (const Case& c : cases) EXPECT_EQ(DenialBillsFilter(c.parcel, c.owner, c.year, c.status), c.filter);
}

}  // namespace
