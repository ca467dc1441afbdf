// The levy code maps page: entries typed per map, kept across switching maps,
// stored upper case in one work, and read by the import mapping registry.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "admin/screens/import_maps_panel.h"
#include "ground/values/qor_constants.h"
#include "importexport/rules/codemaps/import_mapping.h"
#include "support/framework/screens/ui_test_support.h"
#include "sys_option_panel_fixture.h"
#include "ui/controls/key_value_combo.h"

namespace {

// The panel is held by pointer so that a test can drop it, change the stored options and build
// another that reads them.
class ImportMapsPanelTest : public SysOptionPanelsTest {
 protected:
  void SetUp() override {
    SysOptionPanelsTest::SetUp();
    Panel = std::make_unique<TJXImportMapsPanelForm>();
    // This call fills the grid, so options a test wants to see there must be stored before it.
    Panel->SetupAsPreferenceForm();
  }
  void TearDown() override {
    Panel.reset();
    // The mapping registry is shared and outlives the panel. Resetting it keeps the map read in
    // one test out of the next.
    VNSLevyImportMapping()->Reset();
    SysOptionPanelsTest::TearDown();
  }

  // Types into a cell as the grid's editor hands it over.
  void Type(int row, int column, const char* text) {
    // Going through the model raises the grid's change signals, which is what lets the panel
    // convert the text to upper case and add rows.
    QTableWidget* grid = Panel->cxgWebSites;
    grid->model()->setData(grid->model()->index(row, column), QString::fromLatin1(text));
  }
  std::string Cell(int row, int column) const {
    // A table widget has no item for a cell that was never filled, so null reads as empty text.
    const QTableWidgetItem* item = Panel->cxgWebSites->item(row, column);
    return item == nullptr ? std::string() : item->text().toStdString();
  }
  std::string Rows() {
    return Lookup("select count(*) from QV_SYSOPTIONS where OPTIONNAME starting with 'INI.GlobalLevy='").value_or("");
  }

  std::unique_ptr<TJXImportMapsPanelForm> Panel;
};

TEST_F(ImportMapsPanelTest, EntriesAreKeptAcrossMapsAndStoredUpperCase) {
  EXPECT_EQ(Panel->cbExternalMappings->Text(), "Global Levies");
  EXPECT_TRUE(Panel->cbExternalMappings->isEnabled());
  EXPECT_EQ(Panel->cxgWebSites->horizontalHeaderItem(0)->text(), "Yr/Sn/TU/Class/Levy");
  EXPECT_EQ(Panel->cxgWebSites->horizontalHeaderItem(1)->text(), "Mavrel Levy");
  EXPECT_TRUE(Panel->lbMappingHelp->text().startsWith("In left column, enter Year/Season/Taxunit/Class/Levy"));
  ASSERT_EQ(Panel->cxgWebSites->rowCount(), 1) << "an empty map offers one row to type into";
  // The key turns upper case as soon as it is entered, and once the row is in use a fresh empty
  // one follows it, taking the count from 1 to 2.
  Type(0, 0, "2010/w/*/*/431");
  Type(0, 1, "12");
  EXPECT_EQ(Cell(0, 0), "2010/W/*/*/431");
  ASSERT_EQ(Panel->cxgWebSites->rowCount(), 2);
  // This row gets a key but no levy, and the blanks around the key are trimmed.
  Type(1, 0, " 2011/*/*/*/500 ");

  // Switching replaces headings, help text and rows. Nothing has been applied yet, so the panel
  // itself must hold the entries of the map left behind.
  Panel->cbExternalMappings->SetItemIndex(1);
  EXPECT_EQ(Panel->cxgWebSites->horizontalHeaderItem(0)->text(), "BSA Yr/Sn/TU/Class/Levy");
  EXPECT_TRUE(Panel->lbMappingHelp->text().startsWith("In BSA column"));
  EXPECT_EQ(Cell(0, 0), "");
  Type(0, 0, "*/s/*/*/9");
  Type(0, 1, "8");
  Panel->cbExternalMappings->SetItemIndex(0);
  EXPECT_EQ(Cell(0, 0), "2010/W/*/*/431") << "the unapplied entries come back";
  EXPECT_EQ(Cell(0, 1), "12");
  EXPECT_EQ(Cell(1, 0), "2011/*/*/*/500");

  Panel->resize(560, 360);
  ShowActive(Panel.get());
  SaveScreenshot(Panel.get(), "import_maps_panel");
  // One call stores both maps, although only the first is on display.
  Panel->ApplyUpdates();
  // The option name is made of the map's name, an equals sign and the left column; the right
  // column is the value.
  EXPECT_EQ(Value("INI.GlobalLevy=2010/W/*/*/431"), "12");
  // The row with only a key counts as well, stored with an empty value.
  EXPECT_EQ(Rows(), "2");
  EXPECT_EQ(Value("INI.GlobalLevy=2011/*/*/*/500").value_or(""), "") << "a row with only a key";
  EXPECT_EQ(Value("INI.BSAClassLevy=*/S/*/*/9"), "8");

  // The registry's readers take the entry: the importers' line for W10 and
  // the exports' expression writing 431 for levy 12.
  const TStringList& map = VNSLevyImportMapping()->GetMap();
  const int line = map.IndexOfName("2010/W/*/*/431");
  ASSERT_GE(line, 0);
  // 2010 and W together match the period W10; S10 has the same year but another season.
  EXPECT_TRUE(LevyMapPeriodApplies(LevyMapNameParts(map.Names(line)), "W10"));
  EXPECT_FALSE(LevyMapPeriodApplies(LevyMapNameParts(map.Names(line)), "S10"));
  EXPECT_NE(LevyRemapSQL(map, "W10").find("when (uitaxcode='12') then '431'"), std::string::npos)
      << LevyRemapSQL(map, "W10");
}

TEST_F(ImportMapsPanelTest, DeletingEveryRowRemovesTheMapOnlyWhenConfirmed) {
  // The panel from SetUp has already read an empty map, so it is replaced after the rows are
  // stored.
  Panel.reset();
  Store("INI.GlobalLevy=2010/W/*/*/431", "12");
  Store("INI.GlobalLevy=*/*/*/*/7", "70");
  Panel = std::make_unique<TJXImportMapsPanelForm>();
  Panel->SetupAsPreferenceForm();
  // Two stored entries and the empty row for typing.
  ASSERT_EQ(Panel->cxgWebSites->rowCount(), 3);
  Panel->cxgWebSites->setCurrentCell(0, 0);
  Dialogs.QueueMessageAnswer(mrNo);
  Panel->DeleteClick();
  EXPECT_EQ(LastMessage(), SSystemPreferencesDeleteWarning);
  EXPECT_EQ(Panel->cxgWebSites->rowCount(), 3);
  for (int i = 0; i < 2; ++i) {
    // After a delete the next entry moves up to row 0, so the same cell is chosen both times: 3
    // rows, then 2, then 1, the empty one.
    Panel->cxgWebSites->setCurrentCell(0, 0);
    Dialogs.QueueMessageAnswer(mrYes);
    Panel->DeleteClick();
  }
  EXPECT_EQ(Panel->cxgWebSites->rowCount(), 1);
  Panel->ApplyUpdates();
  EXPECT_EQ(Rows(), "0");
}

TEST_F(ImportMapsPanelTest, AFailedApplyStoresNothing) {
  Panel.reset();
  Store("INI.GlobalLevy=*/*/*/*/7", "70");
  // Row 0 changes a levy that can be written, and row 1 adds the key refused here. The stored 70
  // must survive, so an apply that fails partway may not keep the change to 71.
  RefuseWritesOf("INI.GlobalLevy=*/*/*/*/8");
  Panel = std::make_unique<TJXImportMapsPanelForm>();
  Panel->SetupAsPreferenceForm();
  Type(0, 1, "71");
  Type(1, 0, "*/*/*/*/8");
  Type(1, 1, "80");
  EXPECT_ANY_THROW(Panel->ApplyUpdates());
  EXPECT_EQ(Value("INI.GlobalLevy=*/*/*/*/7"), "70");
}

}  // namespace
