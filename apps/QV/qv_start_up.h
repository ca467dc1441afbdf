#pragma once

#include <functional>
#include <memory>
#include <string>

class TQORBREditForm;
class TQORExceptionDialogForm;
class TQVMainFormExceptionHandler;
class TQorStrHolderDataModule;
class TQtDialogService;
class TQVMainForm;
class TUserOptionalMessageStore;

// QV's start-up sequence, its message loop and its end; answers the exit code.
int RunQv(int argc, char* argv[]);

// The steps of QV's start, taken by RunQv and by whatever else must start QV
// as it starts (its start-up benchmark).

// Before the application object: the program's name and version, the log and
// the one tax storage of the process.
void StartQvProcess(int argc, char* argv[]);

// With the application object made: the program's dialogs, report services,
// option files and log file; then, step by step, the metadata services, the
// long-lived objects made under the splash and the main window shown. The
// end of the object ends them all, the storage unit last.
class TQvStartUp {
 public:
  using MainWindowFactory = std::function<std::unique_ptr<TQVMainForm>()>;

  TQvStartUp();
  ~TQvStartUp();
  TQvStartUp(const TQvStartUp&) = delete;
  TQvStartUp& operator=(const TQvStartUp&) = delete;

  // The metadata services on the last selected server; false when an update
  // of the program started instead, which replaces its files: no window is
  // shown then.
  bool StartServices();
  // The splash shows while the long-lived objects are made, the main window
  // by the factory, and at least for the stored delay, which shortens with
  // each start.
  void CreateUnderSplash(const MainWindowFactory& newMainWindow);
  // The main window made under the splash, shown as the program's window with
  // its error handler; the option files' messages follow.
  TQVMainForm& ShowMainWindow();

 private:
  TQtDialogService& FDialogs;
  std::string FOptionErrors;
  std::unique_ptr<TUserOptionalMessageStore> FOptionalMessages;
  // The objects that live from the end of the splash to the end of the program.
  std::unique_ptr<TQorStrHolderDataModule> FStrHolder;
  std::unique_ptr<TQVMainForm> FMainWindow;
  std::unique_ptr<TQORBREditForm> FBREditForm;
  std::unique_ptr<TQORExceptionDialogForm> FExceptionDialog;
  std::unique_ptr<TQVMainFormExceptionHandler> FErrors;
};
