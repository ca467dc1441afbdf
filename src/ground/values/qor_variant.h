#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

#include "ground/values/currency.h"
#include "ground/values/persistent.h"
#include "ground/values/tdatetime.h"

// The kinds of value a Variant can hold.
enum class TVarType { Empty, Null, Boolean, SmallInt, Integer, Int64, Double, Currency, Date, String, Object };

// Raised when a Variant cannot be read as the type asked for.
class EVariantTypeCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value of one of the system's value types, as bound controls, property
// tables and name/value lists pass them around. Objects are held as full
// pointers; the variant never owns them.
class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool value) : value_(value) {}
  Variant(int16_t value) : value_(value) {}
  Variant(int32_t value) : value_(value) {}
  Variant(int64_t value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(Currency value) : value_(value) {}
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}
  Variant(TPersistent* object) : value_(object) {}

  static Variant Null();
  // TDateTime is a double; this keeps the date kind so it prints and binds as a date.
  static Variant FromDate(TDateTime value);

  TVarType VarType() const;
  bool IsEmpty() const { return VarType() == TVarType::Empty; }
  bool IsNull() const { return VarType() == TVarType::Null; }

  // Conversions between the kinds. Empty reads as zero, false, the empty text
  // or no object; Null reads only as the empty text or no object. Anything else that does not
  // convert raises EVariantTypeCastError.
  bool AsBoolean() const;
  int16_t AsSmallInt() const;
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  std::string AsString() const;
  TPersistent* AsObject() const;

  // Same kind and equal value.
  bool operator==(const Variant& other) const = default;

 private:
  struct NullValue {
    bool operator==(const NullValue&) const = default;
  };
  struct DateValue {
    TDateTime value;
    bool operator==(const DateValue&) const = default;
  };

  [[noreturn]] void CastError(TVarType target) const;

  std::variant<std::monostate, NullValue, bool, int16_t, int32_t, int64_t, double, Currency, DateValue, std::string,
               TPersistent*>
      value_;
};

// The name of a variant kind as conversion errors show it ("Integer", "String").
std::string VarTypeName(TVarType type);

// An object carried through a variant-typed value (a bound control's value):
// Null for no object, otherwise the full pointer.
Variant ObjectToVariant(TPersistent* object);

// The object of a variant made by ObjectToVariant when it is of class T;
// nullptr for an empty or null variant and for an object of another class.
template <class T>
T* VariantToObject(const Variant& value) {
  return dynamic_cast<T*>(value.AsObject());
}
