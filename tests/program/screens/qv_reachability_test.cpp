// Every screen that is built is reached from QV's shipped task definitions:
// the App option file's script run as an installation runs it, the main
// window on it, each screen opened as a clerk would open it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <typeinfo>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include "admin/rules/backup_data.h"
#include "admin/rules/patch_finder.h"
#include "admin/screens/ibx_backup_form.h"
#include "admin/screens/run_sql_script_form.h"
#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/tax_bill_view_form.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/business_rollup_form.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/tool_window_host.h"
#include "framework/screens/tool_windows.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "program/screens/qv_main_form_requests.h"
#include "qv_main_form_fixture.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "reportframework/screens/print_by_file_form.h"
#include "support/data/procedures/worked_example.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/platform/net/loopback_http_server.h"
#include "taxperiods/screens/payoff_calculator_form.h"
#include "taxperiods/screens/pilt_adjustments_form.h"
#include "taxperiods/screens/tax_bill_batch_pages.h"
#include "taxperiods/screens/tax_bill_flags_form.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/metadata/metadata_restore_form.h"

namespace {

// A screen and where the clerk finds it: a task, or a tool of a task's screen.
struct TReachableScreen {
  const char* ClassName;
  const char* Caption;
  const char* ToolOf;  // empty: a task
};

const TReachableScreen Screens[] = {
    {"TVNSOverviewForm", "Overview", ""},
    {"TQVTaxReceiptBatchForm", "Pay List", ""},
    {"TQVTaxBillViewForm", "Tax Bills", ""},
    {"TQVTaxReceiptForm", "Tax Receipts", ""},
    {"TQVTaxBillNewForm", "New Tax Bill", "TQVTaxBillViewForm"},
    {"TQVPostEscrowToolForm", "Post E-Payments", "TQVTaxBillViewForm"},
    {"TJXCreateCloneTaxPeriodToolForm", "Create/Clone a Tax Period", "TQVTaxBillViewForm"},
    {"TQVEstimateCalcToolForm", "Payoff Calculator", "TQVTaxBillViewForm"},
    {"TQVTBCTribunalCalculatorForm", "Tribunal Calculator", "TQVTaxBillViewForm"},
    {"TVNSTBCPILTAdjForm", "PILT Tax Bill Adjustments", "TQVTaxBillViewForm"},
    {"TJXTaxBillEditFlagsForm", "Manage Tax Bill Flags", "TQVTaxBillViewForm"},
    {"TQVTaxRollSetUpForm", "Tax Roll Setup", ""},
    {"TQVMasterFileForm", "Parcels", ""},
    {"TQVLoadCountyTaxRollsForm", "Load Tax Roll Data", "TQVTaxRollSetUpForm"},
    {"TVNSManagePAForm", "Denials", ""},
    {"TQorIbxBackupForm", "Backup/Restore Data", "TVNSOverviewForm"},
};

// Registered classes that are parts of a screen or the program's own
// dialogs, opened from their screen or command rather than by a clerk's choice.
const char* const PartsOfScreens[] = {
    "TQVTaxBillListViewForm",
    "TQVTaxBillQuickSearchForm",
    "TQVTaxReceiptListViewForm",
    "TQVTaxReceiptsQuickSearchForm",
    "TQVTaxReceiptVoidForm",
    "TQVTaxRollSetUpListViewForm",
    "TQVTaxRollSetUpQuickSearchForm",
    "TVNSManagePAListViewForm",
    "TVNSManagePAQuickSearchForm",
    // The Denials screen's "New Denial" wizard.
    "TVNSManagePANewDenialForm",
    // The parcel screen's list forms (the second one an installation may name) and quick search.
    "TQVMPRListViewForm",
    "TQVMasterFileListViewForm",
    "TQVMasterFileQuickSearchForm",
    // The list of the notes form that Manage Notes opens (QVParcelsWalkTest).
    "TJXParcelNotesManageListviewForm",
    // The second payoff form, registered with its caption only: nothing opens it.
    "TVNSPayoffEstimateToolForm",
    // "Reset Tax Bill", registered with its caption only: nothing opens it.
    "TQVTaxBillResetForm",
    "TQorIbxConnectForm",
    "TQORNewDatabaseForm",
    "TQvNewDatabaseForm",
    "TQorWelcome3Form",
    "TQorMavrelMetadataBackupForm",
    "TQorMavrelMetadataRestoreForm",
    // File > Administration > "Manage Names" and File > Maintenance > "Optimize Database...".
    "TVNSParcelNameAddEditTransferForm",
    "TVNSDatabaseCleanupForm",
    // The names page's Add/Edit Contacts dialog.
    "TQORContactsGeneralForm",
    "TVNSContactsGeneralForm",
    // File > Export's settlement commands and Maintenance > "Freeze Settlement Amounts".
    "TQVCreateTaxSettlementForm",
    "TQVFreezeSettlementAmountsForm",
    // File > Export > "GL Transactions Export" and "Export Tax Rolls" (QVExportWizardsWalkTest).
    "TVNSGLExportWizForm",
    "TJXExportTaxRollsForm",
    // File > Import > "Import TIFA\\DDAS | Districts" (QVTifaImportWalkTest).
    "TJXTIFAImportform",
    // Edit > "Adjust System Preferences" and "Adjust User Preferences...".
    "TQVSystemPreferencesForm",
    "TQVPreferencesForm",
    // File > Administration > "Error Log", Help > "About" and "Tip of the Day...".
    "TQorLogForm",
    "TQorAboutForm",
    "TQorTipOfTheDayForm",
    // File > Administration > "System Event Entries...".
    "TQorSysEventCategoriesForm",
    // File > Maintenance > "Run SQL Script".
    "TQorRunSQLScriptForm",
    // Help > "Check for Updates..." (the download's status window).
    "TQORPatchStatusForm",
};

bool IsPreferencePanel(const std::string& className) {
  const std::unique_ptr<QDialog> form = CreateFormOfClass(className);
  return dynamic_cast<TQorCategoryDetailPanelForm*>(form.get()) != nullptr;
}

bool IsOfClass(const QWidget* form, const std::string& className) {
  return form && std::string(typeid(*form).name()).find(className) != std::string::npos;
}

class QVReachabilityTest : public QVMainFormTest {
 protected:
  // A bill, the authorities every load needs, the users.
  void PrepareDatabase() override {
    // A tax period and a bill, so that every screen has something to show.
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    // The two authorities every tax-roll load needs.
    Execute(
        {"insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('ADMIN FEE', 'Admin fee', 1)",
         "insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('UNKNOWN', 'Unknown', 2)"});
    GivenUser("CLERK", "QV_ADMINS");
    GivenUser("VISITOR", "QV_PUBLIC");
    GivenUser("ADMINISTRATOR", "sy_admins");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    ShowMainAsAtStartUp(1280, 720);
  }

  std::vector<std::string> TaskCaptions() const {
    std::vector<std::string> captions;
    for (const TQVPrimaryTask& task : Main->Tasks()) captions.push_back(task.Caption);
    return captions;
  }
  void OpenTask(const std::string& className) {
    for (std::size_t i = 0; i < Main->Tasks().size(); ++i)
      if (Main->Tasks()[i].ClassName == className) Main->TaskClick(static_cast<int>(i));
    ProcessEvents();
  }
};

TEST_F(QVReachabilityTest, EveryRegisteredScreenIsListedWithItsCaptionAndOpens) {
  for (const std::string& className : FormClassNames()) {
    const bool screen = std::any_of(std::begin(Screens), std::end(Screens),
                                    [&](const TReachableScreen& s) { return className == s.ClassName; });
    const bool part =
        std::find(std::begin(PartsOfScreens), std::end(PartsOfScreens), className) != std::end(PartsOfScreens);
    EXPECT_TRUE(screen || part || IsPreferencePanel(className))
        << className << " is registered but no task, step or tool of App.ism reaches it";
  }

  ASSERT_TRUE(OpenAs("CLERK"));
  for (const TReachableScreen& screen : Screens) {
    SCOPED_TRACE(screen.ClassName);
    if (!*screen.ToolOf) {
      const int index = IndexOfCaption(Main->Tasks(), screen.Caption);
      ASSERT_GE(index, 0) << "no task " << screen.Caption;
      EXPECT_EQ(Main->Tasks()[index].ClassName, screen.ClassName);
      Main->TaskClick(index);
      ProcessEvents();
      EXPECT_EQ(Main->HostedClassName(), screen.ClassName);
      EXPECT_TRUE(Main->HostedForm()->isVisible());
      continue;
    }
    OpenTask(screen.ToolOf);
    const auto& tools = Main->RelatedItems().Tools;
    const int index = IndexOfCaption(tools, screen.Caption);
    ASSERT_GE(index, 0) << "no tool " << screen.Caption;
    EXPECT_EQ(tools[index].Value, screen.ClassName);
    bool opened = false;
    OnNextModal([&](QWidget* tool) {
      opened = IsOfClass(tool, screen.ClassName);
      static_cast<QDialog*>(tool)->reject();
    });
    Main->ToolClick(index);
    ProcessEvents();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Main->HostedClassName(), screen.ToolOf) << "a tool leaves its screen in place";
  }

  // The views of the two screens with steps.
  OpenTask("TQVTaxBillViewForm");
  EXPECT_EQ(Items("lbSteps"),
            (std::vector<std::string>{"Tax Bill Detail", "Levy Detail", "Receipts", "Parcel", "Denials"}));
  OpenTask("TQVTaxReceiptForm");
  EXPECT_EQ(Items("lbSteps"), (std::vector<std::string>{"Receipt Detail", "Taxing Units", "Tax Bill"}));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Every list-and-detail screen stands through each of its tool windows,
// though the tool's work frees the storage's models (as any read or write
// through the storage does) while the screen's list is shown: the next tool
// window (Edit > Adjust System Preferences) saves the screen's place from
// its list, and every row of the list can still be shown.
TEST_F(QVReachabilityTest, EveryListScreenStandsThroughEachOfItsToolWindows) {
  ASSERT_TRUE(OpenAs("CLERK"));
  for (const char* className :
       {"TQVTaxBillViewForm", "TQVTaxReceiptForm", "TQVTaxRollSetUpForm", "TQVMasterFileForm", "TVNSManagePAForm"}) {
    OpenTask(className);
    ASSERT_EQ(Main->HostedClassName(), className);
    auto* screen = dynamic_cast<TQORBusinessRollupForm*>(Main->HostedForm());
    ASSERT_NE(screen, nullptr) << className;
    const std::vector<TQVRelatedItem> tools = Main->RelatedItems().Tools;
    for (std::size_t index = 0; index < tools.size(); ++index) {
      SCOPED_TRACE(std::string(className) + " > " + tools[index].Caption);
      if (screen->List().GetItemCount() > 0) screen->SelectListViewItemByIndex(screen->List().GetItemCount() - 1);
      OnNextModal([](QWidget* tool) {
        Storage()->ClearModels();
        static_cast<QDialog*>(tool)->reject();
      });
      try {
        Main->ToolClick(static_cast<int>(index));
      } catch (const std::exception&) {
        // A tool may refuse to open ("Please select a tax bill ..."): the
        // main window's handler tells the clerk.
      }
      ProcessEvents();
      DropPendingModals();
      ASSERT_EQ(Main->HostedForm(), screen) << "a tool leaves its screen in place";
      bool preferences = false;
      OnNextModal([&preferences](QWidget* dialog) {
        preferences = true;
        static_cast<QDialog*>(dialog)->reject();
      });
      Trigger("QVEditSystemPreferencesAction");
      ProcessEvents();
      EXPECT_TRUE(preferences);
      for (int row = 0; row < screen->List().GetItemCount(); ++row) {
        screen->SelectListViewItemByIndex(row);
        screen->DoDisplayData();
      }
    }
  }
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVReachabilityTest, TheTaxBillsScreensPayoffButtonOpensTheCalculatorForTheSelectedBill) {
  ASSERT_TRUE(OpenAs("CLERK"));
  Storage()->SetTestDate(EncodeDate(2025, 2, 10));
  OpenTask("TQVTaxBillViewForm");
  auto* bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  bills->ListView()->setCurrentItem(bills->ListView()->topLevelItem(0));
  bills->DisplayData();
  ASSERT_TRUE(bills->btnPayoffCalc->isEnabled()) << bills->btnPayoffCalc->toolTip().toStdString();
  std::string shown;
  OnNextModal([&](QWidget* tool) {
    auto* calculator = dynamic_cast<TQVEstimateCalcToolForm*>(tool);
    if (calculator == nullptr) return;
    const TQVEstimateCalcToolFrame& frame = *calculator->Frame;
    shown = frame.edtParcelNumber->text().toStdString();
    for (const auto& column : frame.Columns)
      shown += " " + column.edtPayoffDate->text().toStdString() + "=" + column.edtPayment->text().toStdString();
    SaveScreenshot(calculator, "qv_payoff_calculator");
    calculator->btnClose->click();
  });
  QTest::mouseClick(bills->btnPayoffCalc, Qt::LeftButton);
  ProcessEvents();
  EXPECT_EQ(shown, "12-345-1 02/10/2025=$1,411.95 03/01/2025=$1,482.56 04/01/2025=$1,496.67");
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// The worked bill made a partly paid DNR PILT bill: the clerk's PILT pay
// list closes, the main window opens the PILT wizard, which lists the bill;
// the flag wizard previews the period's bill with a delinquent record from
// the Tools list.
TEST_F(QVReachabilityTest, AfterAPILTPayListThePILTWizardOpensAndTheFlagWizardPreviews) {
  Execute({"update CLASSES set TAXROLLCODE = 'DNR' where PROPERTYCLASS = '201'",
           "update TAXBILLDETAILS set PAID_CURRENT = 100 where TAXBILLID = 1 and TAXID = 101",
           "insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Alder Township')",
           "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, "
           "PROPERTYCLASS) values (7, '12-345-1', 2023, '2024-03-01', 0, '', '201')",
           "insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, TAXPERIOD) values (1, 7, 1, 'W24')"});
  ASSERT_TRUE(OpenAs("CLERK"));
  std::string listed;
  OnNextModal([&](QWidget* tool) {
    auto* wizard = dynamic_cast<TVNSTBCPILTAdjForm*>(tool);
    if (wizard == nullptr) return;
    ChooseKey(wizard->cbTaxUnit, "010");
    ChooseKey(wizard->cbTaxPeriod, "W24");
    RunHandlingErrors([wizard] { wizard->ChangePage(1); });
    listed = wizard->lbTaxBillCount->text().toStdString();
    SaveScreenshot(wizard, "qv_pilt_adjustments");
    wizard->reject();
  });
  ASSERT_NE(PayListHost(), nullptr);
  PayListHost()->PostMainWindowMessage(IQVPayListHost::TaxBillsMessage, IQVPayListHost::ShowTaxBillsAndPILTAdjustments);
  ProcessEvents();
  EXPECT_EQ(listed, "Bill Count: 1");
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");

  // The flag wizard previews the bill with a delinquent record, then the
  // bills of the parcels a file names, stored as a key list.
  GivenParcelsOfTheBills();
  TempFolder folder;
  const std::string parcels = (std::filesystem::path(folder.Path()) / "parcels.txt").string();
  std::ofstream(parcels) << "12-345-1\n";
  std::string previewed, loaded;
  OnNextModal([&](QWidget* tool) {
    auto* wizard = dynamic_cast<TJXTaxBillEditFlagsForm*>(tool);
    if (wizard == nullptr) return;
    wizard->rbAnyFlag->setChecked(true);
    RunHandlingErrors([wizard] { wizard->ChangePage(1); });
    previewed = wizard->lbListTitle->text().toStdString() + "|" +
                std::to_string(wizard->lvTaxBillsSelected->topLevelItemCount());
    SaveScreenshot(wizard, "qv_tax_bill_flags");
    OnNextModal([&](QWidget* dialog) {
      auto* file = dynamic_cast<TVNSPrintByFileForm*>(dialog);
      if (file == nullptr) return;
      file->edtFileName->setText(QString::fromStdString(parcels));
      file->edtBeg->setText("1");
      file->edtEnd->setText("8");
      file->btnOK->click();
    });
    wizard->ckLoadFromFile->click();
    loaded = wizard->lbBatchID->text().toStdString() + "|" + (wizard->ckWGRecords->isChecked() ? "WG" : "file") + "|" +
             std::to_string(wizard->lvTaxBillsSelected->topLevelItemCount()) + "|" + wizard->Batch()->BeginParcel;
    wizard->reject();
  });
  Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Manage Tax Bill Flags"));
  ProcessEvents();
  EXPECT_EQ(previewed, "Manage Tax Bill Flag=PRIOR for Tax Unit 000 For  W24|1");
  EXPECT_EQ(loaded.substr(0, 9), "File ID: ");
  EXPECT_NE(loaded.find("|file|1|"), std::string::npos) << loaded;
  EXPECT_EQ(Column("select count(*) from SY_TEMP_DATA").front(), "0") << "Cancel erases the list";
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVReachabilityTest, AUserWithOnlyPublicRightsIsNotOfferedWhatTheRulesRefuse) {
  ASSERT_TRUE(OpenAs("VISITOR"));
  // The parcel and denial screens only look bills up: they are offered too.
  EXPECT_EQ(TaskCaptions(), (std::vector<std::string>{"Overview", "Tax Bills", "Parcels", "Denials"}));
  OpenTask("TQVTaxBillViewForm");
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  EXPECT_EQ(Items("lbTools"), (std::vector<std::string>{"No Tools Defined"}));
  EXPECT_EQ(Items("lbSteps"), (std::vector<std::string>{"Tax Bill Detail", "Levy Detail", "Parcel", "Denials"}));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVReachabilityTest, TheSettlementCommandsOpenTheirDialogs) {
  ASSERT_TRUE(OpenAs("CLERK"));
  const struct {
    const char* command;
    const char* className;
    const char* caption;
  } commands[] = {
      {"QVFileCreateTaxSettlementAction", "TQVCreateTaxSettlementForm", "Create Settlement Files - Export Data"},
      {"QVFileExportNameChangesAction", "TQVCreateTaxSettlementForm", "Export Name Changes"},
      {"QVFileFreezeSettlementAction", "TQVFreezeSettlementAmountsForm", "Freeze Settlement Amounts"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    std::string caption;
    OnNextModal([&](QWidget* dialog) {
      if (IsOfClass(dialog, c.className)) caption = dialog->windowTitle().toStdString();
      static_cast<QDialog*>(dialog)->reject();
    });
    Trigger(c.command);
    ProcessEvents();
    EXPECT_EQ(caption, c.caption);
  }
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVReachabilityTest, TheSupportToolsOpenFromTheirCommands) {
  ASSERT_TRUE(OpenAs("CLERK"));
  // This program never shows the tip of the day: its command is hidden and
  // opens nothing.
  const struct {
    const char* command;
    const char* className;
    bool offered;
  } commands[] = {
      {"FileAdminEventLogAction", "TQorLogForm", true},
      {"HelpAboutAction", "TQorAboutForm", true},
      {"HelpTipOfTheDayAction", "TQorTipOfTheDayForm", false},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    const QAction* command = Main->findChild<QAction*>(c.command);
    EXPECT_EQ(command->isVisible() && command->isEnabled(), c.offered);
    bool opened = false;
    OnNextModal([&](QWidget* dialog) {
      opened = IsOfClass(dialog, c.className);
      static_cast<QDialog*>(dialog)->reject();
    });
    Trigger(c.command);
    ProcessEvents();
    EXPECT_EQ(opened, c.offered);
    if (!c.offered) DropPendingModals();
  }
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Logged out, Help > "Check for Updates..." fetches the update from the
// updates server (here on this computer), verifies it, saves it into the
// suite's updates folder and offers to apply it: applied, the update starts
// and QV ends.
TEST_F(QVReachabilityTest, CheckForUpdatesDownloadsAVerifiedUpdateIntoTheUpdatesFolder) {
  LoopbackHttpServer server;
  TempFolder updates;
  DbFolderService->ReloadFolders();
  TQorDbFolder* suite = DbFolderService->GetSuiteFolder();
  if (!suite) {
    suite = &DbFolderService->Folders().Add();
    suite->Suite = DbFolderService->GetSuite();
  }
  suite->UpdatesFolder = updates.Path();
  DbFolderService->ApplyUpdates();
  const std::string marker = (std::filesystem::path(updates.Path()) / "applied").string();
  const std::string patch = "#!/bin/sh\ntouch '" + marker + "'\n";
  const std::string patchFile = (std::filesystem::path(updates.Path()) / "served").string();
  std::ofstream(patchFile) << patch;
  const std::string running = BuildNumber(ProgramFileName(), '.', 4);
  server.Serve("/qv/patch.exe", patch);
  server.Serve("/qv/" + PatchListName(ProgramFileName()), "[REVISIONS]\nLatestRevision=99.0.0.1\n" + running + "=" +
                                                              server.Address("/qv/patch.exe") + "\n[SHA256]\n" +
                                                              running + "=" + FileSha256(patchFile) + "\n");
  UserOptionsFile->WriteString("Internet", "UpdatesServerAddress", server.Address("/qv"));

  ASSERT_TRUE(OpenAs("CLERK"));
  EXPECT_FALSE(Enabled("HelpCheckForUpdatesAction")) << "only with no database open";
  Trigger("FileCloseAction");
  ProcessEvents();
  ASSERT_TRUE(Enabled("HelpCheckForUpdatesAction"));
  for (TModalResult answer : {mrYes, mrYes, mrNo}) Dialogs.QueueMessageAnswer(answer);
  Trigger("HelpCheckForUpdatesAction");
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "The patch has been downloaded successfully.  Do you wish to apply the patch now?");
  const std::string saved =
      (std::filesystem::path(updates.Path()) / SavedPatchName(ProgramFileName(), "99.0.0.1")).string();
  EXPECT_EQ(ReadChecksumFile(saved), FileSha256(patchFile));
  EXPECT_TRUE(Main->isVisible()) << "not applied";

  // Applied: the verified update starts and QV ends.
  for (TModalResult answer : {mrYes, mrYes, mrYes}) Dialogs.QueueMessageAnswer(answer);
  Trigger("HelpCheckForUpdatesAction");
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_TRUE(RunEventsUntil([&] { return std::filesystem::exists(marker); }));
  EXPECT_FALSE(Main->isVisible());
}

// File > Maintenance > "Run SQL Script" is the administrator's: the script
// runs, its run is recorded, and a failed run left for restoring closes the
// database and opens the restore.
TEST_F(QVReachabilityTest, TheAdministratorRunsASQLScriptAndRestoresAfterAFailure) {
  ASSERT_TRUE(OpenAs("CLERK"));
  EXPECT_FALSE(Enabled("FileMaintRunSQLScriptAction")) << "not a security administrator";
  ASSERT_TRUE(OpenAs("ADMINISTRATOR"));
  ASSERT_TRUE(Enabled("FileMaintRunSQLScriptAction"));
  const std::string before = Column("select count(*) from RAN").front();
  TempFolder folder;
  const std::string script = (std::filesystem::path(folder.Path()) / "fix.sqlpatch").string();
  std::ofstream(script) << "insert into RAN values (77)#\ninsert into NO_SUCH_TABLE values (1)#\n";
  OnNextModalOf<TQorRunSQLScriptWizardForm>([&](TQorRunSQLScriptWizardForm* wizard) {
    wizard->edtSQLFile->setText(QString::fromStdString(script));
    wizard->btnNext->click();
    wizard->ckbBackupData->setChecked(false);
    wizard->btnNext->click();
    wizard->btnNext->click();
    wizard->btnFinish->click();
  });
  bool restoreOpened = false;
  OnNextModalOf<TQorMavrelMetadataRestoreForm>([&](TQorMavrelMetadataRestoreForm* form) {
    restoreOpened = !Main->DatabaseConnected();
    form->reject();
  });
  Trigger("FileMaintRunSQLScriptAction");
  ProcessEvents();
  EXPECT_FALSE(DropPendingModals());
  EXPECT_TRUE(restoreOpened) << "the restore opens with the database closed";
  EXPECT_EQ(std::stoi(Column("select count(*) from RAN").front()), std::stoi(before) + 1) << "the good statement kept";
  EXPECT_EQ(Column("select SQL_SUCCESSFUL_YN || '|' || SQL_FILENAME from SY_SQL_SCRIPTS").front(), "n|" + script);
}

// Overview > "Backup/Restore Data" packs the open database into a container,
// and the container restores into a data folder as a database of the same rows.
TEST_F(QVReachabilityTest, TheOverviewsBackupToolBacksTheDatabaseUpIntoAContainerThatRestores) {
  ASSERT_TRUE(OpenAs("CLERK"));
  Execute({"insert into RAN values (41)"});
  const std::string rows = Column("select count(*) from RAN").front();
  TempFolder folder;
  const std::string container = (std::filesystem::path(folder.Path()) / "county.bck").string();
  OpenTask("TVNSOverviewForm");
  std::string title;
  OnNextModalOf<TQorIbxBackupForm>([&](TQorIbxBackupForm* form) {
    title = form->windowTitle().toStdString();
    form->edtBackupFileName->setText(QString::fromStdString(container));
    Dialogs.QueueMessageAnswer(mrOk);
    form->OKButton->click();
  });
  Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Backup/Restore Data"));
  ProcessEvents();
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
  EXPECT_EQ(title, "Backup Data");
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message, "The backup of the requested data is done.");
  EXPECT_EQ(std::filesystem::path(ReadBackupHeader(container).SourceName).extension(), ".gdk");
  EXPECT_EQ(ReadChecksumFile(container), FileSha256(container)) << "checked by a restore";

  // Logged out, the same tool restores.
  Trigger("FileCloseAction");
  ProcessEvents();
  OnNextModalOf<TQorIbxBackupForm>([&](TQorIbxBackupForm* form) {
    title = form->windowTitle().toStdString();
    form->reject();
  });
  Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Backup/Restore Data"));
  ProcessEvents();
  EXPECT_EQ(title, "Restore Data");

  TBackupMedium drive;
  struct : TBackupPrompts {
    bool InsertAnotherDisk() override { return false; }
    bool InsertNextDisk(int) override { return false; }
  } noDisks;
  const std::string data = folder.Path() + "/data";
  std::filesystem::create_directories(data);
  RestoreData(container, data, false, db::ServiceLogin{}, drive, noDisks);
  const std::string restored = RestoreTarget(container, data);
  db::Database copy;
  db::testing::UseTestDatabase(copy, restored);
  copy.Connect();
  db::Transaction read(copy);
  read.Start();
  db::Statement count(copy, "select count(*) from RAN", &read);
  count.Execute();
  EXPECT_EQ(count.Fields(0).AsString(), rows);
}

TEST_F(QVReachabilityTest, TheReportsMenuAndTabReachTheReportFolder) {
  TempFolder reports;
  AppOptionsFile->WriteString("Paths", "Reports", reports.Path());
  WriteTextFile(reports / "standard/receipts/Receipt1.rtm",
                "object Receipt: Report\n  ArchiveFileName = 'Receipt Form'\n  object Binding: Label\n"
                "    UserName = 'RTMDMNAME'\n    Caption = 'JXPARCELDM&NO_SUCH_REPORT'\n  end\nend\n");
  WriteTextFile(reports / "standard/labels/Labels.rtm", "object Labels: Report\nend\n");
  AppOptionsFile->WriteString("TQVTaxBillViewForm", "Reports1", "standard\\receipts\\Receipt1.rtm");
  AppOptionsFile->WriteString("TQVTaxBillViewForm", "Reports2", "standard\\receipts\\Missing.rtm");
  ASSERT_TRUE(OpenAs("CLERK"));

  // Reports > Tax Receipts opens the selection dialog on the receipts folder.
  QAction* receipts = ReportsEntry("Tax Receipts");
  ASSERT_NE(receipts, nullptr);
  EXPECT_TRUE(receipts->isEnabled());
  std::string opened;
  OnNextModal([&](QWidget* dialog) {
    if (auto* selection = dynamic_cast<TQVReportSelectionForm*>(dialog)) opened = selection->FullName();
    static_cast<QDialog*>(dialog)->reject();
  });
  receipts->trigger();
  ProcessEvents();
  EXPECT_EQ(opened, "Receipts");

  // The Tax Bills screen lists the report its class names, by caption; a
  // click runs it through the dispatch (this template names an unknown kind).
  OpenTask("TQVTaxBillViewForm");
  EXPECT_EQ(Items("lbReports"), std::vector<std::string>{"Receipt Form"});
  HandledErrors.clear();
  Main->ReportClick(0);
  ProcessEvents();
  ASSERT_EQ(HandledErrors.size(), 1u);
  EXPECT_EQ(HandledErrors[0], "Unknown report NO_SUCH_REPORT");
}

// A tool window as the framework's tool windows are made.
class TClosingTool : public TVNSToolWindowForm {
 public:
  TClosingTool() : TVNSToolWindowForm(QStringLiteral("TQVClosingToolForm")) {}
};

// A dialog that frees itself when it closes.
class TSelfDeletingDialog : public QDialog {
 public:
  TSelfDeletingDialog() { setAttribute(Qt::WA_DeleteOnClose); }
};

TEST_F(QVReachabilityTest, QVSurvivesWhatIsNotThereYetAndKeepsTheScreenShown) {
  RegisterFormClass("TQVClosingToolForm", [] { return std::unique_ptr<QDialog>(new TClosingTool()); });
  const TFormClassEntry preferences = RegisteredFormClass("TQVSystemPreferencesForm");
  RegisterFormClass("TQVSystemPreferencesForm", [] { return std::unique_ptr<QDialog>(new TSelfDeletingDialog()); });
  AppOptionsFile->WriteString("TQVTaxBillViewForm", "Tools99", "Closing Tool&TQVClosingToolForm");
  AppOptionsFile->WriteString("QVPrimaryTasks", "Task99", "Not There Yet&TQVNotThereYetForm&F11&122");
  ASSERT_TRUE(OpenAs("CLERK"));
  OpenTask("TQVTaxBillViewForm");
  QWidget* const shown = Main->HostedForm();
  ASSERT_NE(shown, nullptr);

  struct Case {
    const char* what;
    std::function<void()> act;
    const char* error;  // what the error dialog shows; empty: nothing
  } cases[] = {
      {"a registered tool window closed with its Close button",
       [this] {
         OnNextModal([](QWidget* tool) { static_cast<TQorToolWindowForm*>(tool)->btnClose->click(); });
         Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Closing Tool"));
       },
       ""},
      {"a registered dialog that frees itself on close",
       [this] {
         OnNextModal([](QWidget* dialog) { dialog->close(); });
         Trigger("QVEditSystemPreferencesAction");
       },
       ""},
      {"a task whose screen is not registered",
       [this] { PostToMainForm(SelectTaskRequest, IndexOfCaption(Main->Tasks(), "Not There Yet")); },
       "Class TQVNotThereYetForm not found"},
      {"a menu command whose dialog is not registered", [this] { Trigger("QVFileLoadStreetIndexAction"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandledErrors.clear();
    c.act();
    ProcessEvents();
    EXPECT_EQ(Main->HostedForm(), shown);
    EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(HandledErrors, *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
  EXPECT_FALSE(DropPendingModals()) << "every dialog of the table opened";
  UnregisterFormClass("TQVClosingToolForm");
  RegisterFormClass("TQVSystemPreferencesForm", preferences.Factory, preferences.Permits);
}

}  // namespace
