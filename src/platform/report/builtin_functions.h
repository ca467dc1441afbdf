#pragma once

namespace report {

class FunctionRegistry;

// Adds the language's own functions under the category "Built-in": Format,
// Str, IIf (lazy), Trim, Upper, Lower, Copy, Pos, Length, IsNull, Coalesce,
// ToMoney, ToInt (the fraction dropped), ToFloat, Round (halves away from
// zero), Year, Month, Day and Today (the run's print date).
void AddBuiltinFunctions(FunctionRegistry& registry);

}  // namespace report
