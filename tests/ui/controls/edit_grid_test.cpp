/*
 * Tests two editable grids whose selected row is covered by a panel of editors. Selecting a row
 * loads its cells into the editors, and leaving it writes them back, so the tests compare the
 * cells, the panel's items, the selected row and the focus after each key, click or scroll. One
 * fixture template serves both grid classes. They differ mainly in focus: the EditGridTest cases
 * expect it at once, while the FirstEditGridTest cases wait for a delayed move. Edit mode has to
 * be set before the editors can be used on a row.
 */
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "controls_test_support.h"
#include "ui/controls/edit_grid_editors.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"

namespace {

// Sets just the fields the tests vary; a mask, where one is needed, is added to the returned
// column by the caller.
TQORTestListColumnv3 GridColumn(TColumnTypev3 type, int width, bool readOnly = false) {
  TQORTestListColumnv3 column;
  column.ColumnType = type;
  column.Width = width;
  column.ReadOnly = readOnly;
  return column;
}

// Gives null for a column whose editor is no line edit. Callers use the result unchecked, so the
// column must be one that holds text.
QLineEdit* Editor(TQORTestEditGridComponentPanelv3* panel, int column) {
  return qobject_cast<QLineEdit*>(panel->Column(column));
}

// A form of a field, the grid and a button: code (required), description
// (read-only), amount and note columns.
template <class TGrid>
class EditGridFixture : public ControlsFormTest {
 protected:
  // The labels and column descriptions come before AddGridColumns, which makes the editors from
  // them. The neighbours Before and After are where the focus goes when it leaves the grid at
  // either end.
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(460, 260);
    auto* layout = new QVBoxLayout(&Form);
    Before = new QLineEdit(&Form);
    Before->setObjectName("Before");
    Grid = new TGrid(&Form);
    After = new QPushButton("&New", &Form);
    layout->addWidget(Before);
    layout->addWidget(Grid);
    layout->addWidget(After);
    Grid->setHeaderLabels({"Code", "Description", "Amount", "Note"});
    Grid->GridColumns() = {GridColumn(ctEdit, 60), GridColumn(ctEdit, 140, true), GridColumn(ctAmount, 90),
                           GridColumn(ctEdit, 100)};
    Grid->AddGridColumns();
    Grid->SetPriorFormControl(Before);
    Grid->SetNextFormControl(After);
    // Kept for the whole test, even where a test calls AddGridColumns again, so the grid has to
    // hold on to the same panel.
    Panel = Grid->ComponentPanel();
    ShowForm();
  }

  // Replaces the editor's content by real typing. With an empty text it just clears the editor and
  // leaves the focus where it was.
  void Type(int column, const char* text) {
    Editor(Panel, column)->clear();
    if (!*text) return;  // a left amount editor would show $0.00
    Editor(Panel, column)->setFocus();
    QTest::keyClicks(Editor(Panel, column), text);
  }

  // Sends the key straight to the column's editor, wherever the focus is; tests that follow the
  // focus send to Focus() instead.
  void Key(int column, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Panel->Column(column), key, modifiers);
  }

  QWidget* Focus() const { return QApplication::focusWidget(); }

  // The delayed focus lands on `control` in time, however busy the machine.
  bool FocusReaches(QWidget* control) const {
    // Runs the event loop until the condition holds and returns at once when it does; the five
    // seconds are a limit that only a failure uses up.
    return QTest::qWaitFor([&] { return Focus() == control; }, 5000);
  }

  // Beside the test program, for review.
  void Save(QWidget* widget, const char* file) {
    const QString path = QCoreApplication::applicationDirPath() + "/" + file;
    ASSERT_TRUE(widget->grab().save(path)) << path.toStdString();
  }

  QLineEdit* Before = nullptr;
  TGrid* Grid = nullptr;
  QPushButton* After = nullptr;
  TQORTestEditGridComponentPanelv3* Panel = nullptr;
};

using EditGridTest = EditGridFixture<TQORTestGridListViewv3>;
using FirstEditGridTest = EditGridFixture<TQORTestGridListView>;

// An empty grid gets a row of its own to type in, and that row is selected. The read-only second
// column has an editor object, but it stays hidden.
TEST_F(EditGridTest, EditModeStartsABlankRow) {
  Grid->SetMode(mEdit);
  EXPECT_EQ(Grid->RowCount(), 1);
  EXPECT_EQ(Grid->ItemIndex(), 0);
  EXPECT_TRUE(Panel->isVisible());
  EXPECT_FALSE(Panel->Column(1)->isVisible());
  Grid->SetMode(mReadOnly);
  EXPECT_FALSE(Panel->isVisible());
}

TEST_F(EditGridTest, EditModeOverRowsFocusesTheFirstEditorOfRowZero) {
  Grid->SetCells(0, 0, "A1");
  Grid->SetCells(1, 0, "B2");
  Grid->SetMode(mEdit);
  EXPECT_EQ(Grid->ItemIndex(), 0);
  EXPECT_EQ(Focus(), Panel->Column(0));
  EXPECT_EQ(Panel->GetItem(0), "A1");
}

// Enter in the last editor has three outcomes, depending on the row: an incomplete one holds the
// focus, a blank one lets it out to After, and a valid one is saved and followed by a new row.
TEST_F(EditGridTest, EnterAtTheEndOfTheLastRow) {
  struct Case {
    const char* code;
    const char* amount;
    int rows;
    const char* focus;  // "first", "next"
  };
  const Case cases[] = {
      {"", "5", 1, "first"},    // required column empty: no row
      {"", "", 1, "next"},      // blank row: on to the next control
      {"A1", "5", 2, "first"},  // valid: a new row
  };
  for (const auto& c : cases) {
    Grid->Clear();
    // From the second case on the mode is mEdit already, so setting it again after Clear must
    // still start a blank row.
    Grid->SetMode(mEdit);
    Type(0, c.code);
    Type(2, c.amount);
    Editor(Panel, 3)->setFocus();
    Key(3, Qt::Key_Return);
    EXPECT_EQ(Grid->RowCount(), c.rows) << c.code << "/" << c.amount;
    // The cast gives both branches of the conditional the same pointer type.
    EXPECT_EQ(Focus(), std::string(c.focus) == "next" ? static_cast<QWidget*>(After) : Panel->Column(0))
        << c.code << "/" << c.amount;
    if (c.rows == 2) {
      EXPECT_EQ(Grid->GetCells(0, 0), "A1");
      EXPECT_EQ(Grid->ItemIndex(), 1);
      // The new row's editors start empty, the amount too, which must not show the old 5 or a
      // zero.
      EXPECT_EQ(Panel->GetItem(0), "");
      EXPECT_EQ(Panel->GetItem(2), "");
    }
  }
}

TEST_F(EditGridTest, TabWalksTheEditableColumnsAndEnterGrowsTheGrid) {
  Grid->SetMode(mEdit);
  Editor(Panel, 0)->setFocus();
  // Keys go to whatever has the focus now, so a wrong move would put the text in the wrong cell
  // and show up in the checks at the end.
  QTest::keyClicks(Focus(), "A1");
  QTest::keyClick(Focus(), Qt::Key_Tab);
  EXPECT_EQ(Focus(), Panel->Column(2));  // the read-only column is skipped
  QTest::keyClicks(Focus(), "12.5");
  QTest::keyClick(Focus(), Qt::Key_Tab);
  EXPECT_EQ(Focus(), Panel->Column(3));
  QTest::keyClicks(Focus(), "first");
  QTest::keyClick(Focus(), Qt::Key_Return);
  EXPECT_EQ(Grid->RowCount(), 2);
  EXPECT_EQ(Focus(), Panel->Column(0));
  QTest::keyClicks(Focus(), "B2");
  QTest::keyClick(Focus(), Qt::Key_Up);  // back to the row above, its last editor
  // Going up has saved the row it left, just as Enter did for the first one.
  EXPECT_EQ(Grid->GetCells(1, 0), "B2");
  EXPECT_EQ(Grid->ItemIndex(), 0);
  EXPECT_EQ(Focus(), Panel->Column(3));
  EXPECT_EQ(Panel->GetItem(3), "first");
  QTest::keyClick(Focus(), Qt::Key_Backtab);
  EXPECT_EQ(Focus(), Panel->Column(2));
  EXPECT_EQ(Grid->GetCells(0, 0), "A1");
  // The amount was typed as 12.5 and is stored in the cell as formatted money.
  EXPECT_EQ(Grid->GetCells(0, 2), "$12.50");
}

TEST_F(EditGridTest, ShiftTabInTheFirstCellOfRowZeroReachesThePriorControl) {
  for (const char* code : {"", "A1"}) {
    Grid->Clear();
    Grid->SetMode(mEdit);
    Type(0, code);
    // Shift+Tab arrives from Qt as Backtab with the Shift modifier, so the test sends it in that
    // form.
    Key(0, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Before) << code;
  }
}

// Escape in a cell gives up what was typed there and goes no further (never
// to the window, which would close); in a cell left as it was, Escape goes on
// to the window. Keys come as the window system delivers them.
TEST_F(EditGridTest, EscapeInACellGivesUpOnlyItsTyping) {
  // Counts the Escape presses that come as far as the form. A key press that a child widget does
  // not accept goes on to its parent, so a count of 0 means the cell used it up. Returning false
  // lets the event run its course.
  struct TEscapeCatcher : QObject {
    int Reached = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) ++Reached;
      return false;
    }
  };
  struct Case {
    const char* typed;
    const char* shown;  // after Escape
    int reached;        // Escapes that reach the window
  };
  const Case cases[] = {{"9", "A1", 0}, {"", "A1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Grid->Clear();
    Grid->SetCells(0, 0, "A1");
    Grid->SetMode(mEdit);
    ASSERT_EQ(Focus(), Panel->Column(0));
    // Sent to the window and not to the editor, so that Qt finds the focus widget itself, as with
    // a real keyboard.
    for (const char* key = c.typed; *key; ++key) QTest::keyClick(Form.windowHandle(), *key);
    TEscapeCatcher catcher;
    Form.installEventFilter(&catcher);
    QTest::keyClick(Form.windowHandle(), Qt::Key_Escape);
    // The catcher lives for one case, so it is taken off before the next one puts its own in
    // place.
    Form.removeEventFilter(&catcher);
    EXPECT_EQ(Panel->GetItem(0), c.shown);
    EXPECT_EQ(catcher.Reached, c.reached);
    EXPECT_EQ(Focus(), Panel->Column(0));
  }
}

TEST_F(EditGridTest, ReadOnlyCellShowsThroughThePanel) {
  Grid->SetCells(0, 0, "A1");
  // Wide letters give enough dark pixels to count, and black on white makes them easy to tell from
  // the ground.
  Grid->SetCells(0, 1, "WWWWWWWW");
  Grid->RowColorOne = Qt::white;
  Grid->RowCanvasColor = Qt::black;
  Grid->SetMode(mEdit);
  ASSERT_TRUE(Panel->isVisible());
  // The row gives the vertical extent and the header the horizontal one; both are in viewport
  // coordinates, as the picture is.
  const QRect cell = Grid->visualItemRect(Grid->topLevelItem(0));
  const int left = Grid->header()->sectionViewportPosition(1);
  const QImage image = Grid->viewport()->grab().toImage();
  int dark = 0;
  for (int x = left; x < left + Grid->columnWidth(1); ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y) dark += qGray(image.pixel(x, y)) < 100;
  EXPECT_GT(dark, 20);
  // The point is 10 pixels into the read-only column, moved into the panel's coordinates. It must
  // lie outside the mask, because the text there is painted by the list beneath.
  EXPECT_FALSE(Panel->mask().contains(QPoint(left + 10 - Panel->x(), 10)));
  Save(&Form, "edit_grid_code_table.png");
}

// A panel without a grid shows the difference directly: both columns are read-only, but only the
// plain edit is hidden.
TEST_F(EditGridTest, MaskColumnStaysVisibleWhenReadOnly) {
  TQORTestEditGridComponentPanelv3 panel;
  auto column = GridColumn(ctMaskEdit, 80, true);
  column.EditMask = "99/99";
  panel.AddColumn(GridColumn(ctEdit, 80, true), 0);
  panel.AddColumn(column, 0);
  panel.show();
  EXPECT_FALSE(panel.Column(0)->isVisible());
  EXPECT_TRUE(panel.Column(1)->isVisible());
}

// A note alone leaves the row blank, and so does an amount of 0; an amount of 1 does not. This
// decides whether leaving the row goes on to the next control.
TEST_F(EditGridTest, BlanknessIgnoresTheLastEditorAndZeroAmounts) {
  Grid->SetMode(mEdit);
  Type(3, "note only");
  EXPECT_TRUE(Panel->IsAllBlank());
  Type(2, "1");
  EXPECT_FALSE(Panel->IsAllBlank());
  Type(2, "0");
  EXPECT_TRUE(Panel->IsAllBlank());
}

TEST_F(EditGridTest, BlankRowWalkedThroughStillLeavesTheGrid) {
  Grid->SetMode(mEdit);
  Editor(Panel, 0)->setFocus();
  // The first Tab goes from code to amount, the second to note and the third out of the grid.
  // Passing through the amount must not make the row count as filled.
  for (int i = 0; i < 3; ++i) QTest::keyClick(Focus(), Qt::Key_Tab);
  EXPECT_EQ(Focus(), After);
  EXPECT_EQ(Grid->RowCount(), 1);
}

TEST_F(EditGridTest, ScrollingOnAnInvalidRowDoesNothing) {
  for (int row = 0; row < 30; ++row) Grid->SetCells(row, 0, "C" + std::to_string(row));
  Grid->SetMode(mEdit);
  QScrollBar* bar = Grid->verticalScrollBar();
  // Without rows beyond the visible part the scroll steps would do nothing and the checks would
  // pass for the wrong reason.
  ASSERT_GT(bar->maximum(), 0);
  // Row 0 loses its required code, so the step is turned down: neither the bar nor the selection
  // moves. With X in place the same step saves the row and selects the next.
  Type(0, "");
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(Grid->ItemIndex(), 0);
  Type(0, "X");
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Grid->ItemIndex(), 1);
  EXPECT_EQ(Grid->GetCells(0, 0), "X");
}

// Pages a grid of 30 rows down while the focus is outside it.
template <class TGrid>
void PageDownFromOutside(TGrid* grid, QWidget* outside) {
  for (int row = 0; row < 30; ++row) grid->SetCells(row, 0, "C" + std::to_string(row));
  grid->SetMode(mEdit);
  // Lets the delayed focus from SetMode run out first; otherwise it could arrive later and pull
  // the focus away from the outside control.
  QTest::qWait(TQORTestEditGridComponentPanel::FocusDelayMs + 50);
  outside->setFocus();
  // Acts like a click on the bar: triggerAction emits actionTriggered, which a plain setValue does
  // not.
  grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // Waits out the delay again, so that a focus that has not moved by now is not going to.
  QTest::qWait(TQORTestEditGridComponentPanel::FocusDelayMs + 50);
}

TEST_F(EditGridTest, PageScrollTakesTheTopRowAndItsFirstEditor) {
  PageDownFromOutside(Grid, Before);
  EXPECT_GT(Grid->ItemIndex(), 0);
  // The cells are named after their rows, so this shows that the editors hold the selected row and
  // not the one left.
  EXPECT_EQ(Panel->GetItem(0), "C" + std::to_string(Grid->ItemIndex()));
  EXPECT_EQ(Focus(), Panel->Column(0));
}

TEST_F(FirstEditGridTest, PageScrollTakesTheTopRowButNotTheFocus) {
  PageDownFromOutside(Grid, Before);
  EXPECT_GT(Grid->ItemIndex(), 0);
  EXPECT_EQ(Panel->GetItem(0), "C" + std::to_string(Grid->ItemIndex()));
  EXPECT_EQ(Focus(), Before);
}

TEST_F(FirstEditGridTest, FocusThreadsFocusTheirControlsTheLastToEndWinning) {
  Before->setFocus();
  auto* gone = new QLineEdit(&Form);
  gone->show();
  // The delays are 20, 300 and 10 ms, and the one of 300 ends last, so After has the focus in the
  // end whatever the earlier ones did.
  TFocusThread* first = TFocusThread::Create(Panel->Column(0), 20);
  EXPECT_EQ(first->Delay(), 20);
  TFocusThread::Create(After, 300);
  TFocusThread::Create(gone, 10);
  delete gone;  // a control gone by then is left alone
  EXPECT_EQ(Focus(), Before) << "the focus moves only once a thread has ended";
  EXPECT_TRUE(FocusReaches(After));
}

TEST_F(EditGridTest, NewModeLocksTheOlderRows) {
  for (int row = 0; row < 3; ++row) Grid->SetCells(row, 0, "C" + std::to_string(row));
  Grid->SetMode(mNew);
  EXPECT_EQ(Grid->RowCount(), 4);
  // Rows 0 to 2 were there before, so the appended row 3 is the first that may be edited.
  EXPECT_EQ(Grid->FirstEditableRow(), 3);
  EXPECT_EQ(Grid->ItemIndex(), 3);
  const QRect older = Grid->visualItemRect(Grid->topLevelItem(0));
  // The row's rectangle is in viewport coordinates, so the click goes to the viewport. It must not
  // select the locked row.
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, older.center());
  EXPECT_EQ(Grid->ItemIndex(), 3);
  EXPECT_EQ(Grid->GetCells(0, 0), "C0");
}

TEST_F(EditGridTest, SavingKeepsButtonCellsAndMaskTexts) {
  TQORTestGridListViewv3 grid(&Form);
  grid.setHeaderLabels({"Code", "Date", "Comments"});
  auto mask = GridColumn(ctMaskEdit, 60);
  mask.EditMask = "99/99";
  grid.GridColumns() = {GridColumn(ctEdit, 60), mask, GridColumn(ctButton, 30)};
  grid.AddGridColumns();
  grid.SetCells(0, 0, "A1");
  grid.SetCells(0, 1, "12/31");
  grid.SetCells(0, 2, "comment kept by the screen");
  grid.SetMode(mEdit);
  // Writes the editors back into the row. The button column has no text to give, so its cell must
  // keep what was there, and the mask text must come back with its slash.
  grid.SavetoListView(-1);
  EXPECT_EQ(grid.GetCells(0, 1), "12/31");
  EXPECT_EQ(grid.GetCells(0, 2), "comment kept by the screen");
}

// With one column the grid adds no row and shows no panel in edit mode, unlike the four-column
// grid of the fixture, which starts a blank row.
TEST_F(EditGridTest, SingleEditorGridIsNotPositioned) {
  TQORTestGridListViewv3 grid(&Form);
  grid.setHeaderLabels({"Only"});
  grid.GridColumns() = {GridColumn(ctEdit, 60)};
  grid.AddGridColumns();
  grid.SetMode(mEdit);
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_FALSE(grid.ComponentPanel()->isVisible());
}

TEST_F(EditGridTest, CellsReadAndWriteAnyRow) {
  Grid->SetCells(2, 3, "note");  // appends rows 0 to 2
  EXPECT_EQ(Grid->RowCount(), 3);
  Grid->SetItemIndex(0);
  auto* shortRow = Grid->topLevelItem(1);
  shortRow->setText(0, "x");
  Grid->SetCells(1, 2, "5.00");  // a row other than the selected one
  EXPECT_EQ(Grid->GetCells(1, 2), "5.00");
  EXPECT_EQ(Grid->GetCells(2, 3), "note");
  // Reading a column or row that does not exist gives an empty text.
  EXPECT_EQ(Grid->GetCells(2, 9), "");
  EXPECT_EQ(Grid->GetCells(-1, 0), "");
  // Writing to a missing column is dropped; the check on the first cell shows that it did not land
  // elsewhere in the row.
  Grid->SetCells(0, 9, "ignored");
  EXPECT_EQ(Grid->GetCells(0, 0), "");
}

// The program's text is Latin-1: a cell written by the program shows as
// typed, and a name typed in the panel comes back in the program's bytes.
TEST_F(EditGridTest, AccentedNamesRoundTripThroughTheCellsAndThePanel) {
  const std::string cafe = "Caf\xE9";
  // A hex escape runs on for as long as hex digits follow. The L and the R end these two, but a
  // letter from A to F in their place would be swallowed.
  const std::string name = "M\xDCLLER, J\xD6RG";
  Grid->SetCells(0, 0, cafe);
  EXPECT_EQ(Grid->topLevelItem(0)->text(0), QStringLiteral(u"Caf\u00E9"));
  Grid->SetMode(mEdit);
  EXPECT_EQ(Editor(Panel, 0)->text(), QStringLiteral(u"Caf\u00E9"));
  EXPECT_EQ(Panel->GetItem(0), cafe);
  // Set as Unicode in the editor, and expected below as one byte for each accented letter.
  Editor(Panel, 3)->setText(QStringLiteral(u"M\u00DCLLER, J\u00D6RG"));
  Grid->SavetoListView(-1);
  EXPECT_EQ(Grid->GetCells(0, 0), cafe);
  EXPECT_EQ(Grid->GetCells(0, 3), name);
}

TEST_F(EditGridTest, DataEventsPairEachRowLeftWithTheRowShown) {
  std::vector<std::string> events;
  Grid->OnUpdateData = [&](QObject*, int row) { events.push_back("update " + std::to_string(row)); };
  Grid->OnDisplayData = [&](QObject*, int row) { events.push_back("display " + std::to_string(row)); };
  Grid->SetCells(0, 0, "A");
  Grid->SetCells(1, 0, "B");
  Grid->SetMode(mEdit);
  Key(0, Qt::Key_Down);  // Down in the first editor walks right
  Editor(Panel, 3)->setFocus();
  Key(3, Qt::Key_Down);
  // Entering edit mode leaves no row, hence the -1, and shows row 0. The first Down moves within
  // the row and adds nothing; the one in the last editor gives the second pair.
  EXPECT_EQ(events, (std::vector<std::string>{"update -1", "display 0", "update 0", "display 1"}));
  EXPECT_EQ(Panel->ShownRow(), 1) << "the panel stands over the row it shows";
}

TEST_F(FirstEditGridTest, TabAtTheEndOfARowFocusesTheNextRowAfterTheTimer) {
  Grid->SetCells(0, 0, "A");
  Grid->SetCells(1, 0, "B");
  Grid->SetMode(mEdit);
  // The delayed focus from SetMode must have landed first, or it could be taken for the one that
  // Tab starts.
  ASSERT_TRUE(FocusReaches(Panel->Column(0)));
  Editor(Panel, 3)->setFocus();
  Key(3, Qt::Key_Tab);
  // The selection moves at once and the focus only after the delay, so both states are checked,
  // with no event loop run in between.
  EXPECT_EQ(Grid->ItemIndex(), 1);
  EXPECT_NE(Focus(), Panel->Column(0));  // not yet
  EXPECT_TRUE(FocusReaches(Panel->Column(0)));
  EXPECT_EQ(Panel->GetItem(0), "B");
}

// Tab saves the row and appends another, yet the focus goes out to After and not into the new row.
TEST_F(FirstEditGridTest, TabAtTheEndOfTheLastRowAppendsARowAndLeaves) {
  Grid->SetMode(mEdit);
  QTest::qWait(TQORTestEditGridComponentPanel::FocusDelayMs + 50);
  Type(0, "A");
  Editor(Panel, 3)->setFocus();
  Key(3, Qt::Key_Tab);
  EXPECT_EQ(Grid->RowCount(), 2);
  EXPECT_EQ(Grid->GetCells(0, 0), "A");
  EXPECT_EQ(Focus(), After);
}

TEST_F(FirstEditGridTest, ShiftTabInTheFirstCellMovesUpThenToThePriorControl) {
  Grid->SetCells(0, 0, "A");
  Grid->SetCells(1, 0, "B");
  Grid->SetMode(mEdit);
  // Moves the selection from row 0 to row 1, which the next check confirms before the keys are
  // sent.
  Grid->DrawGridRow(false, false, +1);
  ASSERT_EQ(Grid->ItemIndex(), 1);
  Editor(Panel, 0)->setFocus();
  Key(0, Qt::Key_Backtab, Qt::ShiftModifier);
  // Going back from row 1 lands in the first editor of row 0, after the delay. From there the next
  // Shift+Tab leaves the grid.
  EXPECT_EQ(Grid->ItemIndex(), 0);
  EXPECT_TRUE(FocusReaches(Panel->Column(0)));
  Key(0, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), Before);
}

TEST_F(FirstEditGridTest, DelayedFocusLeavesAControlThatCannotTakeIt) {
  Grid->SetMode(mEdit);
  QTest::qWait(TQORTestEditGridComponentPanel::FocusDelayMs + 50);
  Before->setFocus();
  // The editor is disabled after the focus was asked for, so it is at the end of the delay that
  // the grid must find it unable to take the focus.
  Panel->FocusControl(Panel->Column(3));
  Panel->Column(3)->setEnabled(false);
  QTest::qWait(TQORTestEditGridComponentPanel::FocusDelayMs + 50);
  EXPECT_EQ(Focus(), Before);
}

TEST_F(FirstEditGridTest, AmountReadsBackAsMoneyWithTwoDecimals) {
  Grid->SetMode(mEdit);
  Panel->SetItem(2, "1234.5");
  EXPECT_EQ(Panel->GetItem(2), "$1,234.50");
  // An empty amount reads back as $0.00 in this grid, whereas a new row in the other grid gives an
  // empty text.
  Panel->SetItem(2, "");
  EXPECT_EQ(Panel->GetItem(2), "$0.00");
}

TEST_F(FirstEditGridTest, RowsKeepTheirKeysThroughEditing) {
  Grid->SetCells(0, 0, "A");
  Grid->SetCells(1, 0, "B");
  Grid->SetRowKey(0, 101);
  Grid->SetRowKey(1, 7);
  // Appended after the keys were set, so this row has none. The result -1 stands both for that and
  // for a missing row, so a caller cannot tell them apart by it.
  Grid->SetCells(2, 0, "C");
  EXPECT_EQ(Grid->RowKey(1), 7);
  EXPECT_EQ(Grid->RowKey(2), -1) << "a row without a key";
  EXPECT_EQ(Grid->RowKey(3), -1) << "no row";
  EXPECT_EQ(Grid->RowKey(-1), -1);
  EXPECT_EQ(Grid->RowOfKey(101), 0);
  EXPECT_EQ(Grid->RowOfKey(5), -1);
  // Saving the editors into the row leaves its key.
  Grid->SetMode(mEdit);
  Type(0, "Z");
  Editor(Panel, 3)->setFocus();
  Key(3, Qt::Key_Tab);
  EXPECT_EQ(Grid->GetCells(0, 0), "Z");
  EXPECT_EQ(Grid->RowKey(0), 101);
  // Clearing the rows drops their keys with them, so a search for 101 finds nothing.
  Grid->Clear();
  EXPECT_EQ(Grid->RowOfKey(101), -1);
}

// A click moves to its row whatever the row left holds: that row keeps what
// the editors hold, the clicked row's values come into the editors and its
// first editor takes the focus.
TEST_F(FirstEditGridTest, AClickMovesToItsRowWithoutAValidityTest) {
  Grid->SetCells(0, 0, "A");
  Grid->SetCells(1, 0, "B");
  Grid->SetMode(mEdit);
  ASSERT_TRUE(FocusReaches(Panel->Column(0)));
  int validityTests = 0;
  // Would refuse to let the row go, and counts its calls. The click must get through without
  // asking, so the count has to stay 0.
  Panel->OnIsRowValid = [&](QObject*, bool& canLeave) {
    ++validityTests;
    canLeave = false;
  };
  Type(0, "Z");
  const QRect second = Grid->visualItemRect(Grid->topLevelItem(1));
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, QPoint(Grid->x() + 10, second.center().y()));
  EXPECT_EQ(Grid->ItemIndex(), 1);
  EXPECT_EQ(Grid->GetCells(0, 0), "Z") << "the editors' row saved as it is left";
  EXPECT_EQ(Panel->GetItem(0), "B");
  EXPECT_TRUE(FocusReaches(Panel->Column(0)));
  EXPECT_EQ(validityTests, 0);
}

// Leaving the grid itself saves the editors into the selected row.
TEST_F(FirstEditGridTest, LeavingTheGridSavesTheEditorsIntoTheSelectedRow) {
  Grid->SetCells(0, 0, "A");
  Grid->SetMode(mEdit);
  ASSERT_TRUE(FocusReaches(Panel->Column(0)));
  // Puts the focus on the grid itself and not on an editor, so the save checked below comes from
  // the grid losing it.
  Grid->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Focus() == Grid; }, 5000));
  // The text is set without giving the editor the focus, so nothing has written it to the cell
  // yet.
  Editor(Panel, 3)->setText("note");
  Before->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Focus() == Before; }, 5000));
  EXPECT_EQ(Grid->GetCells(0, 3), "note");
}

TEST_F(FirstEditGridTest, LevyAmountGridScreenshot) {
  Grid->setHeaderLabels({"Tax No.", "Description", "Millage", "Original", "New Amount"});
  // Replaces the fixture's columns. The last one alone can be edited, so edit mode goes straight
  // to it and Tab there moves on to the next row.
  Grid->GridColumns() = {GridColumn(ctEdit, 50, true), GridColumn(ctEdit, 130, true), GridColumn(ctEdit, 60, true),
                         GridColumn(ctAmount, 80, true), GridColumn(ctAmount, 90)};
  Grid->AddGridColumns();
  const char* levies[][4] = {{"101", "State Education", "6.0000", "$600.00"},
                             {"204", "County Operating", "4.5000", "$450.00"},
                             {"310", "Township", "1.2500", "$125.00"},
                             {"415", "School Debt", "3.1000", "$310.00"}};
  int row = 0;
  for (auto& levy : levies) {
    for (int col = 0; col < 4; ++col) Grid->SetCells(row, col, levy[col]);
    // The new amount starts out equal to the original one, $600.00 in the first row.
    Grid->SetCells(row, 4, levy[3]);
    ++row;
  }
  Grid->Options = 0;
  Grid->SetMode(mEdit);
  ASSERT_TRUE(FocusReaches(Panel->Column(4)));
  QTest::keyClick(Focus(), Qt::Key_Tab);
  // Gives the delayed focus time to reach the second row before the picture is taken.
  QTest::qWait(TQORTestEditGridComponentPanel::FocusDelayMs + 50);
  EXPECT_EQ(Grid->ItemIndex(), 1);
  Save(&Form, "edit_grid_levy_amounts.png");
}

}  // namespace
