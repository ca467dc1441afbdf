#pragma once

#include <string>
#include <string_view>

// Normalises an ORDER BY text: items split at top-level commas, lower-cased
// outside quotes ('literal' and "Identifier" keep their case), trimmed, the
// direction word "asc" dropped ("desc" kept), an item equal to the one
// after it dropped, and the items joined by "," without blanks.
//   "TaxYear ASC, ParcelNbr, parcelnbr" -> "taxyear,parcelnbr"
std::string CleanedOrderByClause(std::string_view orderBy);
