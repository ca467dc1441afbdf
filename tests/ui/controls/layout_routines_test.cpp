/*
 * Runs the tree, list-column and page-control helpers on real Qt widgets and checks the state they
 * leave behind. Tree tests build from path strings and compare the result as a single string from
 * DescribeTree. Column tests start with Fill, which gives the list known widths and shows it, so
 * each expected width can be worked out from the list's size. The page test records the callbacks
 * in order, to tell a refused change from one carried out.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "support/ui/widgets/qt_test_support.h"
#include "ui/controls/layout_routines.h"
#include "ui/controls/page_control.h"
#include "ui/widgets/os_version.h"

namespace {

class LayoutRoutinesTest : public QtUiTest {};

// "Text(state)" of every node, depth first, children in brackets.
std::string DescribeTree(QTreeWidgetItem* node) {
  // In the tables below a node with children has state 2 and one without has state 1.
  std::string text = node->text(0).toStdString() + "(" + std::to_string(NodeStateIndex(node)) + ")";
  if (node->childCount() == 0) return text;
  text += "[";
  for (int i = 0; i < node->childCount(); ++i) text += (i ? " " : "") + DescribeTree(node->child(i));
  return text + "]";
}

// An empty tree gives an empty string, which the case without any node relies on.
std::string DescribeTree(QTreeWidget& tree) {
  std::string text;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) text += (i ? " " : "") + DescribeTree(tree.topLevelItem(i));
  return text;
}

TEST_F(LayoutRoutinesTest, BuildsTreesFromPathNames) {
  struct Case {
    std::vector<std::string_view> lines;
    // False drops the last part of every path: "A.B=1" then makes only A, and "D=3" makes nothing.
    bool includeLeaf;
    const char* separators;
    const char* tree;
  };
  const Case cases[] = {
      {{"A.B=1", "A.C=2", "D=3"}, true, ".", "A(2)[B(1) C(1)] D(1)"},
      {{"A.B=1", "A.C=2", "D=3"}, false, ".", "A(1)"},
      {{"D=3"}, false, ".", ""},
      {{"A.B.C=", "A.B.D=", "A.E=", "F.G="}, true, ".", "A(2)[B(2)[C(1) D(1)] E(1)] F(2)[G(1)]"},
      {{"A.B.C=", "A.B.D=", "A.E="}, false, ".", "A(2)[B(1)]"},
      {{"Other\\Pay List=x", "Other\\Receipt=y"}, true, "\\", "Other(2)[Pay List(1) Receipt(1)]"},
      // No "=": no name, so no node; a name in quotes keeps its separator.
      {{"A.B", "\"X.Y\".Z=1"}, true, ".", "X.Y(2)[Z(1)]"},
      // Parts compare with case.
      {{"a.B=", "A.B="}, true, ".", "a(2)[B(1)] A(2)[B(1)]"},
  };
  for (const auto& c : cases) {
    TStringList lines;
    for (auto line : c.lines) lines.Add(std::string(line));
    QTreeWidget tree;
    // BuildTreeView has to clear the tree first, or "stale" would lead every description.
    new QTreeWidgetItem(&tree, QStringList{"stale"});
    BuildTreeView(&tree, c.includeLeaf, c.separators, lines);
    EXPECT_EQ(DescribeTree(tree), c.tree) << c.tree;
  }
}

TEST_F(LayoutRoutinesTest, FullNodeNameSkipsBlankAncestors) {
  QTreeWidget tree;
  auto* root = new QTreeWidgetItem(&tree, QStringList{"Reports"});
  auto* blank = new QTreeWidgetItem(root, QStringList{"  "});
  auto* leaf = new QTreeWidgetItem(blank, QStringList{"Pay List "});
  // The blank node adds neither a part nor a second separator, and the trailing space of "Pay List
  // " is trimmed.
  EXPECT_EQ(GetFullNodeName(leaf, "\\"), "Reports\\Pay List");
  EXPECT_EQ(GetFullNodeName(root, "\\"), "Reports");
}

// A list of three 100-pixel columns and a number of rows.
class ListFitTest : public LayoutRoutinesTest {
 protected:
  // The height stays at 200, so only the row count decides whether the rows overflow. The items
  // belong to List, which deletes them.
  void Fill(int width, int rows) {
    List.setColumnCount(3);
    for (int i = 0; i < 3; ++i) List.setColumnWidth(i, 100);
    for (int r = 0; r < rows; ++r) new QTreeWidgetItem(&List, QStringList{"row"});
    List.resize(width, 200);
    List.show();
  }
  QTreeWidget List;
};

// Themed lists give one pixel less to the adjusted column.
const int kThemed = IsThemed() ? 1 : 0;

TEST_F(ListFitTest, SpareWidthGoesToOneColumn) {
  Fill(400, 2);
  AdjustListViewColumnWidths(&List, 1, false);
  // The columns take 300 of 400 pixels; the spare 100 less a margin of 4 widens column 1 to 196,
  // or 195 when themed.
  EXPECT_EQ(List.columnWidth(1), 100 + 400 - 300 - 4 - kThemed);
  AdjustListViewColumnWidths(&List, 7, false);  // out of range: the last
  EXPECT_EQ(List.columnWidth(2), 100);          // no spare width left
}

TEST_F(ListFitTest, ScrollBarTakesItsWidthWhenRowsOverflow) {
  Fill(400, 60);
  AdjustListViewColumnWidths(&List, 0, false);
  // With the scroll bar 21 pixels are held back instead of 4, which leaves 179 unthemed.
  EXPECT_EQ(List.columnWidth(0), 100 + 400 - 300 - 21 - kThemed);
}

TEST_F(ListFitTest, NarrowListShrinksTheColumnToNoLessThanOnePixel) {
  Fill(250, 1);
  AdjustListViewColumnWidths(&List, 0, false);
  // 300 pixels of columns in a list of 250 need a cut: 100 - 50 - 4 is 46.
  EXPECT_EQ(List.columnWidth(0), 100 + 250 - 300 - 4 - kThemed);
  List.resize(100, 200);
  AdjustListViewColumnWidths(&List, 2, false);
  // The columns now take 246 of 100 pixels, so the sum gives 100 - 146 - 4 = -50, which is raised
  // to 1.
  EXPECT_EQ(List.columnWidth(2), 1);
}

TEST_F(ListFitTest, WeightsShareTheWidth) {
  Fill(404, 1);
  SetListColumnWeight(&List, 0, 1);
  SetListColumnWeight(&List, 1, 1);
  SetListColumnWeight(&List, 2, 2);
  ProportionallyAdjustListViewColumnWidths(&List);
  // The weights add up to 4, so one unit is 404 / 4 = 101 pixels; the last column, with two units,
  // also bears the margin.
  EXPECT_EQ(List.columnWidth(0), 101);
  EXPECT_EQ(List.columnWidth(1), 101);
  EXPECT_EQ(List.columnWidth(2), 202 - 4 - kThemed);
}

TEST_F(ListFitTest, AllWeightsZeroFitTheFirstColumnOnly) {
  Fill(404, 1);
  ProportionallyAdjustListViewColumnWidths(&List);
  // Column 0 takes what the other two leave: 404 - 200 - 4.
  EXPECT_EQ(List.columnWidth(0), 200 - kThemed);
  EXPECT_EQ(List.columnWidth(1), 100);
  EXPECT_EQ(List.columnWidth(2), 100);
}

TEST_F(ListFitTest, IgnoredColumnsKeepTheirWidths) {
  Fill(500, 1);
  List.setColumnWidth(0, 50);
  // Bit 0 of the mask stands for column 0. The remaining 450 pixels are halved, with no margin
  // taken off.
  ProportionallyAdjustIgnoreListViewColumnWidths(&List, 1u << 0);
  EXPECT_EQ(List.columnWidth(0), 50);
  EXPECT_EQ(List.columnWidth(1), 225);
  EXPECT_EQ(List.columnWidth(2), 225);
}

TEST_F(LayoutRoutinesTest, NodesFoundByNameCollapseOrTakeTheSelection) {
  QTreeWidget tree;
  TStringList lines{"A.B.C=", "A.D=", "E.B.F="};
  BuildTreeView(&tree, true, ".", lines);
  tree.expandAll();
  tree.show();
  auto* a = tree.topLevelItem(0);
  auto* e = tree.topLevelItem(1);
  // The descendants collapse too, so opening A again would not show C.
  CollapseNodeByName(&tree, "A");
  EXPECT_FALSE(a->isExpanded());
  EXPECT_FALSE(a->child(0)->isExpanded());
  EXPECT_TRUE(e->isExpanded());
  // A null tree must be tolerated.
  CollapseNodeByName(nullptr, "A");

  tree.collapseAll();
  // F lies two levels down, so both its ancestors must open, while the unrelated branch A stays
  // closed.
  ExpandAndFocusNodeByName(&tree, "F");
  EXPECT_EQ(tree.currentItem(), e->child(0)->child(0));
  EXPECT_TRUE(e->isExpanded());
  EXPECT_TRUE(e->child(0)->isExpanded());
  EXPECT_FALSE(a->isExpanded());
}

TEST_F(LayoutRoutinesTest, PageChangesAskAndTell) {
  TQorPageControl pages;
  auto* first = new QLabel("one");
  auto* second = new QLabel("two");
  pages.addTab(first, "One");
  pages.addTab(second, "Two");
  std::vector<std::string> events;
  bool allow = true;
  // The handlers are set after the tabs are added, so nothing raised by adding them is recorded.
  // The flag is passed by reference, which lets the handler veto the change.
  pages.OnChanging = [&](TQorPageControl*, bool& allowChange) {
    events.push_back("changing");
    allowChange = allow;
  };
  pages.OnChange = [&](TQorPageControl*) { events.push_back("change"); };

  // The page is already current, so neither handler is asked and the result is false.
  EXPECT_FALSE(SetPageControlActivePageWithEvent(&pages, first));
  EXPECT_TRUE(events.empty());

  allow = false;
  EXPECT_FALSE(SetPageControlActivePageWithEvent(&pages, second));
  EXPECT_EQ(pages.currentWidget(), first);
  // A refusal ends the sequence before OnChange.
  EXPECT_EQ(events, (std::vector<std::string>{"changing"}));

  allow = true;
  events.clear();
  EXPECT_TRUE(SetPageControlActivePageWithEvent(&pages, second));
  EXPECT_EQ(pages.currentWidget(), second);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "change"}));

  SetPageControlTabsVisibile(&pages, false);
  EXPECT_FALSE(pages.isTabVisible(0));
  EXPECT_FALSE(pages.isTabVisible(1));
}

}  // namespace
