// Replaces the program's global allocation functions so that every C++
// allocation goes through the process heap and is counted. Linked into QV
// only (tax_ground_memory_replacement).
#include <atomic>
#include <cstddef>
#include <new>

#include "ground/memory/memory_manager.h"

// The C++ run-time's exit registration; std::atexit would tie the handler to
// the program's own module, which is torn down before the shared libraries.
extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* dsoHandle);

namespace {

void RunLeakCheck(void*) {
  FiniMemoryManager();
}

std::atomic_flag LeakCheckRegistered = ATOMIC_FLAG_INIT;

// The leak check is registered at the first allocation, with no owning
// module: exit runs it after the exit handlers registered later and after
// the static destructors of the program and of its shared libraries.
void RegisterLeakCheckOnce() {
  if (!LeakCheckRegistered.test(std::memory_order_relaxed) && !LeakCheckRegistered.test_and_set())
    __cxa_atexit(RunLeakCheck, nullptr, nullptr);
}

void* Allocate(std::size_t size, std::size_t alignment) {
  RegisterLeakCheckOnce();
  if (size == 0) size = 1;
  while (true) {
    void* block = alignment == 0 ? ProcessHeap().HeapGetMem(size) : ProcessHeap().HeapGetAlignedMem(size, alignment);
    if (block != nullptr) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void Release(void* block) noexcept {
  ProcessHeap().HeapFreeMem(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
  return Allocate(size, 0);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
  Release(block);
}
void operator delete[](void* block) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  Release(block);
}
