#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/qor_main_form.h"
#include "ground/values/string_list.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/foundation/services/temp_script_folder.h"

namespace db {
class Database;
}

// The framework's main window, as the suite's programs set it up, with the
// log-in dialog replaced by a queue of answers: each answer is the parameter
// list the dialog fills (an empty one is Cancel).
class TScriptedMainWindow : public TQORMainForm {
 public:
  TScriptedMainWindow();
  void SaveBeforeToolWindowOpen() override {}
  void ReloadAfterToolWindowUpdate(int) override {}

  std::deque<TStringList> LogIns;
  // The administrator-name flag of each log-in dialog shown.
  std::vector<bool> LogInAdministratorNames;
  bool BypassKeys = false;

 protected:
  bool ShowLogInDialog(TStringList& params, bool administratorName) override;
  bool SchemaBypassKeysHeld() const override { return BypassKeys; }
};

// A tax database copied from the template, an App option file whose root
// schema is a few scripts of the test's own folder, and the metadata services
// on the local server, with scripted dialogs.
class MainFormTest : public MetadataTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The log-in lines of a user on the test's database.
  TStringList LogIn(const std::string& user) const;
  // Lists the test root schema's scripts: each inserts one row into RAN.
  void GivenScripts(int count);
  // Makes the database one script behind.
  void GivenOutdatedDatabase();
  // Adds a user to the security tables, in a group when one is given.
  void GivenUser(const std::string& user, const std::string& group) const;
  std::vector<std::string> Column(const std::string& sql) const;
  void Execute(const std::vector<std::string>& statements) const;
  // Runs change on a connection of its own to the test database.
  void OnTestDatabase(const std::function<void(db::Database&)>& change) const;
  // The messages shown since the database was made outdated.
  std::vector<std::string> NewMessages() const;
  // Lets queued events run.
  static void ProcessEvents();

  TScriptedDialogService Dialogs;
  TTempScriptFolder Scripts;
  std::string DatabasePath;
  std::unique_ptr<TScriptedMainWindow> Window;
  std::vector<std::string> HandledErrors;
  std::size_t FirstMessage = 0;

 private:
  IDialogService* FPreviousDialogs = nullptr;
};
