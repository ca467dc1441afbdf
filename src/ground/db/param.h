#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

namespace db {

// One named input of a statement. A value keeps its own type; the engine
// converts it to the column's type on execute (a text into a number column
// is read as a number, a text into a BLOB is written as the BLOB's text).
// A parameter never set, or cleared, is NULL. Values stay set between
// executions of a prepared statement.
class Param {
 public:
  enum class Kind { Null, Text, Integer, Double, DateTime, Date };

  explicit Param(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  void Clear() { kind_ = Kind::Null; }
  bool IsNull() const { return kind_ == Kind::Null; }

  void SetString(std::string_view value);
  void SetInt16(int16_t value) { SetScaled(value, 0); }
  void SetInt32(int32_t value) { SetScaled(value, 0); }
  void SetInt64(int64_t value) { SetScaled(value, 0); }
  void SetCurrency(Currency value) { SetScaled(value.Raw(), -4); }
  // value * 10^scale (scale <= 0): NUMERIC/DECIMAL of any scale, exactly.
  void SetScaled(int64_t value, int scale);
  void SetDouble(double value);
  void SetDateTime(TDateTime value);  // to 1/10000 s
  void SetDate(TDateTime value);      // the day only

  Kind GetKind() const { return kind_; }
  const std::string& Text() const { return text_; }
  int64_t Integer() const { return integer_; }
  int Scale() const { return scale_; }
  double Double() const { return double_; }
  TDateTime DateTime() const { return dateTime_; }
  // Locale-free text of the value for the trace.
  std::string Describe() const;

 private:
  std::string name_;
  Kind kind_ = Kind::Null;
  std::string text_;
  int64_t integer_ = 0;
  int scale_ = 0;
  double double_ = 0;
  TDateTime dateTime_ = 0;
};

}  // namespace db
