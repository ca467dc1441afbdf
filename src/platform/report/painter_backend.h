#pragma once

#include "platform/report/page.h"

class QPainter;

namespace report {

// Draws a page's items with a painter whose device has `dotsPerInch`
// dots to the inch, the page's corner at the painter's origin.
void PaintPage(QPainter& painter, const Page& page, double dotsPerInch);

}  // namespace report
