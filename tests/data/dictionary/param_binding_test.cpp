/*
 * Binds variants to a query parameter and checks which of them become null. Empty text, a zero of
 * the numeric, money and date types, false, and a variant without a value all bind null; other
 * values keep their content and get a matching parameter kind. A caller therefore cannot store a
 * real zero this way.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/dictionary/param_binding.h"
#include "ground/db/param.h"

namespace {

struct BindingCase {
  const char* what;
  Variant value;
  bool bindsNull;
};

const BindingCase kBindingCases[] = {
    {"empty text", Variant(""), true},
    {"one blank", Variant(" "), false},
    {"text", Variant("W05"), false},
    {"text 0 is a text", Variant("0"), false},
    {"integer 0", Variant(int32_t{0}), true},
    {"integer 1", Variant(int32_t{1}), false},
    {"small integer 0", Variant(int16_t{0}), true},
    {"64-bit 0", Variant(int64_t{0}), true},
    {"double 0", Variant(0.0), true},
    {"double", Variant(0.5), false},
    {"money 0", Variant(Currency()), true},
    {"money", Variant(Currency::FromRaw(1)), false},
    {"zero date", Variant::FromDate(0.0), true},
    {"date", Variant::FromDate(38717.0), false},
    {"false", Variant(false), true},
    {"true", Variant(true), false},
    {"empty", Variant(), true},
    {"null", Variant::Null(), true},
};

TEST(SetParamOrNull, BindsNullForEmptyValues) {
  for (const BindingCase& c : kBindingCases) {
    db::Param param("P");
    // The parameter starts with a value, so the null cases pass only if the call really clears it.
    param.SetString("earlier value");
    SetParamOrNull(param, c.value);
    EXPECT_EQ(param.IsNull(), c.bindsNull) << c.what;
  }
}

TEST(SetParamOrNull, BindsOtherValuesAsTheyAre) {
  db::Param param("P");
  SetParamOrNull(param, Variant(" "));
  EXPECT_EQ(param.GetKind(), db::Param::Kind::Text);
  EXPECT_EQ(param.Text(), " ");
  SetParamOrNull(param, Variant(Currency::FromParts(12, 3400)));
  EXPECT_EQ(param.GetKind(), db::Param::Kind::Integer);
  // Money travels as a scaled integer: 12.34 is 123400 with scale -4, that is 123400 / 10000.
  EXPECT_EQ(param.Integer(), 123400);
  EXPECT_EQ(param.Scale(), -4);
  // The half is noon, so the time of day must survive the binding. Reusing one parameter also
  // shows that each call replaces the kind left by the one before.
  SetParamOrNull(param, Variant::FromDate(38717.5));
  EXPECT_EQ(param.GetKind(), db::Param::Kind::DateTime);
  EXPECT_EQ(param.DateTime(), 38717.5);
  SetParamOrNull(param, Variant(true));
  EXPECT_EQ(param.Integer(), 1);
}

TEST(SetParamOrNull, RefusesAnObject) {
  db::Param param("P");
  TPersistent object;
  // An object has no database form, so it raises an error instead of binding null.
  EXPECT_THROW(SetParamOrNull(param, Variant(&object)), EVariantTypeCastError);
}

}  // namespace
