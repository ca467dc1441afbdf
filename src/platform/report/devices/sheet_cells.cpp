#include "platform/report/devices/sheet_cells.h"

#include <algorithm>

namespace report {

void SheetCells::add(const Page& page) {
  std::vector<const DrawItem*> texts;
  for (const DrawItem& item : page.items)
    if (item.kind == ItemKind::Text && item.band != 0) texts.push_back(&item);
  // Band prints in their order on the page, each line of a print from the top.
  std::stable_sort(texts.begin(), texts.end(), [](const DrawItem* a, const DrawItem* b) {
    return a->band != b->band ? a->band < b->band : a->top < b->top;
  });
  uint32_t band = 0;
  Length lineTop, lineBottom;
  for (const DrawItem* item : texts) {
    // A text beginning below the first text of its line begins the next line.
    const bool nextLine = item->band != band || (item->top > lineTop && item->top >= lineBottom);
    if (rows_.empty() || nextLine) {
      rows_.emplace_back();
      band = item->band;
      lineTop = item->top;
      lineBottom = item->top + item->height;
    }
    rows_.back().push_back({item->left, item->text, item->value});
  }
}

std::vector<SheetCell> SheetCells::take() {
  std::vector<int64_t> edges;
  for (const auto& row : rows_) {
    for (const Printed& cell : row) edges.push_back(cell.left.raw);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<SheetCell> cells;
  uint32_t r = 0;
  for (auto& row : rows_) {
    for (Printed& cell : row) {
      auto column = static_cast<uint32_t>(std::lower_bound(edges.begin(), edges.end(), cell.left.raw) - edges.begin());
      cells.push_back({r, column, std::move(cell.text), std::move(cell.value)});
    }
    ++r;
  }
  rows_.clear();
  return cells;
}

}  // namespace report
