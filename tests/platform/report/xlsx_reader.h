#pragma once

#include <string>
#include <vector>

namespace report_testing {

struct SheetCell {
  std::string ref;   // "B2"
  std::string text;  // shared strings resolved; numbers as written
  std::string type;  // "s" for a string, "n" for a number
  bool formula = false;
};

// The cells of an xlsx workbook's first sheet, read with libzip and pugixml.
std::vector<SheetCell> ReadFirstSheet(const std::string& path);

}  // namespace report_testing
