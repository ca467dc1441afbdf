/*
 * Writes timestamped messages and exception reports to the program's log file. StartLogging comes
 * first: it sets LogFileName and turns on the stack capture that reports rely on. Log, LogFmt and
 * LogException prepare their text and end in SaveLogMessage, which opens, locks, appends and
 * closes for each record. A record that cannot be written goes to the trace output instead of
 * raising an error. The two providers let other code add open forms and user information to
 * reports.
 */
#include "foundation/services/logging/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <typeinfo>

#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/files/local_clock.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/files/system_info.h"
#include "foundation/services/files/write_all.h"
#include "foundation/services/logging/call_stack.h"
#include "foundation/services/logging/trace.h"
#include "foundation/services/options/option_file_places.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings.h"
#include "ground/values/regional_formats.h"

std::string LogFileName;

namespace {

// A static inside a function is made on first use, so a provider can be set even while other
// files' globals are still being initialised.
std::function<std::vector<std::string>()>& OpenFormsProvider() {
  static std::function<std::vector<std::string>()> provider;
  return provider;
}

std::function<std::optional<std::string>()>& UserInformationProvider() {
  static std::function<std::optional<std::string>()> provider;
  return provider;
}

}  // namespace

void StartLogging() {
  EnableExceptionStackCapture();
  // The log gets the program's file name with the extension ".log".
  LogFileName = ChangeFileExt(ProgramFileName(), ".log");
  ResetTraceClock();
}

std::string RevisionedLogFileName() {
  // Creates the folder and returns the name, but leaves LogFileName as it is; a caller wanting the
  // log there must assign it.
  const std::string folder = XdgStateHome() + "mavrel/" + ProductRevisionFolder();
  ForceDirectories(folder);
  return folder + ProductID() + ".log";
}

void SaveLogMessage(const std::string& text) {
  const std::string fileName = LogFileName;
  const int fd = open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  // Start and length stay zero, which locks the whole file, including what is appended later.
  lock.l_whence = SEEK_SET;
  // F_SETLK does not wait: while another process holds the lock, the record goes to the trace at
  // once.
  if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) {
    if (fd >= 0) close(fd);
    TraceFmt("SaveLogMessage - unable to open log file \"%s\"\r\n    %s", fileName.c_str(), text.c_str());
    return;
  }
  // Only the file record is cut to MaxLogRecordLength; the trace messages carry the full text.
  const std::string record = "\n" + text.substr(0, MaxLogRecordLength) + "\n";
  if (!WriteAll(fd, record)) {
    // Fetched first, before tracing or closing can change errno.
    const std::string reason = LastErrorMessage();
    TraceFmt(
        "SaveLogMessage - Exception in SaveLogMessage.  Unable to open log file \"%s\"\r\n    %s\r\n    exception: %s",
        fileName.c_str(), text.c_str(), reason.c_str());
  }
  // Closing also releases the lock.
  close(fd);
}

std::string FormattedMessage(const std::string& message) {
  // One clock reading serves both parts, so date and time cannot fall on different sides of
  // midnight.
  const TDateTime now = foundation_clock::LocalNow();
  return FormatShortDate(now) + "," + FormatLongTime(now) + "," + message;
}

std::string ExceptionClassName(const std::exception& error) {
  // typeid looks through the reference to the object's real class, so a derived exception is
  // reported under its own name.
  return DemangledName(typeid(error).name());
}

std::string FormattedException(const std::exception& error) {
  return FormattedMessage(ExceptionClassName(error) + " - " + error.what());
}

void Log(const std::string& message) {
  SaveLogMessage(FormattedMessage(message));
}

void LogFmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = foundation_text::FormatTextV(format, args);
  va_end(args);
  Log(message);
}

void LogException(const std::exception& error, const std::string& extra) {
  TStringList forms;
  try {
    if (const auto& provider = OpenFormsProvider()) {
      for (const auto& name : provider()) forms.Add(name);
    }
  } catch (const std::exception&) {
    // The forms are only context for the report.
  }
  std::string report = FormattedException(error) + "\n" + extra + "\n";
  report += "Operating System: " + GetOperatingSystemStr() + "\n";
  report += "Build Number: " + BuildNumber(ProgramFileName(), '.', 4) + "\n";
  report += "Open Forms: " + Join(forms, ",") + "\n";
  // The user's rights come from the database, which may be the very thing
  // that failed: an error report must not raise another error.
  try {
    const auto& user = UserInformationProvider();
    // Without a provider, or when it answers nothing, the line is left out.
    if (const auto information = user ? user() : std::nullopt) report += "User Information: " + *information + "\n";
  } catch (const std::exception& failure) {
    report += std::string("User Information: not read (") + failure.what() + ")\n";
  }
  // Needs the caught object itself: a copy has another address, for which no stack was kept.
  const TStringList stack = ExceptionStackTrace(error);
  for (int i = 0; i < stack.Count(); ++i) report += "\n" + stack[i];
  // The stack stands last, so it is the first part lost when a long report is cut.
  SaveLogMessage(report);
}

void SetOpenFormsProvider(std::function<std::vector<std::string>()> provider) {
  // Replaces the earlier provider; an empty function switches the forms off.
  OpenFormsProvider() = std::move(provider);
}

void SetUserInformationProvider(std::function<std::optional<std::string>()> provider) {
  UserInformationProvider() = std::move(provider);
}
