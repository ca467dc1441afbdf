#pragma once

#include <cstdint>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

namespace db {

namespace detail {
struct StatementImpl;
}

enum class FieldType { Text, VarText, Int16, Int32, Int64, Float, Double, Date, Time, Timestamp, Blob, Boolean, Other };

// What the engine says of a column: its type, the scale of NUMERIC and
// DECIMAL (0 or negative), the byte length of CHAR and VARCHAR (characters
// in the ISO-8859-1 character set) and whether a blob holds text.
struct ColumnDescription {
  FieldType type = FieldType::Other;
  int scale = 0;
  unsigned length = 0;
  bool textBlob = false;
};

// One column of the current row (or one output of an executed procedure).
// A NULL value reads as 0, empty text or the date-time 0; test IsNull() when
// NULL matters. Conversions are exact: NUMERIC/DECIMAL of any scale to
// Currency (rounded half away from zero beyond four decimals), DATE and
// TIMESTAMP to TDateTime at 1/10000 s, BLOB text whole whatever its length.
class Field {
 public:
  Field(const detail::StatementImpl& owner, unsigned index, std::string name)
      : owner_(&owner), index_(index), name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  ColumnDescription Describe() const;

  bool IsNull() const;
  // CHAR keeps its padding; numbers and dates give locale-free text
  // ("12.5", "2024-03-01", "2024-03-01 13:45:00.0000").
  std::string AsString() const;
  // Integers read exactly; a scaled number is rounded to a whole one. A
  // value outside the type's range raises EDatabaseError.
  int16_t AsInt16() const;
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  Currency AsCurrency() const;
  double AsDouble() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;

 private:
  int64_t AsInt64Scaled() const;  // the raw integer of SMALLINT/INTEGER/BIGINT/NUMERIC

  const detail::StatementImpl* owner_;
  unsigned index_;
  std::string name_;
};

}  // namespace db
