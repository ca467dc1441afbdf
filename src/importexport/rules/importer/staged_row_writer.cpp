/*
 * Copies collections of row objects into database tables by matching each table's stored columns
 * to the properties the row class publishes. The first non-empty collection for a table builds its
 * insert statement and property list; both stay in a map for the life of the writer, so later
 * calls only bind and execute. All work runs on the transaction given to the constructor, which is
 * neither committed nor rolled back here. Database and transaction are held by reference and must
 * outlive the writer.
 */
#include "importexport/rules/importer/staged_row_writer.h"

#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

TStagedRowWriter::TStagedRowWriter(db::Database& database, db::Transaction& transaction)
    : FDatabase(database), FTransaction(transaction) {}

// Defined here because the header only forward-declares db::Statement, and destroying the map's
// unique_ptr members needs the complete type.
TStagedRowWriter::~TStagedRowWriter() = default;

// Row 0 serves as the sample for the property lookup, so the collection must not be empty. The
// result is found by table name alone, so later collections for the same table must hold rows of
// the same class.
TStagedRowWriter::TTableInsert& TStagedRowWriter::Prepared(const std::string& table, const TCustomModels& rows) {
  const auto found = FTables.find(table);
  if (found != FTables.end()) return found->second;
  TTableInsert& prepared = FTables[table];
  const TCustomModel& sample = *rows.GetItem(0);
  // Computed columns are left out because they cannot be inserted into. The table name is compared
  // with the catalogue as given, so its case must match the stored name.
  db::Statement columns(FDatabase,
                        "select trim(rf.rdb$field_name) from rdb$relation_fields rf join rdb$fields f"
                        " on f.rdb$field_name = rf.rdb$field_source"
                        " where rf.rdb$relation_name = :TABLENAME and f.rdb$computed_blr is null"
                        " order by rf.rdb$field_position",
                        &FTransaction);
  columns.ParamByName("TABLENAME").SetString(table);
  std::string names;
  std::string values;
  for (columns.Execute(); !columns.Eof(); columns.Next()) {
    const std::string column = columns.Fields(0).AsString();
    const TPropInfo* property = GetPropInfo(sample, column);
    // A column without a readable property stays out of the insert, which leaves its value to the
    // database.
    if (!property || !property->Get) continue;
    names += (names.empty() ? "" : ",") + column;
    // The parameter number is the index the property is about to get, so this must precede the
    // push_back. Columns A and B give "(A,B) values (:P0,:P1)".
    values += (values.empty() ? ":P" : ",:P") + std::to_string(prepared.Properties.size());
    prepared.Properties.push_back(property);
  }
  columns.Close();
  prepared.Insert = std::make_unique<db::Statement>(FDatabase, &FTransaction);
  prepared.Insert->SetSql("insert into " + table + " (" + names + ") values (" + values + ")");
  return prepared;
}

void TStagedRowWriter::InsertAll(const std::string& table, const TCustomModels& rows) {
  if (rows.Count() == 0) return;
  TTableInsert& prepared = Prepared(table, rows);
  for (int i = 0; i < rows.Count(); ++i) {
    const TCustomModel& row = *rows.GetItem(i);
    for (size_t p = 0; p < prepared.Properties.size(); ++p) {
      const TPropInfo& property = *prepared.Properties[p];
      db::Param& param = prepared.Insert->Params(p);
      const Variant value = property.Get(row);
      // The statement is reused from row to row, so each path sets or clears its parameter and
      // leaves nothing bound by the previous row.
      if (value.IsNull() || value.IsEmpty()) {
        param.Clear();
        continue;
      }
      // The in-memory NULL of each type is written as NULL, as the table writers do.
      switch (property.Kind) {
        case TPropKind::String:
        case TPropKind::Enumeration: {
          const std::string text = value.AsString();
          if (IsNullString(text)) {
            param.Clear();
          } else {
            param.SetString(text);
          }
          break;
        }
        case TPropKind::SmallInt:
        case TPropKind::Integer:
        case TPropKind::Int64: {
          const int64_t number = value.AsInt64();
          // Only Integer has an in-memory NULL tested here. Checking the kind first keeps the
          // narrowing cast from deciding anything for an Int64.
          if (property.Kind == TPropKind::Integer && IsNullInteger(static_cast<int32_t>(number))) {
            param.Clear();
          } else {
            param.SetInt64(number);
          }
          break;
        }
        case TPropKind::Float:
          if (IsNullFloat(value.AsDouble())) {
            param.Clear();
          } else {
            param.SetDouble(value.AsDouble());
          }
          break;
        case TPropKind::Currency:
          if (IsNullCurrency(value.AsCurrency())) {
            param.Clear();
          } else {
            param.SetCurrency(value.AsCurrency());
          }
          break;
        case TPropKind::Date:
        case TPropKind::DateTime:
        case TPropKind::Time:
          if (IsNullDate(value.AsDateTime())) {
            param.Clear();
          } else if (property.Kind == TPropKind::Date) {
            param.SetDate(value.AsDateTime());
          } else {
            param.SetDateTime(value.AsDateTime());
          }
          break;
        default:
          param.SetString(value.AsString());
          break;
      }
    }
    prepared.Insert->SetTransaction(&FTransaction);
    prepared.Insert->Execute();
    prepared.Insert->Close();
  }
}
