/*
 * Builds trees from separated path lines, names and finds tree nodes, fits list and table columns
 * to the width of their control, and switches page control pages. BuildTreeView feeds the path
 * parts level by level to GetLevelName, which compares them with the path kept from the lines
 * before and tells where a new node belongs. The list width routines share one closing step: the
 * difference between the control's width and the sum of its columns, less borders and scroll bar,
 * goes to a single column. Column weights and node states are kept in the widgets' own item data,
 * so no state lives here between calls.
 */
#include "ui/controls/layout_routines.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <vector>

#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ui/controls/page_control.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/os_version.h"
#include "ui/widgets/screen_lock.h"

namespace {

constexpr int kNodeStateRole = Qt::UserRole + 1;
constexpr int kColumnWeightRole = Qt::UserRole + 2;
// The vertical scroll bar and the list's borders.
constexpr int kScrollBarWidth = 17;
constexpr int kListBorders = 4;

// Runs a step on leaving the scope, also when an exception passes.
class TLayoutFinally {
 public:
  // The step runs in a destructor, so it must not throw, and what it captures by reference must be
  // declared before the guard.
  explicit TLayoutFinally(std::function<void()> step) : FStep(std::move(step)) {}
  ~TLayoutFinally() { FStep(); }
  // A copy would run the step a second time.
  TLayoutFinally(const TLayoutFinally&) = delete;
  TLayoutFinally& operator=(const TLayoutFinally&) = delete;

 private:
  std::function<void()> FStep;
};

int NodeLevel(const QTreeWidgetItem* node) {
  int level = 0;
  for (auto* parent = node->parent(); parent; parent = parent->parent()) ++level;
  return level;
}

QTreeWidgetItem* NewTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent, const std::string& text) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  node->setText(0, ToQString(text));
  // A new node starts in state 1 and turns its parent's state to 2, so 2 marks a node that was
  // given a child here.
  node->setData(0, kNodeStateRole, 1);
  if (parent) parent->setData(0, kNodeStateRole, 2);
  return node;
}

// Visits a node before its children, in display order; the step must leave the node alive, since
// its children are read afterwards.
void ForEachTreeNode(QTreeWidgetItem* node, const std::function<void(QTreeWidgetItem*)>& step) {
  step(node);
  for (int i = 0; i < node->childCount(); ++i) ForEachTreeNode(node->child(i), step);
}

void ForEachTreeNode(QTreeWidget* tree, const std::function<void(QTreeWidgetItem*)>& step) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) ForEachTreeNode(tree->topLevelItem(i), step);
}

// Rows of the list that fit its viewport, as the list counts them.
int ListVisibleRowCount(QTreeWidget* listView) {
  // Only top-level items are counted, and the first one's height stands for the rest. A height of
  // 0 answers 0 rows, which callers take as a list that needs its scroll bar.
  if (listView->topLevelItemCount() == 0) return 0;
  const int rowHeight = listView->visualItemRect(listView->topLevelItem(0)).height();
  return rowHeight > 0 ? listView->viewport()->height() / rowHeight : 0;
}

int TableVisibleRowCount(QTableView* table, int rows) {
  if (rows == 0) return 0;
  const int rowHeight = table->rowHeight(0);
  return rowHeight > 0 ? table->viewport()->height() / rowHeight : 0;
}

// The routines own the column widths, so the header stretches none of them
// and lets a column narrow to 1 pixel.
int ListColumnCount(QTreeWidget* listView) {
  listView->header()->setStretchLastSection(false);
  listView->header()->setMinimumSectionSize(1);
  return listView->columnCount();
}

// A negative or too large index means the last column: of 4 columns, 1 stays 1, while -1 and 7
// both give 3.
int AdjustedColumn(int columnToAdjust, int columnCount) {
  const int last = columnCount - 1;
  return columnToAdjust >= 0 && columnToAdjust < last ? columnToAdjust : last;
}

}  // namespace

// Answers the first level at which the line leaves the prior path, or -1 when the node already
// exists, and updates that path. Levels must be asked in ascending order from 0, because a path
// that is too short grows by just one part per call.
void GetLevelName(int level, const TStringList& parts, TStringList& priorPath, std::string& name, int& newLevel) {
  newLevel = -1;
  name.clear();
  for (int k = 0; k <= level; ++k) {
    if (priorPath.Count() - 1 < level) {
      newLevel = level;
      name = parts[level];
      priorPath.Add(parts[level]);
      return;
    }
    if (priorPath[k] != parts[k]) {
      newLevel = k;
      name = parts[k];
      priorPath.SetString(k, parts[k]);
      // Deeper parts belong to the old branch. After A/x, the line B/x changes level 0; were x not
      // blanked, level 1 would look unchanged and B would get no child x.
      for (int later = k + 1; later < priorPath.Count(); ++later) priorPath.SetString(later, "");
      return;
    }
  }
}

// Only neighbouring lines share nodes: A/B, A/C gives one A with two children, but an A returning
// after another top-level name gets a second node.
void BuildTreeView(QTreeWidget* treeView, bool includeLeaf, std::string_view separators, const TStringList& lines) {
  TStringList parts;
  TStringList priorPath;
  priorPath.SetCaseSensitive(true);
  treeView->setUpdatesEnabled(false);
  bool failed = true;
  TLayoutFinally release([&] {
    treeView->setUpdatesEnabled(true);
    if (failed) treeView->viewport()->update();
  });
  treeView->clear();
  QTreeWidgetItem* last = nullptr;
  for (int line = 0; line < lines.Count(); ++line) {
    Split(lines.Names(line), separators, parts);
    const int count = includeLeaf ? parts.Count() : parts.Count() - 1;
    for (int level = 0; level < count; ++level) {
      std::string name;
      int newLevel = -1;
      GetLevelName(level, parts, priorPath, name, newLevel);
      if (newLevel < 0) continue;
      if (!last) {
        last = NewTreeNode(treeView, nullptr, name);
        continue;
      }
      const int lastLevel = NodeLevel(last);
      if (newLevel == lastLevel) {
        last = NewTreeNode(treeView, last->parent(), name);
      } else if (newLevel > lastLevel) {
        last = NewTreeNode(treeView, last, name);
      } else {
        // Climbs to the ancestor on the new level and adds a sibling after it. From a last node on
        // level 2 with new level 0, the climb ends at level 0, whose null parent makes the new
        // node top-level.
        QTreeWidgetItem* ancestor = last->parent();
        while (ancestor && NodeLevel(ancestor) > newLevel) ancestor = ancestor->parent();
        last = NewTreeNode(treeView, ancestor ? ancestor->parent() : nullptr, name);
      }
    }
  }
  failed = false;
}

// Joins the texts from the root down, skipping blank ancestors so that they leave no doubled
// separator; the node's own text is kept even when blank.
std::string GetFullNodeName(const QTreeWidgetItem* node, std::string_view separator) {
  QString result = node->text(0);
  const QString sep = ToQString(std::string(separator));
  for (auto* ancestor = node->parent(); ancestor; ancestor = ancestor->parent())
    if (!ancestor->text(0).trimmed().isEmpty()) result = ancestor->text(0) + sep + result;
  return ToLatin1(result.trimmed());
}

// A node without a stored state answers 0.
int NodeStateIndex(const QTreeWidgetItem* node) { return node->data(0, kNodeStateRole).toInt(); }

void AdjustListViewColumnWidths(QTreeWidget* listView, int columnToAdjust, bool countFullRows) {
  TColumnFitRules rules;
  rules.CountFullRows = countFullRows;
  AdjustListViewColumnWidths(listView, columnToAdjust, rules);
}

void AdjustListViewColumnWidths(QTreeWidget* listView, int columnToAdjust, const TColumnFitRules& rules) {
  const int columns = ListColumnCount(listView);
  if (columns == 0) return;
  int total = 0;
  for (int i = 0; i < columns; ++i) total += listView->columnWidth(i);
  const int column = AdjustedColumn(columnToAdjust, columns);
  TScreenLockScope lock;
  const int rows = listView->topLevelItemCount();
  const int visible = ListVisibleRowCount(listView);
  // With CountFullRows a list filled exactly, such as 10 rows where 10 fit, already reserves the
  // scroll bar's room.
  const bool scrollBar = rows > visible || (rules.CountFullRows && rows > 0 && rows >= visible);
  // For a list 300 wide with columns of 100 and 80, delta is 300 - 180 - 4 = 116 without a scroll
  // bar and 99 with one. It is negative when the columns are too wide, which narrows the chosen
  // column.
  int delta = listView->width() - total - (scrollBar ? kScrollBarWidth + kListBorders : kListBorders);
  if (rules.ThemeCorrection && IsThemed()) --delta;
  const int width = listView->columnWidth(column) + delta;
  listView->setColumnWidth(column, width > 0 || !rules.KeepOnePixel ? width : 1);
}

int ListColumnWeight(const QTreeWidget* listView, int column) {
  return listView->headerItem()->data(column, kColumnWeightRole).toInt();
}

void SetListColumnWeight(QTreeWidget* listView, int column, int weight) {
  listView->headerItem()->setData(column, kColumnWeightRole, weight);
}

void ProportionallyAdjustListViewColumnWidths(QTreeWidget* listView) {
  const int columns = ListColumnCount(listView);
  const int width = listView->width();
  int total = 0;
  for (int i = 0; i < columns; ++i) total += ListColumnWeight(listView, i);
  // Columns without a weight count as 0; with no weights at all the division below would fail, so
  // the first column takes the whole difference instead.
  if (total == 0) {
    AdjustListViewColumnWidths(listView, 0, false);
    return;
  }
  listView->header()->setUpdatesEnabled(false);
  TLayoutFinally release([listView] { listView->header()->setUpdatesEnabled(true); });
  for (int i = 0; i < columns; ++i)
    listView->setColumnWidth(i, static_cast<int>(std::trunc(double(width) * ListColumnWeight(listView, i) / total)));
  // Takes up the truncated pixels and reserves the borders: at width 400 with three equal weights,
  // 133 each makes 399, and the last column gives up 3 to leave 4 free.
  AdjustListViewColumnWidths(listView, -1, false);
}

void ProportionallyAdjustIgnoreListViewColumnWidths(QTreeWidget* listView, std::uint32_t ignore) {
  const int columns = ListColumnCount(listView);
  // A set bit n keeps column n as it is. Shifting by 32 or more is undefined, so columns from 32
  // on are shared out regardless.
  auto ignored = [ignore](int i) { return i < 32 && (ignore >> i) & 1u; };
  int fixed = 0;
  int share = 0;
  std::vector<int> others;
  for (int i = 0; i < columns; ++i) {
    if (ignored(i)) {
      fixed += listView->columnWidth(i);
    } else {
      share += listView->columnWidth(i);
      others.push_back(i);
    }
  }
  int room = listView->width() - fixed;
  if (ListVisibleRowCount(listView) < listView->topLevelItemCount()) room -= kScrollBarWidth;
  listView->header()->setUpdatesEnabled(false);
  TLayoutFinally release([listView] { listView->header()->setUpdatesEnabled(true); });
  int left = room;
  for (std::size_t n = 0; n < others.size(); ++n) {
    const int i = others[n];
    // The last shared column takes what is left, so rounding never loses a pixel. With room 400
    // and old widths 50 and 150, the first gets 50 * 400 / 200 = 100 and the last 300.
    if (n + 1 == others.size()) {
      listView->setColumnWidth(i, left);
    } else {
      const int width = share > 0 ? static_cast<int>(std::lround(double(listView->columnWidth(i)) * room / share)) : 0;
      listView->setColumnWidth(i, width);
      left -= width;
    }
  }
}

void AdjustcxGridColumnWidths(QTableView* band, int width, int columnToAdjust) {
  auto* model = band->model();
  if (!model || model->columnCount() == 0) return;
  band->horizontalHeader()->setStretchLastSection(false);
  const int columns = model->columnCount();
  int total = 0;
  for (int i = 0; i < columns; ++i) total += band->columnWidth(i);
  // The passed width serves only while the band's own width is 0.
  const int bandWidth = band->width() != 0 ? band->width() : width;
  const int column = AdjustedColumn(columnToAdjust, columns);
  TScreenLockScope lock;
  const int rows = model->rowCount();
  const bool scrollBar = TableVisibleRowCount(band, rows) < rows;
  const int delta = bandWidth - total - (scrollBar ? kScrollBarWidth + kListBorders : kListBorders);
  band->setColumnWidth(column, band->columnWidth(column) + delta);
}

// Collapses each node whose first column equals the name exactly, case included, together with its
// whole subtree.
void CollapseNodeByName(QTreeWidget* treeView, std::string_view name) {
  if (!treeView) return;
  const QString text = ToQString(std::string(name));
  ForEachTreeNode(treeView, [&](QTreeWidgetItem* node) {
    if (node->text(0) == text) ForEachTreeNode(node, [](QTreeWidgetItem* inner) { inner->setExpanded(false); });
  });
}

void ExpandAndFocusNodeByName(QTreeWidget* treeView, std::string_view name) {
  if (!treeView) return;
  const QString text = ToQString(std::string(name));
  std::vector<QTreeWidgetItem*> found;
  ForEachTreeNode(treeView, [&](QTreeWidgetItem* node) {
    if (node->text(0) == text) found.push_back(node);
  });
  for (auto* node : found) {
    // The found node itself is closed while its ancestors open. With several matches the last in
    // display order ends up current.
    node->setExpanded(false);
    for (auto* parent = node->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
    treeView->setCurrentItem(node);
    treeView->scrollToItem(node);
  }
}

// Answers true only when the page was switched here; a page already current, or a change
// OnChanging turned down, gives false and no OnChange.
bool SetPageControlActivePageWithEvent(TQorPageControl* pageControl, QWidget* page) {
  if (pageControl->currentWidget() == page) return false;
  bool allowChange = true;
  if (pageControl->OnChanging) pageControl->OnChanging(pageControl, allowChange);
  if (!allowChange) return false;
  pageControl->setCurrentWidget(page);
  if (pageControl->OnChange) pageControl->OnChange(pageControl);
  return true;
}

void SetPageControlTabsVisibile(QTabWidget* pageControl, bool visible) {
  for (int i = 0; i < pageControl->count(); ++i) pageControl->setTabVisible(i, visible);
}
