#pragma once

#include <cstdint>
#include <vector>

#include "platform/report/page.h"

namespace report {

// One cell of a spreadsheet file: the printed text and the typed value.
struct SheetCell {
  uint32_t row = 0;
  uint32_t column = 0;
  std::string text;
  Value value;
};

// The cells the spreadsheet devices write: a row per printed line of each
// band print (a group header, a detail, a group's totals, the grand total
// each on rows of their own), a column per left edge of the report's texts.
class SheetCells {
 public:
  void add(const Page& page);
  // The cells row by row, in the order printed; the collection is emptied.
  std::vector<SheetCell> take();

 private:
  struct Printed {
    Length left;
    std::string text;
    Value value;
  };
  std::vector<std::vector<Printed>> rows_;
};

}  // namespace report
