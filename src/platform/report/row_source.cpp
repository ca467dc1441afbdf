/*
 * Maps column types to their names and to the value types of the report language, and feeds rows
 * held in memory to a sink. A source pushes each Value through RowSink::setValue, which picks the
 * typed setter from the value itself and not from the column's declared type.
 */
#include "platform/report/row_source.h"

namespace report {

const char* ColumnTypeName(ColumnType type) {
  switch (type) {
    case ColumnType::String:
      return "String";
    case ColumnType::Integer:
      return "Integer";
    case ColumnType::Int64:
      return "Int64";
    case ColumnType::Float:
      return "Float";
    case ColumnType::Currency:
      return "Currency";
    case ColumnType::Date:
      return "Date";
    case ColumnType::DateTime:
      return "DateTime";
    case ColumnType::Boolean:
      return "Boolean";
    case ColumnType::Memo:
      return "Memo";
    case ColumnType::Blob:
      return "Blob";
  }
  return "?";
}

// String, Memo and Blob take the default and give Text.
ValueType ValueTypeOf(ColumnType type) {
  switch (type) {
    case ColumnType::Integer:
    case ColumnType::Int64:
      return ValueType::Integer;
    case ColumnType::Float:
      return ValueType::Float;
    case ColumnType::Currency:
      return ValueType::Money;
    case ColumnType::Date:
    case ColumnType::DateTime:
      return ValueType::Date;
    case ColumnType::Boolean:
      return ValueType::Boolean;
    default:
      return ValueType::Text;
  }
}

void RowSink::setValue(size_t column, const Value& value) {
  switch (value.Type()) {
    case ValueType::Null:
      setNull(column);
      break;
    case ValueType::Text:
      setText(column, value.AsText());
      break;
    case ValueType::Integer:
      setInteger(column, value.AsInteger());
      break;
    case ValueType::Money:
      setMoney(column, value.AsMoney());
      break;
    case ValueType::Float:
      setFloat(column, value.AsFloat());
      break;
    case ValueType::Date:
      // Dates have no setter of their own; they travel as the floating-point number of a
      // TDateTime.
      setFloat(column, value.AsDate());
      break;
    case ValueType::Boolean:
      setBoolean(column, value.AsBoolean());
      break;
    case ValueType::Record:
      // A record has no setter in the sink, so its column becomes null.
      setNull(column);
      break;
  }
}

// Rows are read once, as nothing sets at_ back. A row with fewer values than columns() leaves the
// remaining columns unset in the sink.
bool VectorRowSource::next(RowSink& row) {
  if (at_ >= rows_.size()) return false;
  const std::vector<Value>& values = rows_[at_++];
  for (size_t i = 0; i < values.size(); ++i) row.setValue(i, values[i]);
  return true;
}

}  // namespace report
