#pragma once

#include <string>

namespace report {
class ReportRun;
}

// Email from a preview. With no SMTP server in the user's report mail
// settings the report is saved as PDF in a private temporary folder and
// handed to the mail program with the template's caption (cut before "&")
// as subject and the body "The report is attached to this email."; when the
// mail program cannot start, the saved file is shown and the error says
// why. Sending through a server is not built yet and says so.
void EmailReportRun(report::ReportRun& run, const std::string& templateFile);

// The same, for a preview's Email hook: errors are shown in the error box.
void EmailReportRunFromPreview(report::ReportRun& run, const std::string& templateFile);
