/*
 * Checks the general text form of floating-point numbers and the strict reading of floats and
 * integers.
 */
#include "ground/values/number_texts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as 0.3. A number with 15 digits
// before the point is still written out, while 1e15 needs 16 and takes an exponent. At the small
// end 0.00001 is the last plain form shown and 0.000001 becomes 1E-6.
TEST(NumberTexts, GeneralFloatFormKeepsFifteenDigitsAndSwitchesToExponentAtTheEdges) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {1.5, "1.5"},
      {-2.0, "-2"},
      {0.1 + 0.2, "0.3"},
      {1234567.125, "1234567.125"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {1.5e-7, "1.5E-7"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {1.0 / 3.0, "0.333333333333333"},
      {100.0, "100"},
      {NAN, "NAN"},
      {-INFINITY, "-INF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatGeneralFloat(c.value), c.text);
  }
}

// Blanks around a number are allowed, but the rest must be a number to its end: "1e", "0x10" and
// words such as "inf" are refused. The integer reader reaches INT64_MIN and refuses one past
// INT64_MAX instead of wrapping.
TEST(NumberTexts, ParsingIsLocaleFreeAndStrict) {
  const struct {
    const char* text;
    bool valid;
    double value;
  } floats[] = {
      {"1.5", true, 1.5}, {" -.5 ", true, -0.5}, {"+2E3", true, 2000}, {"7.", true, 7},
      {"1,5", false, 0},  {"inf", false, 0},     {"nan", false, 0},    {"--1", false, 0},
      {"", false, 0},     {"1e", false, 0},      {"0x10", false, 0},
  };
  for (const auto& c : floats) {
    SCOPED_TRACE(c.text);
    double result = 0;
    EXPECT_EQ(TryParseFloat(c.text, result), c.valid);
    if (c.valid) {
      EXPECT_EQ(result, c.value);
    }
  }
  const struct {
    const char* text;
    bool valid;
    int64_t value;
  } integers[] = {
      {"42", true, 42},
      {" -42 ", true, -42},
      {"+7", true, 7},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"1.0", false, 0},
      {"", false, 0},
      {"-", false, 0},
  };
  for (const auto& c : integers) {
    SCOPED_TRACE(c.text);
    int64_t result = 0;
    EXPECT_EQ(TryParseInteger(c.text, result), c.valid);
    if (c.valid) {
      EXPECT_EQ(result, c.value);
    }
  }
}

}  // namespace
