/*
 * Looks up a relation's description and columns in the database's system tables and sorts the
 * column types into the few kinds the XML code distinguishes. Table answers from its map when it
 * can; otherwise it runs one query for the relation and one for its columns. Later changes to the
 * metadata are not seen by the same catalogue.
 */
#include "importexport/rules/xml/xml_table_columns.h"

#include "ground/values/text_basics.h"
#include "ground/db/statement.h"

namespace {

// rdb$fields.rdb$field_type and its sub-type and scale.
TXmlColumnKind ColumnKind(int type, int subType, int scale) {
  // Scale separates whole numbers from decimals: type 8 with scale 0 is Integer, with scale -2
  // Number. Codes not listed count as Text.
  switch (type) {
    case 7:
    case 8:
      return scale == 0 ? TXmlColumnKind::Integer : TXmlColumnKind::Number;
    case 16:
      return scale == 0 ? TXmlColumnKind::LargeInteger : TXmlColumnKind::Number;
    case 10:
    case 27:
      return TXmlColumnKind::Number;
    case 12:
      return TXmlColumnKind::Date;
    case 13:
      return TXmlColumnKind::Time;
    case 35:
      return TXmlColumnKind::DateTime;
    case 23:
      return TXmlColumnKind::Boolean;
    case 261:
      return subType == 1 ? TXmlColumnKind::TextBlob : TXmlColumnKind::Blob;
    default:
      return TXmlColumnKind::Text;
  }
}

}  // namespace

const TXmlColumn* TXmlTableColumns::Find(const std::string& name) const {
  for (const TXmlColumn& column : Columns)
    if (SameText(column.Name, name)) return &column;
  return nullptr;
}

const TXmlTableColumns& TXmlColumnCatalogue::Table(const std::string& table) {
  // The metadata comparison below is exact, so the name is normalised first; "client " and
  // "CLIENT" also share one entry.
  const std::string name = UpperCase(Trim(table));
  const auto found = tables_.find(name);
  if (found != tables_.end()) return found->second;
  // An unknown name gets an entry too, with no columns, and is not queried again. Map references
  // survive later insertions, so callers may keep the result while the catalogue lives.
  TXmlTableColumns& columns = tables_[name];
  columns.Table = name;
  db::Statement relation(database_, "select r.rdb$description from rdb$relations r where r.rdb$relation_name = :NAME");
  relation.ParamByName("NAME").SetString(name);
  relation.Execute();
  if (!relation.Eof()) columns.Description = Trim(relation.Fields(0).AsString());
  relation.Close();
  db::Statement fields(database_,
                       "select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0),"
                       " coalesce(f.rdb$field_scale, 0), coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0),"
                       " f.rdb$computed_blr is not null, rf.rdb$description"
                       " from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                       " where rf.rdb$relation_name = :NAME order by rf.rdb$field_position");
  fields.ParamByName("NAME").SetString(name);
  for (fields.Execute(); !fields.Eof(); fields.Next()) {
    TXmlColumn column;
    column.Name = fields.Fields(0).AsString();
    column.Kind = ColumnKind(fields.Fields(1).AsInteger(), fields.Fields(2).AsInteger(), fields.Fields(3).AsInteger());
    // The column's own null flag goes before its domain's: with none on the column and 1 on the
    // domain, the column is required.
    column.Required = fields.Fields(4).AsInteger() != 0;
    column.Computed = fields.Fields(5).AsBoolean();
    column.Description = Trim(fields.Fields(6).AsString());
    columns.Columns.push_back(std::move(column));
  }
  fields.Close();
  return columns;
}
