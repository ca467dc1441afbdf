/*
 * Keeps one running aggregate: add folds each value into total_ and the two counters, value turns
 * them into the result, and reset empties them while kind and type stay. A Null total_ means that
 * no value has been taken in yet, which both add and value rely on.
 */
#include "platform/report/calc_state.h"

#include <cstdlib>

#include "platform/report/expr_eval.h"

namespace report {

namespace {

Value ZeroOfCalcType(ValueType type) {
  switch (type) {
    case ValueType::Money:
      return Value::Money(Currency::FromRaw(0));
    case ValueType::Float:
      return Value::Float(0);
    default:
      return Value::Integer(0);
  }
}

// Half away from zero, as money shares are rounded.
int64_t CalcDivideRounded(int64_t a, int64_t b) {
  int64_t q = a / b;
  int64_t r = a % b;
  // Division drops the fraction toward zero, so a remainder of half or more moves q one step away
  // from it: -7 / 2 gives q -3, r -1 and then -4. b must not be 0.
  if (2 * std::llabs(r) >= std::llabs(b)) q += ((a < 0) != (b < 0)) ? -1 : 1;
  return q;
}

}  // namespace

// The names are case-sensitive, and any other name gives Sum.
CalcKind CalcKindNamed(const std::string& name) {
  if (name == "Count") return CalcKind::Count;
  if (name == "Min") return CalcKind::Min;
  if (name == "Max") return CalcKind::Max;
  if (name == "Average") return CalcKind::Average;
  return CalcKind::Sum;
}

CalcState::CalcState(CalcKind kind, ValueType type) : kind_(kind), type_(type) {}

void CalcState::add(const Value& value) {
  // Counted before the Null test, so Count includes records without a value.
  ++count_;
  if (value.IsNull() || kind_ == CalcKind::Count) return;
  ++counted_;
  // The first value becomes the total as it is, which gives Min and Max something to compare with
  // and sets the total's type.
  if (total_.IsNull()) {
    total_ = value;
    return;
  }
  switch (kind_) {
    case CalcKind::Min:
      if (CompareValues(value, total_) < 0) total_ = value;
      break;
    case CalcKind::Max:
      if (CompareValues(value, total_) > 0) total_ = value;
      break;
    // Sum and Average both add up here; Average divides only in value().
    default:
      total_ = ApplyBinary("+", total_, value);
      break;
  }
}

void CalcState::reset() {
  total_ = Value();
  count_ = 0;
  counted_ = 0;
}

ValueType CalcState::resultType() const {
  if (kind_ == CalcKind::Count) return ValueType::Integer;
  // Integers can average to a fraction: 1 and 2 give 1.5.
  if (kind_ == CalcKind::Average && type_ == ValueType::Integer) return ValueType::Float;
  return type_;
}

Value CalcState::value() const {
  switch (kind_) {
    case CalcKind::Count:
      return Value::Integer(count_);
    case CalcKind::Sum:
      // With no type known, the zero of an empty Sum is an Integer.
      return total_.IsNull() ? ZeroOfCalcType(type_ == ValueType::Null ? ValueType::Integer : type_) : total_;
    case CalcKind::Average:
      if (total_.IsNull() || counted_ == 0) return Value();
      // Divides the raw amount as an integer, avoiding floating point: raw 200 over 3 values gives
      // 67.
      if (total_.Type() == ValueType::Money)
        return Value::Money(Currency::FromRaw(CalcDivideRounded(total_.AsMoney().Raw(), counted_)));
      if (total_.Type() == ValueType::Integer)
        return Value::Float(static_cast<double>(total_.AsInteger()) / static_cast<double>(counted_));
      return Value::Float(total_.AsFloat() / static_cast<double>(counted_));
    default:
      return total_;
  }
}

}  // namespace report
