#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The program's log file: records appended for support staff. Every record is
// a line break, its text (at most MaxLogRecordLength characters) and another
// line break, so that records are separated by an empty line. Logging never
// raises: a log that cannot be written only sends a trace message.

inline constexpr size_t MaxLogRecordLength = 5120;

// The full name of the log file. Set in turn beside the start-up User file,
// beside the program (StartLogging) and finally by the program to
// RevisionedLogFileName().
extern std::string LogFileName;

// Unit start: the call stacks of thrown exceptions kept from now on,
// LogFileName beside the program file, the trace clock set to now.
void StartLogging();

// $XDG_STATE_HOME/mavrel/<product>/<revision>/<product>.log; its folder is
// created when missing.
std::string RevisionedLogFileName();

// Appends one record with the text as given.
void SaveLogMessage(const std::string& text);
// Appends "date,time,message".
void Log(const std::string& message);
void LogFmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "MM/dd/yyyy,h:mm:ss AM,message" with the current local date and time.
std::string FormattedMessage(const std::string& message);
// FormattedMessage of the exception's class name, " - " and its message.
std::string FormattedException(const std::exception& error);
// The class name of an exception as the log shows it.
std::string ExceptionClassName(const std::exception& error);

// Appends an exception report: the formatted exception, Extra (an empty line
// when there is none), the operating system, the build number, the open forms,
// the user's information (when a database is open), an empty line and the
// exception's call stack when one was kept.
void LogException(const std::exception& error, const std::string& extra = {});

// What the layers above tell the exception report: the names of the open forms
// in screen order, and "user = rights" while a database is open (nullopt when none is).
void SetOpenFormsProvider(std::function<std::vector<std::string>()> provider);
void SetUserInformationProvider(std::function<std::optional<std::string>()> provider);
