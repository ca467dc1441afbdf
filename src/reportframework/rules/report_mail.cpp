/*
 * Mails a report run as a file. The public entry points fill a message and a private temporary
 * folder, and MailReport takes it from there: dialog, printing to the file, then the SMTP server
 * or the mail program. The route is chosen by the message's host after the dialog has closed, so
 * an edit there can change it. The folder object lives in the entry point and removes the folder
 * when that returns, unless MailReport has called Keep on it.
 */
#include "reportframework/rules/report_mail.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/private_folder.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/mail/smtp_mail.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/text_measure.h"
#include "reportframework/rules/report_email_settings.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/template_scans.h"

namespace {

constexpr const char* ReportMailBody = "The report is attached to this email.";

// Prints the run once more to a file device, the run's own device and file kept.
void PrintRunToFile(report::ReportRun& run, const std::string& deviceName, const std::string& fileName) {
  report::ReportRunOptions& options = run.options();
  const std::string device = options.device;
  const std::string file = options.fileName;
  // Restores in a destructor so that the run gets its own device and file back even when print
  // throws. It holds references to the two copies above, which are declared earlier and therefore
  // outlive it.
  struct TRestore {
    report::ReportRunOptions& Options;
    const std::string& Device;
    const std::string& File;
    ~TRestore() {
      Options.device = Device;
      Options.fileName = File;
    }
  } restore{options, device, file};
  options.device = deviceName;
  options.fileName = fileName;
  run.print();
}

// The one dialog slot, returned by reference so that SetReportEmailDialog can replace it. An empty
// function means no dialog is shown.
TReportEmailDialog& InstalledDialog() {
  static TReportEmailDialog dialog;
  return dialog;
}

// The file devices a report can be mailed as.
std::vector<std::string> MailFormats() {
  std::vector<std::string> formats;
  for (const report::DeviceInfo* device : ReportDevices().all())
    if (device->name != report::ScreenDeviceName && device->name != report::PrinterDeviceName)
      formats.push_back(device->name);
  return formats;
}

// An empty format and "PDF" in any case mean the PDF device; every other text is taken as a device
// name as it stands.
std::string DeviceOfFormat(const std::string& format) {
  return format.empty() || UpperCase(format) == "PDF" ? std::string(report::PdfDeviceName) : format;
}


bool UsesServer(const TQorPrefsReportEmailExec& settings) {
  return !Trim(settings.ServerName).empty();
}

// The message goes from the user account through the settings' server.
void LogInTo(const TQorPrefsReportEmailExec& settings, TReportEmailMessage& message) {
  message.From = message.UserName = settings.UserAccount;
  message.Host = Trim(settings.ServerName);
  message.Password = settings.Password;
}

// Further attachments are file names separated by ",".
std::vector<std::string> AttachmentFiles(const TReportEmailMessage& message) {
  // The report itself comes first, so it is attachment 0. Blank entries are dropped: "a.txt,
  // ,b.txt" adds a.txt and b.txt.
  std::vector<std::string> files{message.FileName};
  TStringList attachments;
  Split(message.Attachments, ",", attachments);
  for (int i = 0; i < attachments.Count(); ++i)
    if (!Trim(attachments[i]).empty()) files.push_back(Trim(attachments[i]));
  return files;
}

void SendThroughServer(const TQorPrefsReportEmailExec& settings, const TReportEmailMessage& message) {
  // Host, user and password come from the message, since the dialog may have changed them; the
  // port and the log-in requirement come from the settings.
  const TSmtpServer server{Trim(message.Host), settings.PortNumber, message.UserName, message.Password,
                           settings.RequireLogin};
  TSmtpMessage mail;
  mail.From = Trim(message.From);
  mail.To = MailAddresses(message.To);
  mail.CC = MailAddresses(message.CC);
  mail.BCC = MailAddresses(message.BCC);
  mail.ReplyTo = Trim(message.ReplyTo);
  mail.Subject = message.Subject;
  mail.Body = message.Body;
  mail.Attachments = AttachmentFiles(message);
  SendSmtpMail(server, mail);
}

// The kept folders' names begin so.
constexpr const char* ReportMailFolderPrefix = "report-mail";

std::string SavedToSendByHand(const std::string& fileName) {
  return FormatStringMessage("The report was saved as %1 to be sent by hand.", {fileName});
}

// When the mail program cannot start or fails, the saved file is shown and
// the error says why and where the file is.
void GiveToMailProgram(const TReportEmailMessage& message) {
  TStringList parameters;
  parameters.Add("to=" + message.To);
  parameters.Add("cc=" + message.CC);
  parameters.Add("bcc=" + message.BCC);
  parameters.Add("subject=" + message.Subject);
  parameters.Add("body=" + message.Body);
  const std::vector<std::string> files = AttachmentFiles(message);
  // Numbers the files from 0, giving "attachment0=" for the report, "attachment1=" for the next
  // and so on.
  for (size_t i = 0; i < files.size(); ++i) parameters.Add("attachment" + std::to_string(i) + "=" + files[i]);
  const int answer = HandToMailProgram(parameters);
  if (answer == 0) return;
  OpenWithDesktop(message.FileName);
  throw EQorFileError(FormatStringMessage("The report could not be given to the mail program (xdg-email): %1.  %2",
                                          {MailProgramFailure(answer), SavedToSendByHand(message.FileName)}));
}

// What becomes of the written report when the server does not take the mail.
enum class TUnsentReport { Discard, KeepForHand };

// The e-mail dialog, then the report written by the chosen device and sent:
// through the server of the message's host (the settings' unless the
// dialog's log-in changed it), else by the mail program. The folder the
// report is first named in goes afterwards, unless the mail program is
// given the file (it reads it later, or the clerk sends it by hand) or the
// server refused a report the clerk may send by hand; such kept folders go
// at the first start after a day.
void MailReport(report::ReportRun& run, TReportEmailMessage& message, const TQorPrefsReportEmailExec& settings,
                TPrivateTemporaryFolder& folder, TUnsentReport unsent) {
  // A cancelled dialog ends here, before anything is printed or sent.
  if (InstalledDialog() && !InstalledDialog()(message, MailFormats())) return;
  PrintRunToFile(run, DeviceOfFormat(message.Format), message.FileName);
  // The dialog may have moved the file elsewhere, and then the temporary folder need not be kept.
  // The added "/" stops a folder whose name merely begins the same from matching.
  const bool inFolder = message.FileName.starts_with(folder.Path() + "/");
  if (Trim(message.Host).empty()) {
    // Keep comes before the hand-off because GiveToMailProgram can throw, and its error names the
    // file as saved.
    if (inFolder) folder.Keep();
    return GiveToMailProgram(message);
  }
  try {
    // The hourglass ends with the try block, so it is gone before the error is handled or the
    // confirmation box opens.
    const THourglassScope busy;
    SendThroughServer(settings, message);
  } catch (const EQorFileError& error) {
    // A test mail passes the server's error on unchanged. For a real report the file is kept and
    // the error text extended with its place.
    if (unsent == TUnsentReport::Discard) throw;
    if (inFolder) folder.Keep();
    throw EQorFileError(std::string(error.what()) + "  " + SavedToSendByHand(message.FileName));
  }
  // Reached only after the server route succeeded; a file given to the mail program is not deleted
  // here.
  if (message.DeleteFile) std::filesystem::remove(message.FileName);
  MsgDlg("The email has been sent.", mtConfirmation, {mbOK}, 0);
}

// "Send Test Email Report" with the server's settings, built in code.
std::unique_ptr<report::ReportModel> TestMailReport(const TQorPrefsReportEmailExec& settings) {
  using report::Length;
  // Converts pixels at 96 to the inch into raw length units, multiplying before dividing so that
  // the integer division loses as little as possible.
  const auto pixels = [](int64_t count) { return Length::FromRaw(count * Length::PerInch / 96); };
  auto model = report::ReportModel::create("TestEmailReport", "Send Test Email Report");
  report::TemplateObject& header = model->add(model->root(), "Header", "HeaderBand");
  model->setLength(header, "Height", pixels(140));
  int number = 0;
  // Adds one label to the header band and returns its right edge, from which the caller places the
  // next one. The width is measured with the same size and weight the label is given.
  const auto label = [&](const std::string& caption, int64_t left, int64_t top, bool bold, int size) {
    report::TemplateObject& item = model->add(header, "Label" + std::to_string(++number), "Label");
    model->setText(item, "Caption", caption);
    model->setFlag(item, "AutoSize", true);
    model->setNumber(item, "Font.Size", size);
    if (bold) item.set("Font.Style", report::PropValue::List({report::PropValue::Ident("Bold")}));
    report::FontStyle font;
    font.size = size;
    font.bold = bold;
    const Length width = report::TextWidth(font, caption);
    model->setLengths(item, "Bounds", {pixels(left), pixels(top), width, report::LineHeight(font)});
    return pixels(left) + width;
  };
  label("Send Test Email Report", 240, 2, true, 14);
  const std::pair<const char*, std::string> rows[] = {
      {"SMTP Outgoing Server Name:", settings.ServerName},
      {"User Account:", settings.UserAccount},
      {"Port Number:", std::to_string(settings.PortNumber)},
      {"Use TLS:", settings.RequireLogin ? "Yes" : "No"}};
  // The four rows stand at 50, 70, 90 and 110 pixels, which fits the band's 140.
  int64_t top = 50;
  for (const auto& [caption, value] : rows) {
    const Length right = label(caption, 2, top, false, 10);
    // The right edge goes back to whole pixels, rounded down, and the value starts 3 further on:
    // an edge at 150.7 puts it at 153.
    label(value, (right.raw * 96 / Length::PerInch) + 3, top, false, 10);
    top += 20;
  }
  return model;
}
}  // namespace

TReportEmailDialog SetReportEmailDialog(TReportEmailDialog dialog) {
  TReportEmailDialog previous = std::move(InstalledDialog());
  InstalledDialog() = std::move(dialog);
  return previous;
}

void EmailReportRun(report::ReportRun& run, const std::string& templateFile) {
  EmailReportRun(run, templateFile, TQorPrefsReportEmailExec(true));
}

void EmailReportRun(report::ReportRun& run, const std::string& templateFile,
                    const TQorPrefsReportEmailExec& settings) {
  TReportEmailMessage message;
  // A template that does not exist leaves the subject empty instead of being opened for its
  // caption.
  message.Subject = ReportFileExists(templateFile) ? Trim(GetReportCaption(templateFile, true)) : "";
  message.Body = ReportMailBody;
  const std::string stem = std::filesystem::path(templateFile).stem().string();
  TPrivateTemporaryFolder folder(ReportMailFolderPrefix);
  // "forms/bill.rtm" gives "bill.pdf"; a name with no stem gives "report.pdf".
  message.FileName = folder.File((stem.empty() ? "report" : stem) + ".pdf");
  message.Format = "PDF";
  // Without a server the host stays empty, which sends MailReport to the mail program unless the
  // dialog enters one.
  if (UsesServer(settings)) {
    LogInTo(settings, message);
    if (settings.CCToSelf) message.BCC = settings.UserAccount;
  }
  MailReport(run, message, settings, folder, TUnsentReport::KeepForHand);
}

void SendTestReportMail(const TQorPrefsReportEmailExec& settings) {
  // Checked first because a blank host would otherwise send the test to the mail program and leave
  // the server settings untried.
  if (!UsesServer(settings)) throw EQorFileError("No SMTP outgoing server is named.");
  const std::unique_ptr<report::ReportModel> model = TestMailReport(settings);
  // The model and the pipelines are declared before the run built on them, so they are destroyed
  // after it.
  report::PipelineSet pipelines;
  report::ReportRun run(*model, pipelines, ReportFunctions(), ReportDevices(), {});
  TReportEmailMessage message;
  LogInTo(settings, message);
  message.To = settings.UserAccount;
  message.Subject = "Send Test Email Report";
  message.Body = "Send Test Email Message";
  TPrivateTemporaryFolder folder(ReportMailFolderPrefix);
  message.FileName = folder.File("TestEmailReport.pdf");
  message.Format = report::PdfDeviceName;
  MailReport(run, message, settings, folder, TUnsentReport::Discard);
}

void RemoveKeptReportMailFolders() {
  constexpr int64_t OneDay = 24 * 60 * 60;
  // Uses the same prefix the folders are created with; a different one would leave the kept
  // folders behind.
  TPrivateTemporaryFolder::RemoveKept(ReportMailFolderPrefix, OneDay);
}

// Standard exceptions end here in a message box, including those that say where the report was
// saved, so they do not reach the preview.
void EmailReportRunFromPreview(report::ReportRun& run, const std::string& templateFile) {
  try {
    EmailReportRun(run, templateFile);
  } catch (const std::exception& error) {
    MsgDlg(error.what(), mtError, {mbOK}, 0);
  }
}
