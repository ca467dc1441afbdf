/*
 * Fills PARCELNOTES with 130 predictable rows, so that a test can compare what paged lists show
 * with KeysInOrder and Slice. The rows are written and checked through the fixture's own
 * connection, while the storage reads the same database through another. MakeNoteSearch puts a
 * probe between a keyed search and the storage's page finders, to log reads or make paging stick.
 */
#include "note_rollup_fixture.h"

#include <algorithm>
#include <string>

#include "data/models/rows/parcelnotes.h"
#include "data/storage/storage.h"
#include "data/storage/table_readers.h"
#include "framework/rules/business_rules.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/schema/tax_schema.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

class TNoteRules : public TQORBusinessRules {
 public:
  // The base is built before FOwn, so it takes the address while own still holds the row; the move
  // then changes the owner, not the address.
  TNoteRules(TCustomModel* row, std::unique_ptr<TCustomModel> own)
      : TQORBusinessRules(row ? row : own.get()), FOwn(std::move(own)) {}
  void Validate() override {}
  void Delete() override {}

 private:
  std::unique_ptr<TCustomModel> FOwn;
};

}  // namespace

std::unique_ptr<TQORBusinessRules> TNoteService::GenerateBusinessRules(TCustomModel* model) {
  // Without a model the rules get a new default note and own it; a model passed in stays with its
  // owner.
  return std::make_unique<TNoteRules>(model, model ? nullptr : std::make_unique<TDefaultParcelnote>());
}

std::unique_ptr<TQORKeyedSearch> MakeNoteSearch(TStorage& storage, TNoteSearchProbe& probe) {
  // The finders keep these two addresses, so the storage and the probe must outlive the search.
  // StuckNext is looked at on each call and can be switched at any time.
  TStorage* notes = &storage;
  TNoteSearchProbe* log = &probe;
  return std::make_unique<TQORKeyedSearch>(
      storage, TQorPageFinders{
                   [notes, log](int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
                     log->ReadSizes.push_back(n);
                     return notes->TParcelnotes_ByCreateFirstPage(n, w, o);
                   },
                   [notes, log](int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
                     log->ReadSizes.push_back(n);
                     return notes->TParcelnotes_ByCreateLastPage(n, w, o);
                   },
                   [notes, log](int32_t k, int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
                     log->ReadSizes.push_back(n);
                     // A stuck finder starts again at the first row.
                     if (log->StuckNext) return notes->TParcelnotes_ByCreateNextPage(0, n, "", o);
                     return notes->TParcelnotes_ByCreateNextPage(k, n, w, o);
                   },
                   [notes](int32_t k, int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
                     // Prior pages leave no trace in ReadSizes.
                     return notes->TParcelnotes_ByCreatePriorPage(k, n, w, o);
                   },
                   [](const TCustomModel& row) { return static_cast<const TCustomParcelnote&>(row).GetRecordID(); },
               });
}

db::testing::DatabaseTemplate* NoteRollupFixture::Template() {
  return &TaxSchemaTemplate();
}

void NoteRollupFixture::SetUp() {
  DatabaseTest::SetUp();
  {
    db::Transaction transaction(Db());
    // Five keys in a row share a parcel: keys 1 to 5 give 12-100, and key 130 gives 129 / 5 = 25,
    // so 12-125. The tax year is 2020 + key % 5: 2021 to 2024 for keys 1 to 4, and 2020 for key 5.
    for (int key = 1; key <= 130; ++key) {
      db::Statement insert(Db(),
                           "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, "
                           "LASTEDITDATE, LASTEDITUSER, TEXT, AUTOEXPIREDATE, TAXYEAR) values (" +
                               std::to_string(key) + ", '12-" + std::to_string(100 + (key - 1) / 5) +
                               "', 'GEN', current_timestamp, 'U', current_timestamp, 'U', 'note " +
                               std::to_string(key) + "', current_date, " + std::to_string(2020 + key % 5) + ")",
                           &transaction);
      insert.Execute();
    }
    // The storage reads on another connection, which sees the rows only once they are committed.
    transaction.Commit();
  }
  RegisterTableReaders();
  storage = std::make_unique<TStorage>();
  db::testing::UseTestDatabase(storage->Database(), DatabasePath());
  storage->Open();
  previousDialogs = SetDialogService(&dialogs);
  previousContext = SetBusinessRollupFormContext(&context);
}

// The installed context and dialogs are members of this fixture, so the former ones are put back
// before it goes. The storage is closed before the base takes down its database.
void NoteRollupFixture::TearDown() {
  registration.reset();
  SetBusinessRollupFormContext(previousContext);
  SetDialogService(previousDialogs);
  storage.reset();
  DatabaseTest::TearDown();
}

std::vector<int32_t> NoteRollupFixture::KeysInOrder() {
  std::vector<int32_t> keys;
  db::Transaction transaction(Db());
  // The first parcel comes out as 4, 3, 2, 1, 5, since key 5 has the oldest year. RECORDID settles
  // ties, which the seeded rows don't have.
  db::Statement query(Db(), "select RECORDID from PARCELNOTES order by PARCELNBR, TAXYEAR desc, RECORDID",
                      &transaction);
  query.Execute();
  for (; !query.Eof(); query.Next()) keys.push_back(query.FieldByName("RECORDID").AsInteger());
  return keys;
}

std::vector<int32_t> NoteRollupFixture::Slice(const std::vector<int32_t>& keys, int from, int count) {
  // Only the end is cut to the list: from 120, a count of 20 gives the last 10 of 130 keys. From
  // itself must lie within 0 and the size.
  return {keys.begin() + from, keys.begin() + std::min<int>(from + count, keys.size())};
}
