#pragma once

#include <string>
#include <string_view>

// The well-known-text form of a map point kept in the parcel table:
// "POINT(" x, a space, y ")".

// The point's text; spatialRef does not enter it (callers pass -1).
std::string XYToWKT(int spatialRef, double x, double y);

// Reads a point's text (trimmed, any case). False when it does not start with
// "point(", has no ")" or no space between the coordinates. A coordinate that
// is not a number leaves its output unchanged and the answer is still true.
bool WKTToXY(std::string_view text, double& x, double& y, int spatialRef);
