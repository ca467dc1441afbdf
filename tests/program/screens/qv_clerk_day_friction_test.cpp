// The clerk's day, part two: bills found by a year alone and paid bills the
// screen says how to find, defaults at each run, first clicks that
// count, focus on the first field and nothing cut at 1280 x 720.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "admin/screens/ibx_auth_panels.h"
#include "cashiering/screens/epayment_import_tool_form.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "cashiering/screens/tax_bill_view_form.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/list_view.h"
#include "framework/screens/small_frames.h"
#include "importexport/screens/load_county_tax_rolls_form.h"
#include "importexport/screens/zip_extract_frame.h"
#include "qv_clerk_day_walk.h"
#include "reports/screens/jx_delinquent_bills_filter_form.h"
#include "reports/screens/qv_report_receipt_frame.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "support/layout/layout_faults.h"
#include "taxperiods/screens/tax_levy_definitions_view.h"
#include "taxperiods/screens/tax_roll_setup_form.h"
#include "taxperiods/screens/tax_roll_setup_pages.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/mask_edit.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace clerk_day {

namespace {

// The parcel numbers of a list, top to bottom.
std::vector<std::string> Parcels(const QTreeWidget* list) {
  std::vector<std::string> parcels;
  for (int row = 0; row < list->topLevelItemCount(); ++row)
    parcels.push_back(list->topLevelItem(row)->text(0).toStdString() + " " +
                      list->topLevelItem(row)->text(3).toStdString());
  return parcels;
}

std::string Faults(QWidget* window) {
  std::string listed;
  for (const std::string& fault : LayoutFaults(window)) listed += "\n  " + fault;
  return listed;
}

}  // namespace

class QVClerkDayFindingTest : public QVClerkDayWalkTest {
 protected:
  // Bill 1 paid in full, and a bill of parcel 12-345-1 in the year before.
  void GivenAPaidBillAndOneOfLastYear() const {
    Execute({"update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT where TAXBILLID = 1",
             "insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W23', 'Winter 2023', 2023)",
             "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN, "
             "PROPERTYCLASS) values (50, '12-345-1', 'W23', 'N', 'OWNER 1', '010', 'Y', '201')",
             "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL, "
             "LEVY_SETTLEMENT) values (50, '12-345-1', 'W23', 101, 300, 300, 300)"});
  }
  // Parcel 12-345-1 owned by a long name: on its bill, its parcel's owner.
  void GivenALongOwnerName() const {
    Execute({"update TAXBILLS set OWNERSORTNAME = 'VANDERHOEVEN-SMITHSON ALEXANDRA MARGARET' where TAXBILLID = 1",
             "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, MIDDLENAME, SORTNAME, ISSECUREYN) values (9500, "
             "'VANDERHOEVEN-SMITHSON', 'ALEXANDRA', 'MARGARET', 'VANDERHOEVEN-SMITHSON ALEXANDRA MARGARET', 'N')",
             "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values (0, "
             "'12-345-1', 'OWNER', 9500, '')"});
  }
  static void Criteria(TQVTaxBillQuickSearchForm& search, const char* parcel, const char* season, const char* year) {
    search.ClearControls();
    if (*parcel) search.SetParcelNbr(parcel);
    search.cbSeason->setEditText(QString::fromLatin1(season));
    search.cbYear->setEditText(QString::fromLatin1(year));
    search.btnSearch->click();
    ProcessEvents();
  }
  // The task of that key, hosted, with its quick search.
  template <class Screen>
  Screen* Open(Qt::Key key, TQVTaxBillQuickSearchForm*& search) {
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, key);
    ProcessEvents();
    auto* screen = dynamic_cast<Screen*>(Main->HostedForm());
    search = screen ? dynamic_cast<TQVTaxBillQuickSearchForm*>(screen->QuickSearchForm()) : nullptr;
    return search ? screen : nullptr;
  }
  static void Choose(QComboBox* status, const char* caption) {
    const int index = status->findText(QString::fromLatin1(caption));
    ASSERT_GE(index, 0) << caption;
    status->setCurrentIndex(index);
    emit status->activated(index);
    ProcessEvents();
  }
};

// Tax Bills (F3) and the Pay List (F9) searched by the year alone list that
// year's bills; a paid bill searched while the list shows balances due is
// not listed, but the list says how many paid bills match, and its own
// Status box lists them.
TEST_F(QVClerkDayFindingTest, AYearAloneAndAPaidBillAreFoundOnTaxBillsAndThePayList) {
  GivenAPaidBillAndOneOfLastYear();
  TQVTaxBillQuickSearchForm* search = nullptr;
  auto* bills = Open<TQVTaxBillViewForm>(Qt::Key_F3, search);
  ASSERT_NE(bills, nullptr);

  Criteria(*search, "", "", "24");
  EXPECT_EQ(Parcels(bills->ListView()), (std::vector<std::string>{"12-345-2 W24"})) << "balances due of 2024";
  EXPECT_EQ(bills->cbListStatus->currentText().toStdString(), "Balance Due");
  Choose(bills->cbListStatus, "All Bills");
  EXPECT_EQ(Parcels(bills->ListView()), (std::vector<std::string>{"12-345-1 W24", "12-345-2 W24"}));
  EXPECT_EQ(bills->cbFilter->currentText().toStdString(), "All Bills") << "both status boxes show the choice";
  Criteria(*search, "12-345-1", "", "");
  EXPECT_EQ(Parcels(bills->ListView()), (std::vector<std::string>{"12-345-1 W24", "12-345-1 W23"}))
      << "a parcel's newest year first";

  Choose(bills->cbListStatus, "Balance Due");
  Criteria(*search, "12-345-1", "W", "24");
  EXPECT_TRUE(Parcels(bills->ListView()).empty());
  EXPECT_TRUE(bills->lblNoBillsFound->isVisible());
  EXPECT_EQ(bills->lblNoBillsFound->text().toStdString(),
            "No bill with a balance due matches this search; 1 paid bill does. Choose All Bills under Status to "
            "list it.");
  SaveScreenshot(Main.get(), "clerk_day_paid_bill_hint");
  EXPECT_EQ(Faults(Main.get()), "");
  Choose(bills->cbListStatus, "All Bills");
  EXPECT_EQ(Parcels(bills->ListView()), (std::vector<std::string>{"12-345-1 W24"}));
  EXPECT_FALSE(bills->lblNoBillsFound->isVisible());

  TQVTaxBillQuickSearchForm* found = nullptr;
  auto* payList = Open<TQVTaxReceiptBatchForm>(Qt::Key_F9, found);
  ASSERT_NE(payList, nullptr);
  Criteria(*found, "", "", "24");
  EXPECT_EQ(Parcels(payList->lvParcels), (std::vector<std::string>{"12-345-2 W24"}));
  Choose(payList->cbFilter, "All Bills");
  EXPECT_EQ(Parcels(payList->lvParcels), (std::vector<std::string>{"12-345-1 W24", "12-345-2 W24"}));
  Criteria(*found, "", "", "23");
  EXPECT_EQ(Parcels(payList->lvParcels), (std::vector<std::string>{"12-345-1 W23"}));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// A click as the window system gives it: the press, a moment, the release,
// both to the window, which an open list takes first; the window keeps its
// activation when the list closes.
void ClickAsTheClerk(QWidget* at) {
  QWidget* window = at->window();
  const QPoint point = at->mapTo(window, at->rect().center());
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, point);
  BackTo(window);
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, point);
  QTest::qWait(1);
}

// Tax Roll Setup, unit 010 of W24: Edit on its GL Accounts page starts on
// the page's first field; a levy's authority typed (its list opening as it
// is typed) is saved by the first click on Save.
TEST_F(QVClerkDayFindingTest, TaxRollSetupStartsOnTheFirstFieldAndSavesATypedAuthorityAtTheFirstClick) {
  Main->TaskClick(IndexOfCaption(Main->Tasks(), "Tax Roll Setup"));
  ProcessEvents();
  auto* screen = dynamic_cast<TQVTaxRollSetUpForm*>(Main->HostedForm());
  ASSERT_NE(screen, nullptr) << Main->HostedClassName();
  SearchTaxRollSetup(screen, "W", "24");
  ASSERT_EQ(screen->List().GetItemCount(), 1);
  screen->ListDblClick();
  ProcessEvents();
  screen->pages->setCurrentIndex(TQVTaxRollSetUpPages::PageGLAccounts);
  screen->btnEdit->click();
  ProcessEvents();
  QWidget* first = Focused();
  ASSERT_NE(first, nullptr);
  for (const TQORMaskEdit* account : screen->pages->AccountEdits)
    EXPECT_LE(first->mapTo(screen, QPoint()).y(), account->mapTo(screen, QPoint()).y())
        << "the focus is on the top field";
  EXPECT_EQ(first, screen->pages->AccountEdits[TQVTaxRollSetUpPages::CashAccount]);
  SaveScreenshot(Main.get(), "clerk_day_unit_gl_accounts_edit");
  EXPECT_EQ(Faults(Main.get()), "");
  screen->btnCancel->click();
  ProcessEvents();

  Main->ViewClick(IndexOfCaption(Main->RelatedItems().Steps, "Tax Levy Definitions"));
  ProcessEvents();
  ASSERT_EQ(screen->CurrentView(), TQVTaxRollSetUpForm::ViewLevies);
  TQVTaxLevyDefinitionsView& levies = *screen->levies;
  levies.SelectLevy("DRAIN");
  screen->btnEdit->click();
  ProcessEvents();
  levies.edtReportTitle->setText(QStringLiteral("DRAIN"));
  levies.cbAuthority->setFocus();
  levies.cbAuthority->lineEdit()->selectAll();
  Type("UNKNOWN");
  QTest::qWait(1);
  ASSERT_TRUE(levies.cbAuthority->DroppedDown()) << "the list opens as the code is typed";
  ClickAsTheClerk(screen->btnSave);
  ProcessEvents();
  EXPECT_EQ(Main->GetMode(), 0) << "saved at the first click";
  EXPECT_EQ(Column("select trim(AUTHORITYCODE) from TAXES where TAXID = 104").front(), "UNKNOWN");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Reports: the Deposit Slip's dates and the Tax Summary's period chosen in
// one run do not stand in the dialog at the next; it opens on its defaults
// again, after a run taken and after one cancelled.
TEST_F(QVClerkDayFindingTest, AReportFilterOpensOnItsDefaultsAtTheNextRun) {
  GivenAPaidBillAndOneOfLastYear();
  const auto depositSlip = [this](const std::function<void(TJXDeliquentBillsFilterForm&)>& answer) {
    PrintFromReportsMenuWith("Tax Receipts", "Deposit Slip", [&](QWidget* window) {
      auto* dialog = dynamic_cast<TJXDeliquentBillsFilterForm*>(window);
      ASSERT_NE(dialog, nullptr) << window->metaObject()->className();
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      answer(*dialog);
    });
  };
  const auto dates = [](TJXDeliquentBillsFilterForm& dialog) {
    return dialog.framePrintBy->edtBeginAcntDate->text().toStdString() + " - " +
           dialog.framePrintBy->edtEndAcntDate->text().toStdString();
  };
  std::string first, second, third;
  depositSlip([&](TJXDeliquentBillsFilterForm& dialog) {
    first = dates(dialog);
    ASSERT_TRUE(TabTo("edtBeginAcntDate"));
    Type("12/15/2026");
    Press(Qt::Key_Tab);
    Type("12/16/2026");
    Press(Qt::Key_Tab);
    dialog.ckbToPrinter->setChecked(true);
    Dialogs.QueueMessageAnswer(mrOk);  // no receipts on those days
    dialog.OKButton->click();
  });
  depositSlip([&](TJXDeliquentBillsFilterForm& dialog) {
    second = dates(dialog);
    ASSERT_TRUE(TabTo("edtBeginAcntDate"));
    Type("01/02/2027");
    Press(Qt::Key_Tab);
    dialog.reject();
  });
  depositSlip([&](TJXDeliquentBillsFilterForm& dialog) {
    third = dates(dialog);
    dialog.reject();
  });
  EXPECT_NE(first, "12/15/2026 - 12/16/2026");
  EXPECT_EQ(second, first) << "a run taken leaves the defaults";
  EXPECT_EQ(third, first) << "a run cancelled leaves them too";

  std::string before, after;
  const std::vector<std::string> pages =
      PrintFromReportsMenu<TQVTaxReportsSetupForm>("Tax Bills", "Tax Summary", [&](TQVTaxReportsSetupForm* dialog) {
        before = dialog->cbTaxPeriod->Text();
        dialog->cbTaxPeriod->setCurrentIndex(dialog->cbTaxPeriod->IndexOfText("W23"));
        dialog->ckbToPrinter->setChecked(true);
        dialog->OKButton->click();
      });
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages[0].find("W23"), std::string::npos) << pages[0];
  PrintFromReportsMenu<TQVTaxReportsSetupForm>("Tax Bills", "Tax Summary", [&](TQVTaxReportsSetupForm* dialog) {
    after = dialog->cbTaxPeriod->Text();
    dialog->reject();
  });
  EXPECT_NE(before, "W23");
  EXPECT_EQ(after, before);
  EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
}

// Load Tax Roll Data opened for one unit and then for the next: the file
// location, the extract folder and the backup folder chosen for the first
// stand in the wizard for the second; the unit's label names its kind from
// the start.
TEST_F(QVClerkDayFindingTest, TheLoadWizardKeepsItsFoldersForTheNextUnit) {
  for (const char* folder : {"rolls", "extract", "backups"})
    std::filesystem::create_directories(Work.Path() + "/" + folder);
  const auto folders = [](TQVLoadCountyTaxRollsForm* form) {
    return form->frameZipExtract->edtZipLocation->text().toStdString() + " | " +
           form->frameZipExtract->edtExtractLocation->text().toStdString() + " | " +
           form->frameBackupPath->edtPath->text().toStdString();
  };
  std::string chosen, label, reopened;
  OnNextModalOf<TQVLoadCountyTaxRollsForm>([&](TQVLoadCountyTaxRollsForm* form) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    label = form->cbTaxPeriodToCreate->currentText().toStdString() + "|" + form->lbTaxunitVillage->text().toStdString();
    for (QComboBox* box : std::initializer_list<QComboBox*>{form->cbTaxPeriodToCreate, form->cbTaxunitVillage}) {
      box->setFocus();
      box->lineEdit()->selectAll();
      Type(box == form->cbTaxunitVillage ? "020" : "W24");
      Press(Qt::Key_Tab);
      BackTo(form);
    }
    for (const auto& [edit, folder] : {std::pair{form->frameZipExtract->edtZipLocation, "rolls"},
                                       {form->frameZipExtract->edtExtractLocation, "extract"},
                                       {form->frameBackupPath->edtPath, "backups"}}) {
      edit->setFocus();
      edit->selectAll();
      Type(Work.Path() + "/" + folder);
      Press(Qt::Key_Tab);
      BackTo(form);
    }
    chosen = folders(form);
    form->btnCancel->click();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  OnNextModalOf<TQVLoadCountyTaxRollsForm>([&](TQVLoadCountyTaxRollsForm* form) {
    reopened = folders(form);
    SaveScreenshot(form, "clerk_day_load_folders_kept");
    EXPECT_EQ(Faults(form), "");
    form->btnCancel->click();
  });
  Trigger("QVFileLoadCountyTaxRollsAction");
  ProcessEvents();
  EXPECT_EQ(label, "|Tax Unit for File Name:") << "before a period is chosen";
  EXPECT_NE(chosen.find(Work.Path() + "/backups"), std::string::npos) << chosen;
  EXPECT_EQ(reopened, chosen);
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// A bill of a long owner name on the Pay List, and in an e-payment batch
// loaded into Post E-Payments: every column whole, the name over two lines.
TEST_F(QVClerkDayFindingTest, ALongOwnerNameIsShownWholeOnThePayListAndInAnEPaymentBatch) {
  GivenALongOwnerName();
  TQVTaxBillQuickSearchForm* found = nullptr;
  auto* payList = Open<TQVTaxReceiptBatchForm>(Qt::Key_F9, found);
  ASSERT_NE(payList, nullptr);
  Criteria(*found, "", "W", "24");
  payList->edtParcelNumber->setFocus();
  payList->edtParcelNumber->selectAll();
  Type("123451");
  Press(Qt::Key_Return);
  ProcessEvents();
  QTreeWidget* rows = payList->framePayList->lvTaxBillBatchListView;
  ASSERT_EQ(rows->topLevelItemCount(), 1) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(rows->topLevelItem(0)->text(2).toStdString(), "VANDERHOEVEN-SMITHSON ALEXANDRA MARGARET");
  SaveScreenshot(Main.get(), "clerk_day_pay_list_long_owner");
  EXPECT_EQ(Faults(Main.get()), "");
  Dialogs.QueueMessageAnswer(mrYes);  // the list emptied
  payList->BtnEmptyList->click();
  ProcessEvents();

  const std::string file = Work.Path() + "/bank.csv";
  std::ofstream(file, std::ios::binary) << "Parcel,Date,Amount\r\n12-345-1,02/12/2025,1411.95\r\n"
                                        << "12-345-2,02/11/2025,100.00\r\n";
  std::string faults = "not shown";
  OnNextModalOf<TQVPostEscrowToolForm>([&](TQVPostEscrowToolForm* post) {
    ImportCsvBatch(*post, file);
    EXPECT_EQ(post->pcWizard->currentIndex(), 1) << "the batch is loaded into the pay list";
    EXPECT_EQ(post->framePayList->lvTaxBillBatchListView->topLevelItemCount(), 2)
        << ::testing::PrintToString(MessageTexts(Dialogs));
    post->pcPayList->setCurrentIndex(0);  // the payments, not the warnings
    QApplication::processEvents();
    SaveScreenshot(post, "clerk_day_epayment_batch_long_owner");
    faults = Faults(post);
    post->reject();
  });
  payList->btnCancelTaxBillPay->click();
  ProcessEvents();
  ASSERT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Post E-Payments"));
  ProcessEvents();
  EXPECT_EQ(faults, "");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Two desks: the office's administrators (its groups and the security
// group), its clerks and a look-up-only user.
class QVClerkDayTwoDesksTest : public QVClerkDayFindingTest {
 protected:
  void PrepareDatabase() override {
    QVClerkDayFindingTest::PrepareDatabase();
    GivenUser("ADMIN1", "QV_ADMINS");
    GivenUser("CLERK1", "QV_STAFF");
    GivenUser("VIEWER", "QV_PUBLIC");
    Execute({"insert into sy_ath_groups_users (group_code, user_code) values ('sy_admins', 'ADMIN1')",
             "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('TWP ASSESS', "
             "'Township assessing', 3)"});
    GrantPrivileges();
  }
  // Edit > Adjust System Preferences, look run on the dialog, then Cancel.
  void InSystemPreferences(const std::function<void(TQorCategoryDetailForm&)>& look) {
    bool shown = false;
    OnNextModalOf<TQorCategoryDetailForm>([&](TQorCategoryDetailForm* dialog) {
      shown = true;
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      look(*dialog);
      dialog->CancelButton->click();
    });
    Trigger("QVEditSystemPreferencesAction");
    ProcessEvents();
    EXPECT_TRUE(shown);
  }
  // A click on the row as the mouse gives it.
  static void ClickRow(QTreeWidget* list, int row) {
    const QRect place = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    QApplication::processEvents();
  }
};

// The Users and Groups lists: a row clicked is the row Edit and Groups (or
// Users and Rights) work on; the edit dialog's title shows whole.
TEST_F(QVClerkDayTwoDesksTest, ARowClickedOnTheSecurityListsKeepsItsButtonsAndTheDialogTitleShowsWhole) {
  ASSERT_TRUE(OpenAs("ADMIN1"));
  std::string title = "not shown", titleFault = "not shown";
  InSystemPreferences([&](TQorCategoryDetailForm& dialog) {
    auto* users = dynamic_cast<TQorIbxAuthUserPanelForm*>(ShowCategoryPage(dialog, "Users"));
    ASSERT_NE(users, nullptr);
    ASSERT_GE(users->ListView->topLevelItemCount(), 3);
    for (int row : {2, 0, 1}) {
      SCOPED_TRACE(row);
      ClickRow(users->ListView, row);
      EXPECT_TRUE(users->EditUserButton->isEnabled());
      EXPECT_TRUE(users->GroupsButton->isEnabled());
      EXPECT_TRUE(users->DeleteUserButton->isEnabled());
      EXPECT_EQ(users->NextButton->isEnabled(), row < users->ListView->topLevelItemCount() - 1);
    }
    SaveScreenshot(&dialog, "clerk_day_users_row_clicked");
    const std::string clicked = ToLatin1(users->ListView->topLevelItem(1)->text(0));
    OnNextModal([&](QWidget* edit) {
      title = edit->windowTitle().toStdString();
      titleFault = TitleFault(edit);
      SaveScreenshot(edit, "clerk_day_user_configuration");
      static_cast<QDialog*>(edit)->reject();
    });
    users->EditUserButton->click();
    EXPECT_EQ(title, "User Configuration (Modify User)") << clicked;

    auto* groups = dynamic_cast<TQorIbxAuthGroupPanelForm*>(ShowCategoryPage(dialog, "Groups"));
    ASSERT_NE(groups, nullptr);
    ASSERT_GE(groups->ListView->topLevelItemCount(), 2);
    ClickRow(groups->ListView, 1);
    EXPECT_TRUE(groups->EditGroupButton->isEnabled());
    EXPECT_TRUE(groups->DeleteGroupButton->isEnabled());
  });
  EXPECT_EQ(titleFault, "");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The Reports menu by the user's rights: shown to whoever may view reports,
// not to the security administrator nor to a look-up-only user.
TEST_F(QVClerkDayTwoDesksTest, TheReportsMenuShowsToEveryUserWhoseRightsGiveReports) {
  const struct {
    const char* User;
    bool Shown;
  } cases[] = {
      {"CLERK", true},    // the office's administrators' group
      {"CLERK1", true},   // the clerks' group
      {"ADMIN1", false},  // with the security administrators' group
      {"VIEWER", false},  // look-up only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.User);
    ASSERT_TRUE(OpenAs(c.User));
    EXPECT_EQ(Main->ReportsMenu->menuAction()->isVisible(), c.Shown);
    EXPECT_EQ(Main->ReportsMenu->isEnabled(), c.Shown);
    EXPECT_EQ(ReportsEntry("Tax Receipts") != nullptr && ReportsEntry("Tax Receipts")->isEnabled(), c.Shown);
    if (std::string(c.User) == "CLERK1") SaveScreenshot(Main.get(), "clerk_day_reports_menu_of_a_clerk");
  }
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// A levy's calculation method and authority typed, each box's list opening
// as it is typed: the next click goes to the box clicked and the keys after
// it there; with a list open, Save saves at the first click.
TEST_F(QVClerkDayTwoDesksTest, ATypedMethodAndAuthorityLeaveTheNextClickAndKeysToTheirBox) {
  Main->TaskClick(IndexOfCaption(Main->Tasks(), "Tax Roll Setup"));
  ProcessEvents();
  auto* screen = dynamic_cast<TQVTaxRollSetUpForm*>(Main->HostedForm());
  ASSERT_NE(screen, nullptr) << Main->HostedClassName();
  SearchTaxRollSetup(screen, "W", "24");
  ASSERT_EQ(screen->List().GetItemCount(), 1);
  screen->ListDblClick();
  ProcessEvents();
  Main->ViewClick(IndexOfCaption(Main->RelatedItems().Steps, "Tax Levy Definitions"));
  ProcessEvents();
  TQVTaxLevyDefinitionsView& levies = *screen->levies;
  levies.SelectLevy("DRAIN");
  screen->btnEdit->click();
  ProcessEvents();
  levies.edtReportTitle->setText(QStringLiteral("DRAIN"));
  const struct {
    TQORTestCustomComboBox* Box;
    const char* Typed;
  } cases[] = {
      {levies.cbMethod, "E - MILLAGE ON EQUALIZED VALUE"},
      {levies.cbAuthority, "TWP ASSESS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    levies.edtAltCode->clear();
    c.Box->setFocus();
    c.Box->lineEdit()->selectAll();
    Type(c.Typed);
    QTest::qWait(1);
    ASSERT_TRUE(c.Box->DroppedDown()) << "the list opens as it is typed";
    ClickAsTheClerk(levies.edtAltCode);
    ProcessEvents();
    Type("Q1");
    EXPECT_EQ(c.Box->currentText().toUpper().toStdString(), c.Typed);
    EXPECT_EQ(Focused(), levies.edtAltCode);
    EXPECT_EQ(levies.edtAltCode->text().toStdString(), "Q1");
  }
  levies.edtAltCode->clear();
  levies.cbAuthority->setFocus();
  levies.cbAuthority->lineEdit()->selectAll();
  Type("TWP ASSESS");
  QTest::qWait(1);
  ASSERT_TRUE(levies.cbAuthority->DroppedDown());
  SaveScreenshot(Main.get(), "clerk_day_levy_authority_list_open");
  EXPECT_EQ(Faults(Main.get()), "");
  ClickAsTheClerk(screen->btnSave);
  ProcessEvents();
  EXPECT_EQ(Main->GetMode(), 0) << "saved at the first click";
  EXPECT_EQ(Column("select CALCULATIONMETHOD || '|' || trim(AUTHORITYCODE) from TAXES where TAXID = 104").front(),
            "E|TWP ASSESS");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Every dialog that opens by its class name, at the size it opens at, is
// wide enough for its title.
TEST_F(QVClerkDayTwoDesksTest, EveryDialogOpenedByItsClassShowsItsTitleWhole) {
  std::vector<std::string> cut;
  int checked = 0;
  for (const std::string& className : FormClassNames()) {
    std::unique_ptr<QDialog> form;
    try {
      form = CreateFormOfClass(className);
    } catch (const std::exception&) {
      continue;  // a tool that needs its screen's row
    }
    if (!form || dynamic_cast<TQorCategoryDetailPanelForm*>(form.get()) || form->windowTitle().isEmpty()) continue;
    form->setAttribute(Qt::WA_DontShowOnScreen);
    form->show();
    ++checked;
    if (const std::string fault = TitleFault(form.get()); !fault.empty()) cut.push_back(className + ": " + fault);
    form->hide();
  }
  EXPECT_GT(checked, 10);
  EXPECT_EQ(cut, std::vector<std::string>{});
}

// The pay list's season list open and arrowed when Alt+F (the menu bar's
// letter) or Alt+Enter comes: the list closes picking nothing; Alt+F opens
// the File menu.
TEST_F(QVClerkDayFindingTest, AnAltKeyOnAnOpenListOfThePayListPicksNothing) {
  TQVTaxBillQuickSearchForm* search = nullptr;
  ASSERT_NE(Open<TQVTaxReceiptBatchForm>(Qt::Key_F9, search), nullptr);
  QComboBox* season = search->cbSeason;
  ASSERT_GT(season->count(), 1);
  for (const Qt::Key key : {Qt::Key_F, Qt::Key_Return}) {
    SCOPED_TRACE(QKeySequence(key | Qt::AltModifier).toString().toStdString());
    season->setFocus();
    const QString before = season->currentText();
    season->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QWidget* list = popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, key, Qt::AltModifier);
    if (key == Qt::Key_F) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == Main->FileMenu; }));
    }
    EXPECT_FALSE(season->view()->isVisible());
    EXPECT_EQ(season->currentText().toStdString(), before.toStdString());
    while (QWidget* open = QApplication::activePopupWidget()) open->close();
    BackTo(Main.get());
  }
}

}  // namespace clerk_day
