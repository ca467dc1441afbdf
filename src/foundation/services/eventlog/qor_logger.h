#pragma once

#include <exception>
#include <string>
#include <vector>

// A writer of event-log entries. A logger carries the identity of one run
// (its process GUID) and the source, category and sub-category that it
// stamps on every entry. Loggers are shared through std::shared_ptr.
//
// Entry types: 'I' information, 'W' warning, 'C' critical warning, 'E' error.
// Logging never raises to its caller; a failed write goes to the log file.
class IQorLogger {
 public:
  virtual ~IQorLogger() = default;

  virtual void LogInfoMsg(const std::string& msg) = 0;
  // The forms with arguments fill the numbered inserts "%1", "%2", ... first.
  virtual void LogInfoMsg(const std::string& fmt, const std::vector<std::string>& args) = 0;
  virtual void LogWarningMsg(const std::string& msg) = 0;
  virtual void LogWarningMsg(const std::string& fmt, const std::vector<std::string>& args) = 0;
  virtual void LogCriticalWarningMsg(const std::string& msg) = 0;
  virtual void LogCriticalWarningMsg(const std::string& fmt, const std::vector<std::string>& args) = 0;
  virtual void LogErrorMsg(const std::string& msg) = 0;
  virtual void LogErrorMsg(const std::string& fmt, const std::vector<std::string>& args) = 0;
  virtual void LogException(const std::exception& e) = 0;
  // The exception's message, ": " and msg.
  virtual void LogException(const std::exception& e, const std::string& msg) = 0;
  // Starts a new run identity.
  virtual void NewProcess() = 0;
  virtual void PopCategory() = 0;
  virtual void PushCategory() = 0;
  virtual std::string GetCategory() const = 0;
  virtual void SetCategory(const std::string& value) = 0;
  virtual std::string GetSubCategory() const = 0;
  virtual void SetSubCategory(const std::string& value) = 0;
  virtual std::string GetProcess() const = 0;
  virtual std::string GetSource() const = 0;
  virtual void SetSource(const std::string& value) = 0;
};

// The base of every logger class: the interface's operations, no state.
class TQorAbstractLogger : public IQorLogger {};
