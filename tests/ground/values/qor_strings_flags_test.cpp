/*
 * Checks the conversions between booleans and their stored texts. There are two writers, for Y/N
 * and TRUE/FALSE, and a reader for each style, plus a reader that accepts both styles and "1". A
 * text must be read with the reader of its own style: "Y" is false to StrToBoolean.
 */
#include "ground/values/qor_strings_flags.h"

#include <gtest/gtest.h>

namespace {

TEST(QorStringsFlags, WritersGiveTheStoredTexts) {
  EXPECT_EQ(BooleanToStrYN(true), "Y");
  EXPECT_EQ(BooleanToStrYN(false), "N");
  EXPECT_EQ(BooleanToStr(true), "TRUE");
  EXPECT_EQ(BooleanToStr(false), "FALSE");
}

// Unknown texts give false instead of an exception. Nothing is trimmed or shortened, so " Y", "YE"
// and "TRU" are false, and "11" does not pass for "1".
TEST(QorStringsFlags, ReadersAcceptOnlyExactTextsInAnyCase) {
  const struct {
    const char* text;
    bool yn;     // StrYNToBoolean
    bool tf;     // StrToBoolean
    bool anyOf;  // StrIntToBoolean
  } cases[] = {
      {"Y", true, false, true},    {"y", true, false, true},     {"YES", true, false, true},
      {"yes", true, false, true},  {"Yes", true, false, true},   {"", false, false, false},
      {"N", false, false, false},  {"X", false, false, false},   {" Y", false, false, false},
      {"Y ", false, false, false}, {"YE", false, false, false},  {"1", false, false, true},
      {"T", false, true, true},    {"t", false, true, true},     {"TRUE", false, true, true},
      {"True", false, true, true}, {"TRU", false, false, false}, {" TRUE", false, false, false},
      {"0", false, false, false},  {"11", false, false, false},  {"F", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(StrYNToBoolean(c.text), c.yn);
    EXPECT_EQ(StrToBoolean(c.text), c.tf);
    EXPECT_EQ(StrIntToBoolean(c.text), c.anyOf);
  }
}

}  // namespace
