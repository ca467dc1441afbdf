/*
 * Wraps the C allocator and keeps running totals of live blocks and their usable bytes. A block
 * adds its usable size when handed out and subtracts it when released, so balanced use brings both
 * totals back to zero, which is what the leak report tests.
 */
#include "ground/memory/counting_heap.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

void WriteLine(int fd, const char* text) {
  // write may take only part of the text, so the loop sends the rest and gives up on an error.
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = ::write(fd, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<size_t>(written);
  }
  [[maybe_unused]] const ssize_t ignored = ::write(fd, "\n", 1);
}

int64_t ActualSize(void* block) {
  return static_cast<int64_t>(malloc_usable_size(block));
}

}  // namespace

void TCountingHeap::Counted(void* block) {
  // Relaxed order keeps each total exact, but a reader may see one updated before the other.
  count_.fetch_add(1, std::memory_order_relaxed);
  size_.fetch_add(ActualSize(block), std::memory_order_relaxed);
}

void* TCountingHeap::HeapGetMem(size_t size) {
  void* block = std::malloc(size);
  if (block != nullptr) Counted(block);
  return block;
}

void* TCountingHeap::HeapGetAlignedMem(size_t size, size_t alignment) {
  void* block = nullptr;
  // posix_memalign rejects alignments below a pointer's size; with 8-byte pointers, 4 becomes 8.
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  if (posix_memalign(&block, alignment, size) != 0) return nullptr;
  Counted(block);
  return block;
}

int TCountingHeap::HeapFreeMem(void* block) {
  if (block == nullptr) return 0;
  // Measured before the free, after which the block may not be inspected.
  size_.fetch_sub(ActualSize(block), std::memory_order_relaxed);
  count_.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
  return 0;
}

void* TCountingHeap::HeapReallocMem(void* block, size_t size) {
  if (block == nullptr) return HeapGetMem(size);
  // Read first, because realloc may release the old block.
  const int64_t oldSize = ActualSize(block);
  void* moved = std::realloc(block, size);
  if (moved == nullptr) return nullptr;
  // Going from 24 usable bytes to 40 adds 16; the count stays, as one block replaces another.
  size_.fetch_add(ActualSize(moved) - oldSize, std::memory_order_relaxed);
  return moved;
}

void TCountingHeap::HeapMinimize() {
  minimizes_.fetch_add(1, std::memory_order_relaxed);
  malloc_trim(0);
}

bool TCountingHeap::ReportLeaks(int fd) const {
  bool leaked = false;
  if (AllocMemCount() != 0) {
    WriteLine(fd, "QorComTaskMem.FiniMemoryManager.AllocMemCount <> 0");
    leaked = true;
  }
  if (AllocMemSize() != 0) {
    WriteLine(fd, "QorComTaskMem.FiniMemoryManager.AllocMemSize <> 0");
    leaked = true;
  }
  return leaked;
}
