#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QTabWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TQorPageControl;
class TStringList;

// Routines on tree views, list views (QTreeWidget in report view), banded
// grids (QTableView) and page controls.

// Builds the tree from lines whose names (the part before the first "=") are
// paths cut at any character of separators, such as "Node.Sub.Leaf". Without
// includeLeaf the last part of each path makes no node. Lines sharing a path
// prefix must follow each other. Each node carries a state index: 1 while it
// has no child, 2 once it has.
void BuildTreeView(QTreeWidget* treeView, bool includeLeaf, std::string_view separators, const TStringList& lines);

// Compares part `level` of a path with the prior path: newLevel is the level
// of the first part that differs (the prior path taking the new part and
// forgetting those after it), or -1 when the path is the same so far.
void GetLevelName(int level, const TStringList& parts, TStringList& priorPath, std::string& name, int& newLevel);

// The node's text preceded by the non-blank texts of its ancestors, each
// followed by separator; trimmed.
std::string GetFullNodeName(const QTreeWidgetItem* node, std::string_view separator);

// The state index BuildTreeView gave a node (0 for any other node).
int NodeStateIndex(const QTreeWidgetItem* node);

// How a list's spare width is handed to one column.
struct TColumnFitRules {
  // The vertical scroll bar counts as shown also when the rows just fill
  // the list.
  bool CountFullRows = false;
  // The column keeps at least 1 pixel.
  bool KeepOnePixel = true;
  // One pixel less again while controls draw with the desktop's theme.
  bool ThemeCorrection = true;
};

// Gives the list's spare width (less 21 when the scroll bar shows, else 4,
// and 1 more when themed) to column columnToAdjust, or to the last column when it is out of range.
void AdjustListViewColumnWidths(QTreeWidget* listView, int columnToAdjust, bool countFullRows);
void AdjustListViewColumnWidths(QTreeWidget* listView, int columnToAdjust, const TColumnFitRules& rules);

// The weight of a list column for the proportional fitting (0 by default).
int ListColumnWeight(const QTreeWidget* listView, int column);
void SetListColumnWeight(QTreeWidget* listView, int column, int weight);

// Sizes the columns in proportion to their weights and gives the rest to
// the last one; all weights 0 fits the first column only.
void ProportionallyAdjustListViewColumnWidths(QTreeWidget* listView);
// The columns whose bit is set in ignore keep their widths; the others share
// the rest in proportion to their widths.
void ProportionallyAdjustIgnoreListViewColumnWidths(QTreeWidget* listView, std::uint32_t ignore);

// AdjustListViewColumnWidths on a banded grid; width stands in for the
// grid's own width when that is 0.
void AdjustcxGridColumnWidths(QTableView* band, int width, int columnToAdjust);

// Collapses every node whose text is name, with its descendants.
void CollapseNodeByName(QTreeWidget* treeView, std::string_view name);
// Collapses and selects every node whose text is name, opening its ancestors.
void ExpandAndFocusNodeByName(QTreeWidget* treeView, std::string_view name);

// Makes page the active page when it is not already and OnChanging allows;
// OnChange follows. Answers whether the page changed.
bool SetPageControlActivePageWithEvent(TQorPageControl* pageControl, QWidget* page);
void SetPageControlTabsVisibile(QTabWidget* pageControl, bool visible);
