/*
 * Checks that the database the schema scripts build has the columns that the catalogue and the row
 * families describe. Both sides are brought to the same form, a map from table name to column
 * shapes in order: one from the registries through their column domains, the other from the
 * database's system tables. Differences then compares them and gives a line for each mismatch, and
 * an untouched schema must give none. Further tests alter one side on purpose and expect exactly
 * the matching lines, which shows that the comparison itself notices a change.
 */
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "data/dictionary/domain_catalogue.h"
#include "data/models/row_family_registry.h"
#include "data/models/table_model_registry.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/schema/tax_schema.h"

namespace {

// What a column is in the database: its name, type with width or scale, and
// whether it takes NULL.
struct ColumnShape {
  std::string Name;
  std::string Type;
  bool Nullable;
  bool operator==(const ColumnShape&) const = default;
};
using TableShapes = std::map<std::string, std::vector<ColumnShape>>;

// Differences compares these texts and not the shapes, so a property left out here would go
// unnoticed.
std::string Describe(const ColumnShape& column) {
  return column.Name + " " + column.Type + (column.Nullable ? "" : " NOT NULL");
}

// The SQL type a column domain maps to.
std::string SqlTypeOf(const TDomainInfo& domain) {
  switch (domain.BaseType) {
    case TDomainBaseType::Text:
      return "VARCHAR(" + std::to_string(domain.Width) + ")";
    case TDomainBaseType::Memo:
      return "BLOB SUB_TYPE TEXT";
    case TDomainBaseType::Int32:
      return "INTEGER";
    case TDomainBaseType::Int16:
      return "SMALLINT";
    case TDomainBaseType::Int64:
      return "BIGINT";
    case TDomainBaseType::Currency:
      return "NUMERIC(18,4)";
    case TDomainBaseType::Datetime:
      // A date and a timestamp share one base type; the domain's literal kind tells them apart.
      return domain.SqlLiteral == TSqlLiteralKind::Date ? "DATE" : "TIMESTAMP";
    case TDomainBaseType::Number:
      return "DOUBLE PRECISION";
  }
  return "?";
}

// The tables (or views) of a registry, column by column as the catalogue has them.
template <class Infos, class Name>
TableShapes ShapesOf(const Infos& infos, Name nameOf) {
  TableShapes shapes;
  for (const auto& table : infos) {
    auto& columns = shapes[std::string(nameOf(table))];
    for (const auto& column : table.Columns) {
      // A domain that cannot be found does not stop the walk; its type text matches no database
      // type, so the column turns up as a difference.
      const TDomainInfo* domain = FindDomainInfo(column.Domain);
      columns.push_back({std::string(column.Name), domain ? SqlTypeOf(*domain) : "unknown domain", column.Nullable});
    }
  }
  return shapes;
}

// The views. Their columns are compared by name and type only: a view column
// takes NULL whatever its source says.
TableShapes FamilyShapes(std::span<const TRowFamilyInfo> families) {
  TableShapes shapes;
  for (const TRowFamilyInfo& family : families) {
    auto& columns = shapes[std::string(family.Name)];
    for (const TRowFamilyColumnInfo& column : family.Columns) {
      const TDomainInfo* domain = FindDomainInfo(column.Domain);
      columns.push_back({std::string(column.Name), domain ? SqlTypeOf(*domain) : "unknown domain", true});
    }
  }
  return shapes;
}

// The database's columns as the families see them: any NULL, and any text where
// the family's text column has width 0 (it holds the empty text whatever is read).
TableShapes AsFamiliesSeeThem(TableShapes shapes, const TableShapes& families) {
  for (auto& [name, columns] : shapes) {
    const auto family = families.find(name);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      columns[i].Nullable = true;
      // The index check is needed because the database may have more columns than the family. Only
      // a VARCHAR is rewritten, so VARCHAR(40) against a width of 0 passes, while a blob or a
      // number there still shows as a difference.
      if (family != families.end() && i < family->second.size() && family->second[i].Type == "VARCHAR(0)" &&
          columns[i].Type.starts_with("VARCHAR("))
        columns[i].Type = "VARCHAR(0)";
    }
  }
  return shapes;
}

TableShapes CatalogueShapes() {
  return ShapesOf(TableModelRegistry(), [](const TTableModelInfo& table) { return table.Table; });
}

TableShapes PrefixedTableShapes() {
  return ShapesOf(PrefixedTableFamilies(), [](const TRowFamilyInfo& family) { return family.Name; });
}

// RDB$FIELDS type codes.
std::string SqlTypeOf(int type, int subType, int scale, int length, int precision) {
  switch (type) {
    case 7:
      return scale < 0 ? "NUMERIC(4," + std::to_string(-scale) + ")" : "SMALLINT";
    case 8:
      return scale < 0 ? "NUMERIC(9," + std::to_string(-scale) + ")" : "INTEGER";
    case 16:
      // The widest integer type keeps its stored precision: scale -4 with precision 18 gives
      // NUMERIC(18,4), the text the currency domain maps to.
      return scale < 0 ? "NUMERIC(" + std::to_string(precision) + "," + std::to_string(-scale) + ")" : "BIGINT";
    case 37:
      return "VARCHAR(" + std::to_string(length) + ")";
    case 14:
      return "CHAR(" + std::to_string(length) + ")";
    case 261:
      return subType == 1 ? "BLOB SUB_TYPE TEXT" : "BLOB SUB_TYPE " + std::to_string(subType);
    case 12:
      return "DATE";
    case 35:
      return "TIMESTAMP";
    case 13:
      return "TIME";
    case 27:
      return "DOUBLE PRECISION";
    case 10:
      return "FLOAT";
  }
  // A code without a case still gives a text, so such a column is reported as a difference and not
  // dropped.
  return "type " + std::to_string(type);
}

TableShapes DatabaseShapes(db::Database& database, const TableShapes& tables) {
  db::Transaction transaction(database);
  transaction.Start();
  // Names are trimmed because the system tables pad them with blanks, and coalesce turns missing
  // numbers into 0. NOT NULL can come from the column or from its domain, so the two flags are
  // added and only a sum of 0 means that NULL is allowed. Sorting by position puts the columns in
  // the order that the comparison relies on.
  db::Statement query(database,
                      "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), f.rdb$field_type,"
                      " coalesce(f.rdb$field_sub_type, 0), coalesce(f.rdb$field_scale, 0),"
                      " coalesce(f.rdb$character_length, 0), coalesce(f.rdb$field_precision, 0),"
                      " coalesce(rf.rdb$null_flag, 0) + coalesce(f.rdb$null_flag, 0)"
                      " from rdb$relation_fields rf"
                      " join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                      " order by rf.rdb$relation_name, rf.rdb$field_position",
                      &transaction);
  TableShapes shapes;
  for (query.Execute(); !query.Eof(); query.Next()) {
    const std::string table = query.Fields(0).AsString();
    // Skips relations not asked for, system tables among them. A wanted table that does not exist
    // gets no entry, which Differences reports as missing.
    if (!tables.contains(table)) continue;
    shapes[table].push_back(
        {query.Fields(1).AsString(),
         SqlTypeOf(query.Fields(2).AsInteger(), query.Fields(3).AsInteger(), query.Fields(4).AsInteger(),
                   query.Fields(5).AsInteger(), query.Fields(6).AsInteger()),
         query.Fields(7).AsInteger() == 0});
  }
  query.Close();
  transaction.Commit();
  return shapes;
}

// One line per table or column where the two descriptions differ.
std::vector<std::string> Differences(const TableShapes& catalogue, const TableShapes& database) {
  std::vector<std::string> differences;
  // Goes by the catalogue's tables, so a table known only to the database is not reported.
  for (const auto& [table, expected] : catalogue) {
    auto found = database.find(table);
    if (found == database.end()) {
      differences.push_back(table + ": not in the database");
      continue;
    }
    const auto& actual = found->second;
    // Runs to the longer of the two lists so that extra columns on either side show, against
    // nothing. Since position decides, a column put in the middle shifts those after it, and they
    // are reported too.
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
      const std::string want = i < expected.size() ? Describe(expected[i]) : "nothing";
      const std::string have = i < actual.size() ? Describe(actual[i]) : "nothing";
      if (want != have)
        differences.push_back(table + " column " + std::to_string(i + 1) + ": catalogue " + want + ", database " +
                              have);
    }
  }
  return differences;
}

class SchemaConformanceTest : public db::testing::DatabaseTest {
 protected:
  // Some tests here alter tables or views while others expect none altered, so each test needs a
  // database of its own built from this template.
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
};

TEST_F(SchemaConformanceTest, ScriptsBuildTheCataloguesTables) {
  const TableShapes catalogue = CatalogueShapes();
  // An empty or shortened registry would leave nothing to differ, so the size is fixed first; a
  // table added to the registry must be counted here.
  ASSERT_EQ(catalogue.size(), 63u);
  const std::vector<std::string> differences = Differences(catalogue, DatabaseShapes(Db(), catalogue));
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

TEST_F(SchemaConformanceTest, ScriptsBuildTheViews) {
  const TableShapes catalogue = FamilyShapes(ViewFamilies());
  ASSERT_EQ(catalogue.size(), 72u);
  const std::vector<std::string> differences =
      Differences(catalogue, AsFamiliesSeeThem(DatabaseShapes(Db(), catalogue), catalogue));
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

TEST_F(SchemaConformanceTest, AChangedViewIsFound) {
  {
    // The change must be committed before DatabaseShapes looks, since that reads in a transaction
    // of its own.
    db::Transaction transaction(Db());
    transaction.Start();
    db::Statement(Db(),
                  "recreate view VIEW_TIFAS (TIFACODE, DESCRIPTION, UIDESCRIPTION, COMMENTS) as select"
                  " TIFACODE, DESCRIPTION, cast(TIFACODE as varchar(40)), COMMENTS from TIFAS",
                  &transaction)
        .Execute();
    transaction.Commit();
  }
  const TableShapes catalogue = FamilyShapes(ViewFamilies());
  const std::vector<std::string> differences =
      Differences(catalogue, AsFamiliesSeeThem(DatabaseShapes(Db(), catalogue), catalogue));
  ASSERT_EQ(differences.size(), 1u) << ::testing::PrintToString(differences);
  // A search back from position 0 can match only at the start, so the line must begin with this
  // text. It stops before the number, which leaves the catalogue's own width open.
  EXPECT_EQ(differences[0].rfind("VIEW_TIFAS column 3: catalogue UIDESCRIPTION VARCHAR(", 0), 0u) << differences[0];
  EXPECT_NE(differences[0].find("database UIDESCRIPTION VARCHAR(40)"), std::string::npos) << differences[0];
}

TEST_F(SchemaConformanceTest, ScriptsBuildTheCataloguesPrefixedTables) {
  TableShapes catalogue = PrefixedTableShapes();
  ASSERT_EQ(catalogue.size(), 18u);
  // These three are views over the tables that hold their data, and a view
  // column cannot be declared NOT NULL.
  for (const char* view : {"QV_PARCELS", "QV_TAXBILL_PARCEL_OWNERS", "WG_TAXBILLS_DENIALS_TOTALS"})
    for (auto& column : catalogue.at(view)) column.Nullable = true;
  const std::vector<std::string> differences = Differences(catalogue, DatabaseShapes(Db(), catalogue));
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

TEST_F(SchemaConformanceTest, AChangedCatalogueColumnIsFound) {
  TableShapes catalogue = CatalogueShapes();
  const TableShapes database = DatabaseShapes(Db(), catalogue);
  // Index 2 is reported as column 3, since the lines count from 1. The expected lines come in
  // order of table name, as the map keeps them, and not in the order of these changes.
  catalogue["PARCELNOTES"][2].Type = "VARCHAR(9)";
  catalogue["SY_EVT_ENTRIES"][0].Type = "INTEGER";
  catalogue["PARCELS"].back().Nullable = true;
  EXPECT_EQ(Differences(catalogue, database),
            (std::vector<std::string>{
                "PARCELNOTES column 3: catalogue NOTECATEGORY VARCHAR(9) NOT NULL, database NOTECATEGORY VARCHAR(8) "
                "NOT NULL",
                "PARCELS column 33: catalogue CREATEDATE DATE, database CREATEDATE DATE NOT NULL",
                "SY_EVT_ENTRIES column 1: catalogue ENTRY_ID INTEGER NOT NULL, database ENTRY_ID BIGINT NOT NULL",
            }));
}

TEST_F(SchemaConformanceTest, AChangedDatabaseColumnIsFound) {
  {
    db::Transaction transaction(Db());
    transaction.Start();
    db::Statement(Db(), "alter table PARCELNOTES alter column NOTECATEGORY type varchar(9)", &transaction).Execute();
    // The table has two columns in the catalogue, so the added one is third and stands against
    // nothing.
    db::Statement(Db(), "alter table TAXRECEIPTVOIDREASONS add EXTRA integer", &transaction).Execute();
    transaction.Commit();
  }
  const TableShapes catalogue = CatalogueShapes();
  EXPECT_EQ(Differences(catalogue, DatabaseShapes(Db(), catalogue)),
            (std::vector<std::string>{
                "PARCELNOTES column 3: catalogue NOTECATEGORY VARCHAR(8) NOT NULL, database NOTECATEGORY VARCHAR(9) "
                "NOT NULL",
                "TAXRECEIPTVOIDREASONS column 3: catalogue nothing, database EXTRA INTEGER",
            }));
}

}  // namespace
