/*
 * Reads one tagged value as whichever type a caller asks for, or raises EVariantTypeCastError
 * through CastError. The conversions dispatch on the kind held in value_ and leave it unchanged.
 * The narrower integer reads go through AsInt64, while the boolean and date reads first settle the
 * kinds they treat specially and then fall back on AsDouble. An error raised in such an inner
 * conversion names the inner type: a Null read with AsInteger is reported as failing to become
 * Int64.
 */
#include "ground/values/qor_variant.h"

#include <cmath>
#include <limits>

#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"

namespace {

// Joins several lambdas into one visitor by bringing their call operators into one overload set.
// std::visit then picks the lambda whose parameter matches the held type exactly, so bool, int16_t
// and int32_t do not slide into one another. The handler types are deduced from the braces under
// C++20 aggregate rules.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

// A default-constructed Variant is Empty, so the null marker has to be stored explicitly.
Variant Variant::Null() {
  Variant v;
  v.value_ = NullValue{};
  return v;
}

// The DateValue wrapper is what separates a date from a number: the constructor taking a double
// would give the kind Double.
Variant Variant::FromDate(TDateTime value) {
  Variant v;
  v.value_ = DateValue{value};
  return v;
}

TVarType Variant::VarType() const {
  // The order must follow the alternatives of value_ in the header, because the held index is used
  // as the position here: index 8 is DateValue and gives Date. A kind added to one list needs the
  // same place in the other.
  static constexpr TVarType types[] = {TVarType::Empty,   TVarType::Null,   TVarType::Boolean, TVarType::SmallInt,
                                       TVarType::Integer, TVarType::Int64,  TVarType::Double,  TVarType::Currency,
                                       TVarType::Date,    TVarType::String, TVarType::Object};
  return types[value_.index()];
}

std::string VarTypeName(TVarType type) {
  switch (type) {
    case TVarType::Empty:
      return "Empty";
    case TVarType::Null:
      return "Null";
    case TVarType::Boolean:
      return "Boolean";
    case TVarType::SmallInt:
      return "SmallInt";
    case TVarType::Integer:
      return "Integer";
    case TVarType::Int64:
      return "Int64";
    case TVarType::Double:
      return "Double";
    case TVarType::Currency:
      return "Currency";
    case TVarType::Date:
      return "Date";
    case TVarType::String:
      return "String";
    case TVarType::Object:
      return "Object";
  }
  // Reached only by a number cast to TVarType that matches no enumerator.
  return "Unknown";
}

// Never returns, which is why the handlers that call it can leave out a return statement.
void Variant::CastError(TVarType target) const {
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeName(VarType()) + ") into type (" +
                              VarTypeName(target) + ")");
}

int64_t Variant::AsInt64() const {
  auto fromDouble = [this](double value) -> int64_t {
    // Whole numbers as the nearest integer, halves to even.
    const double rounded = std::nearbyint(value);
    // The limit lies just under the int64_t maximum of about 9.22e18, so the cast below cannot
    // overflow. Infinities and NaN are refused here too.
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18) CastError(TVarType::Int64);
    return static_cast<int64_t>(rounded);
  };
  return std::visit(
      Overloaded{[](std::monostate) -> int64_t { return 0; },
                 [this](NullValue) -> int64_t { CastError(TVarType::Int64); },
                 [](bool v) -> int64_t { return v ? 1 : 0; }, [](int16_t v) -> int64_t { return v; },
                 [](int32_t v) -> int64_t { return v; }, [](int64_t v) -> int64_t { return v; },
                 [&](double v) -> int64_t { return fromDouble(v); },
                 [](Currency v) -> int64_t { return RoundedDivide(v.Raw(), Currency::Scale, RoundingMode::HalfEven); },
                 [&](DateValue v) -> int64_t { return fromDouble(v.value); },
                 [this](const std::string& v) -> int64_t {
                   int64_t result = 0;
                   // Text goes straight to the integer parser, not by way of a double as the
                   // Double and Date kinds do.
                   if (!TryParseInteger(v, result)) CastError(TVarType::Int64);
                   return result;
                 },
                 [this](TPersistent*) -> int64_t { CastError(TVarType::Int64); }},
      value_);
}

namespace {

// A whole number that its 32- or 16-bit property cannot hold is refused in
// words, never cut.
template <class TNarrow>
TNarrow NarrowWhole(int64_t value) {
  // The limits are widened to 64 bits so that the comparison happens before anything is cut. For
  // int16_t, 40000 is above 32767 and raises the error, while 32767 itself passes.
  constexpr int64_t low = std::numeric_limits<TNarrow>::min(), high = std::numeric_limits<TNarrow>::max();
  if (value < low || value > high)
    throw EVariantTypeCastError(std::to_string(value) + " is out of range: enter a whole number from " +
                                std::to_string(low) + " to " + std::to_string(high) + ".");
  return static_cast<TNarrow>(value);
}

}  // namespace

// Converts at full width first and checks the range afterwards, so text, doubles and currency
// follow the same rounding rules as AsInt64.
int32_t Variant::AsInteger() const {
  return NarrowWhole<int32_t>(AsInt64());
}

int16_t Variant::AsSmallInt() const {
  return NarrowWhole<int16_t>(AsInt64());
}

bool Variant::AsBoolean() const {
  if (const auto* text = std::get_if<std::string>(&value_)) {
    // The two words are tried before the number, so "true" in any case gives true, and "0" or "2"
    // is judged by whether it is zero.
    if (SameText(*text, "True")) return true;
    if (SameText(*text, "False")) return false;
    double number = 0;
    if (!TryParseFloat(*text, number)) CastError(TVarType::Boolean);
    return number != 0;
  }
  if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
  // Refused here so that the error names Boolean; AsDouble would refuse an object as well, but
  // name Double.
  if (std::holds_alternative<TPersistent*>(value_)) CastError(TVarType::Boolean);
  // Empty arrives as 0.0 and so reads as false, whereas Null raises the error inside AsDouble.
  return AsDouble() != 0;
}

double Variant::AsDouble() const {
  return std::visit(
      Overloaded{[](std::monostate) { return 0.0; }, [this](NullValue) -> double { CastError(TVarType::Double); },
                 [](bool v) { return v ? 1.0 : 0.0; }, [](int16_t v) { return static_cast<double>(v); },
                 [](int32_t v) { return static_cast<double>(v); }, [](int64_t v) { return static_cast<double>(v); },
                 [](double v) { return v; }, [](Currency v) { return v.ToDouble(); },
                 [](DateValue v) { return v.value; },
                 [this](const std::string& v) {
                   double result = 0;
                   if (!TryParseFloat(v, result)) CastError(TVarType::Double);
                   return result;
                 },
                 [this](TPersistent*) -> double { CastError(TVarType::Double); }},
      value_);
}

Currency Variant::AsCurrency() const {
  // The conversions to Currency may overflow. The handler below turns that into the cast error
  // callers expect; cast errors raised inside the block are of another class and pass through
  // unchanged.
  try {
    return std::visit(
        Overloaded{[](std::monostate) { return Currency(); },
                   [this](NullValue) -> Currency { CastError(TVarType::Currency); },
                   [](bool v) { return Currency::FromUnits(v ? 1 : 0); },
                   [](int16_t v) { return Currency::FromUnits(v); }, [](int32_t v) { return Currency::FromUnits(v); },
                   [](int64_t v) { return Currency::FromUnits(v); }, [](double v) { return Currency::FromDouble(v); },
                   [](Currency v) { return v; }, [](DateValue v) { return Currency::FromDouble(v.value); },
                   [this](const std::string& v) {
                     double number = 0;
                     if (!TryParseFloat(v, number)) CastError(TVarType::Currency);
                     // The number check above decides whether the text is acceptable at all. The
                     // exact parse is then preferred because it avoids the binary rounding of a
                     // double, which serves only as the fallback for numbers Currency::TryParse
                     // does not take.
                     if (auto exact = Currency::TryParse(Trim(v))) return *exact;
                     return Currency::FromDouble(number);
                   },
                   [this](TPersistent*) -> Currency { CastError(TVarType::Currency); }},
        value_);
  } catch (const ECurrencyOverflow&) {
    CastError(TVarType::Currency);
  }
}

TDateTime Variant::AsDateTime() const {
  if (const auto* text = std::get_if<std::string>(&value_)) {
    try {
      // Text is parsed as a date, not as a day count, and a parse failure is reported as a failed
      // cast to Date.
      return StrToDateTime(*text);
    } catch (const EConvertError&) {
      CastError(TVarType::Date);
    }
  }
  // AsDouble would accept both of these kinds, so they must be turned away before the fallback.
  if (std::holds_alternative<Currency>(value_) || std::holds_alternative<bool>(value_)) CastError(TVarType::Date);
  if (std::holds_alternative<TPersistent*>(value_)) CastError(TVarType::Date);
  // Plain numbers count as days since 1899-12-30: an Integer 2 becomes 1900-01-01, and Empty
  // becomes day 0.
  return AsDouble();
}

// Empty and Null both give the empty text, so the result cannot tell them apart; callers that care
// must ask IsNull or IsEmpty. Objects have no text form and raise the error.
std::string Variant::AsString() const {
  return std::visit(
      Overloaded{[](std::monostate) { return std::string(); }, [](NullValue) { return std::string(); },
                 [](bool v) { return std::string(v ? "True" : "False"); }, [](int16_t v) { return std::to_string(v); },
                 [](int32_t v) { return std::to_string(v); }, [](int64_t v) { return std::to_string(v); },
                 [](double v) { return FormatGeneralFloat(v); }, [](Currency v) { return v.ToString(); },
                 [](DateValue v) { return DateTimeToStr(v.value); }, [](const std::string& v) { return v; },
                 [this](TPersistent*) -> std::string { CastError(TVarType::String); }},
      value_);
}

// The pointer is handed back without any transfer of ownership, and it can be null if the variant
// was built directly from a null pointer.
TPersistent* Variant::AsObject() const {
  if (IsEmpty() || IsNull()) return nullptr;
  if (const auto* object = std::get_if<TPersistent*>(&value_)) return *object;
  CastError(TVarType::Object);
}

Variant ObjectToVariant(TPersistent* object) {
  // Storing a null pointer directly would give the kind Object, and IsNull would then answer
  // false.
  return object ? Variant(object) : Variant::Null();
}
