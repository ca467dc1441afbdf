/*
 * Shared support for the table access tests: it fills rows with sample values by column domain and
 * runs a storage with the table readers and writers registered. The registrations live in
 * TStorageCore rather than in one storage, so SetUp makes them before opening the storage and
 * TearDown takes them back for every table in the registry. Helpers run committed SQL beside the
 * storage and list the statements a writer has pending.
 */
#include "table_access_fixture.h"

#include "data/dictionary/domain_catalogue.h"
#include "data/models/table_model_registry.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_typinfo.h"

// Tells which columns cannot be compared with the row's own value after a write. Some are
// recognised by their domain, the rest by column name.
bool SetByTheDatabase(const TTableColumnInfo& column, const TDomainInfo& domain) {
  return domain.SqlLiteral == TSqlLiteralKind::None || domain.SqlLiteral == TSqlLiteralKind::CurrentTimestamp ||
         domain.SqlLiteral == TSqlLiteralKind::CurrentUser || column.Name == "LASTEDITDATE" ||
         column.Name == "LASTEDITUSER" || column.Name == "ENTRY_STAMP" || column.Name == "REPORT_FILENAME_UPPER";
}

namespace {

Variant Sample(const TDomainInfo& domain) {
  // Checked before the base type, because the general sample text would break a domain that admits
  // only listed values.
  if (domain.Check == TDomainCheck::AllowedList) return std::string(domain.AllowedValues.front());
  switch (domain.BaseType) {
    case TDomainBaseType::Text:
    case TDomainBaseType::Memo:
      // The apostrophe, the mixed case and the blank make faulty quoting or case changes visible.
      return std::string("Ab'c 1234567890");
    case TDomainBaseType::Int16:
      return int16_t{1};
    case TDomainBaseType::Int32:
      return int32_t{1};
    case TDomainBaseType::Int64:
      return int64_t{1};
    case TDomainBaseType::Currency:
      return Currency::FromRaw(123456);
    case TDomainBaseType::Number:
      // Exactly representable in binary, so it can be compared for equality after a round trip.
      return 1.25;
    case TDomainBaseType::Datetime:
      // A date-only column gets a whole day; the others also get .75 of a day, which is 18:00.
      return Variant::FromDate(domain.SqlLiteral == TSqlLiteralKind::Date ? 45000.0 : 45000.75);
  }
  return {};
}

}  // namespace

void FillWithSamples(TCustomModel& row, const TTableModelInfo& table) {
  const std::vector<const TPropInfo*> properties = row.PropTable().Properties();
  for (std::size_t i = 0; i < properties.size(); ++i) {
    // Properties and table columns are matched by position, so both lists must keep the same
    // order.
    const TDomainInfo& domain = *FindDomainInfo(table.Columns[i].Domain);
    // The first property is the key; a temporary one must stay as it is, to be replaced by a drawn
    // key when written.
    if (i == 0 && table.DrawsTemporaryId) continue;
    if (domain.SqlLiteral == TSqlLiteralKind::None) continue;
    properties[i]->Set(row, Sample(domain));
  }
  row.Changed();
}

void TableAccessTest::SetUp() {
  DatabaseTest::SetUp();
  RegisterTableReaders();
  RegisterTableWriters();
  storage = std::make_unique<TStorage>();
  db::testing::UseTestDatabase(storage->Database(), DatabasePath());
  storage->Open();
}

void TableAccessTest::TearDown() {
  // The storage is destroyed while its readers and writers are still registered; null then removes
  // each registration so that later tests start without them.
  storage.reset();
  for (const TTableModelInfo& table : TableModelRegistry()) {
    TStorageCore::RegisterTableWriter(std::string(table.Table), nullptr);
    TStorageCore::RegisterTableReader(std::string(table.Table), nullptr);
  }
  DatabaseTest::TearDown();
}

void TableAccessTest::Execute(const std::string& sql) {
  // Runs on the test's own connection and commits at once, so the storage can see the result.
  db::Transaction transaction(Db());
  transaction.Start();
  db::Statement statement(Db(), sql, &transaction);
  statement.Execute();
  statement.Close();
  transaction.Commit();
}

std::vector<std::string> TableAccessTest::Pending(const std::unique_ptr<TCustomModelMutator>& writer) {
  // A reference cast throws std::bad_cast if the mutator is not a table writer, so a wrong
  // argument fails the test at once.
  auto& tableWriter = dynamic_cast<TTableWriter&>(*writer);
  TTableWriter::TStatements statements = tableWriter.PendingStatements();
  // Deletes are listed before writes, and tests that compare the list depend on that order.
  std::vector<std::string> all = statements.Deletes;
  all.insert(all.end(), statements.Writes.begin(), statements.Writes.end());
  return all;
}
