/*
 * Orders, compares and describes typed values. Ordering puts Null first, compares numbers by value
 * across their types, and orders other mixed pairs by type. Equality is stricter, as it wants the
 * same type: Integer 1 and Money 1 order as equal but are not ==.
 */
#include "platform/report/value.h"

namespace report {

namespace {

bool IsNumeric(ValueType t) {
  return t == ValueType::Integer || t == ValueType::Money || t == ValueType::Float;
}

template <typename T>
int ThreeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareNumbers(const Value& a, const Value& b) {
  ValueType ta = a.Type(), tb = b.Type();
  // One Float moves both sides to double, where very large integers can lose their last digits.
  if (ta == ValueType::Float || tb == ValueType::Float) {
    auto asDouble = [](const Value& v) {
      switch (v.Type()) {
        case ValueType::Integer:
          return static_cast<double>(v.AsInteger());
        case ValueType::Money:
          return v.AsMoney().ToDouble();
        default:
          return v.AsFloat();
      }
    };
    return ThreeWay(asDouble(a), asDouble(b));
  }
  // Integer and Money compare exactly in ten-thousandths.
  auto scaled = [](const Value& v) -> __int128 {
    // Widening to 128 bits before multiplying keeps a large integer from overflowing. Integer 2
    // becomes 20000, the same as Money 2.
    return v.Type() == ValueType::Money ? __int128(v.AsMoney().Raw()) : __int128(v.AsInteger()) * Currency::Scale;
  };
  return ThreeWay(scaled(a), scaled(b));
}

}  // namespace

const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::Null:
      return "Null";
    case ValueType::Text:
      return "Text";
    case ValueType::Integer:
      return "Integer";
    case ValueType::Money:
      return "Money";
    case ValueType::Float:
      return "Float";
    case ValueType::Date:
      return "Date";
    case ValueType::Boolean:
      return "Boolean";
    case ValueType::Record:
      return "Record";
  }
  return "?";
}

bool Value::operator==(const Value& other) const {
  if (Type() != other.Type()) return false;
  if (Type() == ValueType::Record) return AsRecord() == other.AsRecord();
  return data_ == other.data_;
}

int CompareValues(const Value& a, const Value& b) {
  ValueType ta = a.Type(), tb = b.Type();
  // Two Nulls tie; a single one comes before any other value.
  if (ta == ValueType::Null || tb == ValueType::Null) return ThreeWay(ta != ValueType::Null, tb != ValueType::Null);
  if (IsNumeric(ta) && IsNumeric(tb)) return CompareNumbers(a, b);
  // Uses the order of the enumerators, so rearranging ValueType changes how mixed values sort.
  if (ta != tb) return ThreeWay(static_cast<int>(ta), static_cast<int>(tb));
  switch (ta) {
    case ValueType::Text: {
      int c = a.AsText().compare(b.AsText());  // char_traits<char> compares as unsigned bytes
      // compare may return any positive or negative number; this reduces it to -1, 0 or 1.
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case ValueType::Date:
      return ThreeWay(a.AsDate(), b.AsDate());
    case ValueType::Boolean:
      return ThreeWay(a.AsBoolean(), b.AsBoolean());
    default:
      // Records have no order here and tie with each other.
      return 0;
  }
}

std::string DescribeValue(const Value& value) {
  switch (value.Type()) {
    case ValueType::Null:
      return "Null";
    case ValueType::Text:
      return "Text \"" + value.AsText() + "\"";
    case ValueType::Integer:
      return "Integer " + std::to_string(value.AsInteger());
    case ValueType::Money:
      return "Money " + value.AsMoney().ToString();
    case ValueType::Float:
      // to_string writes six decimals, so 0.5 reads "Float 0.500000".
      return "Float " + std::to_string(value.AsFloat());
    case ValueType::Date:
      return "Date " + std::to_string(value.AsDate());
    case ValueType::Boolean:
      return value.AsBoolean() ? "Boolean True" : "Boolean False";
    case ValueType::Record:
      return "Record";
  }
  return {};
}

}  // namespace report
