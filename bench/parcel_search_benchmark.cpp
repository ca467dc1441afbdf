// Builds parcels with their owners and addresses (100,000 by default, or the
// count given), then pages through them with the parcel search as the parcel
// screen does (pages of 60 read as 61 rows), sorted by parcel number, owner
// name and property address: the first page and Last Page (medians of 9) and
// the median of 25 Page Downs. The same page statements run bare through the
// database layer (rows fetched, no models made, the same order) give the
// ratio search/bare (target at most 1.3): the median of each Page Down's
// ratio to its own bare statement, timed right after it; the process's CPU
// time is shown beside. Last/first (target at most 2) is the median of 9
// first and last pages read in turns, each last against the first before
// it, so that a machine busy with other work slows both sides alike. Each
// Page Down's statement runs once untimed before the pair is timed, so that
// neither side finds the pages the other just read in the engine's cache. A
// database file given after the count is built when missing and kept, so
// that runs to compare page through the same rows.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_verdict.h"
#include "data/models/all_prefixed_table_rows.h"
#include "data/queries/query_statements.h"
#include "data/storage/storage.h"
#include "foundation/services/model/custom_models.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "parcels/rules/parcel_search.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {

constexpr int PageRows = 60;
constexpr int PageDowns = 25;
constexpr int PagePairs = 9;

struct TTimes {
  double Wall;
  double Cpu;  // the process's, the embedded engine's included
};

double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

TTimes Times(const std::function<void()>& work) {
  const double cpu = CpuMs();
  const auto start = std::chrono::steady_clock::now();
  work();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
          CpuMs() - cpu};
}

double Ms(const std::function<void()>& work) {
  return Times(work).Wall;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The statement run and its rows fetched, nothing kept.
TTimes BareTimes(db::Database& database, const std::vector<std::string>& lines) {
  std::string sql;
  for (const std::string& line : lines) sql += line + "\n";
  return Times([&] {
    db::Transaction transaction(database);
    db::Statement query(database, sql, &transaction);
    int rows = 0;
    for (query.Execute(); !query.Eof(); query.Next()) ++rows;
    query.Close();
    transaction.Commit();
    if (rows != PageRows + 1) std::fprintf(stderr, "a bare page held %d rows\n", rows);
  });
}

struct TSort {
  const char* Field;
  const char* Property;
};

}  // namespace

int main(int argc, char** argv) {
  bench::Verdict verdict("parcel_search_benchmark");
  const int parcelCount = argc > 1 ? std::atoi(argv[1]) : 100000;
  db::testing::TempFolder folder;
  const std::string path = argc > 2 ? argv[2] : folder.File("bench.fdb");
  if (!std::filesystem::exists(path)) {
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.SetParam("config", "DefaultDbCachePages = 32768");
    database.CreateDatabase();
    RunTaxSchemaScripts(database);
    const double built = Ms([&] { BuildTaxBills(database, parcelCount); });
    std::printf("built %d parcels in %.1f s\n", parcelCount, built / 1000);
  }

  TStorage storage;
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  TVNSParcelSearch search(storage);
  search.RecordsPerPage = PageRows + 1;
  const TQueryObject object{"QV_PARCELS", {"PARCELNBR"}};

  for (const TSort& sort : {TSort{"ParcelNbr", "Parcelnbr"}, TSort{"ownersortname", "Ownersortname"},
                            TSort{"propsortaddr", "Propsortaddr"}}) {
    // The order the search hands the finders.
    const std::string order = TVNSParcelSearch::KeyQualifiedOrder(sort.Field);
    search.Filter("", sort.Field);
    const double bareFirst = BareTimes(storage.Database(), QueryPageLines(object, TQueryPage::First, PageRows + 1,
                                                                       search.BaseFilter, order)).Wall;
    std::vector<double> downs;
    std::vector<double> bareDowns;
    std::vector<double> cpuDowns;
    std::vector<double> cpuBareDowns;
    std::vector<double> pairRatios;
    for (int i = 0; i < PageDowns; ++i) {
      const TCustomModel& boundary = *search.Models->GetItem(PageRows - 1);
      const std::string key = "'" + TVNSParcelSearch::BoundaryKey(boundary) + "'";
      const std::string where = search.ComputeWhereClause(false, boundary, sort.Property, sort.Field);
      const std::vector<std::string> bare =
          QueryKeyedPageLines(object, TQueryPage::Next, key, PageRows + 1, where, order);
      // The page read once untimed: whichever runs first would otherwise
      // bring the pages into the cache for the other.
      BareTimes(storage.Database(), bare);
      const TTimes searched = Times([&] { search.NextPage(boundary, sort.Property, sort.Field); });
      const TTimes bared = BareTimes(storage.Database(), bare);
      if (search.WhereClause != where) std::fprintf(stderr, "the search read another page than the bare statement\n");
      downs.push_back(searched.Wall);
      cpuDowns.push_back(searched.Cpu);
      bareDowns.push_back(bared.Wall);
      cpuBareDowns.push_back(bared.Cpu);
      pairRatios.push_back(searched.Wall / bared.Wall);
    }
    // First and last page in turns, each pair compared: a machine busy with
    // other work slows both of a pair alike instead of tipping one median.
    std::vector<double> lasts;
    std::vector<double> bareLasts;
    std::vector<double> lastFirsts;
    const std::string lastOrder = TVNSParcelSearch::KeyQualifiedOrder(TQORSearch::ReverseSortOrder(sort.Field));
    std::vector<double> firsts;
    for (int i = 0; i < PagePairs; ++i) {
      firsts.push_back(Ms([&] { search.Filter("", sort.Field); }));
      lasts.push_back(Ms([&] { search.LastPage(sort.Field); }));
      lastFirsts.push_back(lasts.back() / firsts.back());
      bareLasts.push_back(BareTimes(storage.Database(), QueryPageLines(object, TQueryPage::Last, PageRows + 1,
                                                                       search.WhereClause, lastOrder)).Wall);
    }
    const double first = Median(firsts);
    const double last = Median(lasts);
    const double bareLast = Median(bareLasts);
    const double down = Median(downs);
    const double bareDown = Median(bareDowns);
    const double ratio = Median(pairRatios);
    const double cpuRatio = Median(cpuDowns) / Median(cpuBareDowns);
    const double lastFirst = Median(lastFirsts);
    verdict.AtMost(std::string(sort.Field) + ": search / bare, page down", ratio, 1.3);
    verdict.AtMost(std::string(sort.Field) + ": last / first page", lastFirst, 2.0);
    std::printf("%-20s first %7.2f ms (bare %7.2f)  page down median %7.2f ms (bare %7.2f)  last %7.2f ms (bare %7.2f)"
                "  search/bare %.2f (CPU %.2f ms / %.2f ms = %.2f)  last/first %.2f\n",
                sort.Field, first, bareFirst, down, bareDown, last, bareLast, ratio, Median(cpuDowns),
                Median(cpuBareDowns), cpuRatio, lastFirst);
  }
  return verdict.ExitCode();
}
