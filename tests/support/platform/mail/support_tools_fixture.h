#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <cerrno>
#include <string>
#include <vector>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/option_files.h"
#include "platform/mail/mail_hand_off.h"
#include "support/foundation/services/temp_folder.h"

// The support tools over a program sandbox: App and User option files and a
// log file and temporary folder of their own, the scripted dialogs, and the mail hand-off's links
// and started programs recorded instead of reaching the desktop. The mail
// program "starts" unless MailProgramMissing is set.
class SupportToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousOpener = SetMailLinkOpener([this](const std::string& link) { Links.push_back(link); });
    FPreviousStarter = SetMailProgramStarter([this](const std::vector<std::string>& arguments) {
      Started.push_back(arguments);
      return MailProgramMissing && arguments[0] == "xdg-email" ? ENOENT : 0;
    });
    AppOptionsFile = std::make_unique<TMavrelIniFile>(Sandbox.Root() / "QV.INI", "App");
    UserOptionsFile = std::make_unique<TMavrelIniFile>(Sandbox.Root() / "QV-user.INI", "Usr");
    FPreviousLog = LogFileName;
    LogFileName = Sandbox.Root() / "QV.log";
  }
  void TearDown() override {
    LogFileName = FPreviousLog;
    UserOptionsFile.reset();
    AppOptionsFile.reset();
    SetMailProgramStarter(FPreviousStarter);
    SetMailLinkOpener(FPreviousOpener);
    SetDialogService(FPreviousDialogs);
  }

  // Saves the widget as "<name>.png" in "screenshots" beside the test program.
  static void SaveScreenshot(QWidget* widget, const char* name) {
    const QDir folder(QCoreApplication::applicationDirPath() + "/screenshots");
    folder.mkpath(".");
    EXPECT_TRUE(widget->grab().save(folder.absoluteFilePath(QString(name) + ".png")));
  }

  ProgramSandbox Sandbox;
  // The temporary folder, where drafts go.
  TempFolder Temp;
  ScopedEnvironment TempDir{"TMPDIR", Temp.Path()};
  TScriptedDialogService Dialogs;
  std::vector<std::string> Links;
  std::vector<std::vector<std::string>> Started;
  bool MailProgramMissing = false;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TMailLinkOpener FPreviousOpener;
  TMailProgramStarter FPreviousStarter;
  std::string FPreviousLog;
};
