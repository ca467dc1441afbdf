// Reads an option file of 10,000 keys and one of 80,000 keys, every key once,
// and prints the time of each and their ratio: reading grows linearly with
// the file, so the ratio stays near 8.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "foundation/services/options/ini_file.h"
#include "ground/dbtesting/temp_folder.h"
#include "bench_verdict.h"

namespace {

constexpr int KeysPerSection = 100;

std::string SectionName(int key) {
  return "Section " + std::to_string(key / KeysPerSection);
}

// Writes the file and answers the seconds it takes to read every key of it.
double ReadEveryKey(const std::string& fileName, int keys) {
  {
    std::ofstream file(fileName);
    for (int key = 0; key < keys; ++key) {
      if (key % KeysPerSection == 0) file << "[" << SectionName(key) << "]\n";
      file << "Key" << key << "=Value of key " << key << "\n";
    }
  }
  const auto start = std::chrono::steady_clock::now();
  TIniFile ini(fileName);
  for (int key = 0; key < keys; ++key)
    if (ini.ReadString(SectionName(key), "KEY" + std::to_string(key), "").empty())
      throw std::runtime_error("a key was not read");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  bench::Verdict verdict("option_file_benchmark");
  db::testing::TempFolder folder;
  const double small = ReadEveryKey(folder.File("small.ini"), 10000);
  const double large = ReadEveryKey(folder.File("large.ini"), 80000);
  std::printf("10,000 keys: %.3f s\n80,000 keys: %.3f s\n", small, large);
  verdict.AtMost("80,000 / 10,000 keys (8 is linear)", large / small, 12);
  return verdict.ExitCode();
}
