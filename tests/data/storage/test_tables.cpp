/*
 * Implements three small tables with their rows, reader and writer, on which the storage core is
 * tested against a real database. The reader fills a snapshot and a working cache with twin rows;
 * tests edit the working rows, and the writer derives its statements from the difference between
 * the two. New rows carry negative temporary keys until the writer primes them with generator
 * keys. The storage class supplies the caches and writers to the core in parent-first order, and
 * the fixture opens it on a test database and reads back what was committed.
 */
#include "test_tables.h"

#include <algorithm>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"

// Setting an equal value is not a change, so DoChanged is skipped. The value goes into state_,
// which other rows may share after an Assign, but only this row is told of the change.
void TTestRow::SetId(int value) {
  if (state_->Id == value) return;
  state_->Id = value;
  DoChanged();
}

void TTestRow::SetParentId(int value) {
  if (state_->ParentId == value) return;
  state_->ParentId = value;
  DoChanged();
}

void TTestRow::SetTxt(const std::string& value) {
  if (state_->Txt == value) return;
  state_->Txt = value;
  DoChanged();
}

// Takes over the pointer to the source's state, not a copy of it: a later edit through either row
// shows in both. Clone is the way to get independent values.
void TTestRow::Assign(const TCustomModel& source) {
  if (auto* row = dynamic_cast<const TTestRow*>(&source)) {
    // Taking a row's state initialises the row, as in the generated rows.
    state_ = row->state_;
    SyncKeyId = row->SyncKeyId;
    DataInitialized();
  } else {
    TCustomModel::Assign(source);
  }
}

// Copies the values into this row's own state. Twins depend on this: if they shared one state, an
// edit would change the snapshot too and the writer would find no difference. Key and text are
// copied, but not the twin link.
void TTestRow::Clone(const TCustomModel& source) {
  if (auto* row = dynamic_cast<const TTestRow*>(&source)) {
    SetId(row->Id());
    SetParentId(row->ParentId());
    SetTxt(row->Txt());
  }
}

TModelFactory TestRows() {
  return [] { return std::make_unique<TTestRow>(); };
}

namespace {

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Writes the difference of a test table's two caches.
class TTestWriter : public TCustomModelMutator {
 public:
  TTestWriter(TTestStorage& storage, TTestTable& table) : storage_(storage), table_(table) {}

  // Replaces temporary keys with generator keys before the rows are written. Rows whose key is 0
  // or higher are skipped, so when a failed unit is applied again, keys already drawn are kept.
  void PrimeUpdates() override {
    for (int i = 0; i < table_.Working->Count(); ++i) {
      TTestRow& row = RowAt(*table_.Working, i);
      if (row.Id() >= 0) continue;
      auto* twin = static_cast<TTestRow*>(table_.Snapshot->FindItemID(row.TwinItemID));
      // Only PARENTS is referred to by another table, so its new key must also reach
      // CHILDREN.PARENTID. For the other tables it is enough to set the row and its twin.
      if (&table_ == &storage_.Parents) {
        storage_.CascadeParentKey(twin, row);
      } else {
        row.SetId(storage_.GenID(table_.Generator, 1));
        if (twin) twin->SetId(row.Id());
      }
    }
  }

  void ApplyUpdates() override {
    ApplyDeletes();
    ApplyInsertsAndUpdates();
  }

  // A deletion is not recorded anywhere; it shows as a snapshot row that no working row names as
  // its twin. Text and key for the statement come from the snapshot, as the working row is gone.
  void ApplyDeletes() override {
    for (int i = 0; i < table_.Snapshot->Count(); ++i) {
      const TTestRow& was = RowAt(*table_.Snapshot, i);
      if (!Twinned(was)) Write("delete", "delete from " + table_.Name + " where ID = " + std::to_string(was.Id()), was);
    }
  }

  void ApplyInsertsAndUpdates() override {
    for (int i = 0; i < table_.Working->Count(); ++i) {
      const TTestRow& row = RowAt(*table_.Working, i);
      const std::string values =
          std::to_string(row.Id()) + ", " + std::to_string(row.ParentId()) + ", " + Quoted(row.Txt());
      // No twin means that the row was never read, so it is inserted. A row with a twin is updated
      // if TXT or PARENTID differs, and otherwise causes no statement.
      auto* twin = static_cast<TTestRow*>(table_.Snapshot->FindItemID(row.TwinItemID));
      if (!twin) {
        Write("insert", "insert into " + table_.Name + " (ID, PARENTID, TXT) values (" + values + ")", row);
      } else if (twin->Txt() != row.Txt() || twin->ParentId() != row.ParentId()) {
        Write("update",
              "update " + table_.Name + " set PARENTID = " + std::to_string(row.ParentId()) +
                  ", TXT = " + Quoted(row.Txt()) + " where ID = " + std::to_string(twin->Id()),
              row);
      }
    }
  }

 private:
  bool Twinned(const TTestRow& snapshotRow) const {
    for (int i = 0; i < table_.Working->Count(); ++i) {
      if (table_.Working->GetItem(i)->TwinItemID == snapshotRow.ID()) return true;
    }
    return false;
  }

  void Write(const std::string& kind, const std::string& sql, const TTestRow& row) {
    const std::string statement = kind + " " + table_.Name + " " + std::to_string(row.Id());
    // The hook runs before the statement and may throw, in which case nothing is executed. Written
    // is extended last, so it lists only statements that succeeded.
    if (storage_.BeforeWrite) storage_.BeforeWrite(statement);
    auto query = storage_.GetNewIBSQL();
    query->SetSql(sql);
    query->Execute();
    query->Close();
    storage_.Written.push_back(statement);
  }

  TTestStorage& storage_;
  TTestTable& table_;
};

}  // namespace

TTestStorage::TTestStorage() {
  Parents.Name = "PARENTS";
  Parents.Generator = "PARENTS_ID";
  Children.Name = "CHILDREN";
  Children.Generator = "CHILDREN_ID";
  Notes.Name = "NOTES";
  Notes.Generator = "NOTES_ID";
}

// Close has to run here, while this class's overrides are still in force. During the base
// destructor a virtual call would no longer reach FreeTables.
TTestStorage::~TTestStorage() {
  Close();
}

void TTestStorage::CreateTables() {
  for (TTestTable* table : {&Parents, &Children, &Notes}) {
    table->Snapshot = std::make_unique<TCustomModels>(TestRows());
    table->Working = std::make_unique<TCustomModels>(TestRows());
    // The writer keeps a reference to the table, not to the caches, and looks them up at each use.
    table->Writer = std::make_unique<TTestWriter>(*this, *table);
  }
}

// Drops the writer before the caches it works on. TemporaryKeys is left alone, which is why keys
// go on counting down after the storage is closed and opened again.
void TTestStorage::FreeTables() {
  for (TTestTable* table : {&Parents, &Children, &Notes}) {
    table->Writer.reset();
    table->Working.reset();
    table->Snapshot.reset();
  }
}

// Empties the caches but keeps the objects, so the writers stay usable for the next unit.
void TTestStorage::ClearTableCaches() {
  for (TTestTable* table : {&Parents, &Children, &Notes}) {
    table->Snapshot->Clear();
    table->Working->Clear();
  }
}

// The order matters: parents come before children for inserts, and the core deletes in the reverse
// order, as the foreign key demands. The pointers are borrowed, and a missing writer is passed on
// as null.
std::vector<TStorageCore::TUnitTable> TTestStorage::UnitOfWorkTables() {
  std::vector<TUnitTable> tables;
  for (TTestTable* table : {&Parents, &Children, &Notes}) {
    tables.push_back({table->Name, table->Snapshot.get(), table->Working.get(), table->Writer.get()});
  }
  return tables;
}

// The counter starts at 0, so a table's first new row gets -1. The parent may itself still have a
// temporary key, which is replaced when the parent is primed. The working cache owns the returned
// row.
TTestRow& TTestStorage::AddRow(TTestTable& table, int parentId, const std::string& txt) {
  auto& row = static_cast<TTestRow&>(*table.Working->Add());
  row.SetId(NextTemporaryKey(table.TemporaryKeys));
  row.SetParentId(parentId);
  row.SetTxt(txt);
  return row;
}

void TTestStorage::CascadeParentKey(TCustomModel* snapshotTwin, TCustomModel& working) {
  auto getId = [](const TCustomModel& row) { return static_cast<const TTestRow&>(row).Id(); };
  auto setId = [](TCustomModel& row, int32_t key) { static_cast<TTestRow&>(row).SetId(key); };
  auto getParent = [](const TCustomModel& row) { return static_cast<const TTestRow&>(row).ParentId(); };
  auto setParent = [](TCustomModel& row, int32_t key) { static_cast<TTestRow&>(row).SetParentId(key); };
  // Both caches of CHILDREN are listed, so that references in snapshot rows follow the key as
  // well.
  CascadeKey(snapshotTwin, working, getId, setId, Parents.Generator,
             {{Children.Working.get(), Children.Snapshot.get(), getParent, setParent}});
}

TTestReader::TTestReader(TTestStorage& storage, TTestTable& table, std::string sql)
    : storage_(storage), table_(table), sql_(std::move(sql)) {}

bool TTestReader::MoveNext() {
  if (!query_) {
    query_ = storage_.GetNewQuery();
    query_->SetSql(sql_);
    query_->Execute();
  } else if (!query_->Eof()) {
    query_->Next();
  }
  if (query_->Eof()) {
    query_->Close();
    current_ = nullptr;
    return false;
  }
  const int id = query_->FieldByName("ID").AsInteger();
  // The lookup goes by key in the working cache, so a second read yields the same row object with
  // its edits and adds no duplicate.
  for (int i = 0; i < table_.Working->Count(); ++i) {
    if (RowAt(*table_.Working, i).Id() == id) {
      current_ = table_.Working->GetItem(i);
      return true;
    }
  }
  auto& snapshot = static_cast<TTestRow&>(*table_.Snapshot->Add());
  snapshot.SetId(id);
  snapshot.SetParentId(query_->FieldByName("PARENTID").AsInteger());
  snapshot.SetTxt(query_->FieldByName("TXT").AsString());
  auto& working = static_cast<TTestRow&>(*table_.Working->Add());
  // The values are cloned, so that the working row can be edited while the snapshot keeps what was
  // read. The links then use item IDs, which do not change when a temporary key is replaced.
  working.Clone(snapshot);
  working.TwinItemID = snapshot.ID();
  snapshot.TwinItemID = working.ID();
  current_ = &working;
  return true;
}

void TTestReader::Reset() {
  query_.reset();
  current_ = nullptr;
}

db::testing::DatabaseTemplate& TestTablesSchema() {
  static db::testing::DatabaseTemplate schema(
      "storage_tables",
      [](db::Database& db) {
        db.ExecuteImmediate(
            "create table PARENTS (ID integer not null primary key, PARENTID integer, TXT varchar(10))");
        db.ExecuteImmediate(
            "create table CHILDREN (ID integer not null primary key, PARENTID integer not null references PARENTS "
            "(ID), "
            "TXT varchar(10))");
        db.ExecuteImmediate("create table NOTES (ID integer not null primary key, PARENTID integer, TXT varchar(10))");
        // A new generator stands at 0, so the first key drawn with a step of 1 is 1, which the
        // tests count on.
        for (const char* generator : {"PARENTS_ID", "CHILDREN_ID", "NOTES_ID"}) {
          db.ExecuteImmediate(std::string("create generator ") + generator);
        }
      },
      db::testing::ProgramBuildStamp());
  return schema;
}

void StorageTest::SetUp() {
  DatabaseTest::SetUp();
  storage = std::make_unique<TTestStorage>();
  db::testing::UseTestDatabase(storage->Database(), DatabasePath());
  storage->Open();
}

void StorageTest::TearDown() {
  // The storage lets go of its connection before the base class tears the database down.
  storage.reset();
  DatabaseTest::TearDown();
}

// Reads through the fixture's own connection and a read-committed transaction, so changes that the
// storage has not committed do not appear.
std::vector<std::string> StorageTest::Committed(const std::string& table) {
  std::vector<std::string> rows;
  db::Transaction transaction(Db());
  transaction.SetParams({"read_committed", "rec_version", "nowait", "read"});
  db::Statement query(Db(), "select ID, PARENTID, TXT from " + table + " order by ID", &transaction);
  for (query.Execute(); !query.Eof(); query.Next()) {
    rows.push_back(query.Fields(0).AsString() + ":" + query.Fields(1).AsString() + ":" + query.Fields(2).AsString());
  }
  query.Close();
  if (transaction.Active()) transaction.Commit();
  return rows;
}

// A step of 0 reads the generator without moving it.
int StorageTest::GeneratorValue(const std::string& generator) {
  db::Statement query(Db(), "select gen_id(" + generator + ", 0) from rdb$database");
  query.Execute();
  const int value = query.Fields(0).AsInteger();
  query.Close();
  return value;
}
