// The two preference dialogs reached from QV's Edit menu on the shipped App
// option file, as the administrator, an office administrator and a visitor
// find them.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include "admin/rules/report_setup_copy.h"
#include "admin/screens/code_table_panels.h"
#include "admin/screens/collections_prefs_panel.h"
#include "admin/screens/denial_prefs_panel.h"
#include "admin/screens/event_entries_report_form.h"
#include "admin/screens/general_prefs_panel.h"
#include "admin/screens/gl_export_prefs_panel.h"
#include "admin/screens/image_prefs_panels.h"
#include "admin/screens/import_export_prefs_panels.h"
#include "admin/screens/import_maps_panel.h"
#include "admin/screens/list_detail_pages.h"
#include "admin/screens/mtt_interest_table_panel.h"
#include "admin/screens/preference_dialogs.h"
#include "admin/screens/report_copy_panel.h"
#include "admin/screens/report_message_panel.h"
#include "admin/screens/report_notice_panel.h"
#include "admin/screens/report_preferences_frame.h"
#include "admin/screens/report_preferences_panel.h"
#include "admin/screens/software_config_panel.h"
#include "admin/screens/text_panels.h"
#include "admin/screens/unit_record_pages.h"
#include "admin/screens/user_report_filter_form.h"
#include "admin/screens/web_export_prefs_panel.h"
#include "admin/screens/workspace_prefs_panels.h"
#include "foundation/services/metadata/ini_options_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/custom_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/form_panel.h"
#include "framework/screens/grid_date_form.h"
#include "ground/dbtesting/test_database.h"
#include "qv_main_form_fixture.h"
#include "reportframework/screens/report_email_panel.h"
#include "reportframework/screens/report_run_ui.h"
#include "support/data/procedures/worked_example.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxrules/rules/payments/payment_method.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/layout_routines.h"
#include "ui/report/preview_window.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// Reads column 0 of the outermost nodes only, in display order, so a test can compare both the set
// and the sequence. Nested pages do not appear here; ChildNodes lists those.
std::vector<std::string> TopNodes(const QTreeWidget* tree) {
  std::vector<std::string> names;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) names.push_back(tree->topLevelItem(i)->text(0).toStdString());
  return names;
}

// The title of the page of the node with that text; empty when it has none.
std::string PageTitle(TQorCategoryDetailForm& dialog, const char* node) {
  // ShowCategoryPage also leaves the node's page open in the dialog, and callers count on that for
  // the screenshot or button check that follows. A page that is not a TQorTextPanelForm, or one
  // without a caption label, comes back as an empty title rather than a crash.
  auto* page = dynamic_cast<TQorTextPanelForm*>(ShowCategoryPage(dialog, node));
  return page && page->lblPanelCaption ? page->lblPanelCaption->text().toStdString() : std::string();
}

// Fixture of the preference tests: a shown main form on the shipped options and the users CLERK
// and VISITOR. Each test picks its user with OpenAs and then reaches a dialog through its menu
// command.
class QVPreferencesRoadTest : public QVMainFormTest {
 protected:
  // The clerk and the visitor.
  void PrepareDatabase() override {
    // CLERK belongs to QV_ADMINS, so the tests opened as CLERK are those of the office
    // administrator, while SYSDBA stands for the system administrator.
    GivenUser("CLERK", "QV_ADMINS");
    GivenUser("VISITOR", "QV_PUBLIC");
    // Comes after the users are made; the derived fixture, which adds one more user, runs it again
    // for the same reason.
    GrantPrivileges();
  }
  // The base class has to run first because it makes Main, used below. The options are in place
  // before the form is shown.
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    // The preview and the report mail page, as QV's start-up installs them.
    static const bool previewInstalled = (InstallReportRunWindows(), InstallReportMail(), true);
    (void)previewInstalled;
    Main->resize(1024, 700);
    Main->show();
    ShowActive(Main.get());
  }
  // The main form goes first, while whatever the base class set up is still there for its
  // destructor.
  void TearDown() override {
    Main.reset();
    QVMainFormTest::TearDown();
  }

  // Runs Look on the dialog the command opens, then cancels it.
  void OnDialogOf(const char* command, const std::function<void(TQorCategoryDetailForm&)>& look) {
    // The handler is registered before the command is triggered, because a modal dialog holds up
    // the caller until it closes. It may capture the local flag by reference since it runs before
    // this method returns. If the dialog never opens, or is of another class, the flag stays false
    // and the last check names the command.
    bool shown = false;
    OnNextModal([&](QWidget* opened) {
      auto* dialog = dynamic_cast<TQorCategoryDetailForm*>(opened);
      ASSERT_NE(dialog, nullptr);
      shown = true;
      // A failed ASSERT inside look returns from look alone, so the dialog is still cancelled
      // afterwards and the test can go on.
      look(*dialog);
      // This click also follows a look that pressed OK itself, as in
      // AClerkOrdersTheReportsOfATasksTab; what OK stored is still found afterwards.
      dialog->CancelButton->click();
    });
    Trigger(command);
    ProcessEvents();
    EXPECT_TRUE(shown) << command;
  }
};

// SYSDBA gets the Metadata and Security branches and the printed user report, but none of the
// image folder pages that an office administrator has.
TEST_F(QVPreferencesRoadTest, TheAdministratorSeesMetadataAndSecurity) {
  ASSERT_TRUE(OpenAs("SYSDBA"));
  ASSERT_TRUE(Enabled("QVEditSystemPreferencesAction"));
  OnDialogOf("QVEditSystemPreferencesAction", [](TQorCategoryDetailForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "System Preferences");
    EXPECT_TRUE(dialog.btnApply->isVisible());
    const std::vector<std::string> top = TopNodes(dialog.CategoryTreeView);
    // Guards the two index reads below. It asks for at least two nodes, so further top-level nodes
    // would not fail this test, unlike the exact list checked for CLERK.
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top[0], "Metadata");
    EXPECT_EQ(top[1], "Security");
    EXPECT_FALSE(dialog.CategoryTreeView->topLevelItem(0)->isExpanded()) << "Metadata starts collapsed";
    EXPECT_EQ(dialog.CategoryTreeView->topLevelItem(0)->childCount(), 4);
    EXPECT_EQ(dialog.CategoryTreeView->topLevelItem(1)->childCount(), 3);
    // The iterator walks every node at any depth, including the children of the collapsed Metadata
    // node, so the two names are ruled out for the whole tree and not only for its top level. It
    // ends when *it is null.
    for (QTreeWidgetItemIterator it(dialog.CategoryTreeView); *it; ++it) {
      EXPECT_NE((*it)->text(0), "Images") << "the image folders are no page of the system administrator";
      EXPECT_NE((*it)->text(0), "Import Extract Folder");
    }
    EXPECT_NE(dynamic_cast<TJXWebExportConfigPanelForm*>(ShowCategoryPage(dialog, "Web Export")), nullptr)
        << "the system administrator sets up the web export";
    EXPECT_EQ(PageTitle(dialog, "Metadata"), "Metadata Configuration");
    SaveScreenshot(&dialog, "preferences_metadata");
    EXPECT_EQ(PageTitle(dialog, "Security"), "Security Configuration");
    // Called for its side effect: it brings up the Users page, on which the Print button is then
    // judged. The title is ignored.
    PageTitle(dialog, "Users");
    EXPECT_TRUE(dialog.btnPrint->isVisible()) << "a security page prints its report";
    SaveScreenshot(&dialog, "preferences_security_users");
    // Print: the filter, then the preview.
    bool previewed = false;
    // Both handlers must be waiting before Print is clicked, because the click returns only after
    // the filter and then the preview have closed. That is also why the flag can be checked
    // directly after the click, without running events first.
    OnModalOf<TQorUserReportFilterForm>([](TQorUserReportFilterForm& filter) { filter.OkButton->click(); });
    OnModalOf<report::PreviewWindow>([&previewed](report::PreviewWindow& preview) {
      previewed = true;
      preview.showNormal();
      preview.resize(900, 700);
      SaveScreenshot(&preview, "user_report_preview");
      // Rejecting the preview closes it, which lets the Print click return.
      preview.reject();
    });
    dialog.btnPrint->click();
    EXPECT_TRUE(previewed);
  });
  // On failure the first entry is printed, so the output names the error and not just the fact
  // that there was one.
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// CLERK gets another tree than SYSDBA: the program's own pages instead of Metadata and Security.
// The user preferences are then opened in the same session.
TEST_F(QVPreferencesRoadTest, AnOfficeAdministratorSeesTheProgramsOwnPages) {
  ASSERT_TRUE(OpenAs("CLERK"));
  ASSERT_TRUE(Enabled("QVEditSystemPreferencesAction"));
  OnDialogOf("QVEditSystemPreferencesAction", [](TQorCategoryDetailForm& dialog) {
    // The whole vector is compared, so a missing node, an extra one or another order fails.
    EXPECT_EQ(TopNodes(dialog.CategoryTreeView),
              (std::vector<std::string>{"Application Configuration", "QV Configuration", "Reports"}));
    EXPECT_EQ(PageTitle(dialog, "QV Configuration"), "QV Configuration");
    EXPECT_EQ(PageTitle(dialog, "Reports"), "Reports");
    // Visited last of the three so that it is the page in the screenshot below.
    EXPECT_EQ(PageTitle(dialog, "Application Configuration"), "Application Configuration");
    SaveScreenshot(&dialog, "preferences_application_configuration");
    // The cast gives null for a page of another class as well as for no page at all, so each of
    // these lines ties a node's text to the form class it must open.
    EXPECT_NE(dynamic_cast<TQVSysPrefTBRForm*>(ShowCategoryPage(dialog, "Receipts")), nullptr);
    EXPECT_NE(dynamic_cast<TQVSysPrefMPRForm*>(ShowCategoryPage(dialog, "Parcels")), nullptr);
    EXPECT_NE(dynamic_cast<TJXImagePrefsPanelForm*>(ShowCategoryPage(dialog, "Images")), nullptr);
    EXPECT_NE(dynamic_cast<TQVSoftwareConfigPanelForm*>(ShowCategoryPage(dialog, "Software Configuration")), nullptr);
    EXPECT_NE(dynamic_cast<TQVSettlementConfigPanelForm*>(ShowCategoryPage(dialog, "Settlement")), nullptr);
    EXPECT_NE(dynamic_cast<TQVSysPrefsImportExportTaxRollPanelForm*>(ShowCategoryPage(dialog, "Import and Export")),
              nullptr);
    EXPECT_NE(dynamic_cast<TVNSSysPrefsImportExportPanelForm*>(ShowCategoryPage(dialog, "Import Extract Folder")),
              nullptr);
    EXPECT_NE(dynamic_cast<TQVGLExportConfigPanelform*>(ShowCategoryPage(dialog, "General Ledger Export")), nullptr);
    EXPECT_NE(dynamic_cast<TJXSysPrefsDenialsPanelForm*>(ShowCategoryPage(dialog, "Denial Bill Options")), nullptr);
    // Lets pending layout and paint events run, so the picture shows the finished page.
    QApplication::processEvents();
    SaveScreenshot(&dialog, "preferences_denial_bill_options");
    EXPECT_NE(dynamic_cast<TJXImportMapsPanelForm*>(ShowCategoryPage(dialog, "Import Maps")), nullptr);
    QApplication::processEvents();
    SaveScreenshot(&dialog, "preferences_import_maps");
    EXPECT_NE(dynamic_cast<TJXWebExportConfigPanelForm*>(ShowCategoryPage(dialog, "Web Export")), nullptr);
    QApplication::processEvents();
    SaveScreenshot(&dialog, "preferences_web_export");
    EXPECT_NE(dynamic_cast<TQVSysPrefTBCForm*>(ShowCategoryPage(dialog, "Tax Bills and Collections")), nullptr);
    QApplication::processEvents();
    SaveScreenshot(&dialog, "preferences_tax_bills_and_collections");
  });
  OnDialogOf("QVEditUserPreferencesAction", [](TQorCategoryDetailForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "User Preferences");
    // The user dialog is the same form class as the system one but hides Apply, which the system
    // administrator's dialog shows.
    EXPECT_FALSE(dialog.btnApply->isVisible());
    EXPECT_EQ(dialog.CategoryTreeView->currentItem()->text(0), "General");
    // The page is read from the form panel without calling ShowCategoryPage, which proves that the
    // dialog opens on General by itself.
    EXPECT_NE(dynamic_cast<TQVGeneralPrefsPanelForm*>(dialog.FormPanel->Form()), nullptr);
    SaveScreenshot(&dialog, "preferences_user_general");
  });
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The children of the node with that text.
std::vector<std::string> ChildNodes(const QTreeWidget* tree, const char* node) {
  // The node is looked for at any depth. The result is empty when no node has the text or when the
  // node has no children; if several nodes shared the text, their children would be joined in one
  // list.
  std::vector<std::string> names;
  // QTreeWidgetItemIterator takes a non-const tree, hence the const_cast; the loop only reads.
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
    if ((*it)->text(0) == node)
      for (int i = 0; i < (*it)->childCount(); ++i) names.push_back((*it)->child(i)->text(0).toStdString());
  return names;
}

// A new row on each code-table page of the issue, as the clerk types it.
void AddARowOnEachCodePage(TQorCategoryDetailForm& dialog) {
  // The helper runs once before Cancel and once before OK. The Cancel round must leave nothing
  // behind, so the second run meets the same empty pages as the first. It leaves the dialog open,
  // and the caller closes it.
  auto* authorities = dynamic_cast<TQVAuthConfigPanelForm*>(ShowCategoryPage(dialog, "Authority Codes"));
  ASSERT_NE(authorities, nullptr);
  // An empty grid gets a new row; otherwise row 0 is reused, so the helper works whether or not
  // the page brings a row of its own.
  const int row = authorities->Grid->RowCount() == 0 ? authorities->Grid->AppendRow() : 0;
  authorities->Grid->SetCell(row, 0, "LIBRARY");
  authorities->Grid->SetCell(row, 1, "District Library");
  QApplication::processEvents();
  SaveScreenshot(&dialog, "preferences_authority_codes");
  const struct {
    const char* node;
    const char* code;
  } lists[] = {{"Message Types", "MT1"}, {"Intermediate Schools", "41"}, {"TIFA Districts", "T1"}};
  // These three pages share the TQVCodeListGrid control, so one loop serves them: the code goes in
  // the first column and the word Typed in the second.
  for (const auto& list : lists) {
    QWidget* page = ShowCategoryPage(dialog, list.node);
    auto* grid = page->findChild<TQVCodeListGrid*>();
    ASSERT_NE(grid, nullptr) << list.node;
    // The page must stand at exactly one row, because the values below go straight into row 0 and
    // no row is added.
    ASSERT_EQ(grid->RowCount(), 1) << list.node;
    grid->Grid->SetCells(0, 0, list.code);
    grid->Grid->SetCells(0, 1, "Typed");
    // SetCells fills the list view behind the editors, and this brings row 0 from there into the
    // editors.
    grid->Grid->LoadFromListView(0);
    if (std::string(list.node) == "Message Types") SaveScreenshot(&dialog, "preferences_message_types");
  }
  // The banded pages: a row each, complete enough to pass their checks.
  const struct {
    const char* node;
    std::vector<std::string> cells;
  } banded[] = {{"District Codes", {"D1", "", "Drain One"}},
                {"Levy Exemptions", {"X", "PCT", "Renaissance", "2020"}},
                {"School Codes", {"41010", "Alder", "41"}},
                {"Note Categories", {"LIEN", "Liens"}}};
  // The order of the pages matters to the data: School Codes names the intermediate school 41,
  // which the loop above has just typed and which is not stored yet. Levy Exemptions names the
  // method PCT, which the test inserts beforehand.
  for (const auto& page : banded) {
    auto* grid = ShowCategoryPage(dialog, page.node)->findChild<TQVCodeBandedGrid*>();
    ASSERT_NE(grid, nullptr) << page.node;
    // Appends to an empty grid and otherwise takes the last row, unlike the authority page above,
    // which takes the first.
    const int row = grid->RowCount() == 0 ? grid->AppendRow() : grid->RowCount() - 1;
    // An empty entry leaves its column as the grid made it. For District Codes, {"D1", "", "Drain
    // One"} sets columns 0 and 2 and skips 1; columns past the end of the list are left alone too.
    for (int column = 0; column < static_cast<int>(page.cells.size()); ++column)
      if (!page.cells[column].empty()) grid->SetCell(row, column, page.cells[column]);
  }
}

// With SYS.IMAGE_PATH blank, the Images page shows the image folders under
// the updates folder the metadata database keeps for the suite, which every
// desk of the suite reads alike.
TEST_F(QVPreferencesRoadTest, TheImageFoldersDefaultToTheSuitesUpdatesFolderOfTheMetadata) {
  ASSERT_TRUE(OpenAs("CLERK"));
  // The trailing slash belongs to the value: the expected paths below are made by plain joining,
  // giving a folder that ends in suite-updates/images/.
  const std::string updates = DataFolder() + "suite-updates/";
  std::filesystem::create_directories(updates);
  TQorDbFolder& record = DbFolderService->Folders().Add();
  // The record is filed under the suite the service itself reports, so that the service finds it
  // again as its own.
  record.Suite = DbFolderService->GetSuite();
  record.UpdatesFolder = updates;
  // The record is written first and then read again. Without the reload, the check below could
  // pass on the copy still held in memory and would prove nothing about the database.
  DbFolderService->ApplyUpdates();
  DbFolderService->ReloadFolders();
  ASSERT_EQ(DbFolderService->UpdatesFolder(), updates) << "read back from the metadata database";
  OnDialogOf("QVEditSystemPreferencesAction", [&updates](TQorCategoryDetailForm& dialog) {
    auto* page = dynamic_cast<TJXImagePrefsPanelForm*>(ShowCategoryPage(dialog, "Images"));
    ASSERT_NE(page, nullptr);
    // The common and the secured folder are two separate fields, yet with nothing configured both
    // fall back to the same images folder.
    EXPECT_EQ(page->edtCommonPath->Text(), updates + "images/");
    EXPECT_EQ(page->edtSecuredPath->Text(), updates + "images/");
  });
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Goes through the dialog three times: Escape after focus checks, Cancel after a row on each page,
// then OK after the same rows. The first two must leave the tables as they were, and the third
// must store the rows.
TEST_F(QVPreferencesRoadTest, TheCodeTablesUnderQVConfiguration) {
  ASSERT_TRUE(OpenAs("CLERK"));
  // A method for the levy exemption, the school's ISD comes from its own page.
  Execute(
      {"insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP, ENDYEARISREQUIREDYN, "
       "REPORTLABEL) values ('PCT', 'Percent', '', 'N', '')"});
  // Joins eight counts, one for each page that AddARowOnEachCodePage fills, into a single string
  // with slashes, so one comparison notices a row written to any of the tables. RDB$DATABASE is
  // Firebird's one-row system table, used here to get exactly one result row.
  const char* tables =
      "select (select count(*) from TAXAUTHORITIES) || '/' || (select count(*) from "
      "TAXBILLMESSAGETYPES) || '/' || (select count(*) from INTERMEDIATESCHOOLS where ISDISTRICT = "
      "'41') || '/' || (select count(*) from TIFAS) || '/' || (select count(*) from DISTRICTCODES) "
      "|| '/' || (select count(*) from LEVYXCODES) || '/' || (select count(*) from SCHOOLS) || '/' "
      "|| (select count(*) from QV_NOTECATEGORIES) from RDB$DATABASE";
  // Taken after the PCT method is inserted and before the dialog is first opened; both dropped
  // rounds are compared with it.
  const std::vector<std::string> before = Column(tables);
  // Runs act on the System Preferences as the clerk opens them.
  auto onSystemPreferences = [this](std::function<void(TQorCategoryDetailForm&)> act) {
    // The function is copied into the handler because the handler runs later, when the dialog
    // opens. The reference cast throws if another window comes up. Unlike OnDialogOf, this does
    // not cancel the dialog, so each function passed in has to close it.
    OnNextModal([act](QWidget* opened) { act(dynamic_cast<TQorCategoryDetailForm&>(*opened)); });
    Trigger("QVEditSystemPreferencesAction");
    ProcessEvents();
  };
  // Escape in the banded grid cancels the dialog.
  onSystemPreferences([this](TQorCategoryDetailForm& dialog) {
    EXPECT_EQ(
        ChildNodes(dialog.CategoryTreeView, "QV Configuration"),
        (std::vector<std::string>{"Tax Control", "Tax Levy", "Authority Codes", "Message Types", "Intermediate Schools",
                                  "TIFA Districts", "District Codes", "Levy Exemptions", "School Codes", "Unit Schools",
                                  "Note Categories", "Tax Units", "Villages", "Property Classes", "Tax Roll Types",
                                  "Payment Methods", "Disburse To", "MTT Interest Table"}));
    // Tab after a typed link opens a blank row; Tab after its last cell reaches OK.
    auto* unitSchools = ShowCategoryPage(dialog, "Unit Schools")->findChild<TQVCodeListGrid*>();
    ASSERT_NE(unitSchools, nullptr);
    TQORTestEditGridComponentPanelv3* editors = unitSchools->Grid->ComponentPanel();
    // Qt reports a focus widget only while one of the program's windows is active, so the focus
    // checks below need the dialog to be made active first.
    ShowActive(&dialog);
    ASSERT_EQ(unitSchools->RowCount(), 1);
    // The items are given in the form the lists use, with code and name in one text.
    editors->SetItem(0, "010   Alder Township");
    editors->SetItem(1, "41010   Alder");
    editors->Column(1)->setFocus();
    // An ASSERT and not an EXPECT, because the key presses below go to whatever has the focus and
    // would have no target if nothing had it.
    ASSERT_EQ(QApplication::focusWidget(), editors->Column(1));
    // Tab in the last cell of a filled row adds a row, taking the count from 1 to 2, and puts the
    // focus in the new row's first cell.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(unitSchools->RowCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), editors->Column(0));
    // Two Tabs, one for each cell of the blank row, end on OK: a row left blank does not open
    // another.
    for (int tab = 0; tab < 2; ++tab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.OkButton);
    // On the other list pages Tab leaves a blank row for New, or OK for the TIFAs.
    for (const char* node : {"Message Types", "Intermediate Schools", "TIFA Districts"}) {
      auto* grid = ShowCategoryPage(dialog, node)->findChild<TQVCodeListGrid*>();
      ASSERT_NE(grid, nullptr) << node;
      TQORTestEditGridComponentPanelv3* cells = grid->Grid->ComponentPanel();
      cells->SetFocustoFirstControl();
      // Stops as soon as the focus leaves the editors. The limit of four keeps the test from
      // looping for ever should Tab never get out.
      for (int tab = 0; tab < 4 && cells->isAncestorOf(QApplication::focusWidget()); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // The cast gives both branches the type QWidget*, which the conditional operator needs
      // because the buttons are of different classes.
      QWidget* expected = std::string(node) == "TIFA Districts" ? static_cast<QWidget*>(dialog.OkButton) : grid->btnNew;
      EXPECT_EQ(QApplication::focusWidget(), expected) << node;
    }
    auto* authorities = dynamic_cast<TQVAuthConfigPanelForm*>(ShowCategoryPage(dialog, "Authority Codes"));
    ASSERT_NE(authorities, nullptr);
    // The grid starts empty, so the appended row is row 0, which the next line fills.
    authorities->Grid->FocusCell(authorities->Grid->AppendRow(), 0);
    authorities->Grid->SetCell(0, 0, "ROADS");
    Dialogs.QueueMessageAnswer(mrYes);  // the question before the change is dropped
    // The value was set through SetCell and not typed into a cell, so a single Escape goes to the
    // dialog. The next test covers Escape while a cell is being edited.
    QTest::keyClick(authorities->Grid->View(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
  });
  // The Escape round had a unit school link and the authority ROADS pending; the counts show that
  // no authority was stored.
  EXPECT_EQ(Column(tables), before);
  // Cancel writes nothing; OK stores each page's row.
  for (const bool ok : {false, true}) {
    // The flag is captured by value, so each round's handler keeps its own.
    onSystemPreferences([ok](TQorCategoryDetailForm& dialog) {
      AddARowOnEachCodePage(dialog);
      (ok ? dialog.OkButton : dialog.CancelButton)->click();
      EXPECT_FALSE(dialog.isVisible());
    });
    if (!ok) {
      EXPECT_EQ(Column(tables), before);
    }
  }
  // COMMENTS holds the code LIBRARY and not the typed District Library: the clerk filled only code
  // and description, and COMMENTS is not where the description goes.
  EXPECT_EQ(Column("select AUTHORITYCODE || '|' || COMMENTS from TAXAUTHORITIES"),
            std::vector<std::string>{"LIBRARY|LIBRARY"});
  EXPECT_EQ(Column("select MESSAGETYPE from TAXBILLMESSAGETYPES"), std::vector<std::string>{"MT1"});
  // Typed is the word the helper puts in the second column of each list page, so this shows that
  // the column is stored as the name.
  EXPECT_EQ(Column("select ISDNAME from INTERMEDIATESCHOOLS where ISDISTRICT = '41'"),
            std::vector<std::string>{"Typed"});
  EXPECT_EQ(Column("select TIFACODE from TIFAS"), std::vector<std::string>{"T1"});
  // D1P is the typed district D1 with the tracking type P, from the column the helper skipped. XL
  // carries the code of the levy exemption X, which was typed on the Levy Exemptions page and not
  // on District Codes.
  EXPECT_EQ(Column("select DISTRICTCODE || TRACKINGTYPE from DISTRICTCODES order by 1"),
            (std::vector<std::string>{"D1P", "XL"}));
  EXPECT_EQ(Column("select SCHOOLNAME from SCHOOLS where SCHOOLDISTRICT = '41010'"), std::vector<std::string>{"Alder"});
  EXPECT_EQ(Column("select NOTECATEGORY from QV_NOTECATEGORIES"), std::vector<std::string>{"LIEN"});
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Escape works in two steps here: the first undoes the text in the open cell, and the next one is
// for the window, which asks before it drops changes. Both answers to the question are tried, and
// then a dialog without changes.
TEST_F(QVPreferencesRoadTest, EscapeInAnAuthorityCellUndoesTheCellAndTheWindowAsksBeforeDroppingAChange) {
  ASSERT_TRUE(OpenAs("CLERK"));
  bool shown = false;
  OnNextModal([&](QWidget* opened) {
    auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
    shown = true;
    auto* authorities = dynamic_cast<TQVAuthConfigPanelForm*>(ShowCategoryPage(dialog, "Authority Codes"));
    ASSERT_NE(authorities, nullptr);
    ShowActive(&dialog);
    TQVCodeBandedGrid* grid = authorities->Grid;
    // The focus widget is looked up again for each call because every Tab moves on to another
    // cell. Running events afterwards lets the grid finish the move before the next text is typed.
    auto typeAndTab = [](const char* text) {
      QTest::keyClicks(QApplication::focusWidget(), text);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QApplication::processEvents();
    };
    grid->View()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The typing below goes to the focus widget, so the test stops here if the focus is not inside
    // the grid.
    ASSERT_TRUE(grid->View()->isAncestorOf(QApplication::focusWidget()));
    typeAndTab("ROADS");
    typeAndTab("Road fund");
    // Sort order, then the state category: Tab from the last cell leaves the grid.
    typeAndTab("1");
    // Three texts have been typed by now, and the focus must have moved on to the state category.
    // This pins down the column order the typing relies on.
    ASSERT_EQ(grid->FocusedColumn(), TQVAuthConfigPanelForm::colStateCategory);
    typeAndTab("ROADS");
    EXPECT_FALSE(grid->View()->isAncestorOf(QApplication::focusWidget())) << "Tab left the grid";
    EXPECT_EQ(grid->Cell(0, TQVAuthConfigPanelForm::colDescription), "Road fund");

    // A second cell opened and typed into: Escape undoes that cell only.
    grid->FocusCell(0, TQVAuthConfigPanelForm::colDescription);
    QTest::keyClicks(QApplication::focusWidget(), "Street fund");
    // Messages pile up over the test, so the checks count from this point: no new one after the
    // first Escape, one after the second, two after the third.
    const std::size_t before = Dialogs.Messages().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Dialogs.Messages().size(), before);
    // The editor is still open and holds the text committed earlier, so Escape has put Street fund
    // back to Road fund without closing the cell.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), "Road fund");
    // Escape again: the window asks; No keeps it and the committed change.
    Dialogs.QueueMessageAnswer(mrNo);
    // Nothing is left to undo in the cell, so this Escape reaches the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_NE(Dialogs.Messages().back().Message.find("lose your changes"), std::string::npos);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(grid->Cell(0, TQVAuthConfigPanelForm::colCode), "ROADS");
    // Escape from outside the grid asks the same; Yes closes and stores nothing.
    dialog.CategoryTreeView->setFocus();
    Dialogs.QueueMessageAnswer(mrYes);
    // Sent to the tree, which shows that the question belongs to the window and does not depend on
    // the grid having the focus.
    QTest::keyClick(dialog.CategoryTreeView, Qt::Key_Escape);
    EXPECT_EQ(Dialogs.Messages().size(), before + 2);
    EXPECT_FALSE(dialog.isVisible());
  });
  Trigger("QVEditSystemPreferencesAction");
  ProcessEvents();
  EXPECT_TRUE(shown);
  // ROADS was committed in the grid but the dialog was never confirmed, so the table stays empty.
  EXPECT_TRUE(Column("select AUTHORITYCODE from TAXAUTHORITIES").empty());

  // With nothing changed, Escape closes at once.
  OnNextModal([&](QWidget* opened) {
    auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
    auto* authorities = dynamic_cast<TQVAuthConfigPanelForm*>(ShowCategoryPage(dialog, "Authority Codes"));
    ASSERT_NE(authorities, nullptr);
    ShowActive(&dialog);
    // Puts the focus into the grid but types nothing. A single Escape must then close the dialog,
    // so a cell without edits does not use up the key.
    authorities->Grid->View()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const std::size_t before = Dialogs.Messages().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Dialogs.Messages().size(), before);
    EXPECT_FALSE(dialog.isVisible());
  });
  Trigger("QVEditSystemPreferencesAction");
  ProcessEvents();
}

// Types text into the line edit of a record page's field.
void TypeField(TCodeRecordForm* form, const char* column, const char* text) {
  // Works for plain line edits only; a combo, a memo or a radio group fails the cast, and the
  // tests fill those with SetKeyValue, SetLines or a click. The ASSERT returns from this helper
  // only, so the calling test carries on.
  auto* edit = qobject_cast<QLineEdit*>(form->Control(column));
  ASSERT_NE(edit, nullptr) << column;
  edit->setText(text);
}

// Adds one record on each of six record pages within one visit and stores them with a single OK.
// On Tax Units and Villages a second click on New keeps the record; the other four use Save.
TEST_F(QVPreferencesRoadTest, TheRecordCodeTablesUnderQVConfiguration) {
  ASSERT_TRUE(OpenAs("CLERK"));
  // The roll type ADV must be there before the dialog opens, because the class entered further
  // down selects it by its key.
  Execute(
      {"insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED) values "
       "('ADV', 'Ad Valorem', 'Y', 'N', 'N')"});
  ASSERT_EQ(gPaymentMethods()->FindMethodID(-1), nullptr);  // the cached list, read before
  // Compared at the end with the same list, which must then be longer by exactly one. Reading it
  // before the dialog matters: a list first loaded afterwards would contain the new method without
  // ever having been refreshed.
  const int methodsBefore = gPaymentMethods()->Count();
  OnNextModal([](QWidget* opened) {
    auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
    auto* units = dynamic_cast<TQVTaxUnitPanelForm*>(ShowCategoryPage(dialog, "Tax Units"));
    ASSERT_NE(units, nullptr);
    units->btnNew->click();
    units->cbCode->setEditText("041");
    TypeField(units->Form, "UNITNAME", "Alder Township");
    TypeField(units->Form, "PROPERTYADDRDEFAULT", "Lansing, MI 48933");
    TypeField(units->Form, "DEFAULTADMINFEERATE", "1");
    // The treasurer is set as a list of lines, and each line has a column of its own: the query
    // below finds the second one in TREASURER_2.
    units->Form->SetLines("TREASURER", {"Jane Roe, Treasurer", "PO Box 1"});
    EXPECT_FALSE(dialog.OkButton->isEnabled());  // while the treasurer is edited
    units->btnNew->click();                      // stores 041 and opens a blank record, dropped at OK
    EXPECT_TRUE(dialog.OkButton->isEnabled());
    SaveScreenshot(&dialog, "preferences_tax_units");
    auto* villages = dynamic_cast<TQVVillagePanelForm*>(ShowCategoryPage(dialog, "Villages"));
    ASSERT_NE(villages, nullptr);
    villages->btnNew->click();
    villages->cbCode->setEditText("V01");
    TypeField(villages->Form, "VILLAGENAME", "Birch Village");
    villages->Form->SetLines("TREASURER", {"John Doe"});
    // An unsaved village locks the tree, so the clerk cannot go to another page before storing it.
    EXPECT_FALSE(dialog.CategoryTreeView->isEnabled());
    villages->btnNew->click();  // the clerk stores the village before leaving it
    // The blank record that New has just opened does not lock the tree; only one that has been
    // edited does.
    EXPECT_TRUE(dialog.CategoryTreeView->isEnabled());
    auto* classes = dynamic_cast<TQVPropertyClassesPanelForm*>(ShowCategoryPage(dialog, "Property Classes"));
    ASSERT_NE(classes, nullptr);
    classes->btnNew->click();
    // This page hides OK during an edit, where the Tax Units page disables it. Save brings it
    // back.
    EXPECT_FALSE(dialog.OkButton->isVisible());  // while a class is edited
    TypeField(classes->Form, "PROPERTYCLASS", "402");
    TypeField(classes->Form, "CLASSDESC", "Residential");
    // Selects by the stored key ADV and not by the text shown.
    static_cast<TQorKeyValueComboBase*>(classes->Form->Control("TAXROLLCODE"))->SetKeyValue("ADV");
    classes->Form->Control("PROPERTYTYPE")->findChild<QRadioButton*>("rbR")->click();
    SaveScreenshot(&dialog, "preferences_classes_editing");
    classes->btnSave->click();
    EXPECT_TRUE(dialog.OkButton->isVisible());
    auto* methods = dynamic_cast<TQVPaymentMethodPanelForm*>(ShowCategoryPage(dialog, "Payment Methods"));
    ASSERT_NE(methods, nullptr);
    methods->btnNew->click();
    TypeField(methods->Form, "PAYMENTMETHODCODE", "MO");
    TypeField(methods->Form, "PAYMENTMETHODDESC", "Money Order");
    methods->btnSave->click();
    // Sorted in among the stored methods, and the one shown.
    ASSERT_NE(methods->lbCodes->currentItem(), nullptr);
    EXPECT_EQ(methods->lbCodes->currentItem()->text().toStdString(), "MO - Money Order");
    // Compares each entry with the one before it in upper case, so the order being checked ignores
    // case.
    for (int i = 1; i < methods->lbCodes->count(); ++i)
      EXPECT_LE(methods->lbCodes->item(i - 1)->text().toUpper().toStdString(),
                methods->lbCodes->item(i)->text().toUpper().toStdString());
    SaveScreenshot(&dialog, "preferences_payment_methods");
    auto* disburse = dynamic_cast<TQVSysPrefDisburseToPanelForm*>(ShowCategoryPage(dialog, "Disburse To"));
    ASSERT_NE(disburse, nullptr);
    disburse->btnNew->click();
    TypeField(disburse->Form, "DISBURSETO", "LIBRARY");
    TypeField(disburse->Form, "NAME_LINE1", "District Library");
    disburse->btnSave->click();
    SaveScreenshot(&dialog, "preferences_disburse_to");
    auto* rollTypes = dynamic_cast<TQVTaxRollTypePanelForm*>(ShowCategoryPage(dialog, "Tax Roll Types"));
    ASSERT_NE(rollTypes, nullptr);
    rollTypes->btnNew->click();
    TypeField(rollTypes->Form, "TAXROLLCODE", "TIF");
    TypeField(rollTypes->Form, "DESCRIPTION", "Tax Increment");
    rollTypes->btnSave->click();
    SaveScreenshot(&dialog, "preferences_tax_roll_types");
    // Clicking a disabled button does nothing in Qt, so this check tells an edit still open on
    // some page apart from an OK that fails to close the dialog.
    EXPECT_TRUE(dialog.OkButton->isEnabled() && dialog.OkButton->isVisible());
    dialog.OkButton->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  Trigger("QVEditSystemPreferencesAction");
  ProcessEvents();
  // The stored values differ from the typed ones in two places: Lansing, MI 48933 comes back in
  // capitals, and the fee rate 1 comes back as 1.0000.
  EXPECT_EQ(Column("select UNITNAME || '|' || PROPERTYADDRDEFAULT || '|' || DEFAULTADMINFEERATE || '|' || TREASURER_2 "
                   "from TAXUNITS where TAXUNIT = '041'"),
            std::vector<std::string>{"Alder Township|LANSING, MI 48933|1.0000|PO Box 1"});
  EXPECT_EQ(Column("select VILLAGENAME from VILLAGES where VILLAGECODE = 'V01'"),
            std::vector<std::string>{"Birch Village"});
  EXPECT_EQ(Column("select TAXROLLCODE from CLASSES where PROPERTYCLASS = '402'"), std::vector<std::string>{"ADV"});
  EXPECT_EQ(Column("select NAME_LINE1 from TAXESDISBURSETO where DISBURSETO = 'LIBRARY'"),
            std::vector<std::string>{"District Library"});
  EXPECT_EQ(Column("select DESCRIPTION from TAXROLLTYPES where TAXROLLCODE = 'TIF'"),
            std::vector<std::string>{"Tax Increment"});
  // The clerk entered no ID, so a positive one shows that the program assigned it.
  EXPECT_EQ(Column("select count(*) from PAYMENTMETHODS where PAYMENTMETHODCODE = 'MO' and PAYMENTMETHODID > 0"),
            std::vector<std::string>{"1"});
  // The pay list's methods offer the new one without a restart.
  TTblPaymentMethods* methods = gPaymentMethods();
  ASSERT_EQ(methods->Count(), methodsBefore + 1);
  bool offered = false;
  // Looks for the same joined text that the Payment Methods page showed, code and description with
  // a dash between them.
  for (int i = 0; i < methods->Count(); ++i)
    offered = offered || methods->GetItem(i)->GetPaymentMethodCodeAndDesc() == "MO - Money Order";
  EXPECT_TRUE(offered);
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The clerk deletes a rate and cancels; then adds the tribunal's new rate and deletes the old one, and OK
// writes both.
TEST_F(QVPreferencesRoadTest, TheTribunalRatesUnderQVConfiguration) {
  ASSERT_TRUE(OpenAs("CLERK"));
  // The rate is inserted with the fixed ID 1, so the generator is moved to 1 as well. The next
  // number drawn from it is then 2 and cannot clash with this row.
  Execute(
      {"insert into TRIBUNALINTERESTRATES (INTERESTRATEID, EFFECTIVEDATE, AVERAGEINTRATE) values "
       "(1, '2004-01-01', 5)",
       "set generator jx_tribunalinterestrates_id to 1"});
  // Cancel drops a deletion.
  OnNextModal([this](QWidget* opened) {
    auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
    auto* rates = dynamic_cast<TQVMTTInterestTableForm*>(ShowCategoryPage(dialog, "MTT Interest Table"));
    ASSERT_NE(rates, nullptr);
    // Delete works on the focused row, so row 0 gets the focus first. The answer queued below is
    // for the question that Delete asks.
    rates->Grid->FocusCell(0, TQVMTTInterestTableForm::colRate);
    Dialogs.QueueMessageAnswer(mrYes);
    rates->Grid->btnDelete->click();
    dialog.CancelButton->click();
  });
  Trigger("QVEditSystemPreferencesAction");
  ProcessEvents();
  // The deletion had been confirmed on the page but the dialog was cancelled, so the row is still
  // stored.
  EXPECT_EQ(Column("select count(*) from TRIBUNALINTERESTRATES"), std::vector<std::string>{"1"});
  OnNextModal([this](QWidget* opened) {
    auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
    auto* rates = dynamic_cast<TQVMTTInterestTableForm*>(ShowCategoryPage(dialog, "MTT Interest Table"));
    ASSERT_NE(rates, nullptr);
    ASSERT_EQ(rates->Grid->RowCount(), 1);
    // One row is present, so the new one gets index 1 and the old rate stays at index 0.
    const int row = rates->Grid->AppendRow();
    // The date from the cell's calendar (F4).
    rates->Grid->FocusCell(row, TQVMTTInterestTableForm::colDate);
    bool picked = false;
    OnNextModalOf<TQORGridDateForm>([&picked](TQORGridDateForm* picker) {
      // Emits the calendar's own signal in place of a mouse click on the day, which spares the
      // test from working out where 1 July 2025 is drawn.
      emit picker->findChild<QCalendarWidget*>()->clicked(QDate(2025, 7, 1));
      picked = true;
    });
    // The key has to go to the editor inside the cell, found through the current index; this is
    // why the cell is focused first.
    QTest::keyClick(rates->Grid->View()->indexWidget(rates->Grid->View()->currentIndex()), Qt::Key_F4);
    // The picker may open only once events run, so the test waits for the flag instead of
    // expecting it right after the key. The ProcessEvents below lets the chosen date reach the
    // cell.
    ASSERT_TRUE(RunEventsUntil([&picked] { return picked; }));
    ProcessEvents();
    // The grid shows month first, so 1 July 2025 reads 07/01/2025.
    EXPECT_EQ(rates->Grid->Cell(row, TQVMTTInterestTableForm::colDate), "07/01/2025");
    rates->Grid->SetCell(row, TQVMTTInterestTableForm::colRate, "4.125");
    // Goes back to the old rate; otherwise Delete would strike the row just added.
    rates->Grid->FocusCell(0, TQVMTTInterestTableForm::colRate);
    Dialogs.QueueMessageAnswer(mrYes);
    rates->Grid->btnDelete->click();
    // A deleted row keeps its place until OK and shows the mark in its date column, so the row
    // numbers do not shift in the meantime.
    EXPECT_EQ(rates->Grid->Cell(0, TQVMTTInterestTableForm::colDate), "<DELETED>");
    SaveScreenshot(&dialog, "preferences_mtt_interest_table");
    dialog.OkButton->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  Trigger("QVEditSystemPreferencesAction");
  ProcessEvents();
  // A single result row shows both effects of OK: the 2004 rate is gone and the new one is there.
  // The cast fixes the number of decimals, so 4.125 reads 4.1250.
  EXPECT_EQ(Column("select EFFECTIVEDATE || '|' || cast(AVERAGEINTRATE as numeric(9,4)) from TRIBUNALINTERESTRATES"),
            std::vector<std::string>{"2025-07-01|4.1250"});
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Renaming a property class is carried through to the parcels that use it, while tax bills keep
// the class they were made with. The example bills and their parcels are put in before the program
// is opened.
TEST_F(QVPreferencesRoadTest, ARenamedClassTakesItsParcelsAndLeavesTheTaxBillsAlone) {
  OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
  GivenParcelsOfTheBills();
  Execute(
      {"insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED) values "
       "('ADV', 'Ad Valorem', 'Y', 'N', 'N')",
       "update CLASSES set TAXROLLCODE = 'ADV' where PROPERTYCLASS = '201'"});
  ASSERT_TRUE(OpenAs("CLERK"));
  OnNextModal([this](QWidget* opened) {
    auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
    auto* classes = dynamic_cast<TQVPropertyClassesPanelForm*>(ShowCategoryPage(dialog, "Property Classes"));
    ASSERT_NE(classes, nullptr);
    // No class is chosen first: Edit takes the one the page opens on, and the checks at the end
    // hold only if that is 201.
    classes->btnEdit->click();
    TypeField(classes->Form, "PROPERTYCLASS", "209");
    Dialogs.QueueMessageAnswer(mrYes);  // the question, asked as the code box is left for Save
    classes->btnSave->click();
    // An answer still waiting would mean that the question was never asked, so an empty queue
    // proves that it was.
    EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
    dialog.OkButton->click();
    EXPECT_FALSE(dialog.isVisible());
  });
  Trigger("QVEditSystemPreferencesAction");
  ProcessEvents();
  // Asking for both codes and getting only 209 shows that the class was renamed and not copied.
  EXPECT_EQ(Column("select PROPERTYCLASS from CLASSES where PROPERTYCLASS in ('201', '209')"),
            std::vector<std::string>{"209"});
  // Because of distinct, the one result row means that every parcel has 209 in both columns, so
  // the previous class is changed along with the current one.
  EXPECT_EQ(Column("select distinct PROPERTYCLASS || '/' || PREVIOUSCLASS from PARCELS"),
            std::vector<std::string>{"209/209"});
  EXPECT_EQ(Column("select distinct PROPERTYCLASS from TAXBILLS"), std::vector<std::string>{"201"});
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// QV_PUBLIC membership leaves the user preferences open to VISITOR but disables the command for
// the system ones, so there is no dialog to look at.
TEST_F(QVPreferencesRoadTest, AVisitorMayNotOpenTheSystemPreferences) {
  ASSERT_TRUE(OpenAs("VISITOR"));
  EXPECT_FALSE(Enabled("QVEditSystemPreferencesAction"));
  EXPECT_TRUE(Enabled("QVEditUserPreferencesAction"));
}

// The report mail page is a clerk's: not the system administrator's, and
// no one's when the App options hide it.
TEST_F(QVPreferencesRoadTest, TheReportEmailPanelIsOfferedToAClerkOnly) {
  ASSERT_TRUE(OpenAs("CLERK"));
  EXPECT_TRUE(FormClassPermits("TQorPrefsReportEmailForm"));
  OnDialogOf("QVEditUserPreferencesAction", [](TQorCategoryDetailForm& dialog) {
    EXPECT_NE(dynamic_cast<TQorPrefsReportEmailForm*>(ShowCategoryPage(dialog, "Report Email Settings")), nullptr);
  });
  // The option is changed while the program is open and takes effect at the next question.
  AppOptionsFile->WriteBool("Reports", "ShowEmailPrefForm", false);
  EXPECT_FALSE(FormClassPermits("TQorPrefsReportEmailForm"));
  // Switched on again so that the refusal of SYSDBA below can only come from the user and not from
  // the option.
  AppOptionsFile->WriteBool("Reports", "ShowEmailPrefForm", true);

  ASSERT_TRUE(OpenAs("SYSDBA"));
  EXPECT_FALSE(FormClassPermits("TQorPrefsReportEmailForm"));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The report pages and the event log as the office uses them: a clerk
// chooses the reports of a task's tab, an administrator copies them to
// another user, and the event entries are counted and previewed.
class QVReportPagesRoadTest : public QVPreferencesRoadTest {
 protected:
  // The report path is written after the base class has put the shipped options in place, and it
  // points at this test's own folder, so only the reports made here are found.
  void SetUp() override {
    QVPreferencesRoadTest::SetUp();
    AppOptionsFile->WriteString("Paths", "Reports", Reports.Path());
    const auto receiptList = [this](const char* file, const char* caption) {
      // Writes the smallest report file these tests need. Alpha.rtm gets the ArchiveFileName Alpha
      // Receipt List, and that caption, not the file name, is what the tests look for in the trees
      // and lists.
      WriteTextFile(Reports / (std::string("standard/receipts/") + file),
                    std::string("object R: Report\n  ArchiveFileName = '") + caption + "'\n  Tag = 0\nend\n");
    };
    receiptList("Alpha.rtm", "Alpha Receipt List");
    receiptList("Beta.rtm", "Beta Receipt List");
  }
  // A second administrator besides the clerk and the visitor.
  void PrepareDatabase() override {
    QVPreferencesRoadTest::PrepareDatabase();
    GivenUser("OTHER", "QV_ADMINS");
    // Run again so that the grants cover OTHER as well, who was added after the base class had
    // made them.
    GrantPrivileges();
  }
  void OpenTask(const std::string& className) {
    // Turns the class name into the task's index, which is what TaskClick wants. A name that no
    // task has clicks nothing, and the checks after it fail instead.
    for (std::size_t i = 0; i < Main->Tasks().size(); ++i)
      if (Main->Tasks()[i].ClassName == className) Main->TaskClick(static_cast<int>(i));
    ProcessEvents();
  }
  // Runs Act on the user's options, then gives them back.
  static void OnOptionsOf(const std::string& user, const std::function<void(TCustomIniFile&)>& act) {
    WithUserOptions(*UserINIOptionsService, user, act);
  }
  static void Choose(TQORReportPreferencesFrame& frame, int type, const char* task) {
    // Setting an index from code does not run the frame's close-up step, so each one is called by
    // hand. The type goes first because it decides which tasks the second list offers for the
    // search by name.
    frame.cbPrimaryTaskType->setCurrentIndex(type);
    frame.cbPrimaryTaskTypeCloseUp();
    frame.cbPrimaryTask->setCurrentIndex(frame.cbPrimaryTask->findText(task));
    frame.cbPrimaryTaskCloseUp();
  }
  static void Assign(TQORReportPreferencesFrame& frame, const char* caption) {
    // Searches at every depth, since reports may sit below other nodes. Exactly one hit is
    // required, so a missing or doubled caption is reported by name.
    const QList<QTreeWidgetItem*> found =
        frame.tvAvailableReports->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << caption;
    frame.tvAvailableReports->setCurrentItem(found[0]);
    // Adds whichever report is current in the tree, which is why the item is selected just before.
    frame.actAddExecute();
  }

  // As a member of the fixture, the folder is made anew for each test before SetUp and outlives
  // TearDown.
  TempFolder Reports;
};

TEST_F(QVReportPagesRoadTest, AClerkOrdersTheReportsOfATasksTab) {
  ASSERT_TRUE(OpenAs("CLERK"));
  OnDialogOf("QVEditUserPreferencesAction", [this](TQorCategoryDetailForm& dialog) {
    auto* page = dynamic_cast<TVNSReportPreferencesPanelForm*>(ShowCategoryPage(dialog, "Reports"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Customize Reports Tab, Print Buttons, and Forms Print for User: CLERK");
    TQORReportPreferencesFrame& frame = *page->frameReportPref;
    Choose(frame, 1, "Tax Receipts");
    EXPECT_EQ(frame.lblSelReports->text(), "Assigned To Tax Receipts");
    Assign(frame, "Alpha Receipt List");
    Assign(frame, "Beta Receipt List");
    // Alpha was assigned first, so index 1 is Beta. Moving it up by one gives Beta then Alpha, the
    // order the task's tab has to show below.
    frame.tvNewReports->setCurrentItem(frame.tvNewReports->topLevelItem(1));
    frame.MoveUp();
    SaveScreenshot(&dialog, "preferences_report_assignment");
    dialog.OkButton->click();
  });
  OpenTask("TQVTaxReceiptForm");
  EXPECT_EQ(Items("lbReports"), (std::vector<std::string>{"Beta Receipt List", "Alpha Receipt List"}));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVReportPagesRoadTest, AnAdministratorCopiesTheSetUpAndApplyKeepsThePlace) {
  // The options of both users are written before the program is opened. CLERK has two reports,
  // Beta before Alpha; OTHER has one report and an unrelated setting, which shows whether the copy
  // touches more than it should.
  OnOptionsOf("CLERK", [](TCustomIniFile& options) {
    options.WriteString("TQVTaxReceiptForm", "Reports1", "standard\\receipts\\Beta.rtm");
    options.WriteString("TQVTaxReceiptForm", "Reports2", "standard\\receipts\\Alpha.rtm");
    options.UpdateFile();
  });
  OnOptionsOf("OTHER", [](TCustomIniFile& options) {
    options.WriteString("TQVTaxReceiptForm", "Reports1", "standard\\receipts\\Alpha.rtm");
    options.WriteString("Workspace", "LastTask", "Tax Receipts");
    options.UpdateFile();
  });
  ASSERT_TRUE(OpenAs("CLERK"));
  const std::size_t before = Dialogs.Messages().size();
  OnDialogOf("QVEditSystemPreferencesAction", [this](TQorCategoryDetailForm& dialog) {
    auto* page = dynamic_cast<TQorSysPrefReportCopyForm*>(ShowCategoryPage(dialog, "Copy Reports"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Copy Reports To Another User");
    TQorSysPrefReportCopyFrame& frame = *page->frameReportCopy;
    EXPECT_EQ(frame.cbCopyFromUserName->findText("SYSDBA"), -1) << "the restricted accounts are not offered";
    // A user typed by the keys and left by Tab lists his reports, as one picked from the list does.
    frame.cbCopyFromUserName->setFocus();
    frame.cbCopyFromUserName->lineEdit()->selectAll();
    QTest::keyClicks(frame.cbCopyFromUserName, "CLERK");
    // Typing may have opened the combo's list, which then takes the keys, so Tab is sent to the
    // list if it is visible and to the combo itself if not.
    QTest::keyClick(frame.cbCopyFromUserName->view()->isVisible()
                        ? static_cast<QWidget*>(frame.cbCopyFromUserName->view())
                        : frame.cbCopyFromUserName,
                    Qt::Key_Tab);
    EXPECT_EQ(frame.lvCopyFromUserReports->topLevelItemCount(), 2) << "typed";
    const auto choose = [](TTestQORComboBox* combo, const char* user) { combo->setCurrentText(user); };
    choose(frame.cbCopyFromUserName, "CLERK");
    frame.cbCopyFromUserNameCloseUp();
    EXPECT_EQ(frame.lvCopyFromUserReports->topLevelItemCount(), 2);
    // Four attempts follow, and their messages are compared in order after the dialog closes. The
    // first, from CLERK to CLERK, is refused with a message that takes OK.
    choose(frame.cbCopyToUserName, "CLERK");
    Dialogs.QueueMessageAnswer(mrOk);
    frame.btnCopy->click();
    // Written in small letters, the name gets the question and not the refusal; No then ends the
    // attempt without copying.
    choose(frame.cbCopyToUserName, "clerk");
    frame.cbCopyToUserNameCloseUp();
    Dialogs.QueueMessageAnswer(mrNo);
    frame.btnCopy->click();
    // VISITOR has no reports, so this attempt stops at its message and the question is not asked.
    choose(frame.cbCopyFromUserName, "VISITOR");
    frame.cbCopyFromUserNameCloseUp();
    choose(frame.cbCopyToUserName, "CLERK");
    Dialogs.QueueMessageAnswer(mrOk);
    frame.btnCopy->click();
    choose(frame.cbCopyFromUserName, "CLERK");
    frame.cbCopyFromUserNameCloseUp();
    choose(frame.cbCopyToUserName, "OTHER");
    frame.cbCopyToUserNameCloseUp();
    // Two answers are queued in the order they are used: Yes for the question, then OK for the
    // notice that the setup has been copied.
    Dialogs.QueueMessageAnswer(mrYes);
    Dialogs.QueueMessageAnswer(mrOk);
    frame.btnCopy->click();
    // OTHER started with one report; the list now shows the two taken from CLERK.
    EXPECT_EQ(frame.lvCopyToUserReports->topLevelItemCount(), 2);
    SaveScreenshot(&dialog, "preferences_report_copy");

    EXPECT_NE(dynamic_cast<TVNSSysPrefReportNoticePanelForm*>(ShowCategoryPage(dialog, "Parcel Notes")), nullptr);
    EXPECT_NE(dynamic_cast<TVNSSysPrefReportMessagePanelForm*>(ShowCategoryPage(dialog, "Report Messages")), nullptr);
    SaveScreenshot(&dialog, "preferences_post_notes");
    // Apply on the second type and third task comes back there.
    auto* assignment = dynamic_cast<TVNSReportPreferencesPanelForm*>(ShowCategoryPage(dialog, "Reports Assignment"));
    ASSERT_NE(assignment, nullptr);
    Choose(*assignment->frameReportPref, 1, "Parcels");
    ASSERT_EQ(assignment->frameReportPref->cbPrimaryTask->currentIndex(), 2);
    dialog.btnApply->click();
    // The form is fetched again from the panel instead of reusing the earlier pointer, because
    // Apply may have replaced the page.
    auto* made = dynamic_cast<TVNSReportPreferencesPanelForm*>(dialog.FormPanel->Form());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->frameReportPref->cbPrimaryTaskType->currentIndex(), 1);
    EXPECT_EQ(made->frameReportPref->cbPrimaryTask->currentText(), "Parcels");
  });
  std::vector<std::string> messages;
  // Takes only the messages added since the dialog was opened; anything said earlier, at sign-on
  // for example, is left out.
  for (std::size_t i = before; i < Dialogs.Messages().size(); ++i) messages.push_back(Dialogs.Messages()[i].Message);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "The copy from user may not be the same as the copy to user.",
                          "Are you sure you wish to copy the reports to this user?  NOTE:  Once this is done, it "
                          "cannot be undone even by cancelling the form.",
                          "The copy from user does not have any reports assigned to them.",
                          "Are you sure you wish to copy the reports to this user?  NOTE:  Once this is done, it "
                          "cannot be undone even by cancelling the form.",
                          "The report setup has been copied.",
                      }));
  // The dialog was cancelled after the copy, yet the copied reports are there, as the question
  // warns. Reports1 has changed from Alpha to Beta, so the old list was replaced and not added to.
  OnOptionsOf("OTHER", [](TCustomIniFile& options) {
    EXPECT_EQ(options.ReadString("TQVTaxReceiptForm", "Reports1", ""), "standard\\receipts\\Beta.rtm");
    EXPECT_EQ(options.ReadString("TQVTaxReceiptForm", "Reports2", ""), "standard\\receipts\\Alpha.rtm");
    EXPECT_EQ(options.ReadString("Workspace", "LastTask", ""), "Tax Receipts") << "other settings stay";
  });
  ASSERT_TRUE(OpenAs("OTHER"));
  OpenTask("TQVTaxReceiptForm");
  EXPECT_EQ(Items("lbReports"), (std::vector<std::string>{"Beta Receipt List", "Alpha Receipt List"}));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVReportPagesRoadTest, TheSystemEventEntriesAreCountedAndPreviewed) {
  // The report path points at the temporary folder, which holds just the two receipt lists, so the
  // event report's own file has to be copied there for the preview.
  std::filesystem::copy_file(std::string(TAX_SOURCE_DIR) + "/resources/reports/SysEvent.RTM", Reports / "SysEvent.RTM");
  ASSERT_TRUE(OpenAs("CLERK"));
  Execute(
      {"insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_CATEGORY, ENTRY_PROCESS, ENTRY_DESCRIPTION, ENTRY_USER, "
       "ENTRY_SOURCE, ENTRY_SUBCATEGORY, ENTRY_STAMP) values ('E', 'Import', '{A}', 'Parcel 12-345-1 not found', "
       "'CLERK', 'QV', '', current_timestamp)",
       "insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_CATEGORY, ENTRY_PROCESS, ENTRY_DESCRIPTION, ENTRY_USER, "
       "ENTRY_SOURCE, ENTRY_SUBCATEGORY, ENTRY_STAMP) values ('W', 'Backup', '{B}', 'Backup older than a week', "
       "'CLERK', 'QV', '', current_timestamp)"});
  // The number is read from the table instead of being taken as 2, so entries that were there
  // already do not upset the comparison.
  const std::string entries = Column("select count(*) from SY_EVT_ENTRIES").front();
  ASSERT_NE(entries, "0");
  ASSERT_TRUE(Enabled("FileAdminSystemEventEntriesAction"));
  bool previewed = false;
  OnModalOf<TQOREventEntriesReportForm>([&](TQOREventEntriesReportForm& form) {
    EXPECT_EQ(form.windowTitle(), "Event Entries Report");
    EXPECT_TRUE(form.pnlCategory->isVisible());
    // The box shows the number of all entries, including the one of type W, and not just those of
    // type E.
    EXPECT_EQ(form.edtErrors->text().toStdString(), entries);
    EXPECT_TRUE(form.btnPrint->isEnabled());
    SaveScreenshot(&form, "event_entries_dialog");
    // Registered from inside the form's handler because the preview opens on top of the form. It
    // has closed again by the time Print returns, and only then is the form itself closed.
    OnModalOf<report::PreviewWindow>([&previewed](report::PreviewWindow& preview) {
      previewed = true;
      preview.showNormal();
      preview.resize(900, 700);
      SaveScreenshot(&preview, "event_entries_preview");
      preview.reject();
    });
    form.btnPrint->click();
    form.btnClose->click();
  });
  Trigger("FileAdminSystemEventEntriesAction");
  ProcessEvents();
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

}  // namespace
