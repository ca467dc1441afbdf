#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <cerrno>
#include <filesystem>

#include "foundation/dialogs/scripted_dialog_service.h"
#include "foundation/files/temp_folder.h"
#include "foundation/options/mavrel_ini_file.h"
#include "foundation/values/qor_strings_scrambler.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/ui/forms/form_classes.h"
#include "platform/ui/framework/exception_handlers.h"
#include "reportframework/core/report_email_settings.h"
#include "reportframework/core/report_mail.h"
#include "reportframework/ui/report_email_panel.h"
#include "ui_test_support.h"

namespace {

// The user's folders, option file and temporary folder in a sandbox; the
// mail program and the desktop opener recorded.
class ReportMailTest : public ScriptedDialogsTest {
 protected:
  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    FPreviousStarter = SetMailProgramStarter([this](const std::vector<std::string>& arguments) {
      Started.push_back(arguments);
      return MailProgramMissing && arguments[0] == "xdg-email" ? ENOENT : 0;
    });
    FPreviousHandler = SetApplicationExceptionHandler([this](const std::exception& e) { Errors.push_back(e.what()); });
  }
  void TearDown() override {
    SetApplicationExceptionHandler(FPreviousHandler);
    SetMailProgramStarter(FPreviousStarter);
    ScriptedDialogsTest::TearDown();
  }
  std::string StoredOptions() const { return ReadTextFile(Root / "user.ini"); }

  TempFolder Root;
  ScopedEnvironment Config{"XDG_CONFIG_HOME", Root / "config"};
  ScopedEnvironment Temp{"TMPDIR", Root.Path()};
  TMavrelIniFile Options{Root / "user.ini", "Usr"};
  std::vector<std::vector<std::string>> Started;
  std::vector<std::string> Errors;
  bool MailProgramMissing = false;

 private:
  TMailProgramStarter FPreviousStarter;
  TQorExceptionHandler FPreviousHandler;
};

TEST_F(ReportMailTest, TheSettingsAreCheckedBeforeTheyAreKept) {
  const struct {
    const char* server;
    int port;
    const char* first;
    const char* repeat;
    std::vector<std::string> messages;
  } cases[] = {
      {"mail.example.test", 0, "", "", {"You must enter a port number other than zero."}},
      {"", 0, "", "", {}},
      {"mail.example.test", 465, "a", "b",
       {"The passwords for the smtp server do not match, please retype passwords."}},
      {"mail|example", 465, "", "", {"The server name and the user account may not hold \"|\", \"=\" or a line break."}},
  };
  for (const auto& c : cases) {
    TQorPrefsReportEmailExec settings(Options, false);
    settings.ServerName = c.server;
    settings.PortNumber = c.port;
    settings.PasswordFirst = c.first;
    settings.PasswordRepeat = c.repeat;
    TStringList messages;
    settings.ValidateData(messages);
    std::vector<std::string> lines;
    for (int i = 0; i < messages.Count(); ++i) lines.push_back(messages[i]);
    EXPECT_EQ(lines, c.messages) << c.server << " " << c.port;
  }
}

TEST_F(ReportMailTest, ThePasswordIsKeptInAPrivateFileNeverInTheOptions) {
  TQorPrefsReportEmailExec settings(Options, false);
  settings.ServerName = "mail.example.test";
  settings.UserAccount = "clerk@example.test";
  settings.PortNumber = 465;
  settings.Password = "S3cret pass";
  settings.SaveData();
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "Password", "-"), "");
  EXPECT_EQ(StoredOptions().find("S3cret"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(TQorPrefsReportEmailExec::PasswordFileName().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(TQorPrefsReportEmailExec(Options, true).Password, "S3cret pass");

  // A scrambled password of the old kind is moved once and erased.
  Options.WriteString(ReportEmailSection, "Username", "other@example.test");
  Options.WriteString(ReportEmailSection, "Password", EncryptString("old one"));
  TQorPrefsReportEmailExec moved(Options, true);
  EXPECT_EQ(moved.Password, "old one");
  EXPECT_EQ(moved.PasswordFirst, "old one");
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "Password", "-"), "");
  EXPECT_EQ(TQorPrefsReportEmailExec(Options, true).Password, "old one");
  EXPECT_EQ(ReadTextFile(TQorPrefsReportEmailExec::PasswordFileName()).find(EncryptString("old one")),
            std::string::npos);
}

TEST_F(ReportMailTest, ThePanelRefusesBadSettingsAndTellsOfAChangedServer) {
  TQorPrefsReportEmailForm form;
  TQorPrefsReportEmailFrame& frame = *form.frameReportEmail;
  frame.Settings() = TQorPrefsReportEmailExec(Options, false);
  frame.LoadData();
  frame.edtSmtpServer->setText("mail.example.test");
  EXPECT_FALSE(form.ValidateUpdates());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("You must enter a port number other than zero."), std::string::npos);

  frame.edtPortNumberInt->setValue(465);
  frame.edtSmtpUser->setText("clerk@example.test");
  frame.edtSmtpPassword1->setText("pw");
  frame.edtSmtpPassword2->setText("pw");
  frame.ckbCCToSelf->setChecked(true);
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_TRUE(form.ValidateUpdates());
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "Changing the SMTP Outgoing Server Name will require you to close the application and reopen it.");
  form.ApplyUpdates();
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "HostServer", ""), "mail.example.test");
  EXPECT_TRUE(Options.ReadBool(ReportEmailSection, "CCToSelf", false));
  EXPECT_EQ(StoredOptions().find("pw\n"), std::string::npos);
  form.resize(460, 360);
  form.show();
  SaveScreenshot(&form, "report_email_settings_panel");

  // Not offered without an open database.
  InstallReportEmailPanel();
  EXPECT_FALSE(FormClassPermits("TQorPrefsReportEmailForm"));
  UnregisterFormClass("TQorPrefsReportEmailForm");
}

constexpr const char* ReceiptTemplate = R"(object Receipt: Report
  ArchiveFileName = 'Receipt Form&Counter'
  object Title: TitleBand
    Height = 0.5
    object Heading: Label
      Caption = 'Tax Receipt'
      Bounds = [0, 0, 2, 0.3]
    end
  end
end
)";

TEST_F(ReportMailTest, WithoutAServerTheReportGoesToTheMailProgramAsPdf) {
  const std::string templateFile = Root / "Receipt1.rtm";
  WriteTextFile(templateFile, ReceiptTemplate);
  auto model = report::ReportModel::loadText(ReceiptTemplate, templateFile);
  report::PipelineSet pipelines;
  report::FunctionRegistry functions;
  report::AddBuiltinFunctions(functions);
  const report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  report::ReportRun run(*model, pipelines, functions, devices, {});

  EmailReportRunFromPreview(run, templateFile);
  EXPECT_TRUE(Dialogs.Messages().empty()) << "no confirmation";
  ASSERT_EQ(Started.size(), 1u);
  const std::vector<std::string>& mail = Started[0];
  ASSERT_EQ(mail.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(mail.begin(), mail.begin() + 6),
            (std::vector<std::string>{"xdg-email", "--subject", "Receipt Form", "--body",
                                      "The report is attached to this email.", "--attach"}));
  EXPECT_TRUE(mail[6].ends_with("/Receipt1.pdf"));
  EXPECT_EQ(ReadTextFile(mail[6]).substr(0, 4), "%PDF");

  // Without the mail program the saved file is shown and the error says why.
  MailProgramMissing = true;
  Dialogs.QueueMessageAnswer(mrOk);
  EmailReportRunFromPreview(run, templateFile);
  ASSERT_EQ(Started.size(), 3u);
  EXPECT_EQ(Started[2][0], "xdg-open");
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find("could not be started"), std::string::npos);
  EXPECT_NE(Dialogs.Messages()[0].Message.find(Started[2][1]), std::string::npos);
}

}  // namespace
