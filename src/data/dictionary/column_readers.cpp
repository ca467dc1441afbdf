/*
 * Reads a named column of the current row as one type each, putting that type's null sentinel in
 * place of an SQL NULL. Every reader looks the field up once and tests IsNull before converting,
 * so no conversion is asked of a NULL.
 */
#include "data/dictionary/column_readers.h"

#include "ground/values/null_values.h"
#include "ground/db/statement.h"

void QColToString(const db::Statement& query, std::string_view fieldName, std::string& value) {
  const db::Field& field = query.FieldByName(fieldName);
  value = field.IsNull() ? NullString : field.AsString();
}

int32_t QColToInteger(const db::Statement& query, std::string_view fieldName) {
  const db::Field& field = query.FieldByName(fieldName);
  // A stored number equal to NullInteger cannot be told from a NULL by the caller.
  return field.IsNull() ? NullInteger : field.AsInteger();
}

Currency QColToCurrency(const db::Statement& query, std::string_view fieldName) {
  const db::Field& field = query.FieldByName(fieldName);
  return field.IsNull() ? NullCurrency : field.AsCurrency();
}

double QColToFloat(const db::Statement& query, std::string_view fieldName) {
  const db::Field& field = query.FieldByName(fieldName);
  return field.IsNull() ? NullFloat : field.AsDouble();
}

TDateTime QColToDateTime(const db::Statement& query, std::string_view fieldName) {
  const db::Field& field = query.FieldByName(fieldName);
  return field.IsNull() ? NullDate : field.AsDateTime();
}
