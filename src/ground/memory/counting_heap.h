#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// A heap over the C library's allocator that counts its live blocks and their
// total size, the size of each block being what the allocator actually gave
// (at least the size asked for). The counters are atomic, so every thread may
// allocate through one heap.
class TCountingHeap {
 public:
  constexpr TCountingHeap() = default;
  TCountingHeap(const TCountingHeap&) = delete;
  TCountingHeap& operator=(const TCountingHeap&) = delete;

  // A new block, or nullptr when the allocator has none.
  void* HeapGetMem(size_t size);
  // A new block aligned to `alignment` (a power of two), or nullptr.
  void* HeapGetAlignedMem(size_t size, size_t alignment);
  // Releases a block of this heap; nullptr is ignored. Returns 0.
  int HeapFreeMem(void* block);
  // Grows or shrinks a block. On failure returns nullptr and leaves the old
  // block and the counters as they were.
  void* HeapReallocMem(void* block, size_t size);
  // Gives unused memory back to the system.
  void HeapMinimize();
  // How many times HeapMinimize ran.
  int64_t MinimizeCount() const { return minimizes_.load(std::memory_order_relaxed); }

  int64_t AllocMemCount() const { return count_.load(std::memory_order_relaxed); }
  int64_t AllocMemSize() const { return size_.load(std::memory_order_relaxed); }

  // Writes one line to the file descriptor for each counter that is not 0
  // ("QorComTaskMem.FiniMemoryManager.AllocMemCount <> 0", then the size's).
  // Returns whether anything was written. Allocates nothing.
  bool ReportLeaks(int fd) const;

 private:
  void Counted(void* block);

  std::atomic<int64_t> count_{0};
  std::atomic<int64_t> size_{0};
  std::atomic<int64_t> minimizes_{0};
};
