/*
 * Collects the return addresses on the stack and turns each into a readable line.
 */
#include "foundation/logging/call_stack.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::string FrameName(void* address) {
  Dl_info info{};
  // dladdr can find the module yet no symbol, so the name is checked as well.
  if (dladdr(address, &info) != 0 && info.dli_sname) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free. Names it cannot decode, such as
    // those of C functions, are returned raw.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : info.dli_sname;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%p", address);
  return text;
}

}  // namespace

TStringList CallerStackTrace(int maxLines) {
  constexpr int MaxFrames = 64;
  void* frames[MaxFrames];
  const int count = backtrace(frames, MaxFrames);
  TStringList lines;
  // Leave out this function's own frame.
  for (int i = 1; i < count; ++i) {
    // Without a limit at most 63 lines result: 64 frames less this one.
    if (maxLines > 0 && lines.Count() >= maxLines) break;
    lines.Add(FrameName(frames[i]));
  }
  return lines;
}
