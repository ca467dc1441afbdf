// Pages through 100,000 bills the way a list-and-detail form does: a keyed
// search over QV_TAXBILL_PARCEL_OWNERS (the bill view with page finders of
// every kind), pages of 60 read as 61 rows, sorted by "parcelnbr,taxperiod"
// and by the non-unique "ownersortname". Prints milliseconds for the first
// page, a median Page Down, the Page Down at the end and Last Page, the ratio
// of last to first (the target is at most 2), and the plan of the next-page
// statement as the engine chooses it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench_verdict.h"
#include "data/models/all_prefixed_table_rows.h"
#include "data/queries/query_statements.h"
#include "data/storage/storage.h"
#include "framework/rules/keyed_search.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {

constexpr int PageRows = 60;
constexpr int PageDowns = 25;

double Ms(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The engine's plan of a statement, through isql's plan-only mode.
std::string PlanOf(const std::string& databasePath, const std::string& sql, const std::string& scriptPath) {
  {
    std::ofstream script(scriptPath);
    script << "SET PLANONLY ON;\n" << sql << ";\n";
  }
  const std::string command = "isql-fb -q -i '" + scriptPath + "' '" + databasePath + "' 2>&1";
  std::string plan;
  if (FILE* output = popen(command.c_str(), "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, output)) plan += line;
    pclose(output);
  }
  return plan;
}

struct TSort {
  const char* Fields;
  const char* Properties;
};

}  // namespace

int main(int argc, char** argv) {
  bench::Verdict verdict("keyed_paging_benchmark");
  const int billCount = argc > 1 ? std::atoi(argv[1]) : 100000;
  db::testing::TempFolder folder;
  const std::string path = folder.File("bench.fdb");
  {
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.SetParam("config", "DefaultDbCachePages = 32768");
    database.CreateDatabase();
    RunTaxSchemaScripts(database);
    const double built = Ms([&] { BuildTaxBills(database, billCount); });
    std::printf("built %d bills in %.1f s\n", billCount, built / 1000);
  }

  TStorage storage;
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  TQORKeyedSearch search(
      storage, TQorPageFinders{
                   [&](int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
                     return storage.TQvTaxbillParcelOwners_ByCreateFirstPage(n, w, o);
                   },
                   [&](int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
                     return storage.TQvTaxbillParcelOwners_ByCreateLastPage(n, w, o);
                   },
                   [&](int32_t k, int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
                     return storage.TQvTaxbillParcelOwners_ByCreateNextPage(k, n, w, o);
                   },
                   [&](int32_t k, int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
                     return storage.TQvTaxbillParcelOwners_ByCreatePriorPage(k, n, w, o);
                   },
                   [](const TCustomModel& row) {
                     return static_cast<const TCustomQvTaxbillParcelOwner&>(row).GetTaxbillid();
                   },
               });
  search.RecordsPerPage = PageRows + 1;

  bool withinTarget = true;
  for (const TSort& sort : {TSort{"parcelnbr,taxperiod", "Parcelnbr,Taxperiod"},
                            TSort{"ownersortname", "Ownersortname"}}) {
    const double first = Ms([&] { search.Filter("", sort.Fields); });
    std::vector<double> downs;
    std::string nextWhere;
    int32_t boundaryKey = 0;
    for (int i = 0; i < PageDowns; ++i) {
      const TCustomModel& boundary = *search.Models->GetItem(PageRows - 1);
      boundaryKey = static_cast<const TCustomQvTaxbillParcelOwner&>(boundary).GetTaxbillid();
      downs.push_back(Ms([&] { search.NextPage(boundary, sort.Properties, sort.Fields); }));
      nextWhere = search.WhereClause;
    }
    const double last = Ms([&] { search.LastPage(sort.Fields); });
    // The last page read 61 rows; a Page Down from its first row reaches the end.
    const TCustomModel& beforeEnd = *search.Models->GetItem(0);
    const double atEnd = Ms([&] { search.NextPage(beforeEnd, sort.Properties, sort.Fields); });
    const int endRows = search.Models->Count();
    const double ratio = last / first;
    withinTarget = withinTarget && endRows == PageRows;
    verdict.AtMost(std::string(sort.Fields) + ": last / first page", ratio, 2.0);
    std::printf("%-22s first %8.2f ms  page down (median of %d) %8.2f ms  page down at end %8.2f ms (%d rows)  "
                "last %8.2f ms  last/first %.2f\n",
                sort.Fields, first, PageDowns, Median(downs), atEnd, endRows, last, ratio);

    const TQueryObject object{"QV_TAXBILL_PARCEL_OWNERS", {"TAXBILLID"}};
    std::string sql;
    for (const std::string& line :
         QueryKeyedPageLines(object, TQueryPage::Next, std::to_string(boundaryKey), PageRows + 1, nextWhere,
                             sort.Fields))
      sql += line + "\n";
    std::printf("%s", PlanOf(path, sql, folder.File("plan.sql")).c_str());
  }
  return withinTarget ? verdict.ExitCode() : 1;
}
