// Builds 100,000 bills with their parcels, owners and five levy lines each,
// then reads pages of 61 rows through the query finders: the first and the
// last page of QV_TAXBILL_PARCEL_OWNERS in key order and in parcel order, and
// of VIEW_TAXBILLS ascending and descending. Prints the median time of each
// page and the last/first ratio (the target is at most 2).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_verdict.h"
#include "data/models/all_prefixed_table_rows.h"
#include "data/models/all_view_rows.h"
#include "data/storage/storage.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {

constexpr int PageRows = 61;
constexpr int Repeats = 9;

// The median time of one page read, in milliseconds; the page must hold PageRows rows.
double MedianMs(TStorage& storage, const std::function<int()>& readPage) {
  std::vector<double> times;
  for (int i = 0; i < Repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const int rows = readPage();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    storage.ClearModels();
    if (rows != PageRows) {
      std::fprintf(stderr, "a page held %d rows\n", rows);
      std::exit(1);
    }
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct TPagePair {
  const char* Name;
  std::function<int()> First;
  std::function<int()> Last;
};

}  // namespace

int main(int argc, char** argv) {
  bench::Verdict verdict("query_paging_benchmark");
  const int billCount = argc > 1 ? std::atoi(argv[1]) : 100000;
  db::testing::TempFolder folder;
  const std::string path = folder.File("bench.fdb");
  {
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    // A page cache that holds the whole build: the scrambled keys touch index
    // pages all over the file.
    database.SetParam("config", "DefaultDbCachePages = 32768");
    database.CreateDatabase();
    RunTaxSchemaScripts(database);
    const auto start = std::chrono::steady_clock::now();
    BuildTaxBills(database, billCount);
    std::printf("built %d bills in %.1f s\n", billCount,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }

  TStorage storage;
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  const std::vector<TPagePair> pairs{
      {"QV_TAXBILL_PARCEL_OWNERS by key",
       [&] { return storage.TQvTaxbillParcelOwners_ByCreateFirstPage(PageRows, "", "")->Count(); },
       [&] { return storage.TQvTaxbillParcelOwners_ByCreateLastPage(PageRows, "", "")->Count(); }},
      {"QV_TAXBILL_PARCEL_OWNERS by parcel",
       [&] {
         return storage.TQvTaxbillParcelOwners_ByCreateFirstPage(PageRows, "", "qv_taxbill_parcel_owners.parcelnbr")
             ->Count();
       },
       [&] {
         return storage.TQvTaxbillParcelOwners_ByCreateLastPage(PageRows, "",
                                                        "qv_taxbill_parcel_owners.parcelnbr desc")
             ->Count();
       }},
      {"VIEW_TAXBILLS ascending / descending",
       [&] { return storage.TViewTaxbills_ByCreateFirstPage(PageRows, "", "")->Count(); },
       [&] { return storage.TViewTaxbills_ByCreateFirstPage(PageRows, "", "view_taxbills.taxbillid desc")->Count(); }},
  };
  for (const TPagePair& pair : pairs) {
    const double first = MedianMs(storage, pair.First);
    const double last = MedianMs(storage, pair.Last);
    const double ratio = last / first;
    verdict.AtMost(std::string(pair.Name) + ": last / first page", ratio, 2.0);
    std::printf("%-38s first %8.2f ms  last %8.2f ms  last/first %.2f\n", pair.Name, first, last, ratio);
  }
  return verdict.ExitCode();
}
