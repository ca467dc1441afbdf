// Every benchmark reads its figures against their targets through one verdict:
// each figure prints one line that scripts/bench collects into its table,
//   TARGET <benchmark> | <figure> | <value> | at most <target> | meets
// and the program exits non-zero when any figure misses its target.
#pragma once

#include <cstdio>
#include <string>

namespace bench {

class Verdict {
 public:
  explicit Verdict(std::string benchmark) : FBenchmark(std::move(benchmark)) {}

  // A figure that must stay at or below its target (a ratio of times, a time).
  bool AtMost(const std::string& figure, double value, double target) {
    return Record(figure, value, "at most", target, value <= target);
  }

  // A figure that must reach its target (a ratio of rates).
  bool AtLeast(const std::string& figure, double value, double target) {
    return Record(figure, value, "at least", target, value >= target);
  }

  // 0 when every figure met its target, 1 otherwise: main returns it.
  int ExitCode() const { return FMisses == 0 ? 0 : 1; }

 private:
  bool Record(const std::string& figure, double value, const char* bound, double target, bool meets) {
    if (!meets) ++FMisses;
    std::printf("TARGET %s | %s | %.3g | %s %.3g | %s\n", FBenchmark.c_str(), figure.c_str(), value, bound, target,
                meets ? "meets" : "MISSES");
    std::fflush(stdout);
    return meets;
  }

  std::string FBenchmark;
  int FMisses = 0;
};

}  // namespace bench
