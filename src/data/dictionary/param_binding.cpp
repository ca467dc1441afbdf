/*
 * Turns a Variant into a statement parameter by switching on the type it holds. The two functions
 * differ in their treatment of blank values: SetParamOrNull clears the parameter for them,
 * SetParamValue binds them, so a 0 goes out as NULL from the first and as 0 from the second.
 * Neither switch has a default, so a type without a case ends at the throw.
 */
#include "data/dictionary/param_binding.h"

#include "ground/db/param.h"

void SetParamOrNull(db::Param& param, const Variant& value) {
  switch (value.VarType()) {
    case TVarType::Empty:
    case TVarType::Null:
      param.Clear();
      return;
    case TVarType::String:
      // Only a text of length zero counts as not given; a single blank is bound as text.
      if (const std::string text = value.AsString(); text.empty()) {
        param.Clear();
      } else {
        param.SetString(text);
      }
      return;
    case TVarType::Boolean:
      // False becomes NULL, not 0, so a condition comparing the column with 0 would not match
      // through this parameter.
      if (value.AsBoolean()) {
        param.SetInt32(1);
      } else {
        param.Clear();
      }
      return;
    case TVarType::SmallInt:
    case TVarType::Integer:
    case TVarType::Int64:
      // The three integer widths share one path and are bound as 64 bits.
      if (const int64_t number = value.AsInt64(); number == 0) {
        param.Clear();
      } else {
        param.SetInt64(number);
      }
      return;
    case TVarType::Double:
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
      // A date equal to 0 counts as not given.
      if (const TDateTime date = value.AsDateTime(); date == 0) {
        param.Clear();
      } else {
        param.SetDateTime(date);
      }
      return;
    case TVarType::Object:
      break;
  }
  // An object cannot be compared with 0.
  throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeName(value.VarType()) +
                              ") into type (Integer)");
}

void SetParamValue(db::Param& param, const Variant& value) {
  switch (value.VarType()) {
    case TVarType::Empty:
    case TVarType::Null:
      param.Clear();
      return;
    case TVarType::String:
      // An empty text stays a text here and is not turned into NULL.
      param.SetString(value.AsString());
      return;
    case TVarType::Boolean:
      param.SetInt32(value.AsBoolean() ? 1 : 0);
      return;
    case TVarType::SmallInt:
    case TVarType::Integer:
    case TVarType::Int64:
      param.SetInt64(value.AsInt64());
      return;
    case TVarType::Double:
      param.SetDouble(value.AsDouble());
      return;
    case TVarType::Currency:
      param.SetCurrency(value.AsCurrency());
      return;
    case TVarType::Date:
      param.SetDateTime(value.AsDateTime());
      return;
    case TVarType::Object:
      break;
  }
  throw EVariantTypeCastError("Could not convert variant of type (Object) into a parameter value");
}
