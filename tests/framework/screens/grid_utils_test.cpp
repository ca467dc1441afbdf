/*
 * A grid helper is attached to a small three-row table and checked for switching edit mode, saving
 * column layouts, finding duplicates, adding rows and picking dates. The fixture sets the view's
 * options and widths first and attaches the helper last, so those values count as the designed
 * state that later calls must restore. Layouts go through an option store that never touches a
 * file. Row-based calls work from the view's current index, so tests set it before calling the
 * helper.
 */
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <string>
#include <vector>

#include "foundation/services/options/mem_ini_file.h"
#include "framework/screens/grid_utils.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/edit_mode_setter.h"

namespace {

// An option file kept in memory only.
class TMemoryOptions : public TQORMemIniFile {
 public:
  TMemoryOptions() = default;
  void UpdateFile() override {}
  void LoadValues() override {}
};

class GridUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model.setHorizontalHeaderLabels({"Parcel", "Year", "Note"});
    for (const char* parcel : {"12-001", "12-002", "12-003"})
      model.appendRow({new QStandardItem(parcel), new QStandardItem("2024"), new QStandardItem("")});
    view.setObjectName("cxgvNotes");
    view.setModel(&model);
    // These names become the keys of the layout lines, one for each model column in order.
    view.setProperty("columnNames", QStringList{"cxgvNotes_Parcel", "cxgvNotes_Year", "cxgvNotes_Note"});
    view.setColumnWidth(0, 80);
    view.setColumnWidth(1, 50);
    view.ShowEditButtons = TQorBandedTableView::gsebForFocusedRecord;
    view.ImmediateEditor = true;
    view.AlwaysShowEditor = true;
    view.Appending = true;
    view.Deleting = true;
    view.Inserting = true;
    view.NewItemRowVisible = true;
    view.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    utils.SetBandedTableView(&view);
  }

  QStandardItemModel model;
  TQorBandedTableView view;
  // Declared after the view and model, so it is destroyed before them and never outlives the view
  // it is attached to.
  TQorDevExGridUtils utils;
  TMemoryOptions options;
};

TEST_F(GridUtilsTest, EditModeOffThenOnGivesBackTheDesignedOptions) {
  // Switching off clears every option that SetUp turned on. Switching on must bring back those
  // values, including the edit triggers.
  utils.SetEditMode(false);
  EXPECT_FALSE(utils.GetEditMode());
  EXPECT_EQ(view.ShowEditButtons, TQorBandedTableView::gsebNever);
  EXPECT_FALSE(view.ImmediateEditor || view.AlwaysShowEditor || view.Appending || view.Deleting || view.Inserting ||
               view.NewItemRowVisible);
  utils.SetEditMode(true);
  EXPECT_TRUE(utils.GetEditMode());
  EXPECT_EQ(view.ShowEditButtons, TQorBandedTableView::gsebForFocusedRecord);
  EXPECT_TRUE(view.ImmediateEditor && view.AlwaysShowEditor && view.Appending && view.Deleting && view.Inserting &&
              view.NewItemRowVisible);
  EXPECT_FALSE(view.CancelOnExit);
  EXPECT_EQ(view.editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

TEST_F(GridUtilsTest, ColumnLayoutLinesRestoreWidthAndVisibility) {
  // The section joins the name passed in and the view's object name: "Notes" and "cxgvNotes" give
  // "Notes_cxgvNotes".
  const std::string section = "Notes_cxgvNotes";
  struct Case {
    const char* value;
    int width;
    bool hidden;
  };
  const Case cases[] = {
      {"120&Y", 120, false}, {"90&N", 90, true}, {"wide&Y", 0, false},  // a width that is not a number gives 0
  };
  for (const Case& c : cases) {
    // Puts the designed layout back first, so a column hidden by "90&N" does not stay hidden in
    // the next case.
    utils.RestoreColumnsToDefaultFromIni(options, "Notes");
    options.WriteString(section, "cxgvNotes_Parcel", c.value);
    options.WriteString(section, "cxgvNotes_Year", "75");  // no "&": ignored
    utils.RestoreColumnsFromIni(options, "Notes");
    EXPECT_EQ(view.isColumnHidden(0), c.hidden) << c.value;
    // Qt reports width 0 for a hidden column, so the stored width can be checked just for visible
    // ones.
    if (!c.hidden) {
      EXPECT_EQ(view.columnWidth(0), c.width) << c.value;
    }
    EXPECT_EQ(view.columnWidth(1), 50) << c.value;
  }
  utils.RestoreColumnsToDefaultFromIni(options, "Notes");
  EXPECT_EQ(view.columnWidth(0), 80);
  EXPECT_FALSE(view.isColumnHidden(0));
  view.setColumnWidth(1, 66);
  view.setColumnHidden(2, true);
  utils.SaveColumnsToIni(options, "Notes");
  EXPECT_EQ(options.ReadString(section, "cxgvNotes_Year", ""), "66&Y");
  // A hidden column's saved width is left open, and just the part from "&" on is compared.
  const std::string hidden = options.ReadString(section, "cxgvNotes_Note", "");
  EXPECT_EQ(hidden.substr(hidden.find('&')), "&N") << hidden;
}

TEST_F(GridUtilsTest, DuplicatesNewRowsAndNavigatorHints) {
  // Row 1 is focused and holds "12-002", so that value is no duplicate, while "12-003" is found in
  // row 2. Empty text is never reported.
  view.setCurrentIndex(model.index(1, 0));
  EXPECT_EQ(utils.IsValidInGrid("12-002", 0, -1), -1) << "the focused row only";
  EXPECT_EQ(utils.IsValidInGrid("12-003", 0, -1), 2);
  EXPECT_EQ(utils.IsValidInGrid("", 0, -1), -1);

  QStandardItemModel empty;
  TQorBandedTableView blank;
  blank.setModel(&empty);
  TQorDevExGridUtils blankUtils;
  blankUtils.SetBandedTableView(&blank);
  blank.SetEditing(false);
  blankUtils.NewRowOnEnter(true);
  EXPECT_EQ(empty.rowCount(), 0) << "only in edit mode";
  blank.SetEditing(true);
  // The model needs columns before a cell can exist; without them index(0, 0) would be invalid and
  // could not take the focus.
  empty.setColumnCount(2);
  blankUtils.NewRowOnEnter(true);
  EXPECT_EQ(empty.rowCount(), 1);
  EXPECT_EQ(blank.currentIndex(), empty.index(0, 0));
  // With rows, the focused row stays and the first column takes the focus.
  view.setCurrentIndex(model.index(2, 1));
  utils.NewRowOnEnter(true);
  // The table already has rows, so none is added and the focus moves from column 1 to column 0 of
  // the same row.
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(view.currentIndex(), model.index(2, 0));

  TQorGridNavigator navigator;
  utils.ShowDefaultNavHints(&navigator);
  std::vector<std::string> hints;
  for (QToolButton* button : {navigator.nbFirst, navigator.nbPrior, navigator.nbNext, navigator.nbLast,
                              navigator.nbInsert, navigator.nbAppend, navigator.nbDelete})
    hints.push_back(button->toolTip().toStdString());
  EXPECT_EQ(hints, (std::vector<std::string>{"First Record", "Prior Record", "Next Record", "Last Record", "Add Record",
                                             "Add Record", "Delete Record"}));
  // Without an attached view the helper leaves the hints empty and finds no duplicate.
  TQorDevExGridUtils noView;
  TQorGridNavigator untouched;
  noView.ShowDefaultNavHints(&untouched);
  EXPECT_TRUE(untouched.nbFirst->toolTip().isEmpty());
  EXPECT_EQ(noView.IsValidInGrid("x", 0, -1), -1);
}

TEST_F(GridUtilsTest, TheDateButtonPutsThePickedDayIntoTheFocusedRow) {
  // The three answers are picking a day, clearing and cancelling. Picking writes the day as
  // 12/27/2005, clearing empties the cell and cancelling keeps "2024". Text that is no date opens
  // the calendar on today.
  struct Case {
    const char* cellText;  // the text the button's cell shows
    QDate opensOn;
    std::function<void(QWidget* picker)> answer;
    const char* after;
  } cases[] = {
      {"12/25/2005", QDate(2005, 12, 25),
       [](QWidget* picker) { emit picker->findChild<QCalendarWidget*>()->clicked(QDate(2005, 12, 27)); }, "12/27/2005"},
      {"25 DEC 05", QDate(2005, 12, 25),
       [](QWidget* picker) { picker->findChild<QPushButton*>("ClearButton")->click(); }, ""},
      {"no date", QDate::currentDate(), [](QWidget* picker) { picker->findChild<QPushButton*>("btnCancel")->click(); },
       "2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cellText);
    // The previous case may have changed this cell, so it is reset before each round.
    model.item(1, 1)->setText("2024");
    // The focus is in column 0 while the date belongs in column 1: the row comes from the focus
    // and the column from the argument.
    view.setCurrentIndex(model.index(1, 0));
    QDate opened;
    // Set before the click, because the picker is opened and answered while DateButtonClick runs,
    // and opened is read right after it returns.
    OnNextModal([&](QWidget* picker) {
      opened = picker->findChild<QCalendarWidget*>()->selectedDate();
      c.answer(picker);
    });
    utils.DateButtonClick(c.cellText, 1);
    EXPECT_EQ(opened, c.opensOn);
    EXPECT_EQ(model.item(1, 1)->text().toStdString(), c.after);
    EXPECT_EQ(model.item(0, 1)->text().toStdString(), "2024") << "other rows keep theirs";
  }
}

}  // namespace
