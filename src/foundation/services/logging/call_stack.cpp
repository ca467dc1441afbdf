/*
 * Turns code addresses into readable lines and remembers where exceptions were thrown. The
 * __cxa_throw defined here stands before the runtime's own: it saves the raw frames in a small
 * ring per thread, under the address of the thrown object, and passes the throw on.
 * ExceptionStackTrace finds them by that address, so it must run in the throwing thread before
 * eight further throws have overwritten the entry. Names are looked up only when a trace is
 * requested, which spares the throw that work.
 */
#include "foundation/services/logging/call_stack.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "foundation/services/files/file_names.h"

namespace {

constexpr int MaxFrames = 64;

std::string AddressText(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", address);
  return text;
}

std::string FrameName(void* address) {
  Dl_info info{};
  // dladdr can succeed by finding the module alone, so the symbol name needs its own test.
  if (dladdr(address, &info) != 0 && info.dli_sname) return DemangledName(info.dli_sname);
  return AddressText(address);
}

std::string FrameWithModule(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0) return AddressText(address);
  const std::string module = info.dli_fname ? ExtractFileName(info.dli_fname) : std::string("?");
  if (info.dli_sname) return module + ": " + DemangledName(info.dli_sname);
  // The distance from the module's load address stays the same wherever the module is loaded:
  // address 0x5000 in a module at 0x1000 prints "+0x4000".
  const auto offset = static_cast<const char*>(address) - static_cast<const char*>(info.dli_fbase);
  char text[32];
  std::snprintf(text, sizeof text, "+0x%tx", offset);
  return module + text;
}

// The stacks of the last exceptions thrown in this thread, by thrown object.
struct ThrownStack {
  // Used only for comparison and not followed, since the exception may be long gone.
  const void* object = nullptr;
  std::array<void*, MaxFrames> frames{};
  int count = 0;
};
constexpr size_t KeptStacks = 8;
thread_local std::array<ThrownStack, KeptStacks> thrownStacks;
thread_local size_t nextThrownStack = 0;
std::atomic<bool> captureEnabled{false};

void KeepThrownStack(const void* object) {
  ThrownStack& kept = thrownStacks[nextThrownStack];
  nextThrownStack = (nextThrownStack + 1) % KeptStacks;
  kept.object = object;
  kept.count = backtrace(kept.frames.data(), MaxFrames);
}

}  // namespace

// Every throw passes here first; the stack is kept, then the runtime's own
// throw carries on as usual.
namespace __cxxabiv1 {
extern "C" [[noreturn]] void __cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  using Throw = void (*)(void*, std::type_info*, void (*)(void*));
  // RTLD_NEXT finds the definition after this one in the search order; without it the hook would
  // find itself. The lookup is done once.
  static const auto runtimeThrow = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
  if (captureEnabled.load(std::memory_order_relaxed)) KeepThrownStack(object);
  if (!runtimeThrow) std::abort();
  runtimeThrow(object, type, destructor);
  __builtin_unreachable();
}
}  // namespace __cxxabiv1

std::string DemangledName(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  // The result is copied into the returned string before the demangler's buffer is freed.
  return status == 0 && demangled ? demangled.get() : name;
}

TStringList CallerStackTrace(int maxLines) {
  void* frames[MaxFrames];
  const int count = backtrace(frames, MaxFrames);
  TStringList lines;
  // Leave out this function's own frame.
  for (int i = 1; i < count; ++i) {
    if (maxLines > 0 && lines.Count() >= maxLines) break;
    lines.Add(FrameName(frames[i]));
  }
  return lines;
}

void EnableExceptionStackCapture() {
  captureEnabled.store(true, std::memory_order_relaxed);
}

TStringList ExceptionStackTrace(const std::exception& error) {
  TStringList lines;
  // Casting to void gives the start of the complete object, which is the address __cxa_throw
  // received, even when the std::exception part lies further inside it.
  const void* object = dynamic_cast<const void*>(&error);
  // The most recent throw of the object first: its memory may have held an earlier one.
  for (size_t back = 1; back <= KeptStacks; ++back) {
    // Walks backwards from the last slot filled: with nextThrownStack at 3, the first look is at
    // (3 + 8 - 1) % 8 = 2.
    const ThrownStack& kept = thrownStacks[(nextThrownStack + KeptStacks - back) % KeptStacks];
    if (kept.object != object || kept.count == 0) continue;
    // Leave out the frame of the throw hook.
    for (int i = 1; i < kept.count; ++i) lines.Add(FrameWithModule(kept.frames[static_cast<size_t>(i)]));
    break;
  }
  return lines;
}
