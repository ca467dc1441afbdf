// The main window's menus, its commands that open dialogs by class name, the
// availability of every command by the user's rights, and the edit lock.
#include <QAction>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_class_availability.h"
#include "framework/screens/form_panel.h"
#include "framework/screens/overview_form.h"
#include "ground/values/text_basics.h"
#include "importexport/screens/create_settlement_form.h"
#include "importexport/screens/settlement_folder_forms.h"
#include "program/screens/qv_main_form.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "reportframework/screens/report_menus.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/show_dialog.h"

namespace {

// What a command of the program's menus does.
enum class TQVCommandKind { Dialog, Settlement, NameChanges, SupportMeeting, NotImplemented, Nothing };

// A row is filled by position, so the order of these members is the order of the values in
// QVCommands. The last two may be left out and are then empty strings, never null, which is why
// SetPermitsforUser can test the first character of NotOffered directly.
struct TQVCommand {
  // Becomes the action's object name. The name lists below and the findChild calls match it by
  // exact text, so a renamed row must be renamed there as well.
  const char* Name;
  const char* Caption;
  // Compared as exact text in BuildMenus; any other word still creates the action but puts it in
  // no menu, without an error.
  const char* Menu;  // "Export", "Import", "Administration", "Maintenance", "Edit", "Help"
  TQVCommandKind Kind;
  // Read for rows of kind Dialog; the other kinds leave it empty.
  const char* DialogClass;
  // The dialog in words, for the tooltip while its class is still to come.
  const char* DialogInWords = "";
  // What the system does not do, the tooltip of a dialog it does not offer.
  const char* NotOffered = "";
};

// Rows of one menu appear in it in the order given here. The menu handlers keep pointers to these
// rows for the life of the window, so the table has to stay in static storage.
constexpr TQVCommand QVCommands[] = {
    {"QVFileCreateTaxSettlementAction", "Create Tax Settlement", "Export", TQVCommandKind::Settlement, ""},
    {"QVFileExportNameChangesAction", "Export Parcel Name Changes", "Export", TQVCommandKind::NameChanges, ""},
    {"QVFileExportTaxRollsAction", "Export Tax Rolls", "Export", TQVCommandKind::Dialog, "TJXExportTaxRollsForm",
     "The tax-roll export"},
    {"QVFileExportAppraisalDataAction", "Export Appraisal Data", "Export", TQVCommandKind::Nothing, ""},
    {"QVFileDelinquentTaxExportsAction", "Delinquent Tax Exports", "Export", TQVCommandKind::Nothing, ""},
    {"QVFileDQExportWithFilterAction", "DQ Export With Filter", "Export", TQVCommandKind::NotImplemented, ""},
    {"QVFileGLTransactionsExportAction", "GL Transactions Export", "Export", TQVCommandKind::Dialog,
     "TVNSGLExportWizForm", "The GL transactions export"},
    {"QVFileStateForfeitureFileAction", "State Forfeiture File", "Export", TQVCommandKind::Nothing, ""},
    {"QVFileExportPersonalPropertyAction", "Export Personal Property Records", "Export", TQVCommandKind::Nothing, ""},
    {"QVFileExportUnpaidDelinquentAction", "Export Unpaid Delinquent List", "Export", TQVCommandKind::Nothing, ""},
    {"QVFileLoadCountyTaxRollsAction", "Load County Tax Rolls", "Import", TQVCommandKind::Dialog,
     "TQVLoadCountyTaxRollsForm", "The county tax-roll import"},
    {"QVFileLoadPartialTaxRollAction", "Load Partial Tax Roll", "Import", TQVCommandKind::Dialog,
     "TJXLoadPartialTaxRollForm", "The partial tax-roll import"},
    {"QVFileLoadSettlementFilesAction", "Load Settlement Files", "Import", TQVCommandKind::Dialog,
     "TJXLoadSettlementForm", "The settlement-file import"},
    {"QVFileLoadParcelValuesAction", "Load Parcel Values", "Import", TQVCommandKind::Nothing, ""},
    {"QVFileLoadStreetIndexAction", "Load Street Index", "Import", TQVCommandKind::Dialog, "TJXLoadStreetsForm",
     "The street index import"},
    {"QVFileImportTIFAAction", "Import TIFA\\DDAS | Districts", "Import", TQVCommandKind::Dialog, "TJXTIFAImportForm",
     "The TIFA and DDA district import"},
    {"QVFileManageStreetIndexAction", "Manage Street Index", "Administration", TQVCommandKind::Dialog,
     "TJXStreetIndexToolForm", "The street index manager", "QV does not edit the street index."},
    {"QVFileManageNamesAction", "Ma&nage Names", "Administration", TQVCommandKind::Dialog,
     "TVNSParcelNameAddEditTransferForm", "The names manager"},
    {"QVFileManageAssessmentYearsAction", "Manage Assessment Years", "Administration", TQVCommandKind::Dialog,
     "TJXManageAssmtYearsToolFrm", "The assessment-year manager"},
    {"QVFileOptimizeDatabaseAction", "&Optimize Database...", "Maintenance", TQVCommandKind::Dialog,
     "TVNSDatabaseCleanupForm", "The database optimizer"},
    {"QVEditUserPreferencesAction", "Adjust User Preferences...", "Edit", TQVCommandKind::Dialog, "TQVPreferencesForm",
     "The user preferences"},
    {"QVEditSystemPreferencesAction", "Adjust System Preferences", "Edit", TQVCommandKind::Dialog,
     "TQVSystemPreferencesForm", "The system preferences"},
    {"QVFileFreezeSettlementAction", "Freeze Settlement Amounts", "Maintenance", TQVCommandKind::Dialog,
     "TQVFreezeSettlementAmountsForm", "The settlement freeze"},
    {"QVHelpSupportMeetingAction", "Join a Support Meeting", "Help", TQVCommandKind::SupportMeeting, ""},
};

// The imports and exports that need the user's rights, and those the edit
// lock and the pay list close.
constexpr const char* ImportCommands[] = {"QVFileLoadCountyTaxRollsAction", "QVFileLoadPartialTaxRollAction",
                                          "QVFileLoadSettlementFilesAction", "QVFileImportTIFAAction"};
// Enabled together when a database is open and the user may export. An export row missing from
// this list gets no such check in SetPermitsforUser.
constexpr const char* ExportCommands[] = {"QVFileGLTransactionsExportAction", "QVFileCreateTaxSettlementAction",
                                          "QVFileExportNameChangesAction",    "QVFileExportTaxRollsAction",
                                          "QVFileExportAppraisalDataAction",  "QVFileExportPersonalPropertyAction",
                                          "QVFileDelinquentTaxExportsAction", "QVFileExportUnpaidDelinquentAction"};
// Switched off by SetLocked(true). Unlocking does not switch them on again: the pass of
// SetPermitsforUser that SetMode runs afterwards decides what the user gets back.
constexpr const char* EditLockedCommands[] = {"QVEditUserPreferencesAction",
                                              "QVEditSystemPreferencesAction",
                                              "HelpWelcomeAction",
                                              "FileNewAction",
                                              "FileOpenAction",
                                              "FileCloseAction",
                                              "FileMaintBackupAction",
                                              "QVFileLoadCountyTaxRollsAction",
                                              "QVFileLoadSettlementFilesAction",
                                              "QVFileLoadPartialTaxRollAction",
                                              "QVFileImportTIFAAction",
                                              "QVFileLoadStreetIndexAction",
                                              "QVFileLoadParcelValuesAction",
                                              "QVFileGLTransactionsExportAction",
                                              "QVFileCreateTaxSettlementAction",
                                              "QVFileExportNameChangesAction",
                                              "QVFileExportTaxRollsAction",
                                              "QVFileExportAppraisalDataAction",
                                              "QVFileDelinquentTaxExportsAction",
                                              "QVFileExportUnpaidDelinquentAction",
                                              "QVFileDQExportWithFilterAction",
                                              "QVFileStateForfeitureFileAction",
                                              "QVFileExportPersonalPropertyAction",
                                              "FileAdminSystemEventEntriesAction",
                                              "FileAdminEventLogAction",
                                              "QVFileOptimizeDatabaseAction",
                                              "QVFileManageAssessmentYearsAction",
                                              "QVFileManageStreetIndexAction",
                                              "QVFileManageNamesAction"};
// Switched off while a pay list is the hosted form. Exit is not among them, so the program can
// still be left from there.
constexpr const char* EditFlagCommands[] = {"FileNewAction",
                                            "FileOpenAction",
                                            "FileCloseAction",
                                            "QVFileLoadCountyTaxRollsAction",
                                            "QVFileLoadPartialTaxRollAction",
                                            "QVFileLoadSettlementFilesAction",
                                            "QVFileLoadParcelValuesAction",
                                            "QVFileLoadStreetIndexAction",
                                            "QVFileCreateTaxSettlementAction",
                                            "QVFileExportNameChangesAction",
                                            "QVFileExportTaxRollsAction",
                                            "QVFileExportAppraisalDataAction",
                                            "QVFileExportPersonalPropertyAction",
                                            "FileMaintRestoreAction",
                                            "FileAdminSystemEventEntriesAction",
                                            "FileAdminEventLogAction"};
// These follow the pay-list state alone: no right and no open database is asked for.
constexpr const char* EditMenuCommands[] = {"EditCutAction",   "EditUndoAction",   "EditCopyAction",
                                            "EditPasteAction", "EditDeleteAction", "EditSelectAllAction"};

constexpr const char* CloseWhileEditingMessage =
    "You are currently editing a record.  If you close the application now, you will lose your changes.  Do you "
    "want to close the application and lose your changes?";

// The [URLs] key of the support-meeting page, which the overview links too.
constexpr const char* SupportMeetingURLKey = "SupportMeeting";

// The program's name in capitals, which names its report menus.
constexpr const char* ReportMenuProgram = "QV";

// Exact, case-sensitive comparison; with no hosted form the name is empty and the answer is false.
bool IsPayList(const std::string& className) {
  return className == "TQVTaxReceiptBatchForm" || className == "TWGTaxReceiptBatchForm";
}

}  // namespace

// Needs the menus and the standard actions of the base window to exist already. The order inside
// matters: the submenus come first because the command loop fills them, and the Help menu is laid
// out last because it includes an action that the loop creates.
void TQVMainForm::BuildMenus() {
  QMenu* exportMenu = new QMenu("&Export", FileMenu);
  exportMenu->setObjectName("ExportMenu");
  QMenu* importMenu = new QMenu("&Import", FileMenu);
  importMenu->setObjectName("ImportMenu");
  QMenu* administration = nullptr;
  QMenu* maintenance = nullptr;
  // The two submenus that exist already are recognised by their titles, including the ampersand.
  // One that is not found stays null and is skipped further down; its commands then exist without
  // a menu entry. Clearing the File menu takes the submenus out of it but does not delete them, so
  // they can be added again.
  for (QMenu* menu : FileMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (menu->title() == "&Administration") administration = menu;
    if (menu->title() == "&Maintenance") maintenance = menu;
  }
  // New, Open, -, Close, -, Export, Import, Administration, Maintenance, -, Exit.
  FileMenu->clear();
  FileMenu->addAction(Action("FileNewAction"));
  FileMenu->addAction(Action("FileOpenAction"));
  FileMenu->addSeparator();
  FileMenu->addAction(Action("FileCloseAction"));
  FileMenu->addSeparator();
  for (QMenu* menu : {exportMenu, importMenu, administration, maintenance})
    if (menu) FileMenu->addMenu(menu);
  FileMenu->addSeparator();
  FileMenu->addAction(Action("FileExitAction"));
  Action("EditUndoAction")->setVisible(false);
  ViewMenu = new QMenu("&View", ActionMainMenuBar1);
  ViewMenu->setObjectName("ViewMenu");
  ReportsMenu = new QMenu("Reports", ActionMainMenuBar1);
  ReportsMenu->setObjectName("ReportsMenu");
  // Qt menus show no tooltips unless told to, and the tooltip is where SetPermitsforUser explains
  // why a dialog's command is disabled. Null submenus are skipped here too.
  for (QMenu* menu : {exportMenu, importMenu, administration, maintenance, EditMenu})
    if (menu) menu->setToolTipsVisible(true);
  // Both menus are inserted in front of Help, one after the other, so the bar ends with View,
  // Reports, Help.
  ActionMainMenuBar1->insertMenu(HelpMenu->menuAction(), ViewMenu);
  ActionMainMenuBar1->insertMenu(HelpMenu->menuAction(), ReportsMenu);
  // The bar and the callback are set once, before the first Execute; AdjustReportsMenu later runs
  // Execute again on this same object and relies on them.
  FReportMenus = std::make_unique<TVNSReportMenus>();
  FReportMenus->Bar = ActionMainMenuBar1;
  // Capturing the window is sound because the window owns FReportMenus.
  FReportMenus->OnSelectNode = [this](TVNSReportMenus&, const std::string& category) {
    ReportMenuSelected(category);
  };
  FReportMenus->Execute(ReportMenuProgram);
  Action("EditPreferencesAction")->setVisible(false);

  for (const TQVCommand& command : QVCommands) {
    // The window is the parent, so it owns the action and findChild on the window finds it,
    // whichever menu shows it.
    auto* action = new QAction(command.Caption, this);
    action->setObjectName(command.Name);
    // A std::string, so that the comparisons below look at the text and not at the addresses of
    // two literals.
    const std::string menu = command.Menu;
    if (menu == "Export") exportMenu->addAction(action);
    if (menu == "Import") importMenu->addAction(action);
    if (menu == "Administration" && administration) administration->addAction(action);
    if (menu == "Maintenance" && maintenance) maintenance->addAction(action);
    if (menu == "Edit") EditMenu->addAction(action);
    // A temporary place: the Help menu is cleared and laid out again after the loop. The action
    // survives that, since clear() deletes just those actions the menu itself owns.
    if (menu == "Help") HelpMenu->insertAction(Action("HelpWelcomeAction"), action);
    // The handler runs long after the loop has ended, so it captures a pointer to the table row by
    // value and not the loop's reference.
    const TQVCommand* run = &command;
    // The kind picks at most one of the branches; a row of kind Nothing matches none and goes
    // straight to the refresh of the rights. Exceptions are caught here because they must not
    // travel out of a slot into Qt's event loop.
    connect(action, &QAction::triggered, this, [this, run] {
      try {
        if (run->Kind == TQVCommandKind::Dialog) OpenDialogOfClass(run->DialogClass);
        // Both kinds share one method, and the flag tells them apart: Settlement passes false,
        // NameChanges passes true.
        if (run->Kind == TQVCommandKind::Settlement || run->Kind == TQVCommandKind::NameChanges)
          CreateSettlementFiles(run->Kind == TQVCommandKind::NameChanges);
        if (run->Kind == TQVCommandKind::SupportMeeting) JoinSupportMeeting();
        // The ampersand marks the shortcut letter of a caption and would show up as a stray
        // character in the message.
        if (run->Kind == TQVCommandKind::NotImplemented) NotImplementedMsg(ToLatin1(QString(run->Caption).remove('&')));
      } catch (const std::exception& error) {
        HandleApplicationException(error);
      }
      // Also reached after a handled exception, so the commands match the state in which the
      // dialog left the program, whether it succeeded or not.
      SetPermitsforUser();
    });
  }
  // Topic Search..., Join a Support Meeting, -, Welcome..., Tip of the Day..., Home Page on the Web, -,
  // About..., -, Check for Updates...
  HelpMenu->clear();
  // Has to come after the loop, which creates QVHelpSupportMeetingAction.
  HelpMenu->addAction(Action("HelpTopicsAction"));
  HelpMenu->addAction(Action("QVHelpSupportMeetingAction"));
  HelpMenu->addSeparator();
  for (const char* name : {"HelpWelcomeAction", "HelpTipOfTheDayAction", "HelpHomePageAction"})
    HelpMenu->addAction(Action(name));
  HelpMenu->addSeparator();
  HelpMenu->addAction(Action("HelpAboutAction"));
  HelpMenu->addSeparator();
  HelpMenu->addAction(Action("HelpCheckForUpdatesAction"));
}

void TQVMainForm::JoinSupportMeeting() {
  // The maker's page, with the installation's other addresses in [URLs].
  const std::string address = Trim(URLStrHolder->GetStrings().Values(SupportMeetingURLKey));
  // The address was trimmed, so an entry of nothing but spaces counts as none.
  if (address.empty()) return NotImplementedMsg("Join a Support Meeting");
  URLExecute(address);
}

// With an overview hosted the question to the child window is skipped. With no hosted form at all
// the cast gives null as well, so CanCloseChildWindow is still asked.
void TQVMainForm::HelpCheckForUpdatesActionExecute() {
  // A hosted screen that is editing keeps the program open; the overview never does.
  if (dynamic_cast<TQOROverviewForm*>(FHosted.get()) == nullptr && !CanCloseChildWindow()) return;
  TVNSMainForm::HelpCheckForUpdatesActionExecute();
}

void TQVMainForm::OpenDialogOfClass(const std::string& className) {
  // Built before anything is saved, so a form that cannot be created raises with the hosted form's
  // data untouched; the menu handler shows the error.
  std::unique_ptr<QDialog> form = NewFormOfClass(className, nullptr);
  // Must be found out before the dialog is shown, because the lambda below moves the form away and
  // leaves this pointer empty.
  const bool preferences = dynamic_cast<TQorCategoryDetailForm*>(form.get()) != nullptr;
  SaveBeforeToolWindowOpen();
  // The factory gives up ownership of the form, so it can deliver it once and no more.
  const bool accepted = ShowDialog([&form] { return std::move(form); });
  UpdateUIActionExecute();
  if (accepted && preferences) ReloadAfterPreferences(className == "TQVSystemPreferencesForm");
  // Runs after Cancel too, unlike the preference reload above, which needs an OK.
  ReloadAfterToolWindowUpdate(0);
  // Imports and exports may add reports.
  UpdateReports(FHostedClass);
}

void TQVMainForm::ReportMenuSelected(const std::string& category) {
  // This is called from the report menus and not through the command handler, so it needs its own
  // error handling. The report opens only when the selection returns true, with fileName filled by
  // the call.
  RunHandlingErrors([&category] {
    std::string fileName;
    if (GetReportSelection(category, true, fileName)) EditViewExistingReport(fileName, "VIEW");
  });
}

void TQVMainForm::ReloadAfterPreferences(bool systemPreferences) {
  // The hosted form's report lists, on the tab that was shown.
  QWidget* const tab = pgcTools->currentWidget();
  // With nothing hosted there is no class to list reports for. The tab is remembered before and
  // set again after, so refilling the lists does not move the user to another one.
  if (FHosted) GetRelatedItems(FHostedClass);
  pgcTools->setCurrentWidget(tab);
  if (systemPreferences)
    if (auto* overview = dynamic_cast<TQOROverviewForm*>(FHosted.get())) overview->LoadLinks();
}

// The chosen form writes the archive's name into the string, which the finished dialog then
// receives. When the form returns false that dialog is skipped, but the hosted form and the
// reports are still refreshed.
void TQVMainForm::CreateSettlementFiles(bool nameChanges) {
  std::string archive;
  const bool created = nameChanges ? ShowExportNameChangesForm(archive) : ShowCreateSettlementForm(archive);
  if (created) ShowCreateSettlementDoneForm(archive);
  ReloadAfterToolWindowUpdate(0);
  UpdateReports(FHostedClass);
}

void TQVMainForm::UpdateMenuItemsWithProductName() {
  TVNSMainForm::UpdateMenuItemsWithProductName();
  // ReportsMenu is null until BuildMenus has run, and until then the commands below do not exist
  // either. Without this return the unchecked findChild results would be null pointers.
  if (!ReportsMenu) return;
  for (const char* shown : {"QVFileLoadCountyTaxRollsAction", "QVFileCreateTaxSettlementAction",
                            "QVFileExportNameChangesAction", "QVFileExportTaxRollsAction"})
    findChild<QAction*>(shown)->setVisible(true);
  for (const char* hidden :
       {"QVFileLoadSettlementFilesAction", "QVFileLoadPartialTaxRollAction", "QVFileLoadParcelValuesAction",
        "QVFileLoadStreetIndexAction", "QVFileExportAppraisalDataAction", "QVFileExportPersonalPropertyAction",
        "QVFileDelinquentTaxExportsAction", "QVFileExportUnpaidDelinquentAction", "QVFileDQExportWithFilterAction",
        "QVFileStateForfeitureFileAction"})
    findChild<QAction*>(hidden)->setVisible(false);
  // Holds until the next SetPermitsforUser, which sets this command by the export right.
  findChild<QAction*>("QVFileGLTransactionsExportAction")->setEnabled(true);
}

// Later steps override earlier ones, so their order counts: general rights first, then the
// pay-list restrictions, then the availability of the dialog classes, and last the edit lock. It
// can be called at any time, and calling it again gives the same result for the same state.
void TQVMainForm::SetPermitsforUser() {
  const auto action = [this](const char* name) { return findChild<QAction*>(name); };
  // Tolerates a name with no action behind it. The direct calls of action() in this method do not,
  // so those names have to exist.
  const auto enable = [&action](const char* name, bool value) {
    if (QAction* found = action(name)) found->setEnabled(value);
  };
  action("HelpTipOfTheDayAction")->setVisible(!TipsOff());
  action("QVFileManageAssessmentYearsAction")->setVisible(false);
  enable("FileMaintRunSQLScriptAction", CanRunSQLScript());

  const bool connected = DatabaseConnected();
  // A system administrator loses the settlement freeze and the reports here: with a database open
  // and the right to view reports, both freeze and reports are still false.
  const bool sysAdmin = VNSAuthenticationRights().Permits_SysAdmin();
  const bool onlyPublic = Permits_OnlyPublic();
  bool tasks = connected && Permits_Public();
  bool views = true;
  bool freeze = connected && !sysAdmin;
  const bool reports = connected && Permits_ViewReports() && !sysAdmin;
  // A user with public rights alone who may view reports keeps the Reports tab's list enabled but
  // gets no Reports menu.
  const bool reportMenu = reports && !onlyPublic;
  bool edit = true;
  // The pay list closes the tasks, the views tab, the freeze and the editing commands, whatever
  // the rights say. The reports are left as they were.
  if (IsPayList(FHostedClass)) freeze = views = tasks = edit = false;

  enable("FileNewAction", !onlyPublic);
  enable("FileOpenAction", true);
  enable("FileCloseAction", connected);
  enable("QVFileLoadParcelValuesAction", false);
  for (const char* name : ImportCommands) enable(name, connected && Permits_Import());
  enable("QVFileManageStreetIndexAction", connected);
  enable("QVFileManageNamesAction", connected);
  for (const char* name : ExportCommands) enable(name, connected && Permits_Export());
  enable("FileExitAction", true);
  enable("FileAdminSystemEventEntriesAction", connected && !onlyPublic);
  enable("FileAdminEventLogAction", !onlyPublic);
  enable("HelpCheckForUpdatesAction", GetCanCheckforUpdates());

  FReportMenus->SetEnabled(reportMenu);
  ReportsMenu->setEnabled(reportMenu);
  ReportsMenu->menuAction()->setVisible(reportMenu);
  lbTasks->setEnabled(tasks);
  lbTaskShortCuts->setEnabled(tasks);
  // Hides the whole tab instead of disabling it. The index is looked up because it depends on
  // where the tab stands.
  pgcTools->setTabVisible(pgcTools->indexOf(tbsSteps), views);
  enable("QVFileFreezeSettlementAction", freeze);
  lbReports->setEnabled(reports);

  for (const char* name : EditMenuCommands) enable(name, edit);
  enable("QVEditUserPreferencesAction", edit && Permits_Public());
  // Without a database this is open to any user who is not public-only, even with no setup right.
  // With one, it takes the setup right or a system administrator, and no pay list hosted.
  enable("QVEditSystemPreferencesAction", !onlyPublic && (!connected || (edit && (Permits_Setup() || sysAdmin))));
  // Has to follow the calls above, since several of these were just enabled; Open, for example,
  // was set to true without condition.
  if (!edit)
    for (const char* name : EditFlagCommands) enable(name, false);

  enable("HelpWelcomeAction", edit);
  const bool maintenance = connected && !onlyPublic;
  enable("FileMaintBackupAction", maintenance);
  action("FileMaintBackupAction")->setVisible(maintenance);
  enable("QVFileOptimizeDatabaseAction", maintenance);
  action("QVFileOptimizeDatabaseAction")->setVisible(maintenance);
  enable("FileMaintRestoreAction", edit && GetCanPerformRestore());
  action("QVFileExportTaxRollsAction")->setVisible(true);
  // Comes after the menu's state was set above, because the rebuilt items copy that state.
  if (connected) AdjustReportsMenu();

  // Dialogs still to come stay disabled, saying so.
  for (const TQVCommand& command : QVCommands) {
    QAction* found = command.Kind == TQVCommandKind::Dialog ? action(command.Name) : nullptr;
    if (found == nullptr) continue;
    // Applies to a row with a NotOffered text, for example the street index manager: an open
    // database enabled it above, and it is disabled again here unless its dialog class is
    // registered.
    if (*command.NotOffered && !FormClassRegistered(command.DialogClass)) {
      found->setEnabled(false);
      found->setToolTip(QString::fromLatin1(command.NotOffered));
    } else {
      // Passes on the state reached so far, so a registered dialog does not undo a refusal by the
      // user's rights.
      EnableForFormClass(*found, command.DialogClass, command.DialogInWords, found->isEnabled());
    }
  }

  // A record being edited keeps every way out of its form closed.
  if (FModeCopy != ModeView) SetLocked(true);
}

void TQVMainForm::AdjustReportsMenu() {
  FReportMenus->Execute(ReportMenuProgram);
  // The new items take the menu's state.
  FReportMenus->SetEnabled(FReportMenus->MenuEnabled());
}

// Locking and unlocking are not mirror images. Unlocking enables all six lists regardless of
// rights and leaves the menu commands alone, so SetPermitsforUser has to run after it.
void TQVMainForm::SetLocked(bool locked) {
  pgcTools->setFocusPolicy(locked ? Qt::NoFocus : Qt::TabFocus);
  for (QListWidget* list : {lbTasks, lbTaskShortCuts, lbSteps, lbTools, lbReports, lbGraphs}) {
    list->setEnabled(!locked);
    // The shortcut list never takes the keyboard focus, locked or not.
    list->setFocusPolicy(locked ? Qt::NoFocus : (list == lbTaskShortCuts ? Qt::NoFocus : Qt::StrongFocus));
  }
  // Can switch the menu off but not on: unlocking a disabled menu gives true && false, so it stays
  // disabled until SetPermitsforUser enables it.
  ReportsMenu->setEnabled(!locked && ReportsMenu->isEnabled());
  QuickSearchFormPanel->setEnabled(!locked);
  if (!locked) return;
  for (const char* name : EditLockedCommands)
    if (QAction* found = findChild<QAction*>(name)) found->setEnabled(false);
}

void TQVMainForm::SetMode(int mode) {
  TVNSMainForm::SetMode(mode);
  // Stored before SetPermitsforUser runs, which reads it at its end. With the old edit mode still
  // in place, it would lock the window again straight after the unlock.
  FModeCopy = mode;
  if (mode == ModeView) {
    // Unlock first, then apply the rights: the other way round, unlocking would enable lists that
    // the rights had just closed.
    SetLocked(false);
    SetPermitsforUser();
  } else {
    SetLocked(true);
  }
}

void TQVMainForm::closeEvent(QCloseEvent* event) {
  // Other modes close without a question, even those that lock the window.
  if (FModeCopy == ModeEdit || FModeCopy == ModeInsert) {
    TMessageDialogRequest question;
    question.Message = CloseWhileEditingMessage;
    question.DialogType = mtWarning;
    question.Caption = "Warning";
    question.Buttons = TMsgDlgButtons{mbYes, mbNo};
    question.DefaultButton = mbNo;
    // Any answer but Yes keeps the window open. The event has to be ignored explicitly, as Qt
    // would otherwise go on to close it.
    if (DialogService().ShowMessageDialog(question).Result != mrYes) {
      event->ignore();
      return;
    }
    // Ends the edit state before the base class closes the window, so a further close event does
    // not ask the same question again.
    SetMode(ModeView);
  }
  TVNSMainForm::closeEvent(event);
}
