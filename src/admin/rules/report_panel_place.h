#pragma once

#include <string>
#include <vector>

// Where the user stands in a report panel of the system preferences: the
// item indexes of its type and task combos (report assignment) and the full
// dotted names of its selected list or tree nodes. Apply rebuilds the panel;
// the place is taken before and given back after.
struct TReportPanelPlace {
  int TypeIndex = -1;
  int TaskIndex = -1;
  std::vector<std::string> SelectedNodes;
};

// A report panel that can tell and take back its place.
class IReportPanelPlace {
 public:
  virtual ~IReportPanelPlace() = default;
  virtual TReportPanelPlace SavePlace() const = 0;
  // Sets the type (with its close-up), then the task (with its close-up),
  // then selects, and expands where it shows a tree, each remembered node.
  virtual void RestorePlace(const TReportPanelPlace& place) = 0;
};
