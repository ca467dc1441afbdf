/*
 * Tests the mailing of reports from the stored settings to the delivered mail. The settings are
 * checked and saved first by themselves and then through their panel; the e-mail dialog is tried
 * alone and then opened by a report run. A mail leaves either through the desktop's mail program,
 * whose arguments are recorded in Started, or through a local SMTP sink that keeps what it
 * received. Errors collects what reaches the application's exception handler, and Dialogs the
 * messages shown. Dialogs are modal, so handlers and message answers have to be queued before the
 * call that opens them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cerrno>
#include <filesystem>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/qor_strings_scrambler.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/mail/smtp_mail.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "reportframework/rules/report_email_settings.h"
#include "reportframework/rules/report_mail.h"
#include "reportframework/screens/report_email_dialog.h"
#include "reportframework/screens/report_email_panel.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/mail/smtp_test_sink.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// The user's folders, option file and temporary folder in a sandbox; the
// mail program and the desktop opener recorded; the local SMTP sinks'
// test authority trusted.
class ReportMailTest : public ScriptedDialogsTest {
 protected:
  // Three process-wide hooks are replaced here. Each setter returns the hook it replaced, which is
  // kept for TearDown.
  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    FPreviousStarter = SetMailProgramStarter([this](const std::vector<std::string>& arguments) {
      Started.push_back(arguments);
      // MailProgramAnswer applies to xdg-email alone. The opener that shows a saved file succeeds
      // in any case, so a test can fail the mail program and still see the second start.
      return arguments[0] == "xdg-email" ? MailProgramAnswer : 0;
    });
    FPreviousHandler = SetApplicationExceptionHandler([this](const std::exception& e) { Errors.push_back(e.what()); });
    FPreviousAuthority = SetSmtpAuthorityFileForTests(TSmtpTestSink::AuthorityFile());
  }
  void TearDown() override {
    // The starter and the exception handler capture this fixture, so the earlier ones are put back
    // before it is destroyed.
    SetSmtpAuthorityFileForTests(FPreviousAuthority);
    SetApplicationExceptionHandler(FPreviousHandler);
    SetMailProgramStarter(FPreviousStarter);
    ScriptedDialogsTest::TearDown();
  }
  // Gives the raw text of the option file instead of one key, so a password is found under
  // whatever name it might have been written.
  std::string StoredOptions() const { return ReadTextFile(Root / "user.ini"); }

  // Members are built in the order they are declared and destroyed in reverse. Root has to stay
  // first: the environment and the option file take their paths from it, and it must outlast them.
  TempFolder Root;
  ScopedEnvironment Config{"XDG_CONFIG_HOME", Root / "config"};
  ScopedEnvironment Temp{"TMPDIR", Root.Path()};
  TMavrelIniFile Options{Root / "user.ini", "Usr"};
  std::vector<std::vector<std::string>> Started;
  std::vector<std::string> Errors;
  // What the mail program answers: 0, an errno, or minus an exit status.
  int MailProgramAnswer = 0;

 private:
  TMailProgramStarter FPreviousStarter;
  TQorExceptionHandler FPreviousHandler;
  std::string FPreviousAuthority;
};

// Serves as sender, log-in name and recipient of copies, so the checks can compare all of these
// with one value.
constexpr const char* Account = "clerk@example.test";
constexpr const char* SecretPassword = "S3cret pass";

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The expected lists are compared whole, so a surplus message fails a case as much as a missing
// one.
TEST_F(ReportMailTest, TheSettingsAreCheckedBeforeTheyAreKept) {
  // Port 0 is refused when a server is named and accepted when the server is empty. The last two
  // rows have a valid port, so their single message can come only from the passwords "a" and "b"
  // that differ or from the "|" in the name.
  const struct {
    const char* server;
    int port;
    const char* first;
    const char* repeat;
    std::vector<std::string> messages;
  } cases[] = {
      {"mail.example.test", 0, "", "", {"You must enter a port number other than zero."}},
      {"", 0, "", "", {}},
      {"mail.example.test",
       465,
       "a",
       "b",
       {"The passwords for the smtp server do not match, please retype passwords."}},
      {"mail|example",
       465,
       "",
       "",
       {"The server name and the user account may not hold \"|\", \"=\" or a line break."}},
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

// First a new password is saved and looked for in both files, then one in the scrambled form is
// put under the old key to see it moved.
TEST_F(ReportMailTest, ThePasswordIsKeptInAPrivateFileNeverInTheOptions) {
  TQorPrefsReportEmailExec settings(Options, false);
  settings.ServerName = "mail.example.test";
  settings.UserAccount = "clerk@example.test";
  settings.PortNumber = 465;
  settings.Password = "S3cret pass";
  settings.SaveData();
  // The default "-" would come back if the key were missing, so the empty result means that the
  // key is there and holds nothing.
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "Password", "-"), "");
  EXPECT_EQ(StoredOptions().find("S3cret"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(TQorPrefsReportEmailExec::PasswordFileName().c_str(), &info), 0);
  // The mask strips the file type from the mode. What remains must be 0600: the owner may read and
  // write, nobody else has access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(TQorPrefsReportEmailExec(Options, true).Password, "S3cret pass");

  // A scrambled password of the old kind is moved once and erased.
  Options.WriteString(ReportEmailSection, "Username", "other@example.test");
  // Written straight to the options, past SaveData, to stand for settings that were stored in the
  // scrambled form.
  Options.WriteString(ReportEmailSection, "Password", EncryptString("old one"));
  TQorPrefsReportEmailExec moved(Options, true);
  EXPECT_EQ(moved.Password, "old one");
  EXPECT_EQ(moved.PasswordFirst, "old one");
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "Password", "-"), "");
  // The option entry is empty by now, so a second object can have the password from the private
  // file only.
  EXPECT_EQ(TQorPrefsReportEmailExec(Options, true).Password, "old one");
  EXPECT_EQ(ReadTextFile(TQorPrefsReportEmailExec::PasswordFileName()).find(EncryptString("old one")),
            std::string::npos);
}

TEST_F(ReportMailTest, ThePanelRefusesBadSettingsAndTellsOfAChangedServer) {
  TQorPrefsReportEmailForm form;
  TQorPrefsReportEmailFrame& frame = *form.frameReportEmail;
  // The panel works on its own settings object. LoadData fills the controls from it, so it has to
  // follow the assignment.
  frame.Settings() = TQorPrefsReportEmailExec(Options, false);
  frame.LoadData();
  frame.edtSmtpServer->setText("mail.example.test");
  // The server has a name but the port is still zero. The refusal is a false result, and the
  // reason arrives through the exception handler, not as a dialog message.
  EXPECT_FALSE(form.ValidateUpdates());
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("You must enter a port number other than zero."), std::string::npos);

  frame.edtPortNumberInt->SetText("465");
  frame.edtSmtpUser->setText("clerk@example.test");
  frame.edtSmtpPassword1->setText("pw");
  frame.edtSmtpPassword2->setText("pw");
  frame.ckbCCToSelf->setChecked(true);
  // The server name differs from the stored one, which brings up a notice during validation. The
  // notice does not refuse anything: the result is still true.
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_TRUE(form.ValidateUpdates());
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "Changing the SMTP Outgoing Server Name will require you to close the application and reopen it.");
  // Validation only checks; the options are read after this call because it is the one that
  // stores.
  form.ApplyUpdates();
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "HostServer", ""), "mail.example.test");
  EXPECT_TRUE(Options.ReadBool(ReportEmailSection, "CCToSelf", false));
  // The line break ties the search to a value at the end of a line, since two letters alone could
  // turn up inside some other word.
  EXPECT_EQ(StoredOptions().find("pw\n"), std::string::npos);
  form.resize(460, 360);
  form.show();
  SaveScreenshot(&form, "report_email_settings_panel");

  // Not offered without an open database.
  InstallReportMail();
  EXPECT_FALSE(FormClassPermits("TQorPrefsReportEmailForm"));
  // InstallReportMail registers for the whole process. Both registrations are taken back, so that
  // later tests do not find the form class or the dialog.
  UnregisterFormClass("TQorPrefsReportEmailForm");
  SetReportEmailDialog(nullptr);
}

// The port box takes whole numbers from 0 to 65535; any other text is
// refused in words and nothing is stored.
TEST_F(ReportMailTest, ThePortBoxStoresAPortAndRefusesOtherTextsInWords) {
  struct TCase {
    const char* text;
    int stored;  // -1: refused
  };
  // Blanks around the number are dropped, so " 25 " is stored as 25. Zero passes here because no
  // server is named. The refused texts cover an empty box, letters, a fraction, a sign, a number
  // just too large for a port and one too large for 32 bits.
  for (const TCase& c :
       {TCase{"465", 465}, TCase{" 25 ", 25}, TCase{"0", 0}, TCase{"65535", 65535}, TCase{"", -1}, TCase{"12a", -1},
        TCase{"70000", -1}, TCase{"1.5", -1}, TCase{"-1", -1}, TCase{"999999999999", -1}}) {
    SCOPED_TRACE(std::string("port text \"") + c.text + "\"");
    // A known port is stored before each text. After a refusal it must still be 587, and after a
    // success it must have changed to the number typed.
    Options.WriteInteger(ReportEmailSection, "PortNumber", 587);
    Errors.clear();
    TQorPrefsReportEmailForm form;
    TQorPrefsReportEmailFrame& frame = *form.frameReportEmail;
    frame.Settings() = TQorPrefsReportEmailExec(Options, false);
    frame.LoadData();
    EXPECT_EQ(frame.edtPortNumberInt->Text(), "587");
    EXPECT_TRUE(frame.edtPortNumberInt->alignment() & Qt::AlignRight);
    frame.edtPortNumberInt->SetText(c.text);
    EXPECT_EQ(form.ValidateUpdates(), c.stored >= 0);
    if (c.stored >= 0) {
      EXPECT_TRUE(Errors.empty());
      form.ApplyUpdates();
      EXPECT_EQ(Options.ReadInteger(ReportEmailSection, "PortNumber", -1), c.stored);
    } else {
      ASSERT_EQ(Errors.size(), 1u);
      EXPECT_TRUE(Holds(Errors[0], "The port number must be a whole number from 0 to 65535.")) << Errors[0];
      // Saving without validating first must fail too, and must leave both the stored port and the
      // one in the settings object as they were.
      EXPECT_THROW(frame.SaveData(), std::exception);
      EXPECT_EQ(Options.ReadInteger(ReportEmailSection, "PortNumber", -1), 587);
      EXPECT_EQ(frame.Settings().PortNumber, 587);
    }
  }
}

TEST_F(ReportMailTest, TheEmailDialogRefusesAMailWithoutRecipientOrFileAndPreselectsPdf) {
  // PDF stands second in the list, so finding it selected shows that the message's format was
  // matched and not simply the first entry taken.
  const std::vector<std::string> formats{"Comma Separated Values", report::PdfDeviceName, "Text File"};
  TQorEmailDialogForm dialog(formats);
  TReportEmailMessage message;
  message.Subject = "Receipt Form";
  message.Body = "The report is attached to this email.";
  message.FileName = "/tmp/Receipt1.pdf";
  message.Format = "PDF";
  dialog.SetEmailSettings(message);
  EXPECT_EQ(dialog.cbFileType->currentText().toStdString(), report::PdfDeviceName);
  // The dialog has not been shown yet, so isVisible() would be false for everything. isVisibleTo()
  // tells what would appear once the dialog is shown.
  EXPECT_TRUE(dialog.pnlAdvanced->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.edtBCC->isVisibleTo(&dialog));
  dialog.show();
  SaveScreenshot(&dialog, "report_email_dialog");

  // A file name of one blank counts as none. The row that is sent stands last, because sending
  // accepts and closes the dialog the refused rows need open.
  const struct {
    const char* to;
    const char* fileName;
    const char* error;  // empty: sent
  } cases[] = {{"", "/tmp/Receipt1.pdf", "At least one recipient required."},
               {"clerk@example.test", " ", "Please choose a file name."},
               {"clerk@example.test", "/tmp/Receipt1.pdf", ""}};
  for (const auto& c : cases) {
    dialog.edtTo->setText(c.to);
    dialog.edtFileName->setText(c.fileName);
    const size_t before = Dialogs.Messages().size();
    // An answer is queued for a refusal alone; the row that is sent must get by without a message.
    if (*c.error) Dialogs.QueueMessageAnswer(mrOk);
    dialog.actSend->trigger();
    if (*c.error) {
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

  // Connection > Login shows the server's log-in, the password masked, and takes it back on OK.
  message.Host = "mail.example.test";
  message.UserName = Account;
  message.Password = SecretPassword;
  dialog.SetEmailSettings(message);
  // The log-in window is built inside the dialog, so its edits are found by object name. One field
  // is changed and two are left, to see both kinds come back.
  OnNextModal([](QWidget* login) {
    EXPECT_EQ(login->findChild<QLineEdit*>("edtHost")->text(), "mail.example.test");
    auto* password = login->findChild<QLineEdit*>("edtPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->text(), SecretPassword);
    login->findChild<QLineEdit*>("edtUserName")->setText("other@example.test");
    static_cast<QDialog*>(login)->accept();
  });
  dialog.actLogin->trigger();
  // A blank message is filled here, so the values compared can only be those the dialog took over
  // from the log-in window.
  TReportEmailMessage edited;
  dialog.UpdateEmailSettings(edited);
  EXPECT_EQ(edited.Host, "mail.example.test");
  EXPECT_EQ(edited.UserName, "other@example.test");
  EXPECT_EQ(edited.Password, SecretPassword);
}

TEST_F(ReportMailTest, TheEmailDialogRowTogglesFlipFlagCheckAndRow) {
  TQorEmailDialogForm dialog({report::PdfDeviceName});
  using Click = void (TQorEmailDialogForm::*)();
  using Flag = bool (TQorEmailDialogForm::*)() const;
  // Each row ties a click handler to the flag, the menu action and the control that must change
  // together. Only the advanced panel is open from the start.
  const struct {
    const char* row;
    Click click;
    Flag flag;
    QAction* action;
    QWidget* shown;
    bool atOpen;
  } cases[] = {
      {"From", &TQorEmailDialogForm::ehFromClick, &TQorEmailDialogForm::ShowFrom, dialog.actFrom, dialog.edtFrom,
       false},
      {"Attach", &TQorEmailDialogForm::ehAttachClick, &TQorEmailDialogForm::ShowAttachments, dialog.actAttach,
       dialog.btnAttach, false},
      {"Reply To", &TQorEmailDialogForm::ehReplyToClick, &TQorEmailDialogForm::ShowReplyTo, dialog.actReplyTo,
       dialog.edtReplyTo, false},
      {"BCC", &TQorEmailDialogForm::ehBCCClick, &TQorEmailDialogForm::ShowBCC, dialog.actBCC, dialog.edtBCC, false},
      {"File Name", &TQorEmailDialogForm::ehFileNameClick, &TQorEmailDialogForm::ShowFileName, dialog.actFileName,
       dialog.btnReport, false},
      {"Advanced", &TQorEmailDialogForm::ehAdvancedClick, &TQorEmailDialogForm::ShowAdvanced, dialog.actAdvanced,
       dialog.pnlAdvanced, true},
  };
  for (const auto& c : cases) {
    // The click follows the checks, so three states are seen: for "From" hidden, shown, hidden.
    // The third click leaves the row opposite to how it opened.
    for (const bool expected : {c.atOpen, !c.atOpen, c.atOpen}) {
      EXPECT_EQ((dialog.*c.flag)(), expected) << c.row;
      EXPECT_EQ(c.action->isChecked(), expected) << c.row;
      EXPECT_EQ(c.shown->isVisibleTo(&dialog), expected) << c.row;
      (dialog.*c.click)();
    }
  }

  // This early click must not cancel the later one: the preview action is expected to be checked
  // after SetEmailSettings and a second click.
  dialog.ehPreviewClick();
  dialog.edtTo->setText("clerk@example.test");
  dialog.memBody->setPlainText("body");
  TReportEmailMessage message;
  message.Host = "mail.example.test";
  message.UserName = Account;
  dialog.SetEmailSettings(message);
  dialog.ehPreviewClick();
  EXPECT_TRUE(dialog.actPreview->isChecked());
  // A new mail clears recipient, body, host and user name but keeps the preview choice. The
  // message filled afterwards still holds the old host and account, so empty values must really be
  // written over them.
  dialog.ehNewClick();
  dialog.UpdateEmailSettings(message);
  EXPECT_TRUE(message.Preview);
  EXPECT_EQ(message.To, "");
  EXPECT_EQ(message.Body, "");
  EXPECT_EQ(message.Host, "");
  EXPECT_EQ(message.UserName, "");
}

// The archive name gives the mail its subject; the tests expect "Receipt Form", without the
// "&Counter" at its end.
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

// A run of the receipt template, previewed; the e-mail dialog installed.
class ReportMailFromPreviewTest : public ReportMailTest {
 protected:
  ReportMailFromPreviewTest() { report::AddBuiltinFunctions(Functions); }
  void SetUp() override {
    ReportMailTest::SetUp();
    // The model is loaded from the text above and knows this path by name; the file is written as
    // well, so that the path handed to the mail functions exists.
    WriteTextFile(TemplateFile, ReceiptTemplate);
    FPreviousDialog = SetReportEmailDialog(ShowReportEmailDialog);
  }
  void TearDown() override {
    SetReportEmailDialog(FPreviousDialog);
    ReportMailTest::TearDown();
  }

  // The order matters here too: the model needs the file name, and the run is built from the four
  // members before it, so it has to come last.
  const std::string TemplateFile = Root / "Receipt1.rtm";
  std::unique_ptr<report::ReportModel> Model = report::ReportModel::loadText(ReceiptTemplate, TemplateFile);
  report::PipelineSet Pipelines;
  report::FunctionRegistry Functions;
  const report::DeviceRegistry Devices = report::DeviceRegistry::withFileDevices();
  report::ReportRun Run{*Model, Pipelines, Functions, Devices, {}};

 private:
  TReportEmailDialog FPreviousDialog;
};

TEST_F(ReportMailFromPreviewTest, WithoutAServerTheReportGoesToTheMailProgramAsPdf) {
  report::ReportRun& run = Run;
  const std::string& templateFile = TemplateFile;
  // The handler runs after sendTo has returned, so it captures the pointer by value. The addresses
  // are string literals and outlive it.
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
  // Nine arguments: six fixed ones up to "--attach", the path of the PDF, and one for each
  // recipient. The two addresses were typed as one text and must arrive split at the comma.
  ASSERT_EQ(mail.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(mail.begin(), mail.begin() + 6),
            (std::vector<std::string>{"xdg-email", "--subject", "Receipt Form", "--body",
                                      "The report is attached to this email.", "--attach"}));
  // The folder differs from run to run, so just the end of the path is compared, and the file's
  // first four characters show that it is a PDF.
  EXPECT_TRUE(mail[6].ends_with("/Receipt1.pdf"));
  EXPECT_EQ(ReadTextFile(mail[6]).substr(0, 4), "%PDF");
  EXPECT_EQ(std::vector<std::string>(mail.begin() + 7, mail.end()),
            (std::vector<std::string>{"a@example.test", "b@example.test"}));

  // Without the mail program, or when it fails, the saved file is shown and
  // the error says why and where the file is.
  const struct {
    int answer;
    const char* reason;
  } failures[] = {
      {ENOENT, "(xdg-email): it could not be started: No such file or directory."},
      {-3,
       "(xdg-email): it ended with exit status 3 (no method available: no mail program is set up on this "
       "computer)."},
  };
  for (const auto& failure : failures) {
    MailProgramAnswer = failure.answer;
    Started.clear();
    const size_t shownBefore = Dialogs.Messages().size();
    sendTo("a@example.test");
    Dialogs.QueueMessageAnswer(mrOk);
    EmailReportRunFromPreview(run, templateFile);
    // First xdg-email, which fails, then xdg-open with the saved file as its argument. The error
    // message must name that same path.
    ASSERT_EQ(Started.size(), 2u);
    EXPECT_EQ(Started[1][0], "xdg-open");
    ASSERT_EQ(Dialogs.Messages().size(), shownBefore + 1);
    const std::string shown = Dialogs.Messages().back().Message;
    EXPECT_NE(shown.find(failure.reason), std::string::npos) << shown;
    EXPECT_NE(shown.find("The report was saved as " + Started[1][1] + " to be sent by hand."), std::string::npos)
        << shown;
    EXPECT_TRUE(std::filesystem::exists(Started[1][1])) << "kept for the clerk";
  }
}

// With a server the mail goes from the user account through it, over TLS;
// "CC To Self" is a blind copy: a recipient that no header names.
TEST_F(ReportMailFromPreviewTest, WithAServerTheReportGoesThroughItWithABlindCopyToTheSender) {
  const TSmtpTestSink sink;
  // These settings are never saved. EmailReportRun takes them as an argument, while the call from
  // the preview is given the run and the template alone.
  TQorPrefsReportEmailExec settings(Options, false);
  settings.ServerName = "127.0.0.1";
  settings.PortNumber = sink.Port();
  settings.UserAccount = Account;
  settings.CCToSelf = true;
  // The user account must already stand as sender and, because of CCToSelf, as blind copy before
  // anything is typed.
  OnNextModal([](QWidget* dialog) {
    auto* email = dynamic_cast<TQorEmailDialogForm*>(dialog);
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->edtFrom->text(), Account);
    EXPECT_EQ(email->edtBCC->text(), Account);
    email->edtTo->setText("owner@example.test");
    email->edtCC->setText("office@example.test");
    email->actSend->trigger();
  });
  Dialogs.QueueMessageAnswer(mrOk);
  // The report's private folder goes once the mail is sent.
  const std::string temporary = Root / "temporary";
  std::filesystem::create_directory(temporary);
  // Copied into a string at once, because the pointer from getenv may not survive the setenv that
  // follows.
  const std::string previousTemporary = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  EmailReportRun(Run, TemplateFile, settings);
  if (previousTemporary.empty())
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", previousTemporary.c_str(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(temporary));

  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "The email has been sent.");
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtConfirmation);
  EXPECT_TRUE(Started.empty()) << "not handed to the mail program";
  const std::vector<TSinkMail> mails = sink.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].From, Account);
  // The recipients given to the server include the blind copy, in the order To, Cc, Bcc; the
  // mail's own text must not mention the last.
  EXPECT_EQ(mails[0].Recipients, (std::vector<std::string>{"owner@example.test", "office@example.test", Account}));
  EXPECT_EQ(mails[0].Login, "") << "no login unless required";
  const std::string& data = mails[0].Data;
  for (const char* part : {"From: clerk@example.test\n", "To: owner@example.test\n", "Cc: office@example.test\n",
                           "Subject: Receipt Form\n", "The report is attached to this email.",
                           "filename=\"Receipt1.pdf\"", "Content-Type: application/pdf", "JVBERi"})
    EXPECT_TRUE(Holds(data, part)) << part << "\n" << data;
  EXPECT_FALSE(Holds(data, "Bcc")) << data;
}

// A server that does not take the mail: the clerk is told why, nothing is
// said to be sent, and the report is kept, its path named, to be sent by hand.
TEST_F(ReportMailFromPreviewTest, AServerThatRefusesTheMailLeavesTheReportSavedAndSaysWhy) {
  // The first server has a known certificate and refuses the log-in. The second would accept any
  // log-in, so its failure can come from the certificate alone.
  const struct {
    const char* server;
    const char* certificate;
    TSinkLogIn logIn;
    const char* reason;
  } failures[] = {
      {"refuses the log-in", "sink", TSinkLogIn::Refuse,
       "The mail server 127.0.0.1 refused the log-in of clerk@example.test: check the user account and the password "
       "of the report email settings."},
      {"has an unknown certificate", "stranger", TSinkLogIn::Accept,
       "The certificate of the mail server 127.0.0.1 was refused"},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.server);
    const TSmtpTestSink sink(failure.certificate, failure.logIn);
    TQorPrefsReportEmailExec settings(Options, false);
    settings.ServerName = "127.0.0.1";
    settings.PortNumber = sink.Port();
    settings.UserAccount = Account;
    settings.Password = SecretPassword;
    settings.RequireLogin = true;
    OnNextModal([](QWidget* dialog) {
      auto* email = dynamic_cast<TQorEmailDialogForm*>(dialog);
      ASSERT_NE(email, nullptr);
      email->edtTo->setText("owner@example.test");
      email->actSend->trigger();
    });
    // EmailReportRun throws its error to the caller, where the call from the preview shows a
    // message. If nothing is thrown the text stays empty and the search for the reason fails.
    std::string shown;
    try {
      EmailReportRun(Run, TemplateFile, settings);
    } catch (const std::exception& error) {
      shown = error.what();
    }
    EXPECT_TRUE(Holds(shown, failure.reason)) << shown;
    EXPECT_FALSE(Holds(shown, SecretPassword)) << shown;
    // The path is cut out between two fixed pieces of the sentence: it begins after the first
    // piece and its length is the distance to the second less the length of the first.
    const std::string saved = "  The report was saved as ";
    const size_t from = shown.find(saved);
    const size_t to = shown.find(" to be sent by hand.");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << shown;
    const std::string file = shown.substr(from + saved.size(), to - from - saved.size());
    EXPECT_TRUE(file.ends_with("/Receipt1.pdf")) << file;
    EXPECT_EQ(ReadTextFile(file).substr(0, 4), "%PDF");
    EXPECT_TRUE(Dialogs.Messages().empty()) << "nothing said to be sent";
    EXPECT_TRUE(sink.Mails().empty());
  }
}

// "Send Test Email" sends the settings on the panel, unsaved, to the user
// account alone, logging in over TLS; a server whose certificate the
// authority did not sign is refused and gets nothing.
TEST_F(ReportMailTest, TheTestMailGoesToTheUserAccountOverTlsAndAnUnknownCertificateIsRefused) {
  const TSmtpTestSink sink;
  TQorPrefsReportEmailForm form;
  TQorPrefsReportEmailFrame& frame = *form.frameReportEmail;
  // The options are empty at this point, so the server, port and account used for the mail are
  // those typed into the panel below.
  frame.Settings() = TQorPrefsReportEmailExec(Options, false);
  frame.LoadData();
  frame.edtSmtpServer->setText("127.0.0.1");
  frame.edtPortNumberInt->SetText(std::to_string(sink.Port()));
  frame.edtSmtpUser->setText(Account);
  frame.edtSmtpPassword1->setText(SecretPassword);
  frame.edtSmtpPassword2->setText(SecretPassword);
  frame.ckbUseTLSYnBool->setChecked(true);
  Dialogs.QueueMessageAnswer(mrOk);  // the restart notice
  // The answer for the message that the mail has been sent, which follows the restart notice and
  // is therefore the last one recorded.
  Dialogs.QueueMessageAnswer(mrOk);
  frame.btnTestConnection->click();

  EXPECT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message, "The email has been sent.");
  const std::vector<TSinkMail> mails = sink.Mails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].From, Account);
  EXPECT_EQ(mails[0].Recipients, std::vector<std::string>{Account});
  EXPECT_EQ(mails[0].Login, Account);
  EXPECT_EQ(mails[0].Password, SecretPassword);
  for (const char* part :
       {"To: clerk@example.test\n", "Subject: Send Test Email Report\n", "Send Test Email Message", ".pdf\"", "JVBERi"})
    EXPECT_TRUE(Holds(mails[0].Data, part)) << part << "\n" << mails[0].Data;
  EXPECT_EQ(Options.ReadString(ReportEmailSection, "HostServer", ""), "") << "the test stores nothing";

  // Only the port changes, to a sink with another certificate. Server, account and password stay
  // as they were, so the certificate is what makes the difference.
  const TSmtpTestSink stranger("stranger");
  frame.edtPortNumberInt->SetText(std::to_string(stranger.Port()));
  // One answer is enough this time: the refusal goes to the exception handler and shows no message
  // of its own.
  Dialogs.QueueMessageAnswer(mrOk);  // the restart notice, still due
  frame.btnTestConnection->click();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(Holds(Errors[0], "The certificate of the mail server 127.0.0.1 was refused")) << Errors[0];
  EXPECT_FALSE(Holds(Errors[0], SecretPassword));
  EXPECT_TRUE(stranger.Mails().empty());
}

}  // namespace
