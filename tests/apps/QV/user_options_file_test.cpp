// Where QV keeps a user's options once it has started: QV itself is run, in
// folders of its own, and ends as soon as its window is up.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/services/options/ini_file.h"
#include "support/foundation/services/temp_folder.h"

namespace {

TEST(QVUserOptionsFile, IsThisRevisionsOwnFileFromTheStartOnWithItsUpgradeScriptApplied) {
  TempFolder home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home / "config"));
  environment.insert("XDG_DATA_HOME", QString::fromStdString(home / "data"));
  environment.insert("XDG_STATE_HOME", QString::fromStdString(home / "state"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("QV_EXIT_AFTER_START", "1");
  QProcess qv;
  qv.setProcessEnvironment(environment);
  qv.start(QV_PROGRAM, {});
  ASSERT_TRUE(qv.waitForFinished(120000));
  EXPECT_EQ(qv.exitCode(), 0) << qv.readAllStandardError().toStdString();

  // One revision folder below the product's, holding the file.
  const std::filesystem::path product = home / "config/mavrel/QV";
  std::vector<std::filesystem::path> revisions;
  if (std::filesystem::is_directory(product))
    for (const auto& entry : std::filesystem::directory_iterator(product)) revisions.push_back(entry.path());
  ASSERT_EQ(revisions.size(), 1u);
  const std::string revisioned = (revisions[0] / "QV.ini").string();
  ASSERT_TRUE(std::filesystem::is_regular_file(revisioned));

  // The start's own write (the splash delay) lands there, and both User
  // files have had the "Usr" script.
  TIniFile user(revisioned);
  EXPECT_EQ(user.ReadString("Startup", "SplashScreenDelay", ""), "2500");
  EXPECT_GT(user.ReadInteger("INI Schema Manager", "HighestStatementNumber", 0), 0);
  TIniFile startUp(home / "config/mavrel/QV.INI");
  EXPECT_EQ(startUp.ReadString("Startup", "SplashScreenDelay", ""), "");
  EXPECT_GT(startUp.ReadInteger("INI Schema Manager", "HighestStatementNumber", 0), 0);
}

}  // namespace
