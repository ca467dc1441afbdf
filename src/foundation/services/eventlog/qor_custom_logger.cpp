/*
 * Turns the logging calls into a type letter and a finished text, and passes both to the
 * subclass's Log. The forms with arguments format first and then call the plain form, so both take
 * the same path. Source, category and sub-category are held as current values; the stack only
 * saves and restores the last two.
 */
#include "foundation/services/eventlog/qor_custom_logger.h"

#include "foundation/services/eventlog/new_guid.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/program_info.h"
#include "ground/values/qor_strings_message.h"

TQorCustomLogger::TQorCustomLogger() {
  // Within the constructor this runs the class's own NewProcess, even if a subclass overrides it.
  NewProcess();
  FSource = BaseName(ProgramFileName());
  FCategory = FSource;
  FSubCategory = FCategory;
  PushCategory();
}

void TQorCustomLogger::LogInfoMsg(const std::string& msg) {
  Log('I', msg);
}

void TQorCustomLogger::LogInfoMsg(const std::string& fmt, const std::vector<std::string>& args) {
  LogInfoMsg(FormatStringMessage(fmt, args));
}

void TQorCustomLogger::LogWarningMsg(const std::string& msg) {
  Log('W', msg);
}

void TQorCustomLogger::LogWarningMsg(const std::string& fmt, const std::vector<std::string>& args) {
  LogWarningMsg(FormatStringMessage(fmt, args));
}

void TQorCustomLogger::LogCriticalWarningMsg(const std::string& msg) {
  Log('C', msg);
}

void TQorCustomLogger::LogCriticalWarningMsg(const std::string& fmt, const std::vector<std::string>& args) {
  LogCriticalWarningMsg(FormatStringMessage(fmt, args));
}

void TQorCustomLogger::LogErrorMsg(const std::string& msg) {
  Log('E', msg);
}

void TQorCustomLogger::LogErrorMsg(const std::string& fmt, const std::vector<std::string>& args) {
  LogErrorMsg(FormatStringMessage(fmt, args));
}

void TQorCustomLogger::LogException(const std::exception& e) {
  Log('E', e.what());
}

void TQorCustomLogger::LogException(const std::exception& e, const std::string& msg) {
  Log('E', std::string(e.what()) + ": " + msg);
}

void TQorCustomLogger::NewProcess() {
  FProcess = NewGuidString();
}

void TQorCustomLogger::PushCategory() {
  FCategoryStack.Add(FCategory + "=" + FSubCategory);
}

void TQorCustomLogger::PopCategory() {
  const int last = FCategoryStack.Count() - 1;
  const std::string line = FCategoryStack[last];
  // The saved text is cut at its first and last "=": "Jobs=Import" gives back Jobs and Import. The
  // line is deleted only after it has been read.
  FCategory = line.substr(0, line.find('='));
  FSubCategory = line.substr(line.rfind('=') + 1);
  FCategoryStack.Delete(last);
}
