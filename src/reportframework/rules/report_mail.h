#pragma once

#include <functional>
#include <string>
#include <vector>

namespace report {
class ReportRun;
}
class TQorPrefsReportEmailExec;

// A report mail as its e-mail dialog shows it. Lists of addresses and of
// further attachments are separated by ",".
struct TReportEmailMessage {
  std::string From;
  std::string To;
  std::string CC;
  std::string BCC;
  std::string ReplyTo;
  std::string Subject;
  std::string Body;
  std::string Attachments;
  std::string FileName;  // the report's file, written by Format
  std::string Format;    // a device name; the report default "PDF" reads as the PDF device
  bool DeleteFile = false;
  bool Preview = false;
  // The SMTP server's log-in; no host: the mail goes to the mail program.
  std::string Host;
  std::string UserName;
  std::string Password;
};

// The e-mail dialog shown before a report mail goes: true on Send, with the
// message as edited. Formats are the file devices offered. None installed:
// the mail goes as it is.
using TReportEmailDialog =
    std::function<bool(TReportEmailMessage& message, const std::vector<std::string>& formats)>;
TReportEmailDialog SetReportEmailDialog(TReportEmailDialog dialog);

// Email from a preview: the e-mail dialog opens on the template's caption
// (cut before "&") as subject, the body "The report is attached to this
// email." and a PDF file in a private temporary folder; on Send the report
// is written by the chosen device and sent. With an SMTP server in the
// user's report mail settings it goes through that server from the user
// account (a blind copy to it with "CC To Self") and "The email has been
// sent." follows; without one it is handed to the mail program, and when
// that cannot start, the saved file is shown and the error says why.
void EmailReportRun(report::ReportRun& run, const std::string& templateFile);
// The same with the settings given.
void EmailReportRun(report::ReportRun& run, const std::string& templateFile,
                    const TQorPrefsReportEmailExec& settings);

// The same, for a preview's Email hook: errors are shown in the error box.
void EmailReportRunFromPreview(report::ReportRun& run, const std::string& templateFile);

// The test mail of the settings (before they are saved): the small report
// "Send Test Email Report" sent as PDF to the user account alone, through
// the e-mail dialog like any report mail. Raises what stops it.
void SendTestReportMail(const TQorPrefsReportEmailExec& settings);

// Removes the folders of reports handed to the mail program (kept for it to
// read, or for the clerk to send by hand) once they are a day old.
void RemoveKeptReportMailFolders();
