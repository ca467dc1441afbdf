// Allocates in one of a few patterns and exits; the memory tests read what
// the leak check writes to standard error and the counters it prints.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ground/memory/memory_manager.h"

namespace {

struct alignas(64) TWideBlock {
  char bytes[64];
};

// Volatile, so that the compiler cannot leave out the allocations.
int* volatile KeptBlock = nullptr;
char* volatile CountedBlock = nullptr;

}  // namespace

int main(int argc, char* argv[]) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const int64_t countBefore = AllocMemCount();
  if (mode == "balanced") {
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i) texts.push_back(std::string(static_cast<size_t>(i) * 10, 'x'));
    KeptBlock = new int[1000];
    auto* wide = new TWideBlock;
    delete wide;
    delete[] KeptBlock;
  } else if (mode == "keep") {
    KeptBlock = new int(1);
  } else if (mode == "counts") {
    CountedBlock = new char[100];
    std::printf("%lld %d\n", static_cast<long long>(AllocMemCount() - countBefore), AllocMemSize() >= 100 ? 1 : 0);
    delete[] CountedBlock;
    std::printf("%lld\n", static_cast<long long>(AllocMemCount() - countBefore));
  } else {
    return 2;
  }
  return 0;
}
