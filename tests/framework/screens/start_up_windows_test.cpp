/*
 * Checks what the user sees at program start: how long the splash window stays, what it displays,
 * and whether the welcome dialog appears. The delay and the welcome choice are kept in the shared
 * UserOptionsFile, which the fixture replaces with a file in a temporary folder for each test. The
 * tests write keys into it, call the start-up functions or open the form, then read the keys back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "foundation/services/files/program_info.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/splash_form.h"
#include "framework/screens/welcome_form.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/values/qor_sys_utils.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// A User option file of its own for each test.
class StartUpWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override { UserOptionsFile = std::make_unique<TMavrelIniFile>(Folder.File("user.ini"), "Usr"); }
  // Runs before Folder is destroyed, so the options file is let go while its folder still exists.
  void TearDown() override { UserOptionsFile.reset(); }

  db::testing::TempFolder Folder;
};

TEST_F(StartUpWindowsTest, EachStartShortensTheSplashDelayDownToOneSecond) {
  struct Case {
    int stored;  // -1: no key
    int expected;
  };
  // A stored 2500 drops to 2000. From 1200 the result stops at the floor of 1000, and a stored 800
  // is raised to it.
  const Case cases[] = {{-1, 2500}, {2500, 2000}, {1200, 1000}, {1000, 1000}, {800, 1000}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.stored);
    UserOptionsFile->EraseSection("Startup");
    if (test.stored >= 0) SetSplashDelay(test.stored);
    DecSplashDelay();
    EXPECT_EQ(GetSplashDelay(), test.expected);
    EXPECT_EQ(UserOptionsFile->ReadInteger("Startup", "SplashScreenDelay", 0), test.expected);
  }
}

TEST_F(StartUpWindowsTest, TheRestOfTheDelayRunsTheEventLoopAndALongStartWaitsNot) {
  bool ran = false;
  // This timer can fire only if the wait processes events; a plain sleep would leave ran false.
  QTimer::singleShot(10, [&] { ran = true; });
  QElapsedTimer clock;
  clock.start();
  WaitRestOfSplashDelay(0, 120);
  EXPECT_GE(clock.elapsed(), 115);
  EXPECT_TRUE(ran);
  clock.restart();
  // With 5000 already past and a delay of 1000 nothing is left to wait, so the call returns at
  // once.
  WaitRestOfSplashDelay(5000, 1000);
  EXPECT_LT(clock.elapsed(), 50);
}

TEST_F(StartUpWindowsTest, TheSplashShowsTheProductNameAndLegalNoticeAndClosesOnAKey) {
  SetProgramVersion("4.2.0.17", {{"ProductName", "Mavrel Tax Collection"}});
  TQorSplashForm splash;
  // Changed again before the labels are read, so the product name must have been taken while the
  // form was built.
  SetProgramVersion("0.0.0.0");
  splash.show();
  EXPECT_EQ(splash.findChild<QLabel*>("AppProductNameLabel")->text().toStdString(), "Mavrel Tax Collection");
  EXPECT_EQ(splash.findChild<QLabel*>("LegalNoticeLabel")->text().toStdString(), CopyrightTextIs());
  SaveScreenshot(&splash, "splash");
  QTest::keyClick(&splash, Qt::Key_Space);
  EXPECT_FALSE(splash.isVisible());
}

TEST_F(StartUpWindowsTest, TheOldWelcomeKeyMovesIntoTheStartupSection) {
  struct Case {
    const char* oldValue;  // nullptr: no old key
    bool otherKey;         // the old section holds another key
    bool expected;
  };
  // The old value is carried over and its key removed, but the old section goes only when no other
  // key is left in it. With no old key the welcome is shown.
  const Case cases[] = {{"0", false, false}, {"1", false, true}, {"0", true, false}, {nullptr, false, true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.oldValue ? test.oldValue : "none");
    UserOptionsFile->EraseSection("Startup");
    UserOptionsFile->EraseSection("Welcome");
    if (test.oldValue) UserOptionsFile->WriteString("Welcome", "ShowAtStartup", test.oldValue);
    if (test.otherKey) UserOptionsFile->WriteString("Welcome", "Other", "x");
    EXPECT_EQ(ShowWelcomeAtStartup(), test.expected);
    EXPECT_EQ(UserOptionsFile->ValueExists("Welcome", "ShowAtStartup"), false);
    EXPECT_EQ(UserOptionsFile->SectionExists("Welcome"), test.otherKey);
    if (test.oldValue) {
      // The default is the opposite of the expected value, so a key that was never written fails
      // the check.
      EXPECT_EQ(UserOptionsFile->ReadBool("Startup", "ShowWelcome", !test.expected), test.expected);
    }
  }
}

TEST_F(StartUpWindowsTest, TheWelcomeDialogShowsAndStoresTheStartUpChoice) {
  UserOptionsFile->WriteString("Welcome", "ShowAtStartup", "0");
  std::unique_ptr<QDialog> form = CreateFormOfClass("TQorWelcome3Form");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Welcome to " + QApplication::applicationDisplayName());
  auto* check = form->findChild<QCheckBox*>("ShowAtStartupCheckBox");
  ASSERT_NE(check, nullptr);
  EXPECT_FALSE(check->isChecked());
  check->click();
  // The click alone stores the choice; the dialog is neither shown nor closed before this.
  EXPECT_TRUE(UserOptionsFile->ReadBool("Startup", "ShowWelcome", false));
  EXPECT_TRUE(form->findChild<QRadioButton*>("CreateNewRadioButton")->text().startsWith("Create a new "));
  form->show();
  SaveScreenshot(form.get(), "welcome");
}

}  // namespace
