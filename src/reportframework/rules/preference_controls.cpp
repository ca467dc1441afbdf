#include "reportframework/rules/preference_controls.h"

#include <utility>
#include <vector>

#include "ground/values/qor_strings_lists.h"

void BuildPreferenceTree(IPreferenceTree& tree, const TStringList& lines) {
  tree.Clear();
  // The open path: each part with its node.
  std::vector<std::pair<std::string, int>> path;
  for (int i = 0; i < lines.Count(); ++i) {
    TStringList parts;
    Split(lines.Names(i).empty() ? lines[i] : lines.Names(i), "\\", parts);
    // Folders are shared with the lines before; every leaf is a node of its own.
    const std::size_t folders = parts.IsEmpty() ? 0 : static_cast<std::size_t>(parts.Count() - 1);
    std::size_t level = 0;
    while (level < path.size() && level < folders &&
           path[level].first == parts[static_cast<int>(level)])
      ++level;
    path.resize(level);
    for (int part = static_cast<int>(level); part < parts.Count(); ++part) {
      const int parent = path.empty() ? -1 : path.back().second;
      path.emplace_back(parts[part], tree.AddNode(parent, parts[part]));
    }
  }
}
