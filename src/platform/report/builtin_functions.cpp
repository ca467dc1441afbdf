/*
 * Registers the functions as lambdas, each with its name, category and signature text, and some
 * with a second lambda that derives the result type from the argument types. A body reads its
 * arguments by position and throws a standard exception for a value it cannot use. Null is handled
 * in each body by itself: many answer Null, while Pos and Length answer 0. Coalesce uses
 * CommonType in both lambdas, so the value it returns has the type announced for it. Today is the
 * one function that reads the call context.
 */
#include "platform/report/builtin_functions.h"

#include <cmath>
#include <stdexcept>

#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"
#include "platform/report/expr_eval.h"
#include "platform/report/function_registry.h"

namespace report {

namespace {

const char* const Builtin = "Built-in";

// IIf and Coalesce give the type both branches share.
ValueType CommonType(ValueType a, ValueType b) {
  // Null takes the other type, and two Nulls stay Null. Integer gives way to Money or Float, but
  // Money with Float is refused, as is any other unequal pair.
  if (a == b || b == ValueType::Null) return a;
  if (a == ValueType::Null) return b;
  if ((a == ValueType::Integer && b == ValueType::Money) || (a == ValueType::Money && b == ValueType::Integer)) {
    return ValueType::Money;
  }
  if ((a == ValueType::Integer && b == ValueType::Float) || (a == ValueType::Float && b == ValueType::Integer)) {
    return ValueType::Float;
  }
  throw std::invalid_argument(std::string("the two values differ in type: ") + ValueTypeName(a) + " and " +
                              ValueTypeName(b));
}

// Changes Integer values only and returns the others as they are, so the type must come from
// CommonType.
Value Widened(ValueType type, const Value& v) {
  if (v.Type() == ValueType::Integer && type == ValueType::Money)
    return Value::Money(Currency::FromUnits(v.AsInteger()));
  if (v.Type() == ValueType::Integer && type == ValueType::Float)
    return Value::Float(static_cast<double>(v.AsInteger()));
  return v;
}

// Null has no case of its own and ends in the exception, so ToInt answers it before calling.
int64_t WholeNumber(const Value& v, const char* function) {
  switch (v.Type()) {
    case ValueType::Integer:
      return v.AsInteger();
    case ValueType::Money:
      return v.AsMoney().Units();
    case ValueType::Float: {
      double d = std::trunc(v.AsFloat());
      // Written as a negated range so that NaN, which fails every comparison, is refused too. The
      // bounds lie just inside the int64_t range; converting a double beyond it is undefined.
      // Truncation makes -2.7 into -2.
      if (!(d >= -9.2e18 && d <= 9.2e18)) throw std::out_of_range("the number is too large");
      return static_cast<int64_t>(d);
    }
    case ValueType::Text: {
      int64_t n = 0;
      if (!TryParseInteger(Trim(v.AsText()), n))
        throw std::invalid_argument("'" + v.AsText() + "' is not a whole number");
      return n;
    }
    case ValueType::Boolean:
      return v.AsBoolean() ? 1 : 0;
    default:
      throw std::invalid_argument(std::string(function) + " cannot take " + ValueTypeName(v.Type()));
  }
}

// Needs lo <= hi.
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

void AddBuiltinFunctions(FunctionRegistry& r) {
  // A Null pattern is handed on as an empty one; a Null value goes to FormatValue unchanged.
  r.add("Format", Builtin, "function Format(Value: Any; Pattern: Text): Text",
        [](CallArgs& a, CallContext&) { return Value::Text(FormatValue(a[0], a[1].IsNull() ? "" : a[1].AsText())); });
  r.add("Str", Builtin, "function Str(Value: Any): Text",
        [](CallArgs& a, CallContext&) { return Value::Text(FormatValue(a[0])); });
  // The body is never meant to run: called like the others it would get both branches already
  // evaluated. The type rule skips the condition and compares the two branches.
  r.add(
      "IIf", Builtin, "function IIf(Condition: Boolean; WhenTrue: Any; WhenFalse: Any): Any",
      [](CallArgs&, CallContext&) -> Value { throw std::logic_error("IIf is evaluated by the language"); },
      [](const std::vector<ValueType>& t) { return CommonType(t[1], t[2]); });
  r.add("Trim", Builtin, "function Trim(S: Text): Text",
        [](CallArgs& a, CallContext&) { return a[0].IsNull() ? Value() : Value::Text(Trim(a[0].AsText())); });
  r.add("Upper", Builtin, "function Upper(S: Text): Text",
        [](CallArgs& a, CallContext&) { return a[0].IsNull() ? Value() : Value::Text(UpperCase(a[0].AsText())); });
  r.add("Lower", Builtin, "function Lower(S: Text): Text", [](CallArgs& a, CallContext&) {
    return a[0].IsNull() ? Value() : Value::Text(Latin1LowerCase(a[0].AsText()));
  });
  r.add("Copy", Builtin, "function Copy(S: Text; Index: Integer; Count: Integer): Text", [](CallArgs& a, CallContext&) {
    if (a[0].IsNull() || a[1].IsNull() || a[2].IsNull()) return Value();
    const std::string& s = a[0].AsText();
    // Index counts from 1 and is clamped to one past the end, since substr throws beyond that.
    // Copy("Report", 3, 2) gives start 2, count 2 and "po"; an Index of 0 is taken as 1, and an
    // Index of 10 gives start 6, count 0 and an empty text.
    int64_t start = Clamp(a[1].AsInteger(), 1, static_cast<int64_t>(s.size()) + 1) - 1;
    int64_t count = Clamp(a[2].AsInteger(), 0, static_cast<int64_t>(s.size()) - start);
    return Value::Text(s.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
  });
  r.add("Pos", Builtin, "function Pos(Sub: Text; S: Text): Integer", [](CallArgs& a, CallContext&) {
    if (a[0].IsNull() || a[1].IsNull()) return Value::Integer(0);
    size_t at = a[1].AsText().find(a[0].AsText());
    // Positions count from 1 and 0 means not found: "port" in "Report" is found at offset 2 and
    // answers 3. An empty Sub would be found at offset 0, so it is set to 0 explicitly.
    return Value::Integer(at == std::string::npos || a[0].AsText().empty() ? 0 : static_cast<int64_t>(at) + 1);
  });
  r.add("Length", Builtin, "function Length(S: Text): Integer", [](CallArgs& a, CallContext&) {
    return Value::Integer(a[0].IsNull() ? 0 : static_cast<int64_t>(a[0].AsText().size()));
  });
  r.add("IsNull", Builtin, "function IsNull(Value: Any): Boolean",
        [](CallArgs& a, CallContext&) { return Value::Boolean(a[0].IsNull()); });
  r.add(
      "Coalesce", Builtin, "function Coalesce(Value: Any; Otherwise: Any): Any",
      [](CallArgs& a, CallContext&) {
        Value v = a[0].IsNull() ? a[1] : a[0];
        // Widened even when the other argument was not used: the Integer 5 with a Money fallback
        // answers 5 as Money, so the type does not depend on which argument was Null. Types that
        // do not go together raise here even if the first value is present.
        return Widened(CommonType(a[0].Type(), a[1].Type()), v);
      },
      [](const std::vector<ValueType>& t) { return CommonType(t[0], t[1]); });
  r.add("ToMoney", Builtin, "function ToMoney(Value: Any): Money", [](CallArgs& a, CallContext&) -> Value {
    const Value& v = a[0];
    switch (v.Type()) {
      case ValueType::Null:
        return Value();
      case ValueType::Money:
        return v;
      case ValueType::Integer:
        // The integer is taken as whole units, not as the raw count.
        return Value::Money(Currency::FromUnits(v.AsInteger()));
      case ValueType::Float:
        return Value::Money(Currency::FromDouble(v.AsFloat(), RoundingMode::HalfAwayFromZero));
      case ValueType::Text: {
        auto money = Currency::TryParse(Trim(v.AsText()));
        if (!money) throw std::invalid_argument("'" + v.AsText() + "' is not an amount");
        return Value::Money(*money);
      }
      // Booleans end here, as they do in ToFloat; only ToInt turns them into 1 or 0.
      default:
        throw std::invalid_argument(std::string("ToMoney cannot take ") + ValueTypeName(v.Type()));
    }
  });
  // Null is answered first because WholeNumber throws on it.
  r.add("ToInt", Builtin, "function ToInt(Value: Any): Integer",
        [](CallArgs& a, CallContext&) { return a[0].IsNull() ? Value() : Value::Integer(WholeNumber(a[0], "ToInt")); });
  r.add("ToFloat", Builtin, "function ToFloat(Value: Any): Float", [](CallArgs& a, CallContext&) -> Value {
    const Value& v = a[0];
    switch (v.Type()) {
      case ValueType::Null:
        return Value();
      case ValueType::Float:
        return v;
      case ValueType::Integer:
        return Value::Float(static_cast<double>(v.AsInteger()));
      case ValueType::Money:
        return Value::Float(v.AsMoney().ToDouble());
      case ValueType::Text: {
        double d = 0;
        if (!TryParseFloat(Trim(v.AsText()), d)) throw std::invalid_argument("'" + v.AsText() + "' is not a number");
        return Value::Float(d);
      }
      default:
        throw std::invalid_argument(std::string("ToFloat cannot take ") + ValueTypeName(v.Type()));
    }
  });
  r.add(
      "Round", Builtin, "function Round(Value: Any; Decimals: Integer): Any",
      [](CallArgs& a, CallContext&) -> Value {
        const Value& v = a[0];
        if (v.IsNull() || a[1].IsNull()) return Value();
        // Clamped while still 64 bits wide, so a huge number cannot wrap when narrowed to int.
        int decimals = static_cast<int>(Clamp(a[1].AsInteger(), -18, 18));
        switch (v.Type()) {
          case ValueType::Money:
            return Value::Money(RoundCurrency(decimals, v.AsMoney()));
          case ValueType::Integer:
            // An integer has no decimals to round, so only a negative count changes it:
            // Round(1250, -2) answers 1300, by way of Currency.
            return decimals >= 0 ? v
                                 : Value::Integer(RoundCurrency(decimals, Currency::FromUnits(v.AsInteger())).Units());
          case ValueType::Float: {
            double scale = std::pow(10.0, decimals);
            // std::round takes halves away from zero: with 0 decimals 2.5 gives 3 and -2.5 gives
            // -3. A negative count makes the scale a fraction, so 1234.5 with -2 becomes 1200.
            return Value::Float(std::round(v.AsFloat() * scale) / scale);
          }
          default:
            throw std::invalid_argument(std::string("Round cannot take ") + ValueTypeName(v.Type()));
        }
      },
      [](const std::vector<ValueType>& t) {
        // Refuses a wrong type from the argument types alone. Null passes, as the body answers it
        // with Null. The result has the type of the first argument, which each case of the body
        // keeps.
        if (t[0] != ValueType::Money && t[0] != ValueType::Integer && t[0] != ValueType::Float &&
            t[0] != ValueType::Null) {
          throw std::invalid_argument(std::string("Round cannot take ") + ValueTypeName(t[0]));
        }
        return t[0];
      });
  // Makes the body of Year, Month and Day from a pointer to the field wanted. The pointer is
  // captured by value because the parameter is gone once the lambda has been returned.
  auto datePart = [](int DateParts::*part) {
    return [part](CallArgs& a, CallContext&) {
      return a[0].IsNull() ? Value() : Value::Integer(DecodeDate(a[0].AsDate()).*part);
    };
  };
  r.add("Year", Builtin, "function Year(D: Date): Integer", datePart(&DateParts::year));
  r.add("Month", Builtin, "function Month(D: Date): Integer", datePart(&DateParts::month));
  r.add("Day", Builtin, "function Day(D: Date): Integer", datePart(&DateParts::day));
  // Taken from the context and not from the clock, so the answer follows the run's print date.
  r.add("Today", Builtin, "function Today: Date",
        [](CallArgs&, CallContext& c) { return Value::Date(DateOf(c.printDate)); });
}

}  // namespace report
