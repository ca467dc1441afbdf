/*
 * Shows the about box and checks its labels, its links, its system-information button and the
 * commands that open it and two related forms. The fixture supplies the application names and
 * version values that the labels are compared with. Clicked links are read from the Links list and
 * message boxes from the scripted dialogs, whose answers have to be queued before the click that
 * brings them up. Programs started by the button are recognised by the file they leave behind.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "admin/screens/about_form.h"
#include "admin/screens/log_form.h"
#include "admin/screens/tip_of_the_day_form.h"
#include "support/platform/mail/support_tools_fixture.h"

namespace {

class AboutFormTest : public SupportToolsTest {
 protected:
  void SetUp() override {
    SupportToolsTest::SetUp();
    // Both names belong to the whole process, so they are kept here before being replaced; without
    // TearDown putting them back, later tests in the same run would see these values.
    FPreviousName = QApplication::applicationName();
    FPreviousTitle = QApplication::applicationDisplayName();
    QApplication::setApplicationName("QV");
    QApplication::setApplicationDisplayName("Tax Collection");
    SetProgramVersion("1.0.14.200", {{"ProductName", "QV Property Tax Collection"},
                                     {"CompanyName", "Mavrel Software"},
                                     {"CompanyAddress", "100 Main Street"},
                                     {"CompanyCityStateZip", "Lansing, MI 48933"},
                                     {"CompanyPhone", "(517) 555-0100"},
                                     {"CompanyFax", "(517) 555-0101"},
                                     {"CompanyMailto", "support@mavrel.invalid"},
                                     {"CompanyWebsite", "https://mavrel.invalid/"}});
  }
  void TearDown() override {
    QApplication::setApplicationName(FPreviousName);
    QApplication::setApplicationDisplayName(FPreviousTitle);
    SupportToolsTest::TearDown();
  }

 private:
  QString FPreviousName;
  QString FPreviousTitle;
};

TEST_F(AboutFormTest, TheBoxShowsTheProgramsVersionValuesAndBuild) {
  TQorAboutForm form;
  // The caption carries the application title, not the short program name.
  EXPECT_EQ(form.windowTitle(), "About Tax Collection");
  EXPECT_EQ(form.AppProductNameLabel->text(), "QV Property Tax Collection");
  EXPECT_EQ(form.AppBuildLabel->text(), "Build 1.0.14.200");
  EXPECT_EQ(form.CompanyCityStateZipLabel->text(), "Lansing, MI 48933");
  EXPECT_EQ(form.CompanyPhoneLabel->text(), "(517) 555-0100");
  EXPECT_FALSE(form.AppLegalCopyrightLabel->text().isEmpty());
  // The percentage depends on the machine, so the pattern fixes the wording and allows one to
  // three digits.
  EXPECT_TRUE(form.UserResourceLabel->text().contains(QRegularExpression("^Free User Resources: \\d{1,3}%$")))
      << form.UserResourceLabel->text().toStdString();
  EXPECT_TRUE(form.GDIResourceLabel->text().contains(QRegularExpression("^Free GDI Resources: \\d{1,3}%$")))
      << form.GDIResourceLabel->text().toStdString();
  EXPECT_EQ(form.ResourceTimer->interval(), 1000);
  EXPECT_TRUE(form.ResourceTimer->isActive());
  form.show();
  SaveScreenshot(&form, "about_form");

  QTest::mouseClick(form.CompanyMailtoLabel, Qt::LeftButton);
  QTest::mouseClick(form.CompanyWebSiteLabel, Qt::LeftButton);
  // Links gather in the order of the clicks: the mail link first, then the web address unchanged.
  EXPECT_EQ(Links, (std::vector<std::string>{MailToLink("support@mavrel.invalid", "", "", "", ""),
                                             "https://mavrel.invalid/"}));
}

// The name of the dialog the call showed modally; the dialog is closed at once.
std::string ShownModally(void (*show)()) {
  std::string shown;
  // The timer is set before show() is called because a modal dialog keeps show() from returning.
  // It fires inside the dialog's own event loop, notes the name and rejects the dialog, which lets
  // show() return. If no dialog is modal at that moment, the name stays empty and the caller's
  // comparison fails.
  QTimer::singleShot(0, [&shown] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      shown = dialog->objectName().toStdString();
      dialog->reject();
    }
  });
  show();
  return shown;
}

TEST_F(AboutFormTest, TheHelpAndLogCommandsShowTheirFormsModally) {
  EXPECT_EQ(ShownModally(ShowAboutForm), "TQorAboutForm");
  EXPECT_EQ(ShownModally(ShowQorLogForm), "TQorLogForm");
  EXPECT_EQ(ShownModally(ShowQorTipOfTheDay), "TQorTipOfTheDayForm");
}

TEST_F(AboutFormTest, OnlyAPlainAddressOrWebAddressIsOpened) {
  // A plus sign or a dot in the name part is accepted. Anything that would add recipients or
  // fields to a mail link is not: a query, an ampersand or a second address after a comma.
  const std::pair<const char*, bool> addresses[] = {{"support@mavrel.invalid", true},
                                                    {"first.last+tax@mail.example.test", true},
                                                    {"support@mavrel.invalid?cc=x@y.z", false},
                                                    {"a@b.c,d@e.f", false},
                                                    {"support@mavrel.invalid&body=x", false},
                                                    {"not an address", false},
                                                    {"", false}};
  for (const auto& [address, plain] : addresses) EXPECT_EQ(IsSingleMailAddress(address), plain) << address;
  TQorAboutForm form;
  form.CompanyMailtoLabel->setText("support@mavrel.invalid?bcc=all@example.test");
  form.CompanyWebSiteLabel->setText("file:///etc/passwd");
  // The handlers are called directly on labels with altered text, so the check has to happen at
  // the click and not when the labels are filled.
  form.CompanyMailtoLabelClick();
  form.CompanyWebSiteLabelClick();
  EXPECT_TRUE(Links.empty());
}

TEST_F(AboutFormTest, SystemInfoStartsTheFirstInstalledProgramOrSaysItIsUnavailable) {
  struct Case {
    std::vector<std::string> Installed;
    std::string Started;  // empty: none, the message instead
  };
  // With two programs installed the first case expects kinfocenter, although it is listed second:
  // the form's own order of preference decides. In the third case neither hardinfo.old nor
  // msinfo32 counts as a match, so the message appears as if nothing were installed.
  const Case cases[] = {
      {{"gnome-system-monitor", "kinfocenter"}, "kinfocenter"},
      {{"xfce4-taskmanager"}, "xfce4-taskmanager"},
      {{"hardinfo.old", "msinfo32"}, ""},
      {{}, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Started);
    TempFolder programs;
    std::vector<std::string> records;
    for (const std::string& name : test.Installed) records.push_back(WriteRecordingProgram(programs, name));
    // PATH holds this folder alone, so a program really installed on the machine cannot be found
    // and change the outcome.
    const ScopedEnvironment path("PATH", programs.Path());
    // The list of messages keeps growing from case to case, so the count before the click is what
    // later counts are compared with.
    const size_t messages = Dialogs.Messages().size();
    if (test.Started.empty()) Dialogs.QueueMessageAnswer(mrOk);
    TQorAboutForm form;
    EXPECT_EQ(form.SystemInfoButton->text(), "&System Info");
    QTest::mouseClick(form.SystemInfoButton, Qt::LeftButton);
    if (test.Started.empty()) {
      ASSERT_EQ(Dialogs.Messages().size(), messages + 1);
      EXPECT_EQ(Dialogs.Messages().back().Message, "System Information Is Unavailable At This Time");
      EXPECT_EQ(Dialogs.Messages().back().DialogType, mtInformation);
      continue;
    }
    EXPECT_EQ(Dialogs.Messages().size(), messages);
    // The program runs as a process of its own, so its file may appear some time after the click.
    // Once it is there, the loop below checks that no other installed program left one.
    EXPECT_TRUE(WaitForFile(programs / (test.Started + ".ran")));
    for (const std::string& record : records)
      EXPECT_EQ(std::filesystem::exists(record), record == programs / (test.Started + ".ran")) << record;
  }
}

}  // namespace
