/*
 * Converts one column value, held as raw bytes by the owning statement, to the type the caller
 * asks for. Each conversion chooses by the column's SQL type, and many lean on another: the narrow
 * integers and most booleans go through AsInt64(), which falls back on AsDouble() for floating
 * point and date columns, which in turn takes dates from AsDateTime(). Except in AsInt64Scaled(),
 * NULL reads as zero, false or empty text, so only IsNull() tells it from a real zero. A column
 * type with no sensible conversion throws EDatabaseError.
 */
#include "ground/db/field.h"

#include <ibase.h>

#include <cstring>
#include <limits>

#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "ground/db/database_error.h"
#include "ground/db/detail/statement_impl.h"
#include "ground/db/detail/value_codec.h"

namespace db {

namespace {

template <typename T>
T Load(const unsigned char* data) {
  // Copied byte by byte, since the row data need not be aligned for T and a cast pointer would be
  // undefined behaviour.
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

bool IsInteger(unsigned type) {
  return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

bool IsText(unsigned type) {
  return type == SQL_TEXT || type == SQL_VARYING;
}

// Marked noreturn, so the conversions may end a branch with it and need no return value after it.
[[noreturn]] void CannotConvert(const Field& field, const char* to) {
  throw EDatabaseError("Field \"" + field.Name() + "\" cannot be read as " + to);
}

template <typename Narrow>
Narrow NarrowedTo(int64_t value, const Field& field) {
  // The test comes before the cast, which would silently wrap: 40000 read as 16 bits throws here
  // instead of coming out as -25536.
  if (value < std::numeric_limits<Narrow>::min() || value > std::numeric_limits<Narrow>::max()) {
    throw EDatabaseError("Value " + std::to_string(value) + " of field \"" + field.Name() + "\" is out of the " +
                         std::to_string(sizeof(Narrow) * 8) + "-bit range");
  }
  return static_cast<Narrow>(value);
}

}  // namespace

ColumnDescription Field::Describe() const {
  const detail::ColumnLayout& column = owner_->columns[index_];
  ColumnDescription description;
  description.scale = column.scale;
  switch (column.type) {
    case SQL_TEXT: description.type = FieldType::Text; break;
    case SQL_VARYING: description.type = FieldType::VarText; break;
    case SQL_SHORT: description.type = FieldType::Int16; break;
    case SQL_LONG: description.type = FieldType::Int32; break;
    case SQL_INT64: description.type = FieldType::Int64; break;
    case SQL_FLOAT: description.type = FieldType::Float; break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: description.type = FieldType::Double; break;
    case SQL_TYPE_DATE: description.type = FieldType::Date; break;
    case SQL_TYPE_TIME: description.type = FieldType::Time; break;
    case SQL_TIMESTAMP: description.type = FieldType::Timestamp; break;
    case SQL_BLOB:
      description.type = FieldType::Blob;
      description.textBlob = column.subType == 1;
      break;
    case SQL_BOOLEAN: description.type = FieldType::Boolean; break;
    default: break;
  }
  // Only text columns report a length; for the others the field keeps its default.
  if (IsText(column.type)) description.length = column.length;
  return description;
}

bool Field::IsNull() const {
  return owner_->IsNull(index_);
}

std::string Field::AsString() const {
  if (IsNull()) return {};
  const detail::ColumnLayout& column = owner_->columns[index_];
  const unsigned char* data = owner_->Value(index_);
  switch (column.type) {
    case SQL_TEXT:
      // A fixed-length column has no length of its own in the data, so the whole column width is
      // returned, with any blanks that pad it.
      return std::string(reinterpret_cast<const char*>(data), column.length);
    case SQL_VARYING:
      // The data starts with a two-byte length and the characters follow it: a length of 3 returns
      // bytes 2 to 4, and whatever lies behind them is ignored.
      return std::string(reinterpret_cast<const char*>(data) + 2, Load<uint16_t>(data));
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
      return detail::FormatScaled(AsInt64Scaled(), column.scale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return detail::FormatDouble(AsDouble());
    case SQL_TYPE_DATE:
      return detail::FormatEngineDate(Load<ISC_DATE>(data));
    case SQL_TYPE_TIME:
      return detail::FormatEngineTime(Load<ISC_TIME>(data));
    case SQL_TIMESTAMP: {
      auto stamp = Load<ISC_TIMESTAMP>(data);
      return detail::FormatEngineDate(stamp.timestamp_date) + " " + detail::FormatEngineTime(stamp.timestamp_time);
    }
    case SQL_BLOB:
      return owner_->ReadBlob(index_);
    case SQL_BOOLEAN:
      return *data ? "true" : "false";
    default:
      CannotConvert(*this, "text");
  }
}

// Gives the stored integer before its scale is applied: 12.34 in a column of scale -2 comes back
// as 1234. There is no NULL check here, so the other conversions make theirs before they call it.
int64_t Field::AsInt64Scaled() const {
  const unsigned char* data = owner_->Value(index_);
  switch (owner_->columns[index_].type) {
    case SQL_SHORT:
      return Load<int16_t>(data);
    case SQL_LONG:
      return Load<int32_t>(data);
    case SQL_INT64:
      return Load<int64_t>(data);
    default:
      CannotConvert(*this, "a number");
  }
}

int64_t Field::AsInt64() const {
  if (IsNull()) return 0;
  const detail::ColumnLayout& column = owner_->columns[index_];
  if (IsInteger(column.type)) return detail::ScaledToWhole(AsInt64Scaled(), column.scale);
  if (IsText(column.type)) {
    int64_t value = 0;
    if (TryParseInteger(AsString(), value)) return value;
    CannotConvert(*this, "an integer");
  }
  // Handled before the fallback, because AsDouble() refuses boolean columns.
  if (column.type == SQL_BOOLEAN) return *owner_->Value(index_) ? 1 : 0;
  double value = AsDouble();
  // The bounds are -2^63, which fits, and 2^63, which does not. The test is negated so that NaN,
  // which fails every comparison, is refused too; casting such values to an integer would be
  // undefined.
  if (!(value >= -9.2233720368547758e18 && value < 9.2233720368547758e18)) CannotConvert(*this, "a 64-bit integer");
  // The cast cuts towards zero, so the half added first rounds halves away from zero: 2.5 becomes
  // 3.0 and then 3, -2.5 becomes -3.
  return static_cast<int64_t>(value < 0 ? value - 0.5 : value + 0.5);
}

int32_t Field::AsInteger() const {
  return NarrowedTo<int32_t>(AsInt64(), *this);
}

int16_t Field::AsInt16() const {
  return NarrowedTo<int16_t>(AsInt64(), *this);
}

Currency Field::AsCurrency() const {
  if (IsNull()) return Currency();
  const detail::ColumnLayout& column = owner_->columns[index_];
  if (IsInteger(column.type)) return detail::ScaledToCurrency(AsInt64Scaled(), column.scale);
  if (IsText(column.type)) {
    // Trimmed first, because the text of a fixed-length column can carry padding blanks.
    if (auto value = Currency::TryParse(Trim(AsString()))) return *value;
    CannotConvert(*this, "a money amount");
  }
  // Halves are rounded away from zero, as AsInt64() does for floating point values.
  return Currency::FromDouble(AsDouble(), RoundingMode::HalfAwayFromZero);
}

double Field::AsDouble() const {
  if (IsNull()) return 0;
  const detail::ColumnLayout& column = owner_->columns[index_];
  const unsigned char* data = owner_->Value(index_);
  switch (column.type) {
    case SQL_FLOAT:
      return Load<float>(data);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return Load<double>(data);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
      return detail::ScaledToDouble(AsInt64Scaled(), column.scale);
    case SQL_TEXT:
    case SQL_VARYING: {
      double value = 0;
      if (TryParseFloat(AsString(), value)) return value;
      CannotConvert(*this, "a number");
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
      // A date read as a number is its TDateTime value, so AsInt64() of a date column works
      // through here as well.
      return AsDateTime();
    default:
      CannotConvert(*this, "a number");
  }
}

// Accepts date, time and timestamp columns only; text and numbers are refused, not parsed.
TDateTime Field::AsDateTime() const {
  if (IsNull()) return 0;
  const unsigned char* data = owner_->Value(index_);
  switch (owner_->columns[index_].type) {
    case SQL_TYPE_DATE:
      return detail::FromEngineDate(Load<ISC_DATE>(data));
    case SQL_TYPE_TIME:
      return detail::FromEngineTime(Load<ISC_TIME>(data));
    case SQL_TIMESTAMP: {
      auto stamp = Load<ISC_TIMESTAMP>(data);
      return detail::FromEngineTimestamp({stamp.timestamp_date, stamp.timestamp_time});
    }
    default:
      CannotConvert(*this, "a date");
  }
}

bool Field::AsBoolean() const {
  if (IsNull()) return false;
  if (owner_->columns[index_].type == SQL_BOOLEAN) return *owner_->Value(index_) != 0;
  // Other types count as true when their rounded integer is not zero: a floating point 0.4 is
  // false, 0.5 is true. Text must parse as an integer, or AsInt64() throws.
  return AsInt64() != 0;
}

}  // namespace db
