/*
 * Checks writing a coordinate pair as a WKT point and reading it back into two doubles. The reader
 * returns whether the text has the shape of a point and fills x and y separately.
 */
#include "ground/values/qor_gis.h"

#include <gtest/gtest.h>

namespace {

TEST(QorGis, PointTextUsesThePointAsDecimalSeparator) {
  EXPECT_EQ(XYToWKT(-1, 1.5, 2), "POINT(1.5 2)");
  EXPECT_EQ(XYToWKT(-1, -84.5553, 42.7325), "POINT(-84.5553 42.7325)");
}

// The result speaks for the shape alone: "POINT(4 abc)" returns true, sets x to 4 and leaves y at
// 99.
TEST(QorGis, ReadingPointTexts) {
  const struct {
    const char* text;
    bool valid;
    double x, y;  // 99 stands for "left unchanged"
  } cases[] = {
      {"POINT(12.5 -3)", true, 12.5, -3}, {"  point( 1   2 )  ", true, 1, 2}, {"POINT(abc 4)", true, 99, 4},
      {"POINT(4 abc)", true, 4, 99},      {"POINT (1 2)", false, 99, 99},     {"POINT(1 2", false, 99, 99},
      {"POINT(12)", false, 99, 99},       {"LINE(1 2)", false, 99, 99},       {"", false, 99, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double x = 99, y = 99;
    EXPECT_EQ(WKTToXY(c.text, x, y, -1), c.valid);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace
