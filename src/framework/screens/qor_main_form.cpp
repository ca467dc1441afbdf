/*
 * Sets up the program's main window, its menus and the commands that work with or without an open
 * database. Commands are QAction children found again by object name, and one that was given a
 * method refreshes the enabled states after running it. Whether a database is connected decides
 * what is offered: closing, backup and scripts need one, restoring needs none. Dialogs are mostly
 * created from registered class names, so a command can report a form that is not available. The
 * constructor installs this window in program-wide hooks and the destructor takes it out again.
 */
#include "framework/screens/qor_main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <stdexcept>

#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/files/system_info.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/ini_options_service.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/business_rollup_form.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/qor_main_form_dialogs.h"
#include "framework/screens/qor_main_form_edit_commands.h"
#include "framework/screens/tool_windows.h"
#include "framework/screens/update_hand_over.h"
#include "framework/screens/welcome_form.h"
#include "framework/screens/window_placement.h"
#include "ground/values/firebird_server_probe.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/string_holder.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/metadata/metadata_backup_form.h"
#include "ui/widgets/metadata/metadata_restore_form.h"
#include "ui/widgets/open_forms.h"
#include "ui/widgets/qt_main_dispatch.h"
#include "ui/widgets/show_dialog.h"

// The main window as the context of its task forms.
class TQORMainFormTaskContext : public IQORBusinessRollupFormContext {
 public:
  // Keeps a reference to the window and forwards to it, so it must not outlive the form; the form
  // owns it through FTaskContext.
  explicit TQORMainFormTaskContext(TQORMainForm& form) : FForm(form) {}
  void SetMode(int mode) override { FForm.SetMode(mode); }
  int GetMode() const override { return FForm.GetMode(); }
  void CancelUpdatesForTaskForms() override { FForm.CancelUpdatesForTaskForms(); }
  void ApplyUpdatesForTaskForms() override { FForm.ApplyUpdatesForTaskForms(); }

 private:
  TQORMainForm& FForm;
};

// The number must differ from the other custom event types sent to this window, because event()
// recognises the message by type and then casts it without a further check.
const QEvent::Type TQORMainForm::SchemaUpdateRefusedEvent = static_cast<QEvent::Type>(QEvent::User + 25);

namespace {

// Placeholder in action texts, replaced by UpdateMenuItemsWithProductName once the actions exist.
constexpr const char* ProductNameMark = "<productname>";
constexpr const char* StartupSection = "Startup";
constexpr const char* LastOpenDataBaseKey = "LastOpenDataBase";

// The event posted when a schema update was refused, with its parameter.
class TSchemaUpdateRefusedEvent : public QEvent {
 public:
  // Carries one number to event(): 1 asks for an ordinary log-in, another value for an
  // administrator's.
  explicit TSchemaUpdateRefusedEvent(int wParam) : QEvent(TQORMainForm::SchemaUpdateRefusedEvent), WParam(wParam) {}
  int WParam;
};

// Qt falls back to the application name when no display name has been set.
QString MainFormProductName() {
  return QApplication::applicationDisplayName();
}

}  // namespace

// The order matters: actions come before the menus that look them up, options are read before the
// enabled states that depend on them, and the context and connection handler are installed once
// the window is built.
TQORMainForm::TQORMainForm(QWidget* parent)
    : TQORCustomForm(parent),
      URLStrHolder(std::make_unique<TQorStringHolder>()),
      DisplayStrHolder(std::make_unique<TQorStringHolder>()) {
  setObjectName("QORMainForm");
  setWindowFlags(Qt::Window);
  setSizeGripEnabled(true);
  // The code is the program's file name without folder and extension, in lower case:
  // /opt/bin/Suite.exe gives suite.
  AppCode = LowerCase(std::filesystem::path(ProgramFileName()).stem().string());
  // The database's events (an administrator's change of the rights, a
  // table's change) and idle timers reach the program on its own loop, not
  // only once some screen asked for them.
  DeliverMainDispatchOnQtLoop();
  // An exception report names the windows open when it was written; the
  // names come from the application, so the provider outlives this window.
  SetOpenFormsProvider(OpenFormNames);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ActionMainMenuBar1 = new QMenuBar(this);
  ActionMainMenuBar1->setObjectName("ActionMainMenuBar1");
  layout->setMenuBar(ActionMainMenuBar1);
  ClientPanel = new QWidget(this);
  ClientPanel->setObjectName("ClientPanel");
  layout->addWidget(ClientPanel, 1);
  WelcomeFormClassLabel = new QLabel(this);
  WelcomeFormClassLabel->setObjectName("WelcomeFormClassLabel");
  FileNewFormClassLabel = new QLabel(this);
  FileNewFormClassLabel->setObjectName("FileNewFormClassLabel");
  FileOpenFormClassLabel = new QLabel(this);
  FileOpenFormClassLabel->setObjectName("FileOpenFormClassLabel");
  // These labels are not meant to be seen; they hold the class names of the welcome, new and open
  // forms as text for other methods to read.
  for (QLabel* label : {WelcomeFormClassLabel, FileNewFormClassLabel, FileOpenFormClassLabel}) label->hide();

  CreateActions();
  CreateMenus();
  // Must follow CreateActions, and works for the menus too because they show the same action
  // objects.
  UpdateMenuItemsWithProductName();
  FColorMap = std::make_unique<TQorSetControlColors>();
  StartInterbase();
  // Keeps FormStartupActionExecute and the tip command from opening the tip dialog.
  FTipsOff = true;
  ReadAppOptions();
  // The program's folder for tools that look for it; a folder that cannot
  // be written does not stop the program.
  try {
    SaveEXENametoRegistry(ProgramFileName());
  } catch (const std::exception& error) {
    LogException(error);
  }
  const QString product = MainFormProductName();
  setWindowTitle(product);
  FSavedCaption = ToLatin1(product);
  // Reads the web addresses and the welcome class name, so it has to come after ReadAppOptions.
  UpdateUIActionExecute();
  // The counterpart is in closeEvent, which saves the placement to the same User file.
  RestoreWindowPlacement(*this, UserOptionsFile.get());
  FTaskContext = std::make_unique<TQORMainFormTaskContext>(*this);
  // This is a program-wide pointer to an object the window owns, which is why the destructor has
  // to withdraw it.
  SetBusinessRollupFormContext(FTaskContext.get());
  // A database shut down or lost under the window is closed: the clerk logs
  // in again once it is back.
  SetConnectionLostHandler([this] {
    // The report may arrive when no connection object exists; then there is nothing to close.
    if (FConnection) FileCloseActionExecute();
  });
  FormCreate();
}

// Hooks that point to this window go first, then the progress window and the data module, so
// nothing can call back into a half-destroyed form.
TQORMainForm::~TQORMainForm() {
  // The installed handler captured this and would be called on a dead window if it stayed.
  SetConnectionLostHandler({});
  // Another window may have taken the task forms' context since.
  IQORBusinessRollupFormContext* current = SetBusinessRollupFormContext(nullptr);
  // Setting nullptr returns the context that was installed. If it is this window's own, it stays
  // removed; if a second window has installed its context meanwhile, that one is put back.
  if (current != FTaskContext.get()) SetBusinessRollupFormContext(current);
  FSchemaProgress.reset();
  try {
    // An exception leaving a destructor would end the program, so a failure to close is logged
    // instead.
    CloseIbxDataModule();
  } catch (const std::exception& error) {
    LogException(error);
  }
}

// Creates a command as a direct child of the window, which is what lets Action() find it by name.
// A null method gives an action without a handler. The action is returned so that the caller can
// add a shortcut.
QAction* TQORMainForm::AddAction(const char* name, const QString& caption, const QString& hint,
                                 void (TQORMainForm::*run)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  action->setStatusTip(hint);
  // Without a hint the caption serves as tool tip, with the mnemonic mark taken out: "&Undo Last
  // Action" becomes "Undo Last Action".
  action->setToolTip(hint.isEmpty() ? QString(caption).remove('&') : hint);
  if (run)
    connect(action, &QAction::triggered, this, [this, run] {
      (this->*run)();
      // A command may open or close a database, so the enabled states are worked out again after
      // it returns. Code that calls an Execute method directly bypasses this and has to refresh by
      // itself.
      UpdateUIActionExecute();
    });
  return action;
}

// The object names given here are the keys used by CreateMenus, ReadAppOptions and
// UpdateUIActionExecute; renaming one means changing it there as well.
void TQORMainForm::CreateActions() {
  const QString p = ProductNameMark;
  AddAction("FileNewAction", "Create a &New " + p + "...", "Create a new " + p + " Database",
            &TQORMainForm::FileNewActionExecute);
  AddAction("FileOpenAction", "&Open an Existing " + p + "...", "Open an existing " + p,
            &TQORMainForm::FileOpenActionExecute)
      ->setShortcut(QKeySequence::Open);
  AddAction("FileCloseAction", "C&lose the Currently Open " + p, "Close the currently open " + p + " database",
            &TQORMainForm::FileCloseActionExecute);
  AddAction("FileExitAction", "E&xit", "Exit " + p, &TQORMainForm::FileExitActionExecute);
  AddAction("FileAdminEventLogAction", "Error Log", "View the Error Log", &TQORMainForm::FileAdminEventLogActionExecute);
  AddAction("FileAdminSystemEventEntriesAction", "System Event Entries...", "Print the System Event entries",
            &TQORMainForm::FileAdminSystemEventEntriesActionExecute);
  AddAction("FileMaintBackupAction", "Backup your " + p + " Data...", "", &TQORMainForm::FileMaintBackupActionExecute);
  AddAction("FileMaintRestoreAction", "Restore your " + p + " Data...", "",
            &TQORMainForm::FileMaintRestoreActionExecute);
  AddAction("FileMaintRunSQLScriptAction", "Run SQL Script", "", &TQORMainForm::FileMaintRunSQLScriptActionExecute);
  AddAction("HelpWelcomeAction", "Welcome to " + p, "Show the Welcome Dialog", &TQORMainForm::HelpWelcomeActionExecute);
  AddAction("HelpTipOfTheDayAction", p + " Tip of the Day...", "Show the Tip of the Day Dialog",
            &TQORMainForm::HelpTipOfTheDayActionExecute);
  AddAction("HelpAboutAction", "About " + p, "Information about the " + p + " application",
            &TQORMainForm::HelpAboutActionExecute);
  AddAction("HelpHomePageAction", p + " Home Page on the Web", "Go to the " + p + " home page on the internet",
            &TQORMainForm::HelpHomePageActionExecute);
  AddAction("HelpCheckForUpdatesAction", "Check for Updates...",
            "Check for the latest updates to " + p + " on the internet", &TQORMainForm::HelpCheckForUpdatesActionExecute);
  AddAction("HelpTopicsAction", "Topic Search...", "Display Help for " + p, &TQORMainForm::HelpTopicsActionExecute)
      ->setShortcut(QKeySequence::HelpContents);
  AddAction("EditCutAction", "&Cut Selected Text", "", &TQORMainForm::EditCutActionExecute);
  AddAction("EditUndoAction", "&Undo Last Action", "", &TQORMainForm::EditUndoActionExecute);
  AddAction("EditCopyAction", "C&opy Selected Text", "", &TQORMainForm::EditCopyActionExecute);
  AddAction("EditPasteAction", "&Paste From Clipboard", "", &TQORMainForm::EditPasteActionExecute);
  AddAction("EditDeleteAction", "C&lear Current Selection", "", &TQORMainForm::EditDeleteActionExecute);
  AddAction("EditSelectAllAction", "&Select all Available Text", "", &TQORMainForm::EditSelectAllActionExecute);
  AddAction("EditPreferencesAction", "Adjust Preferences...", "Change Preferences and Settings",
            &TQORMainForm::EditPreferencesActionExecute);
}

// Places existing actions in the menus and creates none. A name that does not match CreateActions
// would make Action() return null, so the two methods must be kept in step.
void TQORMainForm::CreateMenus() {
  FileMenu = ActionMainMenuBar1->addMenu("&File");
  FileMenu->setObjectName("FileMenu");
  for (const char* name : {"FileNewAction", "FileOpenAction", "FileCloseAction"}) FileMenu->addAction(Action(name));
  FileMenu->addSeparator();
  QMenu* maintenance = FileMenu->addMenu("&Maintenance");
  for (const char* name : {"FileMaintBackupAction", "FileMaintRestoreAction", "FileMaintRunSQLScriptAction"})
    maintenance->addAction(Action(name));
  QMenu* administration = FileMenu->addMenu("&Administration");
  for (const char* name : {"FileAdminEventLogAction", "FileAdminSystemEventEntriesAction"})
    administration->addAction(Action(name));
  FileMenu->addSeparator();
  FileMenu->addAction(Action("FileExitAction"));

  EditMenu = ActionMainMenuBar1->addMenu("&Edit");
  EditMenu->setObjectName("EditMenu");
  EditMenu->addAction(Action("EditUndoAction"));
  EditMenu->addSeparator();
  for (const char* name : {"EditCutAction", "EditCopyAction", "EditPasteAction", "EditDeleteAction",
                           "EditSelectAllAction"})
    EditMenu->addAction(Action(name));
  EditMenu->addSeparator();
  EditMenu->addAction(Action("EditPreferencesAction"));

  HelpMenu = ActionMainMenuBar1->addMenu("&Help");
  HelpMenu->setObjectName("HelpMenu");
  for (const char* name : {"HelpTopicsAction", "HelpTipOfTheDayAction", "HelpWelcomeAction", "HelpHomePageAction",
                           "HelpCheckForUpdatesAction"})
    HelpMenu->addAction(Action(name));
  HelpMenu->addSeparator();
  HelpMenu->addAction(Action("HelpAboutAction"));
}

// The search stops at direct children, so an action of the same name inside an embedded form is
// not picked up. The result is null for an unknown name, and callers here use it unchecked.
QAction* TQORMainForm::Action(const char* name) const {
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Replaces the mark in caption, status tip and tool tip. With the product name Demo, "Exit
// <productname>" becomes "Exit Demo". The mark is gone afterwards, so a later change of the
// product name would not reach the actions.
void TQORMainForm::UpdateMenuItemsWithProductName() {
  const QString product = MainFormProductName();
  for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
    action->setText(action->text().replace(ProductNameMark, product));
    action->setStatusTip(action->statusTip().replace(ProductNameMark, product));
    action->setToolTip(action->toolTip().replace(ProductNameMark, product));
  }
}

// Without an App file the method leaves the labels empty and the address list unfilled, which in
// turn disables the home page and welcome commands.
void TQORMainForm::ReadAppOptions() {
  if (!AppOptionsFile) return;
  Action("HelpCheckForUpdatesAction")->setVisible(!AppOptionsFile->ReadBool("Internet", "DisableUpdates", false));
  // Filled as name=value lines; the entry named Home is the one used by the home page command.
  AppOptionsFile->ReadSectionValues("URLs", URLStrHolder->GetStrings());
  WelcomeFormClassLabel->setText(ToQString(AppOptionsFile->ReadString("General", "WelcomeFormClass", "")));
  // New and open share the same default form class, while the welcome form has no default and its
  // command stays disabled until one is configured.
  FileNewFormClassLabel->setText(
      ToQString(AppOptionsFile->ReadString("General", "FileNewFormClass", "TQORNewDatabaseForm")));
  FileOpenFormClassLabel->setText(
      ToQString(AppOptionsFile->ReadString("General", "FileOpenFormClass", "TQORNewDatabaseForm")));
}

// Looks beside the program for a file of the same base name: for suite.exe it tries suite.chm and
// otherwise returns suite.hlp. The .hlp name is returned without a check, so callers test whether
// it exists.
std::string TQORMainForm::HelpFileName() const {
  std::filesystem::path help(ProgramFileName());
  help.replace_extension(".chm");
  if (std::filesystem::exists(help)) return help.string();
  return help.replace_extension(".hlp").string();
}

// Recomputes what the commands may do from the current state. It can be called at any time after
// the actions exist and is cheap enough to follow each command.
void TQORMainForm::UpdateUIActionExecute() {
  Action("HelpHomePageAction")->setEnabled(!URLStrHolder->GetStrings().Values("Home").empty());
  Action("HelpWelcomeAction")->setEnabled(!WelcomeFormClassLabel->text().isEmpty());
  // The help file is looked for on disk once; later calls leave the command as it was set then.
  if (!FTopicsChecked) {
    FTopicsChecked = true;
    Action("HelpTopicsAction")->setEnabled(std::filesystem::exists(HelpFileName()));
  }
  Action("FileCloseAction")->setEnabled(DatabaseConnected());
  // The opposite of the backup condition below: restoring wants no database open, backing up wants
  // one.
  Action("FileMaintRestoreAction")->setEnabled(GetCanPerformRestore());
  Action("FileMaintBackupAction")->setEnabled(DatabaseConnected());
  Action("FileMaintRunSQLScriptAction")->setEnabled(CanRunSQLScript());
}

void TQORMainForm::FormStartupActionExecute() {
  try {
    const QScreen* screen = this->screen();
    // Without a screen the size falls back to 800 by 600, the same figures that are passed as the
    // required size, so the check has nothing to complain about.
    const QSize size = screen ? screen->size() : QSize(800, 600);
    CheckVideoResolution(800, size.width(), 600, size.height());
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
  // The tip of the day is never shown by this program at start-up.
  if (!FTipsOff) HelpTipOfTheDayActionExecute();
}

// A connection object can exist while it is not connected, so both conditions are tested, the null
// check first.
bool TQORMainForm::DatabaseConnected() const {
  return FConnection && FConnection->Connected();
}

bool TQORMainForm::CanRunSQLScript() {
  return DatabaseConnected();
}

bool TQORMainForm::GetCanCheckforUpdates() const {
  return !DatabaseConnected();
}

bool TQORMainForm::GetCanPerformRestore() const {
  // The guardian of an old server version has no meaning here: restoring
  // over an open database is what must not happen.
  return !DatabaseConnected();
}

bool TQORMainForm::ClassPermitted(const std::string& className) {
  // Unregistered names and forms without a right of their own are permitted.
  if (!FormClassRegistered(className)) return true;
  return FormClassPermits(className);
}

// Hands the question of a business rule to the user with the buttons the rule asked for and
// returns the chosen button through answer.
void TQORMainForm::BRAskQuestion(TQORCustomBusinessRules&, const std::string& text, TMsgDlgButtons buttons,
                                 int& answer) {
  answer = MsgDlg(text, mtConfirmation, buttons, 0);
}

// Unlike the business rule question, the buttons are fixed to Yes and No here.
void TQORMainForm::CustomModelAskQuestion(TCustomModel&, const std::string& text, int& answer) {
  answer = MsgDlg(text, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0);
}

// Without an open User file the name is simply not remembered.
void TQORMainForm::SaveLastDatabase(const std::string& name) {
  if (UserOptionsFile) UserOptionsFile->WriteString(StartupSection, LastOpenDataBaseKey, name);
}

bool TQORMainForm::event(QEvent* event) {
  if (event->type() == SchemaUpdateRefusedEvent) {
    // The cast relies on the type number checked just above. This flag is set before the open
    // command runs, so the log-in that follows can depend on it.
    AdministratorLogIn = static_cast<TSchemaUpdateRefusedEvent*>(event)->WParam != 1;
    FileOpenActionExecute();
    // The open command was called directly and not through its action, so the refresh done in
    // AddAction does not happen by itself.
    UpdateUIActionExecute();
    return true;
  }
  return TQORCustomForm::event(event);
}

// Posting instead of calling lets the code that noticed the refusal return first; the open dialog
// then starts from the event loop. Qt takes ownership of the event and deletes it, so it must be
// created with new.
void TQORMainForm::PostSchemaUpdateRefused(int wParam) {
  QCoreApplication::postEvent(this, new TSchemaUpdateRefusedEvent(wParam));
}

void TQORMainForm::keyPressEvent(QKeyEvent* event) {
  // Escape closes dialogs, not the main window.
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  TQORCustomForm::keyPressEvent(event);
}

// The placement is saved first, while the window still has its size and position. A failing
// shutdown is reported but does not keep the window open, since the base class handles the event
// in either case.
void TQORMainForm::closeEvent(QCloseEvent* event) {
  THourglassScope hourglass;
  SaveWindowPlacement(*this, UserOptionsFile.get());
  try {
    InternalShutDown();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
  TQORCustomForm::closeEvent(event);
}

// File commands that need no database.

void TQORMainForm::FileExitActionExecute() {
  // Goes through closeEvent, so leaving by the menu saves the placement and shuts down just like
  // closing the window.
  close();
}

// Also called from the connection-lost handler and from other commands, not just from the menu,
// which is why it refreshes the enabled states itself.
void TQORMainForm::FileCloseActionExecute() {
  THourglassScope hourglass;
  InternalClose();
  UpdateUIActionExecute();
}

// Returns true just when the dialog was accepted; an unregistered class gives a message naming the
// feature, and false. Callers that merely show something ignore the result.
bool TQORMainForm::ShowRegisteredDialog(const std::string& className, const std::string& feature) {
  if (!FormClassRegistered(className)) {
    NotImplementedMsg(feature);
    return false;
  }
  std::unique_ptr<QDialog> form = NewFormOfClass(className);
  // Passing the window flags keeps the form a separate window. Calling setParent without them
  // would turn it into a child widget inside the main window.
  form->setParent(this, form->windowFlags());
  return ExecOwnedDialog(*form) == QDialog::Accepted;
}

// Creates a form by class name and throws when none can be made, so the result is not null.
std::unique_ptr<QDialog> TQORMainForm::NewFormOfClass(const std::string& className) {
  std::unique_ptr<QDialog> form = CreateFormOfClass(className);
  if (!form) throw std::runtime_error("Class " + className + " not found");
  // The caller is the form's one owner.
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  return form;
}

void TQORMainForm::FileAdminEventLogActionExecute() {
  THourglassScope hourglass;
  ShowRegisteredDialog("TQorLogForm", "Error Log");
}

void TQORMainForm::FileAdminSystemEventEntriesActionExecute() {
  THourglassScope hourglass;
  // EventCategories decides whether the list by category or the plain list of entries is opened.
  ShowRegisteredDialog(EventCategories ? "TQorSysEventCategoriesForm" : "TQorSysEventEntriesForm",
                       "System Event Entries");
}

// The dialog is given the names and log-in of the current connection, so the user does not have to
// enter them again. The command is enabled while a database is connected.
void TQORMainForm::FileMaintBackupActionExecute() {
  TQorMavrelMetadataBackupForm form(this);
  form.AliasName = FConnectionParams.Values("ALIASNAME");
  form.ServerName = FConnectionParams.Values("ALIASHOST");
  form.UserName = FConnectionParams.Values("USERNAME");
  form.Password = FConnectionParams.Values("PASSWORD");
  form.exec();
}

void TQORMainForm::FileMaintRestoreActionExecute() {
  // Remembered because the current folder belongs to the whole process and work done under the
  // dialog may change it.
  const std::filesystem::path folder = std::filesystem::current_path();
  if (ShowDialog([] { return std::make_unique<TQorMavrelMetadataRestoreForm>(); })) UpdateUIActionExecute();
  std::error_code ignored;
  // The overload with an error code does not throw, so a folder that has disappeared meanwhile
  // does not turn a finished restore into an error.
  std::filesystem::current_path(folder, ignored);
}

// Runs the script wizard and then does what it asked for. The wizard reports through two flags,
// which count just when it was accepted; if both are set, the restore comes before the update
// check.
void TQORMainForm::FileMaintRunSQLScriptActionExecute() {
  const std::filesystem::path folder = std::filesystem::current_path();
  std::unique_ptr<QDialog> form = CreateFormOfClass(RunSQLScriptClassName);
  // The cast gives null both for a form that could not be created and for one that is not a script
  // wizard, so a single test covers the two cases.
  auto* wizard = dynamic_cast<IQorRunSQLScriptWizard*>(form.get());
  if (!wizard) {
    NotImplementedMsg("Run SQL Script");
    return;
  }
  SaveBeforeToolWindowOpen();
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->setParent(this, form->windowFlags());
  bool restore = false;
  bool updateCheck = false;
  const bool accepted = wizard->ShowRunSQLScriptForm(restore, updateCheck);
  // The wizard is destroyed before the follow-up commands open their own dialogs or close the
  // database.
  form.reset();
  if (accepted && restore) {
    // Restoring requires that no database is open, so the current one is closed first.
    FileCloseActionExecute();
    FileMaintRestoreActionExecute();
  }
  if (accepted && updateCheck) {
    FileCloseActionExecute();
    HelpCheckForUpdatesActionExecute();
  }
  UpdateUIActionExecute();
  ReloadAfterToolWindowUpdate(0);
  std::error_code ignored;
  std::filesystem::current_path(folder, ignored);
}

// Help commands.

void TQORMainForm::HelpWelcomeActionExecute() {
  std::unique_ptr<QDialog> form = CreateFormOfClass(ToLatin1(WelcomeFormClassLabel->text()));
  if (!form) return;
  form->setParent(this, form->windowFlags());
  if (form->exec() == QDialog::Accepted) {
    auto* welcome = dynamic_cast<TQorWelcome3Form*>(form.get());
    // The choice must be read before the form is released on the next line. A form of another
    // class than TQorWelcome3Form counts as a wish to open an existing database.
    CreateNew = welcome && welcome->CreateNewChosen();
    form.reset();
    if (CreateNew)
      FileNewActionExecute();
    else
      FileOpenActionExecute();
  }
  UpdateUIActionExecute();
}

void TQORMainForm::HelpTipOfTheDayActionExecute() {
  if (FTipsOff) return;
  ShowRegisteredDialog("TQorTipOfTheDayForm", "Tip of the Day");
}

void TQORMainForm::HelpAboutActionExecute() {
  THourglassScope hourglass;
  ShowRegisteredDialog("TQorAboutForm", "About");
}

void TQORMainForm::HelpHomePageActionExecute() {
  const std::string home = URLStrHolder->GetStrings().Values("Home");
  if (!home.empty()) URLExecute(home);
}

// The file is tested again here because the enabled state was worked out once and the file may
// have gone since.
void TQORMainForm::HelpTopicsActionExecute() {
  const std::string help = HelpFileName();
  if (std::filesystem::exists(help)) URLExecute(help);
}

// Goes step by step: confirm, look for a patch, save it, confirm again, close the database, start
// the update and leave the program. Declining, or a step without a result, ends the command there.
void TQORMainForm::HelpCheckForUpdatesActionExecute() {
  if (MsgDlg("All Mavrel applications should be closed before proceeding with the update.\r\nYou should always "
             "backup your data before performing an update.  \r\n\r\nDo you wish to continue?",
             mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  std::unique_ptr<QDialog> form = CreateFormOfClass(UpdateFinderClassName);
  auto* finder = dynamic_cast<IQorUpdateFinder*>(form.get());
  if (!finder) {
    NotImplementedMsg("Check for Updates");
    return;
  }
  form->setParent(this, form->windowFlags());
  // Stays empty when no patch was found or an error was handled inside the block, so this one
  // string tells whether there is something to apply.
  std::string saved;
  RunHandlingErrorsButAbort([&] {
    const std::string patch = finder->CheckForPatchHTTP();
    if (!patch.empty()) saved = finder->SavePatchFile(patch);
  });
  form.reset();
  if (saved.empty()) return;
  if (MsgDlg("The patch has been downloaded successfully.  Do you wish to apply the patch now?", mtInformation,
             TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  FileCloseActionExecute();
  // Closing may not have succeeded; with the database still connected the update is not started.
  if (DatabaseConnected()) return;
  RunHandlingErrors([&] {
    // The checksum belonging to the saved file is handed over with it, and the program exits only
    // if the start is reported as successful, so a refused update leaves the window usable.
    if (StartVerifiedUpdate({saved, ReadChecksumFile(saved)})) FileExitActionExecute();
  });
}

// Edit commands act on the focused control.

void TQORMainForm::EditCutActionExecute() {
  EditFocusedControl(TEditCommand::Cut);
}

void TQORMainForm::EditUndoActionExecute() {
  EditFocusedControl(TEditCommand::Undo);
}

void TQORMainForm::EditCopyActionExecute() {
  EditFocusedControl(TEditCommand::Copy);
}

void TQORMainForm::EditPasteActionExecute() {
  EditFocusedControl(TEditCommand::Paste);
}

// The menu's delete command is carried out as Clear, which is the name the edit commands use for
// it.
void TQORMainForm::EditDeleteActionExecute() {
  EditFocusedControl(TEditCommand::Clear);
}

void TQORMainForm::EditSelectAllActionExecute() {
  EditFocusedControl(TEditCommand::SelectAll);
}

void TQORMainForm::EditPreferencesActionExecute() {
  ShowRegisteredDialog("TQorPreferencesForm", "Preferences");
}
