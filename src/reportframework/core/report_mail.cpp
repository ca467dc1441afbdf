/*
 * Mails a report by printing the run once more to a file and handing that file to the desktop's
 * mail program. EmailReportRun fills a message, lets the installed dialog change or cancel it,
 * prints to the chosen file device and passes the message on as name=value parameters. The dialog
 * is one process-wide object behind InstalledDialog; with none installed the default PDF message
 * goes out. Failures leave as exceptions, which EmailReportRunFromPreview turns into an error box.
 */
#include "reportframework/core/report_mail.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "foundation/dialogs/message_dialogs.h"
#include "foundation/files/file_errors.h"
#include "foundation/files/file_system.h"
#include "foundation/values/qor_strings_lists.h"
#include "foundation/values/qor_strings_message.h"
#include "foundation/values/string_list.h"
#include "foundation/values/text_basics.h"
#include "platform/mail/mail_hand_off.h"
#include "platform/report/device.h"
#include "platform/report/report_run.h"
#include "reportframework/core/report_email_settings.h"
#include "reportframework/core/report_engine.h"
#include "reportframework/report_files.h"
#include "reportframework/template_scans.h"

namespace {

constexpr const char* ReportMailBody = "The report is attached to this email.";

// A new folder of the user's alone in the temporary folder.
std::string PrivateTemporaryFolder() {
  // mkdtemp overwrites the X's in place with the name it made, so the pattern has to be a writable
  // string and afterwards holds the real folder.
  std::string pattern = WindowsTempDirectory() + "report-mail-XXXXXX";
  if (!mkdtemp(pattern.data()))
    throw EQorFileError("Unable to create a temporary folder in " + WindowsTempDirectory() + ": " +
                        std::strerror(errno));
  return pattern + "/";
}

// Prints the run once more to a file device, the run's own device and file kept.
void PrintRunToFile(report::ReportRun& run, const std::string& deviceName, const std::string& fileName) {
  report::ReportRunOptions& options = run.options();
  // Copies, since the options themselves are overwritten below.
  const std::string device = options.device;
  const std::string file = options.fileName;
  // The destructor puts the device and file back even when print raises. It refers to the two
  // copies above, which are declared earlier and so outlive it.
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

TReportEmailDialog& InstalledDialog() {
  static TReportEmailDialog dialog;
  return dialog;
}

// The file devices a report can be mailed as.
std::vector<std::string> MailFormats() {
  // The screen and the printer are left out because neither leaves a file to attach.
  std::vector<std::string> formats;
  for (const report::DeviceInfo* device : ReportDevices().all())
    if (device->name != report::ScreenDeviceName && device->name != report::PrinterDeviceName)
      formats.push_back(device->name);
  return formats;
}

std::string DeviceOfFormat(const std::string& format) {
  // An empty format or "pdf" in any case means the PDF device; other text is taken as a device
  // name, as MailFormats lists them.
  return format.empty() || UpperCase(format) == "PDF" ? std::string(report::PdfDeviceName) : format;
}

}  // namespace

// The dialog handed back lets the caller reinstall it later.
TReportEmailDialog SetReportEmailDialog(TReportEmailDialog dialog) {
  TReportEmailDialog previous = std::move(InstalledDialog());
  InstalledDialog() = std::move(dialog);
  return previous;
}

void EmailReportRun(report::ReportRun& run, const std::string& templateFile) {
  const TQorPrefsReportEmailExec settings(true);
  // Checked before anything else, so a configured server name raises before a folder is made or a
  // page printed.
  if (!Trim(settings.ServerName).empty())
    throw EQorFileError(FormatStringMessage("Sending report mail through the server %1 is not available yet.",
                                            {settings.ServerName}));
  TReportEmailMessage message;
  message.Subject = ReportFileExists(templateFile) ? Trim(GetReportCaption(templateFile, true)) : "";
  message.Body = ReportMailBody;
  // "/reports/Bills.rtm" gives "Bills.pdf" in the new folder; an empty template path gives
  // "report.pdf".
  const std::string stem = std::filesystem::path(templateFile).stem().string();
  message.FileName = PrivateTemporaryFolder() + (stem.empty() ? "report" : stem) + ".pdf";
  message.Format = "PDF";
  if (InstalledDialog() && !InstalledDialog()(message, MailFormats())) return;
  // Printed only now, because the dialog may have changed the format or file name, and before the
  // hand-off, because the attachment must exist by then.
  PrintRunToFile(run, DeviceOfFormat(message.Format), message.FileName);
  TStringList parameters;
  parameters.Add("to=" + message.To);
  parameters.Add("cc=" + message.CC);
  parameters.Add("bcc=" + message.BCC);
  parameters.Add("subject=" + message.Subject);
  parameters.Add("body=" + message.Body);
  // The report is attachment0 and the user's own files follow: "a.txt, ,b.txt" adds
  // attachment1=a.txt and attachment2=b.txt, a blank item using up no number.
  int number = 0;
  parameters.Add("attachment" + std::to_string(number++) + "=" + message.FileName);
  TStringList attachments;
  Split(message.Attachments, ",", attachments);
  for (int i = 0; i < attachments.Count(); ++i)
    if (!Trim(attachments[i]).empty()) parameters.Add("attachment" + std::to_string(number++) + "=" + Trim(attachments[i]));
  const std::string attachment = message.FileName;
  const int error = HandToMailProgram(parameters);
  if (error == 0) return;
  // Opened before raising, so the user has the report at hand when the message tells them to send
  // it themselves.
  OpenWithDesktop(attachment);
  throw EQorFileError(FormatStringMessage(
      "The mail program (xdg-email) could not be started: %1.  The report was saved as %2 to be sent by hand.",
      {std::strerror(error), attachment}));
}

void EmailReportRunFromPreview(report::ReportRun& run, const std::string& templateFile) {
  try {
    EmailReportRun(run, templateFile);
  } catch (const std::exception& error) {
    MsgDlg(error.what(), mtError, {mbOK}, 0);
  }
}
