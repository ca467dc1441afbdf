#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

namespace report {

// The types of the report language and of printed values.
enum class ValueType { Null, Text, Integer, Money, Float, Date, Boolean, Record };

const char* ValueTypeName(ValueType type);

class Value;
// Read-only named fields of a function result (its var arguments and Result).
using RecordFields = std::map<std::string, Value, std::less<>>;

// One value: Text is ISO-8859-1 bytes, Money is exact, Date a TDateTime.
class Value {
 public:
  Value() = default;
  static Value Text(std::string text) { return Value(Storage(std::in_place_index<1>, std::move(text))); }
  static Value Integer(int64_t v) { return Value(Storage(std::in_place_index<2>, v)); }
  static Value Money(Currency v) { return Value(Storage(std::in_place_index<3>, v)); }
  static Value Float(double v) { return Value(Storage(std::in_place_index<4>, v)); }
  static Value Date(TDateTime v) { return Value(Storage(std::in_place_index<5>, v)); }
  static Value Boolean(bool v) { return Value(Storage(std::in_place_index<6>, v)); }
  static Value Record(RecordFields fields) {
    return Value(Storage(std::in_place_index<7>, std::make_shared<const RecordFields>(std::move(fields))));
  }

  ValueType Type() const { return static_cast<ValueType>(data_.index()); }
  bool IsNull() const { return data_.index() == 0; }

  const std::string& AsText() const { return std::get<1>(data_); }
  int64_t AsInteger() const { return std::get<2>(data_); }
  Currency AsMoney() const { return std::get<3>(data_); }
  double AsFloat() const { return std::get<4>(data_); }
  TDateTime AsDate() const { return std::get<5>(data_); }
  bool AsBoolean() const { return std::get<6>(data_); }
  const RecordFields& AsRecord() const { return *std::get<7>(data_); }

  // Same type and same value (texts byte for byte, floats bit for bit aside
  // from 0 and -0); Null equals Null.
  bool operator==(const Value& other) const;

 private:
  using Storage = std::variant<std::monostate, std::string, int64_t, Currency, double, TDateTime, bool,
                               std::shared_ptr<const RecordFields>>;
  explicit Value(Storage data) : data_(std::move(data)) {}
  Storage data_;
};

// Typed comparison for sorting, grouping and locating: numbers compare by
// value across Integer, Money and Float; texts byte by byte; Null before
// everything. Values of unrelated types order by type.
int CompareValues(const Value& a, const Value& b);

// A short text for messages and traces ("Money 12.5", "Null").
std::string DescribeValue(const Value& value);

}  // namespace report
