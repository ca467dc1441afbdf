/*
 * Feeds the rows of a database statement into typed report columns, and builds such sources for
 * parameterised queries. start() does the one-time work and both columns() and next() go through
 * it, so either may be called first. The column types settled there later choose how next() reads
 * each field and which sink setter receives it. The callable from DbQueryFactory binds a new
 * statement's parameters and hands the statement over to a source that owns it.
 */
#include "platform/reportdb/db_row_source.h"

#include <stdexcept>

#include "ground/db/statement.h"

namespace report {

namespace {

const char* EngineTypeName(db::FieldType type) {
  switch (type) {
    case db::FieldType::Time:
      return "TIME";
    default:
      return "an unknown type";
  }
}

ColumnDef MapColumn(const db::Field& field) {
  db::ColumnDescription d = field.Describe();
  ColumnDef def;
  def.name = field.Name();
  bool integer = d.type == db::FieldType::Int16 || d.type == db::FieldType::Int32 || d.type == db::FieldType::Int64;
  // Scale counts decimals as a negative number: an Int32 of scale -2 becomes Currency, scale -5 is
  // refused, and scale 0 goes on to the plain integer cases below.
  if (integer && d.scale < 0) {
    if (d.scale < -4) {
      throw std::invalid_argument("Column \"" + field.Name() + "\" has " + std::to_string(-d.scale) +
                                  " decimals; a report table holds money to 4 decimals");
    }
    def.type = ColumnType::Currency;
    return def;
  }
  switch (d.type) {
    case db::FieldType::Text:
    case db::FieldType::VarText:
      def.type = ColumnType::String;
      def.size = static_cast<int>(d.length);
      break;
    case db::FieldType::Int16:
    case db::FieldType::Int32:
      def.type = ColumnType::Integer;
      break;
    case db::FieldType::Int64:
      def.type = ColumnType::Int64;
      break;
    case db::FieldType::Float:
    case db::FieldType::Double:
      def.type = ColumnType::Float;
      break;
    case db::FieldType::Date:
      def.type = ColumnType::Date;
      break;
    case db::FieldType::Timestamp:
      def.type = ColumnType::DateTime;
      break;
    case db::FieldType::Boolean:
      def.type = ColumnType::Boolean;
      break;
    case db::FieldType::Blob:
      def.type = d.textBlob ? ColumnType::Memo : ColumnType::Blob;
      break;
    default:
      throw std::invalid_argument("Column \"" + field.Name() + "\" of " + EngineTypeName(d.type) +
                                  " cannot be read into a report table");
  }
  return def;
}

}  // namespace

// Here owned_ stays empty, so the caller's statement must outlive this source.
DbRowSource::DbRowSource(db::Statement& statement) : statement_(&statement) {}

// owned_ is declared before statement_ and so is initialised first; swapping the two members would
// make get() read an unset pointer.
DbRowSource::DbRowSource(std::unique_ptr<db::Statement> statement)
    : owned_(std::move(statement)), statement_(owned_.get()) {}

// Defined here because deleting the owned statement needs its full type, which the header only
// forward-declares.
DbRowSource::~DbRowSource() = default;

void DbRowSource::start() {
  if (started_) return;
  if (!statement_->Prepared()) statement_->Prepare();
  std::vector<ColumnDef> columns;
  // Mapping comes before Execute, so an unsupported column throws without the statement being run.
  for (size_t i = 0; i < statement_->FieldCount(); ++i) columns.push_back(MapColumn(statement_->Fields(i)));
  statement_->Execute();
  columns_ = std::move(columns);
  // Set last, so that a failure above leaves the source unstarted and the next call tries again.
  started_ = true;
}

std::vector<ColumnDef> DbRowSource::columns() {
  start();
  return columns_;
}

bool DbRowSource::next(RowSink& row) {
  start();
  // Execute already stands on the first row; advancing on the first call would lose it.
  if (!first_) statement_->Next();
  first_ = false;
  if (statement_->Eof()) return false;
  for (size_t i = 0; i < columns_.size(); ++i) {
    const db::Field& field = statement_->Fields(i);
    if (field.IsNull()) {
      row.setNull(i);
      continue;
    }
    switch (columns_[i].type) {
      case ColumnType::String:
      case ColumnType::Memo:
      case ColumnType::Blob:
        row.setText(i, field.AsString());
        break;
      case ColumnType::Integer:
      case ColumnType::Int64:
        row.setInteger(i, field.AsInt64());
        break;
      case ColumnType::Currency:
        row.setMoney(i, field.AsCurrency());
        break;
      case ColumnType::Float:
        row.setFloat(i, field.AsDouble());
        break;
      case ColumnType::Date:
      case ColumnType::DateTime:
        row.setFloat(i, field.AsDateTime());
        break;
      case ColumnType::Boolean:
        row.setBoolean(i, field.AsBoolean());
        break;
    }
  }
  return true;
}

QueryFactory DbQueryFactory(db::Database& database, db::Transaction* transaction) {
  // The database is captured by reference and the transaction as a pointer, so both must outlive
  // the returned function.
  return [&database, transaction](const std::string& sql, const QueryParams& params) -> std::unique_ptr<RowSource> {
    auto statement = std::make_unique<db::Statement>(database, sql, transaction);
    for (const auto& [name, value] : params) {
      db::Param& param = statement->ParamByName(name);
      switch (value.Type()) {
        case ValueType::Null:
          param.Clear();
          break;
        case ValueType::Text:
          param.SetString(value.AsText());
          break;
        case ValueType::Integer:
          param.SetInt64(value.AsInteger());
          break;
        case ValueType::Money:
          param.SetCurrency(value.AsMoney());
          break;
        case ValueType::Float:
          param.SetDouble(value.AsFloat());
          break;
        case ValueType::Date:
          param.SetDateTime(value.AsDate());
          break;
        case ValueType::Boolean:
          param.SetInt32(value.AsBoolean() ? 1 : 0);
          break;
        case ValueType::Record:
          throw std::invalid_argument("A record cannot be a query parameter");
      }
    }
    // Only prepared for reading here: the query executes when the source's columns() or next() is
    // first called.
    return std::make_unique<DbRowSource>(std::move(statement));
  };
}

}  // namespace report
