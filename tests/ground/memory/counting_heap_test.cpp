/*
 * Checks a heap that counts its live blocks and their bytes, first directly and then in a separate
 * program. The direct tests compare the counters with malloc_usable_size and capture the leak
 * report through a temporary file. For the whole-program tests, RunProbe starts the probe
 * executable in a given mode and collects its exit code, standard output and standard error. A
 * child process is needed there because a report made at program end can be read only from
 * outside.
 */
#include "ground/memory/counting_heap.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr char CountMessage[] = "QorComTaskMem.FiniMemoryManager.AllocMemCount <> 0\n";
constexpr char SizeMessage[] = "QorComTaskMem.FiniMemoryManager.AllocMemSize <> 0\n";

// What a file descriptor received, read back from a temporary file.
std::string ReportOf(const TCountingHeap& heap) {
  FILE* file = std::tmpfile();
  heap.ReportLeaks(fileno(file));
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(CountingHeap, CountsLiveBlocksWithTheirActualSizes) {
  TCountingHeap heap;
  std::vector<void*> blocks;
  int64_t expectedSize = 0;
  // The allocator may hand out more than was asked for, so the expected total adds up usable
  // sizes, not the requested ones.
  for (size_t size : {1, 24, 100, 4096, 100000}) {
    void* block = heap.HeapGetMem(size);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(malloc_usable_size(block), size);
    expectedSize += static_cast<int64_t>(malloc_usable_size(block));
    blocks.push_back(block);
  }
  void* aligned = heap.HeapGetAlignedMem(40, 64);
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
  expectedSize += static_cast<int64_t>(malloc_usable_size(aligned));
  blocks.push_back(aligned);

  EXPECT_EQ(heap.AllocMemCount(), 6);
  EXPECT_EQ(heap.AllocMemSize(), expectedSize);
  for (void* block : blocks) EXPECT_EQ(heap.HeapFreeMem(block), 0);
  // Freeing null succeeds and must not count: with six blocks already freed, the counter would
  // otherwise end at -1.
  EXPECT_EQ(heap.HeapFreeMem(nullptr), 0);
  EXPECT_EQ(heap.AllocMemCount(), 0);
  EXPECT_EQ(heap.AllocMemSize(), 0);
  EXPECT_EQ(ReportOf(heap), "");
}

TEST(CountingHeap, ReallocChangesTheSizeByTheActualDifferenceAndNotTheCount) {
  TCountingHeap heap;
  void* block = heap.HeapGetMem(16);
  const int64_t before = heap.AllocMemSize();
  // Grows twice and then shrinks twice. The block may move, so the pointer is replaced each time,
  // and the size counter must follow the new block alone.
  for (size_t size : {200, 64000, 8, 1}) {
    SCOPED_TRACE(size);
    block = heap.HeapReallocMem(block, size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.AllocMemCount(), 1);
    EXPECT_EQ(heap.AllocMemSize(), static_cast<int64_t>(malloc_usable_size(block)));
  }
  EXPECT_NE(before, 0);
  heap.HeapFreeMem(block);
  EXPECT_EQ(heap.AllocMemSize(), 0);
}

TEST(CountingHeap, RefusedRequestsChangeNothing) {
  TCountingHeap heap;
  void* block = heap.HeapGetMem(32);
  const int64_t size = heap.AllocMemSize();
  EXPECT_EQ(heap.HeapGetMem(SIZE_MAX / 2), nullptr);
  // A refused reallocation leaves the old block valid and still counted, so it has to be freed
  // below.
  EXPECT_EQ(heap.HeapReallocMem(block, SIZE_MAX / 2), nullptr);
  EXPECT_EQ(heap.AllocMemCount(), 1);
  EXPECT_EQ(heap.AllocMemSize(), size);
  heap.HeapFreeMem(block);
}

TEST(CountingHeap, LeakReportNamesEachCounterNotBackAtZero) {
  TCountingHeap heap;
  void* kept = heap.HeapGetMem(10);
  // One live block puts both counters above zero, so both lines appear, the count before the size.
  EXPECT_EQ(ReportOf(heap), std::string(CountMessage) + SizeMessage);
  heap.HeapFreeMem(kept);
  EXPECT_EQ(ReportOf(heap), "");
}

TEST(CountingHeap, CountersStayExactUnderConcurrentUse) {
  TCountingHeap heap;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&heap] {
      for (int i = 0; i < 10000; ++i) {
        // The + 1 keeps every request above zero bytes, giving 1 to 300 here and 1 to 500 for the
        // reallocation. Each pass frees what it took, so a total other than zero at the end means
        // that an update was lost.
        void* block = heap.HeapGetMem(static_cast<size_t>(i % 300) + 1);
        block = heap.HeapReallocMem(block, static_cast<size_t>(i % 500) + 1);
        heap.HeapFreeMem(block);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(heap.AllocMemCount(), 0);
  EXPECT_EQ(heap.AllocMemSize(), 0);
}

struct ProbeRun {
  // Stays -1 when the program couldn't be started or was ended by a signal, so it can't be
  // mistaken for a real exit code.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Reads until the end of the stream or an error, then closes the descriptor, so the caller must
// not use it again.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

ProbeRun RunProbe(const char* mode) {
  int outPipe[2], errPipe[2];
  EXPECT_EQ(::pipe(outPipe), 0);
  EXPECT_EQ(::pipe(errPipe), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  // The child has no use for the read ends; its output and error streams are already joined to the
  // write ends.
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  char* args[] = {const_cast<char*>(MEMORY_MANAGER_PROBE), const_cast<char*>(mode), nullptr};
  pid_t pid = 0;
  ProbeRun run;
  const int spawned = posix_spawn(&pid, MEMORY_MANAGER_PROBE, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  EXPECT_EQ(spawned, 0);
  // The parent has closed its own write ends by now. If it still held them, reading would never
  // reach the end of the stream, even after the child had exited.
  run.out = ReadAll(outPipe[0]);
  run.err = ReadAll(errPipe[0]);
  int status = 0;
  // The wait comes after the reading, so a child blocked on a full output pipe can't leave both
  // sides waiting for each other.
  if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

TEST(MemoryManager, ProgramWithReplacedAllocationReportsOnlyRealLeaks) {
  const struct {
    const char* mode;
    const char* stderrText;
  } cases[] = {
      {"balanced", ""},
      {"keep",
       "QorComTaskMem.FiniMemoryManager.AllocMemCount <> 0\n"
       "QorComTaskMem.FiniMemoryManager.AllocMemSize <> 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const ProbeRun run = RunProbe(c.mode);
    // The exit code is 0 in both modes: a leak is reported on standard error but doesn't make the
    // program fail.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, c.stderrText);
  }
}

TEST(MemoryManager, ReplacedAllocationFunctionsCountThroughTheProcessHeap) {
  const ProbeRun run = RunProbe("counts");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "1 1\n0\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
