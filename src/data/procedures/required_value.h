#pragma once

#include <concepts>
#include <utility>

// A value a caller must give. A struct of them filled with designated
// initializers names every value at the call and does not compile while one
// is left out or given out of order.
template <class T>
class TRequired {
 public:
  template <std::convertible_to<T> U>
  TRequired(U&& value) : FValue(std::forward<U>(value)) {}  // NOLINT(google-explicit-constructor)

  operator const T&() const { return FValue; }  // NOLINT(google-explicit-constructor)
  const T& Value() const { return FValue; }

 private:
  T FValue;
};
