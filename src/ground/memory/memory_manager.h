#pragma once

#include <cstdint>

#include "ground/memory/counting_heap.h"

// The program's memory manager. A program that links tax_ground_memory_replacement sends
// every C++ allocation and release (operator new and delete in all their
// forms) through ProcessHeap(), and the leak check runs once at exit, as late
// as the run-time allows: it is registered at the first allocation, so it
// follows every exit handler and static destructor registered after that,
// and the static destructors of the shared libraries. Its messages go to
// standard error. Without tax_ground_memory_replacement the heap is unused and its
// counters stay 0.

// The one heap of the process.
TCountingHeap& ProcessHeap();

// The live blocks and their total size in bytes.
int64_t AllocMemCount();
int64_t AllocMemSize();

// Gives unused memory back to the system; the main window calls it once per
// tick of its status-bar clock.
void HeapMinimize();
int64_t HeapMinimizeCount();

// The leak check: a message on standard error for each counter not back at 0.
// Nothing is shown to the user and the exit code is not changed.
void FiniMemoryManager();
