#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "data/models/rows/parcelnotes.h"
#include "framework/screens/rollup_list_adapter.h"

namespace {

// The same questions answered alike by a list view and by a grid.
TEST(RollupListAdapterTest, ListViewAndGridAnswerAlike) {
  std::vector<std::unique_ptr<TDefaultParcelnote>> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(std::make_unique<TDefaultParcelnote>());
  QTreeWidget list;
  QTableView grid;
  TQorBusinessRollupListView overList;
  TQorBusinessRollupListView overGrid;
  overList.SetListView(&list);
  overGrid.SetGrid(&grid);
  std::vector<int> gridRecords;
  overGrid.OnDisplayItemInGrid = [&](TQorBusinessRollupListView&, int record, TCustomModel*) {
    gridRecords.push_back(record);
  };
  int listItems = 0;
  overList.OnDisplayItemInListView = [&](TQorBusinessRollupListView&, QTreeWidgetItem*) { ++listItems; };
  for (TQorBusinessRollupListView* adapter : {&overList, &overGrid}) {
    EXPECT_TRUE(adapter->GetlistViewAssigned());
    adapter->StartUpdates();
    for (auto& row : rows) adapter->DisplayItemInList(row.get());
    adapter->EndUpdates();
    EXPECT_EQ(adapter->GetItemCount(), 3);
    EXPECT_EQ(adapter->GetSelectedItemIndex(), -1);
    adapter->SetSelectedItemIndex(-1);
    adapter->SetSelectedItemIndex(2);
    EXPECT_EQ(adapter->GetSelectedItemIndex(), 2);
    EXPECT_EQ(adapter->SelectedData(-1), rows[2].get());
    EXPECT_EQ(adapter->SelectedData(0), rows[0].get());
    EXPECT_EQ(adapter->SelectedData(3), nullptr);
    EXPECT_EQ(adapter->FindData(rows[1].get()), 1);
    adapter->Clear();
    EXPECT_EQ(adapter->GetItemCount(), 0);
    EXPECT_EQ(adapter->FindData(rows[1].get()), -1);
  }
  EXPECT_TRUE(overList.IsListView());
  EXPECT_TRUE(overGrid.IsDevExGrid());
  EXPECT_EQ(gridRecords, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(listItems, 3);
  EXPECT_FALSE(TQorBusinessRollupListView().GetlistViewAssigned());
}

}  // namespace
