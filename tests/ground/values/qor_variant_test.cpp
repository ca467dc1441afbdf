/*
 * Covers the Variant value type: which kind a constructor gives, how a value reads as text or as
 * another type, and which conversions are refused. A failed conversion throws
 * EVariantTypeCastError, and the text of range errors is pinned word for word. The last test sends
 * object pointers through a Variant and back with a check of their class.
 */
#include "ground/values/qor_variant.h"

#include <gtest/gtest.h>

#include "ground/values/persistent.h"

namespace {

TEST(Variant, KindsAndTextConversion) {
  // Empty and Null both read as empty text, so only VarType tells them apart. The half in 38000.5
  // is noon.
  const struct {
    Variant value;
    TVarType type;
    const char* text;
  } cases[] = {
      {Variant(), TVarType::Empty, ""},
      {Variant::Null(), TVarType::Null, ""},
      {Variant(true), TVarType::Boolean, "True"},
      {Variant(int16_t{-5}), TVarType::SmallInt, "-5"},
      {Variant(42), TVarType::Integer, "42"},
      {Variant(int64_t{1} << 40), TVarType::Int64, "1099511627776"},
      {Variant(2.5), TVarType::Double, "2.5"},
      {Variant(Currency::Parse("1234.5")), TVarType::Currency, "1234.5"},
      {Variant::FromDate(38000.5), TVarType::Date, "01/14/2004 12:00:00 PM"},
      {Variant("abc"), TVarType::String, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value.VarType(), c.type);
    EXPECT_EQ(c.value.AsString(), c.text);
  }
}

TEST(Variant, NumericConversions) {
  EXPECT_EQ(Variant("  12 ").AsInteger(), 12);
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and the Currency 7.5 gives 8.
  EXPECT_EQ(Variant(2.5).AsInteger(), 2);
  EXPECT_EQ(Variant(3.5).AsInteger(), 4);
  EXPECT_EQ(Variant(Currency::Parse("7.5")).AsInt64(), 8);
  EXPECT_EQ(Variant("1.25").AsCurrency(), Currency::Parse("1.25"));
  EXPECT_EQ(Variant(0.1).AsCurrency(), Currency::Parse("0.1"));
  // Empty converts to 0, whereas Null throws further down.
  EXPECT_EQ(Variant().AsInteger(), 0);
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant("0").AsBoolean());
  EXPECT_EQ(Variant("01/14/2004").AsDateTime(), 38000.0);

  EXPECT_THROW(Variant("12a").AsInteger(), EVariantTypeCastError);
  // 2 to the 40th does not fit 32 bits, and it throws instead of losing its high bits.
  EXPECT_THROW(Variant(int64_t{1} << 40).AsInteger(), EVariantTypeCastError);
  EXPECT_THROW(Variant::Null().AsInteger(), EVariantTypeCastError);
  EXPECT_THROW(Variant("maybe").AsBoolean(), EVariantTypeCastError);
  EXPECT_THROW(Variant(1e300).AsCurrency(), EVariantTypeCastError);
  EXPECT_THROW(Variant(5).AsObject(), EVariantTypeCastError);

  // A whole number too big for its property is refused in words, never cut.
  struct Case {
    Variant value;
    bool small;
    // Double, text and Int64 sources must give the same wording. Two rows sit one past a limit:
    // -32769 below int16_t, and 2147483648 above int32_t.
    const char* said;
  } cases[] = {{Variant(40000.0), true, "40000 is out of range: enter a whole number from -32768 to 32767."},
               {Variant("-32769"), true, "-32769 is out of range: enter a whole number from -32768 to 32767."},
               {Variant(int64_t{1} << 31), false,
                "2147483648 is out of range: enter a whole number from -2147483648 to 2147483647."}};
  for (const Case& c : cases) {
    try {
      c.small ? c.value.AsSmallInt() : c.value.AsInteger();
      // Reached only if the conversion returned instead of throwing.
      ADD_FAILURE() << c.said;
    } catch (const EVariantTypeCastError& error) {
      EXPECT_STREQ(error.what(), c.said);
    }
  }
  // The limit itself is still accepted.
  EXPECT_EQ(Variant(32767.0).AsSmallInt(), 32767);
}

// Two unrelated classes, so that a wrong target type can be tried.
class TThing : public TPersistent {};
class TOther : public TPersistent {};

TEST(Variant, ObjectsTravelAsFullPointers) {
  TThing thing;
  const Variant carried = ObjectToVariant(&thing);
  EXPECT_EQ(carried.VarType(), TVarType::Object);
  EXPECT_EQ(VariantToObject<TThing>(carried), &thing);
  // Asking for another class gives null rather than an exception, so callers must test the result.
  EXPECT_EQ(VariantToObject<TOther>(carried), nullptr);
  EXPECT_TRUE(ObjectToVariant(nullptr).IsNull());
  EXPECT_EQ(VariantToObject<TThing>(Variant::Null()), nullptr);
  EXPECT_EQ(VariantToObject<TThing>(Variant()), nullptr);
}

}  // namespace
