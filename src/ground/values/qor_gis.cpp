/*
 * Writes a coordinate pair as a WKT point and reads one back, ignoring the spatial reference both
 * ways. Coordinates carry at most 15 significant digits.
 */
#include "ground/values/qor_gis.h"

#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

constexpr std::string_view PointPrefix = "point(";
// The longest coordinate text read after the space.
constexpr size_t MaxCoordinateLength = 999;

}  // namespace

std::string XYToWKT(int /*spatialRef*/, double x, double y) {
  return "POINT(" + FormatGeneralFloat(x) + " " + FormatGeneralFloat(y) + ")";
}

bool WKTToXY(std::string_view text, double& x, double& y, int /*spatialRef*/) {
  // Lower case lets the prefix match in any casing; an exponent's e parses either way.
  const std::string point = LowerCase(Trim(text));
  if (point.compare(0, PointPrefix.size(), PointPrefix) != 0) return false;
  const size_t close = point.find(')', PointPrefix.size());
  if (close == std::string::npos) return false;
  const std::string inside = Trim(std::string_view(point).substr(PointPrefix.size(), close - PointPrefix.size()));
  const size_t space = inside.find(' ');
  if (space == std::string::npos) return false;
  double value = 0;
  // True reports the form point(a b) only; a coordinate that does not parse leaves the caller's
  // variable unchanged.
  if (TryParseFloat(inside.substr(0, space), value)) x = value;
  if (TryParseFloat(Trim(std::string_view(inside).substr(space + 1, MaxCoordinateLength)), value)) y = value;
  return true;
}
