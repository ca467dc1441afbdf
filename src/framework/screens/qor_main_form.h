#pragma once

#include <QEvent>
#include <memory>
#include <string>

#include "foundation/services/dialogs/msg_dlg_types.h"
#include "ground/values/string_list.h"
#include "ui/widgets/forms/custom_form.h"
#include "framework/screens/tool_window_host.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QVBoxLayout;
class QWidget;
class TCustomModel;
class TQORCustomBusinessRules;
class TQorIbxAuthDataModule;
class TQorIbxDataModule;
class TQorMavrelMetadataSyncAppUserOptions;
class TQorProgressForm;
class TQorSetControlColors;
class TQorStringHolder;
class TQORMainFormTaskContext;

// The framework's main window: it owns the logged-in user's one connection to
// a tax database, opens it through the log-in dialog (the schema brought up
// to date with a progress window), checks that the user may use the
// program, closes it, and serves the File, Edit and Help commands and the
// edit mode that task forms ask for. Product windows derive from it and fill
// the virtual steps. It is the context of the task forms it hosts (their
// edit mode, apply and cancel).
class TQORMainForm : public TQORCustomForm, public IQorToolWindowHost {
 public:
  // The refused schema update, posted to the window with its parameter: the
  // log-in dialog comes back, with the administrator's name unless it is 1.
  static const QEvent::Type SchemaUpdateRefusedEvent;

  explicit TQORMainForm(QWidget* parent = nullptr);
  ~TQORMainForm() override;

  // Edit modes of the task forms.
  static constexpr int ModeView = 0;
  static constexpr int ModeEdit = 1;
  static constexpr int ModeInsert = 2;

  // Steps the product windows fill, in the order the window runs them.
  virtual void UpdateMenuItemsWithProductName();
  virtual void InternalBeforeOpen() {}
  virtual void InternalOpen();
  virtual void InternalClose();
  virtual void InternalShutDown();
  // Opens a connection with the connection parameters, the schema updated
  // when ApplySchemaUpdates, then checks the user's rights. Raises on
  // failure, leaving no connection.
  virtual void OpenData(bool applySchemaUpdates);
  virtual void SetMode(int mode) { FMode = mode; }
  virtual int GetMode() const { return FMode; }
  virtual bool GetSecondaryFormsLoaded() { return false; }
  virtual bool CanRunSQLScript();
  // Set when the window is made: this program never shows the tip of the day.
  bool TipsOff() const { return FTipsOff; }
  void SaveBeforeToolWindowOpen() override = 0;
  void ReloadAfterToolWindowUpdate(int reloadKind) override = 0;
  virtual void ApplyUpdatesForTaskForms() {}
  virtual void CancelUpdatesForTaskForms() {}

  // The commands of the action table.
  void FileNewActionExecute();
  void FileOpenActionExecute();
  void FileCloseActionExecute();
  void FileExitActionExecute();
  void FileAdminEventLogActionExecute();
  void FileAdminSystemEventEntriesActionExecute();
  void FileMaintBackupActionExecute();
  void FileMaintRestoreActionExecute();
  void FileMaintRunSQLScriptActionExecute();
  void HelpWelcomeActionExecute();
  void HelpTipOfTheDayActionExecute();
  void HelpAboutActionExecute();
  void HelpHomePageActionExecute();
  // The program's window asks its hosted form first.
  virtual void HelpCheckForUpdatesActionExecute();
  void HelpTopicsActionExecute();
  void EditCutActionExecute();
  void EditUndoActionExecute();
  void EditCopyActionExecute();
  void EditPasteActionExecute();
  void EditDeleteActionExecute();
  void EditSelectAllActionExecute();
  virtual void EditPreferencesActionExecute();
  // Enables and shows the commands; runs after every command.
  void UpdateUIActionExecute();

  // Posts the refused-update event with its parameter.
  void PostSchemaUpdateRefused(int wParam);
  // Asked by the connection when its schema is older than the scripts.
  void ConfirmSchemaUpdates(TQorIbxDataModule& connection, bool& confirm);

  bool GetCanCheckforUpdates() const;
  bool GetCanPerformRestore() const;
  void SetMinimumSecurityRight(const std::string& rightName) { FMinimumSecurityRight = rightName; }
  // A registered secondary form class answers its own Permits; any other
  // name is permitted.
  static bool ClassPermitted(const std::string& className);
  // The default question handlers of business rules and models.
  void BRAskQuestion(TQORCustomBusinessRules& sender, const std::string& text, TMsgDlgButtons buttons, int& answer);
  void CustomModelAskQuestion(TCustomModel& model, const std::string& text, int& answer);
  // User option [Startup] LastOpenDataBase.
  static void SaveLastDatabase(const std::string& name);

  // The open connection; nullptr when none.
  TQorIbxDataModule* Connection() const { return FConnection.get(); }
  bool DatabaseConnected() const;
  // The NAME=VALUE lines the log-in dialog fills.
  TStringList& ConnectionParams() { return FConnectionParams; }
  QAction* Action(const char* name) const;

  // The folder of the upgrade scripts and of "on_filenew.sql"; empty: the
  // program's folder.
  std::string ScriptFolder;
  // The program's security group prefix; the program file's base name by default.
  std::string AppCode;
  // Replaces the suite code "vns", whose upgrade scripts the connection runs.
  std::string SuiteCodeOverride;
  static constexpr const char* SuiteCode = "vns";
  bool SecurityEnabled = true;
  bool ConnectionOption = false;
  bool CreateNew = true;
  bool AdministratorLogIn = false;
  bool EventCategories = false;
  bool OpenedByUser = true;
  // Created by the product window, run after each open; owned by the window.
  std::unique_ptr<TQorMavrelMetadataSyncAppUserOptions> OptionsSynchroniser;

  QMenuBar* ActionMainMenuBar1;
  QLabel* WelcomeFormClassLabel;
  QLabel* FileNewFormClassLabel;
  QLabel* FileOpenFormClassLabel;
  // NAME=URL lines of the App option file's [URLs]; "Home" is the home page.
  std::unique_ptr<TQorStringHolder> URLStrHolder;
  std::unique_ptr<TQorStringHolder> DisplayStrHolder;
  QMenu* FileMenu;
  QMenu* EditMenu;
  QMenu* HelpMenu;
  // Where the product window puts its workspace, below the menu bar.
  QWidget* ClientPanel;

 protected:
  // Whether Shift, Ctrl and Alt are all held (opening without the scripts).
  virtual bool SchemaBypassKeysHeld() const;
  // Shows the log-in dialog modally with the parameter lines; false on Cancel.
  virtual bool ShowLogInDialog(TStringList& params, bool administratorName);
  // Frees the connection and the rights module, keeping the last database.
  void CloseIbxDataModule();
  void FormStartupActionExecute() override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A new form of a registered class, owned by the caller; a name that is
  // not registered raises "Class … not found". Task forms, tool windows and
  // dialogs opened by class name are all made here.
  static std::unique_ptr<QDialog> NewFormOfClass(const std::string& className);
  // The window's colour map, which draws its lists and panels.
  const TQorSetControlColors& ColorMap() const { return *FColorMap; }

 private:
  void CreateActions();
  void CreateMenus();
  QAction* AddAction(const char* name, const QString& caption, const QString& hint, void (TQORMainForm::*run)());
  void ReadAppOptions();
  void CheckRights();
  void SchemaBeforeExecute(TQorIbxDataModule& connection);
  void SchemaAfterExecute(TQorIbxDataModule& connection);
  void SchemaAfterStatement(TQorIbxDataModule& connection);
  void SchemaAfterLoopIteration(TQorIbxDataModule& connection);
  void FinishSchemaUpdate();
  void RunOnFileNewScript();
  std::string ScriptFolderOrProgramFolder() const;
  std::string HelpFileName() const;
  // Creates the registered form of the class and shows it modally; without
  // such a class the feature is reported as not there yet.
  bool ShowRegisteredDialog(const std::string& className, const std::string& feature);

  std::unique_ptr<TQorIbxDataModule> FConnection;
  std::unique_ptr<TQorIbxAuthDataModule> FAuthModule;
  std::unique_ptr<TQorProgressForm> FSchemaProgress;
  std::unique_ptr<TQorSetControlColors> FColorMap;
  std::unique_ptr<TQORMainFormTaskContext> FTaskContext;
  TStringList FConnectionParams;
  std::string FSavedCaption;
  std::string FMinimumSecurityRight;
  int FMode = ModeView;
  bool FTipsOff = false;
  bool FTopicsChecked = false;
};
