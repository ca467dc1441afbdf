/*
 * Binds a variant to a query parameter with the setter of its type, but clears the parameter when
 * the value is empty, null or the zero of its type. So 0, an empty text and False all end up the
 * same as Null.
 */
#include "data/param_binding.h"

#include "platform/db/param.h"

void SetParamOrNull(db::Param& param, const Variant& value) {
  switch (value.VarType()) {
    case TVarType::Empty:
    case TVarType::Null:
      param.Clear();
      return;
    case TVarType::String:
      if (const std::string text = value.AsString(); text.empty()) {
        param.Clear();
      } else {
        param.SetString(text);
      }
      return;
    case TVarType::Boolean:
      // The parameter gets 1 or is cleared; it is not set to 0.
      if (value.AsBoolean()) {
        param.SetInt32(1);
      } else {
        param.Clear();
      }
      return;
    case TVarType::SmallInt:
    case TVarType::Integer:
    case TVarType::Int64:
      if (const int64_t number = value.AsInt64(); number == 0) {
        param.Clear();
      } else {
        param.SetInt64(number);
      }
      return;
    case TVarType::Double:
      // Negative zero compares equal to 0 and clears as well.
      if (const double number = value.AsDouble(); number == 0) {
        param.Clear();
      } else {
        param.SetDouble(number);
      }
      return;
    case TVarType::Currency:
      if (const Currency amount = value.AsCurrency(); amount.IsZero()) {
        param.Clear();
      } else {
        param.SetCurrency(amount);
      }
      return;
    case TVarType::Date:
      if (const TDateTime date = value.AsDateTime(); date == 0) {
        param.Clear();
      } else {
        param.SetDateTime(date);
      }
      return;
    // Leaves the switch instead of returning, so it reaches the throw below with the parameter
    // untouched.
    case TVarType::Object:
      break;
  }
  // An object cannot be compared with 0.
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeName(value.VarType()) +
                              ") into type (Integer)");
}
