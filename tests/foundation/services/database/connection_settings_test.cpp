/*
 * Checks the settings around a database connection: where SQL trace output goes, how data folder
 * paths are completed, which structure versions are accepted and how connection parameters are
 * cleaned. The option tests write keys to ini files in a temporary folder and ask for the result
 * right after, so a change in the file has to show in the next call. The structure check reports
 * through a shared dialog service, which its test replaces and puts back.
 */
#include <gtest/gtest.h>

#include "foundation/services/database/data_folders.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/database/sql_trace_settings.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/ini_file.h"
#include "ground/db/database.h"
#include "support/foundation/services/temp_script_folder.h"

namespace {

TEST(SqlTraceSettingsTest, OutputTargetsAndCategories) {
  TTempScriptFolder folder;
  TIniFile user(folder / "user.ini");
  TSqlTraceSettings settings(user);
  EXPECT_FALSE(settings.EnableSQLTrace());
  EXPECT_EQ(settings.SQLTracePathFileName(), folder / "trace.txt");

  struct TCase {
    const char* SendOutputTo;
    bool ToFile;
    bool ToViewer;
  };
  // A missing key selects both targets, while FILE or TRACE selects just the one named. One
  // settings object serves all rows, so an answer kept from the row before would fail here.
  const TCase cases[] = {{nullptr, true, true}, {"FILE", true, false}, {"TRACE", false, true}};
  for (const auto& c : cases) {
    if (c.SendOutputTo)
      user.WriteString("InterbaseTrace", "SendOutputTo", c.SendOutputTo);
    else
      user.DeleteKey("InterbaseTrace", "SendOutputTo");
    EXPECT_EQ(settings.SendOutputtoFile(), c.ToFile) << (c.SendOutputTo ? c.SendOutputTo : "missing");
    EXPECT_EQ(settings.SendOutputtoTraceWindow(), c.ToViewer) << (c.SendOutputTo ? c.SendOutputTo : "missing");
  }
  settings.SetSendOutputtoTraceFlag();
  EXPECT_EQ(user.ReadString("InterbaseTrace", "SendOutputTo", ""), "TRACE");

  EXPECT_EQ(settings.TraceCategories(), db::NoTrace);
  settings.SetAllSQLFlag(true);
  settings.SetServerErrorsFlag(true);
  EXPECT_EQ(settings.TraceCategories(), db::TraceFlag::Statement | db::TraceFlag::Error);
  EXPECT_TRUE(user.ReadBool("InterbaseTrace", "AllSQL", false));
}

TEST(DataFoldersTest, ConfiguredFoldersEndInOneSeparator) {
  TTempScriptFolder folder;
  TIniFile app(folder / "app.ini");
  EXPECT_EQ(IBDataPath(app), DefaultDataPath());
  EXPECT_EQ(DefaultDataPath().back(), '/');
  struct TCase {
    const char* Configured;
    const char* Expected;
  };
  // A separator is added where the path lacks one: /srv/tax gains a slash. A path that already
  // ends in a slash or a backslash stays as it is.
  const TCase cases[] = {
      {"/srv/tax", "/srv/tax/"}, {"/srv/tax/", "/srv/tax/"}, {"\\\\server\\data\\", "\\\\server\\data\\"}};
  for (const auto& c : cases) {
    app.WriteString("QorIbxDM", "IBDataPath", c.Configured);
    app.WriteString("QorIbxDM", "UNCDataPath", c.Configured);
    EXPECT_EQ(IBDataPath(app), c.Expected);
    EXPECT_EQ(UNCDataPath(app), c.Expected);
  }
}

TEST(OdsCheckTest, OldStructureRaisesOrWarns) {
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  EXPECT_NO_THROW(CheckODSMajorVersion(12, true));
  EXPECT_NO_THROW(CheckODSMajorVersion(11, true));
  // With true, version 10 raises and shows no dialog; with false, the same version gives a warning
  // and the call returns. Version 11 still passes.
  EXPECT_THROW(CheckODSMajorVersion(10, true), std::runtime_error);
  EXPECT_TRUE(dialogs.Messages().empty());

  dialogs.QueueMessageAnswer(mrOk);
  CheckODSMajorVersion(10, false);
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].DialogType, mtWarning);
  EXPECT_NE(dialogs.Messages()[0].Message.find("backup and restore"), std::string::npos);
  // The scripted service is a local object, so the earlier one has to be back before it goes out
  // of scope.
  SetDialogService(previous);
}

TEST(ConnectionParamsTest, PasswordKeepsItsBlanksWhileNamesAreTrimmed) {
  TTempScriptFolder folder;
  TIniFile appOptions(folder / "app.ini");
  TIniFile userOptions(folder / "user.ini");
  TQorIbxDataModule module(appOptions, userOptions);
  // The folder does not exist, so Open fails, yet the parameters have reached the database by then
  // and can be read back.
  TStringList params({"USERNAME= clerk ", "PASSWORD= Se Cret ", "ROLE=", "DATABASENAME=/nonexistent/folder/tax.fdb"});
  EXPECT_ANY_THROW(module.Open(params));
  EXPECT_EQ(module.IBDatabase().Param("user_name"), "clerk");
  EXPECT_EQ(module.IBDatabase().Param("password"), " Se Cret ");
  EXPECT_EQ(module.IBDatabase().Param("sql_role_name"), "");
}

}  // namespace
