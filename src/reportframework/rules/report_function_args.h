#pragma once

#include <cstdint>
#include <string>

#include "platform/report/function_registry.h"

// Arguments of the program's report-language functions, Null read as the
// type's empty value.
inline std::string TextArg(const report::CallArgs& args, size_t i) {
  return args[i].IsNull() ? std::string() : args[i].AsText();
}
inline int64_t IntegerArg(const report::CallArgs& args, size_t i) {
  return args[i].IsNull() ? 0 : args[i].AsInteger();
}
inline bool BooleanArg(const report::CallArgs& args, size_t i) {
  return !args[i].IsNull() && args[i].AsBoolean();
}
inline Currency MoneyArg(const report::CallArgs& args, size_t i) {
  return args[i].IsNull() ? Currency() : args[i].AsMoney();
}
