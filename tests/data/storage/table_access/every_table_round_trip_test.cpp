#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/dictionary/domain_catalogue.h"
#include "data/models/table_model_registry.h"
#include "ground/values/qor_typinfo.h"
#include "table_access_fixture.h"

namespace {

// The column of the record as the row's property holds it.
bool SameValue(const db::Field& field, const Variant& held, TPropKind kind) {
  switch (kind) {
    case TPropKind::String:
      return field.AsString() == held.AsString();
    case TPropKind::SmallInt:
    case TPropKind::Integer:
    case TPropKind::Int64:
      return field.AsInt64() == static_cast<int64_t>(held.AsDouble());
    case TPropKind::Currency:
      return field.AsCurrency() == held.AsCurrency();
    case TPropKind::Float:
      return field.AsDouble() == held.AsDouble();
    default:
      return field.AsDateTime() == held.AsDateTime();
  }
}

// The key columns, in key order, of the tables read by key alone.
const std::map<std::string_view, std::vector<std::string_view>> KeyReaders = {
    {"ASSESSMENTYEARCONTROL", {"Assessmentyear", "Taxunit"}},
    {"IMP_BATCH", {"Batchid"}},
    {"IMP_TDET", {"Batchid", "Parcelnbr", "Taxnumber", "Remappedyn"}},
    {"IMP_TSUM", {"Batchid", "Parcelnbr"}},
};

// The table's reader over its one row, by the first form the reader has;
// null for a table without a reader.
std::unique_ptr<TTableReader> ReaderOf(TStorage& storage, const TTableModelInfo& table, const TCustomModel& row) {
  TReaderRequest request;
  request.RowCount = 10;
  request.Filter = "1 = 1";
  request.ParcelNbr = "Ab'c 1234567890";
  if (auto keys = KeyReaders.find(table.Table); keys != KeyReaders.end()) {
    request.Kind = TReaderKind::PK;
    for (std::string_view name : keys->second) {
      const Variant value = GetPropValue(row, name);
      if (GetPropInfo(row, name)->Kind == TPropKind::String) {
        request.Keys.emplace_back(value.AsString());
      } else {
        request.Keys.emplace_back(value.AsInteger());
      }
    }
    return storage.CreateReader(table.Table, request);
  }
  for (TReaderKind kind : {TReaderKind::FirstPage, TReaderKind::ParcelnbrFK, TReaderKind::Filter}) {
    request.Kind = kind;
    try {
      return storage.CreateReader(table.Table, request);
    } catch (const std::logic_error&) {
      // The reader has no such form; try the next.
    }
  }
  return nullptr;
}

using EveryTableTest = TableAccessTest;

// One unit of work inserts a row into every table the unit of work writes;
// each comes back from the database with the values its row held.
TEST_F(EveryTableTest, ANewRowOfEveryTableIsWrittenAndReadBackEqual) {
  // Rows the schema seeds are removed first, so each table holds just the row written.
  for (const TTableModelInfo& table : TableModelRegistry()) {
    db::Statement(Db()).ExecuteText("delete from " + std::string(table.Table));
  }
  Db().DefaultTransaction().Commit();

  std::vector<std::unique_ptr<TTableModels>> written;
  for (const TTableModelInfo& table : TableModelRegistry()) {
    if (table.Table == "LEVYXCODES" || table.Table == "PARCELTAXABLEXS") continue;
    // A mirroring collection keeps the row (and its drawn key) after the unit of work.
    written.push_back(table.CreateCollection(table.DefaultRowClass()));
    written.back()->SyncCache = true;
    TCustomModel& row = *written.back()->Add();
    FillWithSamples(row, table);
    if (table.Table == "SY_RPT_FILTERS_DETAIL") {
      // Its filter is a row of a prefixed table, which the unit of work does not write.
      db::Statement(Db()).ExecuteText(
          "insert into VNS_REPORTFILTERS (FILTER_ID, FILTER_CONTEXT, FILTER_NAME) values (" +
          std::to_string(GetPropValue(row, "FilterId").AsInteger()) + ", 'C', 'N')");
      Db().DefaultTransaction().Commit();
    }
  }
  storage->ApplyUpdates();

  int readers = 0;
  for (const std::unique_ptr<TTableModels>& rows : written) {
    const TTableModelInfo& table = *FindTableModelInfo(rows->TableName());
    SCOPED_TRACE(std::string(table.Table));
    const TCustomModel& row = *rows->GetItem(0);
    const std::vector<const TPropInfo*> properties = row.PropTable().Properties();
    if (table.DrawsTemporaryId) {
      EXPECT_GT(properties[0]->Get(row).AsDouble(), 0) << "the key is still temporary";
    }
    db::Statement query(Db(), "select * from " + std::string(table.Table));
    query.Execute();
    ASSERT_FALSE(query.Eof());
    for (std::size_t i = 0; i < properties.size(); ++i) {
      const TTableColumnInfo& column = table.Columns[i];
      if (SetByTheDatabase(column, *FindDomainInfo(column.Domain))) continue;
      EXPECT_TRUE(SameValue(query.FieldByName(column.Name), properties[i]->Get(row), properties[i]->Kind))
          << column.Name << ": stored " << query.FieldByName(column.Name).AsString() << ", held "
          << properties[i]->Get(row).AsString();
    }
    EXPECT_FALSE(query.Next()) << "one row only";

    std::unique_ptr<TTableReader> reader = ReaderOf(*storage, table, row);
    if (!reader) continue;  // a table without a reader
    ASSERT_TRUE(reader->MoveNext());
    const TCustomModel& read = *reader->Current();
    for (std::size_t i = 0; i < properties.size(); ++i) {
      const TTableColumnInfo& column = table.Columns[i];
      if (SetByTheDatabase(column, *FindDomainInfo(column.Domain))) continue;
      EXPECT_EQ(properties[i]->Get(read).AsString(), properties[i]->Get(row).AsString()) << column.Name;
    }
    EXPECT_FALSE(reader->MoveNext());
    ++readers;
  }
  EXPECT_EQ(readers, 32);
}

}  // namespace
