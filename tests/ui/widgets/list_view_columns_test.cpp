/*
 * Checks that AdjustListViewColumnWidths gives the last column the width the others leave, before
 * and after a scroll bar appears.
 */
#include "ui/widgets/list_view_columns.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include "support/ui/widgets/qt_test_support.h"

namespace {

using ListViewColumns = QtUiTest;

TEST_F(ListViewColumns, TheLastColumnFillsTheView) {
  QTreeWidget view;
  view.setColumnCount(3);
  view.resize(300, 200);
  view.header()->resizeSection(0, 50);
  view.header()->resizeSection(1, 60);
  view.show();
  AdjustListViewColumnWidths(view);
  EXPECT_EQ(view.header()->sectionSize(2), 300 - 110 - 4);

  // A hundred rows overflow 200 pixels, so the vertical bar shows and the last column shrinks from
  // 186 to 169.
  for (int row = 0; row < 100; ++row) new QTreeWidgetItem(&view, QStringList{"row"});
  AdjustListViewColumnWidths(view);
  EXPECT_EQ(view.header()->sectionSize(2), 300 - 110 - 21) << "a scroll bar takes its room";
}

}  // namespace
