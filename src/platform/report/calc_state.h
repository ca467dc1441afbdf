#pragma once

#include <cstdint>

#include "platform/report/value.h"

namespace report {

enum class CalcKind { Sum, Count, Min, Max, Average };

CalcKind CalcKindNamed(const std::string& name);

// The running value of one Calc: exact for Integer and Money. Null values
// are left out of Sum, Min, Max and Average; Count counts every record.
class CalcState {
 public:
  // `type` is the type of the values added (Null when known only as they come).
  CalcState(CalcKind kind, ValueType type);
  void add(const Value& value);
  void reset();
  // Sum of nothing is a zero of the type; Min, Max and Average of nothing are Null.
  Value value() const;
  // The type value() has.
  ValueType resultType() const;

 private:
  CalcKind kind_;
  ValueType type_;
  Value total_;
  int64_t count_ = 0;    // records
  int64_t counted_ = 0;  // values that were not Null
};

}  // namespace report
