#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// Reserved values that stand for NULL in memory, one per base type. A value is
// NULL exactly when it equals its type's sentinel. The 16-bit and 64-bit
// integer types have none.

// A text of exactly one character, the character of code 0.
inline const std::string NullString(1, '\0');
constexpr int32_t NullInteger = -2147483647;
// The smallest positive denormal: the bit pattern 1.
constexpr double NullFloat = std::bit_cast<double>(uint64_t{1});
constexpr Currency NullCurrency = Currency::FromRaw(INT64_MIN + 1);
// 1 January 0100 at 00:00.
constexpr TDateTime NullDate = -657434.0;

inline bool IsNullString(const std::string& value) { return value.size() == 1 && value[0] == '\0'; }
inline bool IsNullInteger(int32_t value) { return value == NullInteger; }
inline bool IsNullFloat(double value) { return std::bit_cast<uint64_t>(value) == uint64_t{1}; }
inline bool IsNullCurrency(Currency value) { return value == NullCurrency; }
inline bool IsNullDate(TDateTime value) { return value == NullDate; }
