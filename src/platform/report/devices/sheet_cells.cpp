#include "platform/report/devices/sheet_cells.h"

#include <algorithm>
#include <map>

namespace report {

void SheetCells::add(const Page& page) {
  std::map<uint32_t, size_t> rowOfBand;
  for (const DrawItem& item : page.items) {
    if (item.kind != ItemKind::Text || item.band == 0) continue;
    auto [at, fresh] = rowOfBand.try_emplace(item.band, rows_.size());
    if (fresh) rows_.emplace_back();
    rows_[at->second].push_back({item.left, item.text, item.value});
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
