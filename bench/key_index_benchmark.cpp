// Adds N rows to a table collection, each after checking for a duplicate
// key, once through the collection's key index (FindItemPK) and once by a
// plain scan of the rows. Prints both times and the scan's time divided by
// the index's (above 1: the index is faster).

#include <chrono>
#include <cstdio>

#include "data/models/all_table_rows.h"
#include "data/models/rows/imp_lnducodesmaps.h"
#include "bench_verdict.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Keys in an order that is neither ascending nor descending.
int32_t KeyAt(int i, int count) {
  return static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % count) + 1;
}

double IndexLoop(int count) {
  TImpLnducodesmaps rows;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    const int32_t key = KeyAt(i, count);
    if (rows.FindItemPK(key) == nullptr) rows.Add()->SetRecordID(key);
  }
  return SecondsSince(start);
}

double ScanLoop(int count) {
  TImpLnducodesmaps rows;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) {
    const int32_t key = KeyAt(i, count);
    bool found = false;
    for (int r = 0; r < rows.Count() && !found; ++r) found = rows.GetItem(r)->GetRecordID() == key;
    if (!found) rows.Add()->SetRecordID(key);
  }
  return SecondsSince(start);
}

}  // namespace

int main() {
  bench::Verdict verdict("key_index_benchmark");
  std::printf("%8s %12s %12s %8s\n", "rows", "index s", "scan s", "ratio");
  for (int count : {1000, 4000, 16000}) {
    const double index = IndexLoop(count);
    const double scan = ScanLoop(count);
    std::printf("%8d %12.4f %12.4f %8.1f\n", count, index, scan, scan / index);
    verdict.AtLeast("scan / index, " + std::to_string(count) + " rows", scan / index, 1);
  }
  return verdict.ExitCode();
}
