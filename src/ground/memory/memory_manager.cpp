#include "ground/memory/memory_manager.h"

#include <unistd.h>

namespace {

// Constant-initialised, so it counts from the process's first allocation, and
// trivially destructible, so it still counts after static destructors.
constinit TCountingHeap TheProcessHeap;

}  // namespace

TCountingHeap& ProcessHeap() {
  return TheProcessHeap;
}

int64_t AllocMemCount() {
  return TheProcessHeap.AllocMemCount();
}

int64_t AllocMemSize() {
  return TheProcessHeap.AllocMemSize();
}

void HeapMinimize() {
  TheProcessHeap.HeapMinimize();
}

int64_t HeapMinimizeCount() {
  return TheProcessHeap.MinimizeCount();
}

void FiniMemoryManager() {
  TheProcessHeap.ReportLeaks(STDERR_FILENO);
}
