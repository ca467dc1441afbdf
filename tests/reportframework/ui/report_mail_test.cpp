/*
 * Follows an emailed report from its stored settings to the command line of the mail program. The
 * fixture swaps the process starter and the application exception handler for recorders, so no
 * program is started and the tests read the results from `Started`, `Errors` and the scripted
 * dialogs. Settings are validated and saved directly, then through the panel. The dialog is then
 * tried alone, and last a real report run goes through dialog, PDF file and hand-off.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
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
#include "reportframework/ui/report_email_dialog.h"
#include "reportframework/ui/report_email_panel.h"
#include "ui_test_support.h"

namespace {

// The user's folders, option file and temporary folder in a sandbox; the
// mail program and the desktop opener recorded.
class ReportMailTest : public ScriptedDialogsTest {
 protected:
  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    // Every command is recorded before it is answered, so a start that fails is counted in
    // `Started` too. The answer is an errno value: with `MailProgramMissing` set, xdg-email gives
    // ENOENT while xdg-open still gives 0, which lets the fallback be observed.
    FPreviousStarter = SetMailProgramStarter([this](const std::vector<std::string>& arguments) {
      Started.push_back(arguments);
      return MailProgramMissing && arguments[0] == "xdg-email" ? ENOENT : 0;
    });
    FPreviousHandler = SetApplicationExceptionHandler([this](const std::exception& e) { Errors.push_back(e.what()); });
  }
  void TearDown() override {
    // Both replacements capture `this`, so the previous ones must be back before the fixture is
    // destroyed.
    SetApplicationExceptionHandler(FPreviousHandler);
    SetMailProgramStarter(FPreviousStarter);
    ScriptedDialogsTest::TearDown();
  }
  std::string StoredOptions() const { return ReadTextFile(Root / "user.ini"); }

  // Declared before the members whose paths are built from it. Members are destroyed in reverse
  // order, so the folder also outlives the environment settings and the option file object.
  TempFolder Root;
  ScopedEnvironment Config{"XDG_CONFIG_HOME", Root / "config"};
  ScopedEnvironment Temp{"TMPDIR", Root.Path()};
  TMavrelIniFile Options{Root / "user.ini", "Usr"};
  // One entry per start, with the program name at index 0 and its arguments after it.
  std::vector<std::vector<std::string>> Started;
  std::vector<std::string> Errors;
  bool MailProgramMissing = false;

 private:
  TMailProgramStarter FPreviousStarter;
  TQorExceptionHandler FPreviousHandler;
};

// The first two cases differ only in the server: port 0 is refused once a server is named, but an
// empty server with port 0 gives no message. Complaints are collected in a list instead of thrown.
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
    // Comparing the whole list makes an additional message fail a case just as a missing one does.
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
  // The default "-" differs from the expected empty text, so falling back to the default would
  // fail here.
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "Password", "-"), "");
  EXPECT_EQ(StoredOptions().find("S3cret"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(TQorPrefsReportEmailExec::PasswordFileName().c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type. 0600 means read and write for the
  // owner and nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Built with `true`, the settings load what is stored. The options hold an empty password by
  // now, so this text can only come from the private file.
  EXPECT_EQ(TQorPrefsReportEmailExec(Options, true).Password, "S3cret pass");

  // A scrambled password of the old kind is moved once and erased.
  Options.WriteString(ReportEmailSection, "Username", "other@example.test");
  // The file still holds "S3cret pass" at this point. The old entry in the options must win over
  // it, as the next expectations show, and then replace it.
  Options.WriteString(ReportEmailSection, "Password", EncryptString("old one"));
  TQorPrefsReportEmailExec moved(Options, true);
  EXPECT_EQ(moved.Password, "old one");
  EXPECT_EQ(moved.PasswordFirst, "old one");
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "Password", "-"), "");
  // A second load finds the option entry empty and still gets "old one", which proves that the
  // move reached the file.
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
  // A refusal shows in two ways: the call returns false, and the text arrives at the application
  // exception handler instead of in a scripted message dialog.
  EXPECT_FALSE(form.ValidateUpdates());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("You must enter a port number other than zero."), std::string::npos);

  frame.edtPortNumberInt->setValue(465);
  frame.edtSmtpUser->setText("clerk@example.test");
  frame.edtSmtpPassword1->setText("pw");
  frame.edtSmtpPassword2->setText("pw");
  frame.ckbCCToSelf->setChecked(true);
  // The answer must be queued first, because the message about the server opens inside
  // `ValidateUpdates`.
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_TRUE(form.ValidateUpdates());
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "Changing the SMTP Outgoing Server Name will require you to close the application and reopen it.");
  form.ApplyUpdates();
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "HostServer", ""), "mail.example.test");
  EXPECT_TRUE(Options.ReadBool(ReportEmailSection, "CCToSelf", false));
  // The line break ties the search to a value ending in "pw", since the two letters alone could
  // occur inside other text.
  EXPECT_EQ(StoredOptions().find("pw\n"), std::string::npos);
  form.resize(460, 360);
  form.show();
  SaveScreenshot(&form, "report_email_settings_panel");

  // Not offered without an open database.
  InstallReportMail();
  EXPECT_FALSE(FormClassPermits("TQorPrefsReportEmailForm"));
  // `TearDown` does not undo what `InstallReportMail` set up, so the test removes it itself to
  // keep it from later tests.
  UnregisterFormClass("TQorPrefsReportEmailForm");
  SetReportEmailDialog(nullptr);
}

TEST_F(ReportMailTest, TheEmailDialogRefusesAMailWithoutRecipientOrFileAndPreselectsPdf) {
  // PDF stands second on purpose: a combo box left on its first entry would fail the preselection
  // check below.
  const std::vector<std::string> formats{"Comma Separated Values", report::PdfDeviceName, "Text File"};
  TQorEmailDialogForm dialog(formats);
  TReportEmailMessage message;
  message.Subject = "Receipt Form";
  message.Body = "The report is attached to this email.";
  message.FileName = "/tmp/Receipt1.pdf";
  message.Format = "PDF";
  dialog.SetEmailSettings(message);
  EXPECT_EQ(dialog.cbFileType->currentText().toStdString(), report::PdfDeviceName);
  // `isVisibleTo` answers as if the dialog were on screen, so it works before `show` and, further
  // down, after the dialog has closed.
  EXPECT_TRUE(dialog.pnlAdvanced->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.edtBCC->isVisibleTo(&dialog));
  dialog.show();
  SaveScreenshot(&dialog, "report_email_dialog");

  const struct {
    const char* to;
    const char* fileName;
    const char* error;  // empty: sent
  } cases[] = {{"", "/tmp/Receipt1.pdf", "At least one recipient required."},
               {"clerk@example.test", " ", "Please choose a file name."},
               {"clerk@example.test", "/tmp/Receipt1.pdf", ""}};
  // The order matters: the refused cases leave the dialog open for the next one, and the accepted
  // case closes it, so it comes last.
  for (const auto& c : cases) {
    dialog.edtTo->setText(c.to);
    dialog.edtFileName->setText(c.fileName);
    const size_t before = Dialogs.Messages().size();
    if (*c.error) Dialogs.QueueMessageAnswer(mrOk);
    dialog.actSend->trigger();
    if (*c.error) {
      // Messages add up over the cases, so the count is compared with the one taken just before
      // the trigger.
      ASSERT_EQ(Dialogs.Messages().size(), before + 1) << c.error;
      EXPECT_EQ(Dialogs.Messages().back().Message, c.error);
      EXPECT_EQ(Dialogs.Messages().back().Caption, "Email Error");
      EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    } else {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
  }
  dialog.actBCC->trigger();
  EXPECT_TRUE(dialog.edtBCC->isVisibleTo(&dialog));
}

// The archive name yields the mail's subject: "Receipt Form&Counter" becomes "Receipt Form",
// without the part from the ampersand on.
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
  const TReportEmailDialog previous = SetReportEmailDialog(ShowReportEmailDialog);
  // Arms a callback for the next modal dialog only. It must be called before each run, because the
  // run blocks inside the dialog until the callback has pressed Send.
  const auto sendTo = [](const char* to) {
    OnNextModal([to](QWidget* dialog) {
      auto* email = dynamic_cast<TQorEmailDialogForm*>(dialog);
      ASSERT_NE(email, nullptr);
      EXPECT_EQ(email->edtSubject->text(), "Receipt Form");
      email->edtTo->setText(to);
      email->actSend->trigger();
    });
  };

  sendTo("a@example.test, b@example.test");
  EmailReportRunFromPreview(run, templateFile);
  EXPECT_TRUE(Dialogs.Messages().empty()) << "no confirmation";
  ASSERT_EQ(Started.size(), 1u);
  const std::vector<std::string>& mail = Started[0];
  // Nine arguments: six up to "--attach", one file path, and two recipients split from the single
  // comma-separated entry.
  ASSERT_EQ(mail.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(mail.begin(), mail.begin() + 6),
            (std::vector<std::string>{"xdg-email", "--subject", "Receipt Form", "--body",
                                      "The report is attached to this email.", "--attach"}));
  EXPECT_TRUE(mail[6].ends_with("/Receipt1.pdf"));
  // The file is read after the hand-off, so it must outlive the run for the mail program to attach
  // it.
  EXPECT_EQ(ReadTextFile(mail[6]).substr(0, 4), "%PDF");
  EXPECT_EQ(std::vector<std::string>(mail.begin() + 7, mail.end()),
            (std::vector<std::string>{"a@example.test", "b@example.test"}));

  // Without the mail program the saved file is shown and the error says why.
  MailProgramMissing = true;
  sendTo("a@example.test");
  Dialogs.QueueMessageAnswer(mrOk);
  EmailReportRunFromPreview(run, templateFile);
  // One start from the first mail, then the failed xdg-email and the xdg-open that follows it,
  // make three.
  ASSERT_EQ(Started.size(), 3u);
  EXPECT_EQ(Started[2][0], "xdg-open");
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find("could not be started"), std::string::npos);
  // The message names the same path that was given to xdg-open, so the user can find the file.
  EXPECT_NE(Dialogs.Messages()[0].Message.find(Started[2][1]), std::string::npos);
  SetReportEmailDialog(previous);
}

}  // namespace
