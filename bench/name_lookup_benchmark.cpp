// Builds 150,000 contacts whose sort names are spread like a county's (a few
// common surnames, a long tail of rare ones), then looks up 20 prefixes,
// common and rare, through the names form's contact search (101 rows) and
// through the search's own first-page statement run bare on the database
// layer.
// Prints both median times and their ratio (the target is at most 1.5).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_verdict.h"
#include "data/dictionary/domain_renderers.h"
#include "data/queries/query_statements.h"
#include "data/storage/storage.h"
#include "ground/db/field.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "parcels/screens/contact_search.h"
#include "support/schema/tax_schema.h"

namespace {

constexpr int Repeats = 5;
// The names a look-up asks for; the search reads one more.
constexpr int Names = 100;
const TQueryObject ContactQuery{"QV_CONTACTS", {"CONTACTID"}};

const char* const Prefixes[] = {"SMITH",  "JOHNSON", "S",     "M",     "WILLIAMS", "BROWN", "JONES", "MILLER",
                                "DAVIS",  "GARCIA",  "WIL",   "MA",    "ZZ",       "QUA",   "XAV",   "YOUNGBL",
                                "VANDER", "O'",      "ABBOT", "KOWAL"};

// Contacts numbered from 1: one in three of twelve common surnames, the
// rest of generated rare ones, with a first name each.
void BuildContacts(db::Database& database, int count) {
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement block(database, &transaction);
  block.ExecuteText(
      "execute block as"
      " declare i integer = 1; declare last varchar(40); declare first varchar(35); begin"
      " while (i <= " + std::to_string(count) + ") do begin"
      "  if (mod(i, 3) = 0) then last = decode(mod(i / 3, 12), 0, 'SMITH', 1, 'JOHNSON', 2, 'WILLIAMS', 3, 'BROWN',"
      "   4, 'JONES', 5, 'MILLER', 6, 'DAVIS', 7, 'GARCIA', 8, 'WILSON', 9, 'MARTIN', 10, 'ANDERSON', 'TAYLOR');"
      "  else last = ascii_char(65 + mod(i * 7, 26)) || ascii_char(65 + mod(i * 13, 26)) ||"
      "   ascii_char(65 + mod(i * 17, 26)) || lower(ascii_char(65 + mod(i * 3, 26))) || 'SON';"
      "  first = decode(mod(i, 6), 0, 'JOHN', 1, 'MARY', 2, 'ROBERT', 3, 'LINDA', 4, 'JAMES', 'PATRICIA');"
      "  insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, ISSECUREYN, LABELLINE1)"
      "   values (:i, upper(:last), :first, upper(:last) || ' ' || :first || ' ' || :i, 'N', :last);"
      "  i = i + 1; end end");
  transaction.Commit();
}

double MedianMs(const std::function<int()>& lookup, const char* what) {
  std::vector<double> times;
  for (int i = 0; i < Repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const int rows = lookup();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (rows > 101) {
      std::fprintf(stderr, "%s read %d rows\n", what, rows);
      std::exit(1);
    }
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  bench::Verdict verdict("name_lookup_benchmark");
  const int contactCount = argc > 1 ? std::atoi(argv[1]) : 150000;
  db::testing::TempFolder folder;
  const std::string path = folder.File("bench.fdb");
  {
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.CreateDatabase();
    RunTaxSchemaScripts(database);
    const auto start = std::chrono::steady_clock::now();
    BuildContacts(database, contactCount);
    std::printf("built %d contacts in %.1f s\n", contactCount,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }

  TStorage storage;
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  TVNSContactSearch search(storage);
  std::vector<double> searched;
  std::vector<double> bare;
  for (const char* prefix : Prefixes) {
    const std::string condition = ContactSortNameCondition(prefix);
    searched.push_back(MedianMs(
        [&] {
          search.LoadNames(condition, "SORTNAME", Names);
          return search.Models != nullptr ? search.Models->Count() : 0;
        },
        prefix));
    // The statement of the search's first page, as its finder builds it.
    std::string sql;
    for (const std::string& line :
         QueryPageLines(ContactQuery, TQueryPage::First, Names + 1, search.BaseFilter, "SORTNAME"))
      sql += line + "\n";
    bare.push_back(MedianMs(
        [&] {
          db::Statement query(storage.Database(), &storage.Transaction());
          query.SetSql(sql);
          query.Execute();
          int rows = 0;
          std::string text;
          for (; query.Next(); ++rows)
            for (size_t field = 0; field < query.FieldCount(); ++field) text = query.Fields(field).AsString();
          query.Close();
          return rows;
        },
        prefix));
  }
  const double searchMs = Median(searched);
  const double bareMs = Median(bare);
  const double ratio = searchMs / bareMs;
  std::printf("contact search  %8.2f ms (median of 20 lookups)\n", searchMs);
  std::printf("bare statement  %8.2f ms\n", bareMs);
  verdict.AtMost("contact search / bare statement", ratio, 1.5);
  return verdict.ExitCode();
}
