#pragma once

#include <string>
#include <vector>

#include "foundation/services/eventlog/qor_logger.h"
#include "ground/values/string_list.h"

// A logger with its run identity, source and category stack; a subclass
// decides where an entry goes (Log).
//
// A new logger takes a new process GUID ("{...}", 38 characters) and the
// program's base name as source, category and sub-category; its category
// stack starts with those values pushed once.
class TQorCustomLogger : public TQorAbstractLogger {
 public:
  TQorCustomLogger();

  void LogInfoMsg(const std::string& msg) override;
  void LogInfoMsg(const std::string& fmt, const std::vector<std::string>& args) override;
  void LogWarningMsg(const std::string& msg) override;
  void LogWarningMsg(const std::string& fmt, const std::vector<std::string>& args) override;
  void LogCriticalWarningMsg(const std::string& msg) override;
  void LogCriticalWarningMsg(const std::string& fmt, const std::vector<std::string>& args) override;
  void LogErrorMsg(const std::string& msg) override;
  void LogErrorMsg(const std::string& fmt, const std::vector<std::string>& args) override;
  void LogException(const std::exception& e) override;
  void LogException(const std::exception& e, const std::string& msg) override;
  void NewProcess() override;
  // Saves the category and sub-category on the stack.
  void PushCategory() override;
  // Restores the last saved category and sub-category. Popping an empty
  // stack raises EStringListError.
  void PopCategory() override;
  std::string GetCategory() const override { return FCategory; }
  void SetCategory(const std::string& value) override { FCategory = value; }
  std::string GetSubCategory() const override { return FSubCategory; }
  void SetSubCategory(const std::string& value) override { FSubCategory = value; }
  std::string GetProcess() const override { return FProcess; }
  std::string GetSource() const override { return FSource; }
  void SetSource(const std::string& value) override { FSource = value; }

  // Writes one entry of the given type.
  virtual void Log(char entryType, const std::string& description) = 0;

 private:
  std::string FProcess;
  std::string FSource;
  TStringList FCategoryStack;
  std::string FCategory;
  std::string FSubCategory;
};
