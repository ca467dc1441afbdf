#pragma once

#include <string>

#include "ground/values/string_list.h"

// What the main window needs of the dialogs it finds by registered class
// name, so that it does not depend on the library that holds them.

// The log-in dialog ("TQorIbxConnectForm").
class IQorConnectDialog {
 public:
  virtual ~IQorConnectDialog() = default;
  // The user-name box starts with the administrator's name.
  virtual void SetAdministratorLogIn(bool value) = 0;
  // Shows the dialog modally; Params is cleared and, on OK, filled with the
  // connection parameter lines. Answers whether it closed with OK.
  virtual bool ShowForm(TStringList& params) = 0;
};

// The new-database wizard ([General] FileNewFormClass).
class IQorNewDatabaseWizard {
 public:
  virtual ~IQorNewDatabaseWizard() = default;
  // Starts with the choice of creating a new database.
  virtual void SelectCreateNew() = 0;
  // After OK: creates the database and fills Params for opening it; answers
  // whether it did.
  virtual bool OpenData(TStringList& params) = 0;
  // After the new database was opened and brought up to date: writes the
  // users, their groups, the server accounts and the grants.
  virtual void SaveUsers() = 0;
  // After a step of OpenData or SaveUsers failed, with the database closed:
  // takes away what the run made (the new database and its alias), so that
  // the wizard may be shown again with everything typed.
  virtual void UndoCreate() {}
};

// The SQL-script runner ("TQorRunSQLScriptForm").
class IQorRunSQLScriptWizard {
 public:
  virtual ~IQorRunSQLScriptWizard() = default;
  // Shows the wizard modally; the run is recorded before it answers. Answers
  // whether it closed with OK; Restore tells whether the database is to be
  // restored from the backup made before the run, UpdateCheck whether the
  // program is to look for an update next.
  virtual bool ShowRunSQLScriptForm(bool& restore, bool& updateCheck) = 0;
};

// The log-in dialog's registered class name.
inline constexpr const char* ConnectDialogClassName = "TQorIbxConnectForm";
// The SQL-script runner's registered class name.
inline constexpr const char* RunSQLScriptClassName = "TQorRunSQLScriptForm";

// The update finder with its status window ("TQORPatchStatusForm").
class IQorUpdateFinder {
 public:
  virtual ~IQorUpdateFinder() = default;
  // Shows the window and checks the updates server; answers the verified
  // patch downloaded, or empty text. Refusals and cancels raise EAbort.
  virtual std::string CheckForPatchHTTP() = 0;
  // Copies the verified patch into the suite's updates folder; answers the copy.
  virtual std::string SavePatchFile(const std::string& patchFileName) = 0;
};

// The update finder's registered class name.
inline constexpr const char* UpdateFinderClassName = "TQORPatchStatusForm";
