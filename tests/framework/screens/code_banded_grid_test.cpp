/*
 * Types, tabs and escapes through an editable grid of code rows and checks what ends up in its
 * cells and where the focus goes. The first fixture has a date column and covers the picker: a
 * reaction is queued with OnNextModal, then the picker is opened, and the chosen date comes back
 * into the cell and its reopened editor. The second sets the grid between two other controls to
 * see Tab leave it and Escape pass from the cell to the window. Both work on the current cell, so
 * FocusCell comes before keys are sent.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "framework/screens/code_banded_grid.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/edit_mode_setter.h"

namespace {

class CodeBandedGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.resize(360, 200);
    for (const char* date : {"01/01/2005", "07/01/2004"}) {
      const int row = grid.AppendRow();
      grid.SetCell(row, 0, date);
      grid.SetCell(row, 1, "5.00");
    }
    ShowActive(&grid);
  }
  // Runs after every test of the fixture, so a test that expects no picker can simply end and
  // leave the check to this line.
  void TearDown() override { EXPECT_FALSE(DropPendingModals()) << "no picker was left waiting"; }

  // The editor open in the current cell, or null when there is none or it is not a line edit. It
  // is looked up anew each time because a picked date closes one editor and opens another.
  QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(grid.View()->indexWidget(grid.View()->currentIndex())); }

  // A column's place in this list is the index the tests pass to SetCell and FocusCell: 0 is the
  // date, 1 the rate and 2 the hidden one.
  TQVCodeBandedGrid grid{nullptr,
                         "cxgvRates",
                         {{"cxgvDate", "Date", 90, 10, false, TCodeGridColumn::ckDate},
                          {.Name = "cxgvRate", .Caption = "Rate", .Width = 130, .Alignment = Qt::AlignRight},
                          {"cxgvID", "", 0, 0, false, TCodeGridColumn::ckHidden}}};
};

TEST_F(CodeBandedGridTest, TheCalendarButtonF4AndAltDownOpenThePickerOnTheTypedDate) {
  struct Case {
    const char* trigger;
    std::function<void(QLineEdit* editor)> open;
  } cases[] = {
      {"button", [](QLineEdit* editor) { qobject_cast<TQorComboEdit*>(editor)->Button()->click(); }},
      {"F4", [](QLineEdit* editor) { QTest::keyClick(editor, Qt::Key_F4); }},
      {"Alt+Down", [](QLineEdit* editor) { QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // The case before left 12/27/2005 in the cell, so the starting date is put back.
    grid.SetCell(1, 0, "07/01/2004");
    grid.FocusCell(1, 0);
    ASSERT_NE(Editor(), nullptr);
    Editor()->setText("12/25/2005");  // typed, not yet in the cell
    QDate opened;
    bool shown = false;
    // Queued before the trigger, as the picker may run its own event loop. The locals captured by
    // reference stay alive because the loop body waits for shown.
    OnNextModal([&](QWidget* picker) {
      shown = true;
      auto* calendar = picker->findChild<QCalendarWidget*>();
      // Read before a day is chosen, so it is the date the picker opened on: the typed 12/25, not
      // the cell's 07/01.
      opened = calendar->selectedDate();
      // Emits the calendar's signal directly instead of aiming at a day on the screen. The 27th
      // differs from the typed 25th, so the result can come only from the choice.
      emit calendar->clicked(QDate(2005, 12, 27));
    });
    c.open(Editor());
    // The picker may appear only after the trigger has returned, so events run until the reaction
    // was called.
    ASSERT_TRUE(RunEventsUntil([&] { return shown; }));
    QApplication::processEvents();
    EXPECT_EQ(opened, QDate(2005, 12, 25));
    EXPECT_EQ(grid.Cell(1, 0), "12/27/2005");
    EXPECT_EQ(grid.Cell(0, 0), "01/01/2005") << "other rows keep theirs";
    ASSERT_NE(Editor(), nullptr) << "the cell's editor is open again";
    EXPECT_EQ(grid.FocusedRow(), 1);
    EXPECT_EQ(Editor()->text(), "12/27/2005");
  }
}

TEST_F(CodeBandedGridTest, ACancelledPickerKeepsTheTypingAndOnlyDateCellsOfAnEditableGridOpenIt) {
  grid.FocusCell(0, 0);
  Editor()->setText("03/15/2006");
  OnNextModal([](QWidget* picker) { picker->findChild<QPushButton*>("btnCancel")->click(); });
  QTest::keyClick(Editor(), Qt::Key_F4);
  QApplication::processEvents();
  // Opening the picker has already moved the typing into the cell, and cancelling does not take it
  // back.
  EXPECT_EQ(grid.Cell(0, 0), "03/15/2006");
  EXPECT_EQ(Editor()->text(), "03/15/2006");

  grid.FocusCell(0, 1);
  EXPECT_EQ(qobject_cast<TQorComboEdit*>(Editor()), nullptr) << "a text column has no button";
  // No reaction is queued, so a picker opened from this text cell would show up in TearDown.
  QTest::keyClick(Editor(), Qt::Key_F4);
  grid.SetEditMode(false);
  // The current cell is a date cell again, so the edit mode alone can keep PickDate from opening.
  grid.View()->setCurrentIndex(grid.View()->model()->index(0, 0));
  grid.PickDate();
  QApplication::processEvents();
  // TearDown finds no picker opened.
}

TEST_F(CodeBandedGridTest, AColumnPlacesItsCellsAndItsEditorAsToldAndADateShowsWhole) {
  const int added = grid.AppendRow();
  // Row 0 was there before the grid was shown and the other is added afterwards; both must be
  // aligned alike.
  for (int row : {0, added}) {
    EXPECT_EQ(grid.View()->model()->index(row, 1).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid.View()->model()->index(row, 0).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignLeft | Qt::AlignVCenter));
  }
  grid.FocusCell(0, 1);
  EXPECT_EQ(Editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  grid.FocusCell(0, 0);
  EXPECT_EQ(Editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  // 90 pixels were asked for: too few for a date beside the button.
  auto* dateEdit = qobject_cast<TQorComboEdit*>(Editor());
  ASSERT_NE(dateEdit, nullptr);
  // The text has the editor's width less the button, and must hold ten characters of a date with 4
  // pixels to spare.
  EXPECT_GT(dateEdit->width() - dateEdit->Button()->width(),
            dateEdit->fontMetrics().horizontalAdvance("12/28/2008") + 4);
}

// A grid between a box before it and a button after it, as a page lays it out.
class CodeBandedGridKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    before = new QLineEdit(&window);
    layout->addWidget(before);
    grid = new TQVCodeBandedGrid(&window, "cxgvCodes",
                                 {{"cxgvCode", "Code", 80, 10, true}, {"cxgvDescription", "Description", 120, 30}});
    layout->addWidget(grid);
    after = new QPushButton("After", &window);
    layout->addWidget(after);
    for (const char* code : {"ROADS", "PARKS"}) {
      const int row = grid->AppendRow();
      grid->SetCell(row, 0, code);
      grid->SetCell(row, 1, "fund");
    }
    // Counts the Escape keys that the grid does not use up itself and passes on.
    grid->Utils().OnEscape = [this](TQorDevExGridUtils&) { ++windowEscapes; };
    // Filling the rows above would otherwise count as a change; from here on Modified compares
    // with these texts.
    grid->MarkUnmodified();
    window.resize(360, 260);
    ShowActive(&window);
  }
  QWidget* Focused() const { return QApplication::focusWidget(); }
  // The view or one of its cell editors.
  bool InGrid(QWidget* widget) const { return widget && grid->View()->isAncestorOf(widget); }

  QWidget window;
  QLineEdit* before = nullptr;
  TQVCodeBandedGrid* grid = nullptr;
  QPushButton* after = nullptr;
  int windowEscapes = 0;
};

TEST_F(CodeBandedGridKeysTest, TabFromTheLastCellAndCtrlTabFromAnyCellLeaveTheGrid) {
  struct Case {
    const char* name;
    int row, column;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool staysIn;
    // Read only when staysIn is false; it tells whether the focus goes on or back.
    bool leavesForward;
  } cases[] = {
      {"Tab inside a row", 0, 0, Qt::Key_Tab, Qt::NoModifier, true, false},
      {"Tab at a row's end", 0, 1, Qt::Key_Tab, Qt::NoModifier, true, false},  // on to the next row
      {"Tab in the last cell", 1, 1, Qt::Key_Tab, Qt::NoModifier, false, true},
      {"Shift+Tab in the first cell", 0, 0, Qt::Key_Backtab, Qt::ShiftModifier, false, false},
      {"Shift+Tab inside", 1, 0, Qt::Key_Backtab, Qt::ShiftModifier, true, false},
      {"Ctrl+Tab in the first cell", 0, 0, Qt::Key_Tab, Qt::ControlModifier, false, true},
      {"Ctrl+Shift+Tab in the last cell", 1, 1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false, false},
  };
  for (const Case& c : cases) {
    grid->FocusCell(c.row, c.column);
    ASSERT_TRUE(InGrid(Focused())) << c.name;
    QTest::keyClick(Focused(), c.key, c.modifiers);
    if (c.staysIn) {
      EXPECT_TRUE(InGrid(Focused())) << c.name;
      continue;
    }
    // Going forward, the next stop is the grid's own Delete button, not the button after the grid;
    // going back, it is the box before it.
    EXPECT_EQ(Focused(), c.leavesForward ? static_cast<QWidget*>(grid->btnDelete) : before) << c.name;
  }
  // A text typed in the cell Tab leaves is kept.
  grid->FocusCell(1, 1);
  // The old text "fund" is replaced, not extended, as the cell afterwards holds just "park fund".
  QTest::keyClicks(Focused(), "park fund");
  QTest::keyClick(Focused(), Qt::Key_Tab);
  EXPECT_EQ(Focused(), grid->btnDelete);
  EXPECT_EQ(grid->Cell(1, 1), "park fund");
  EXPECT_EQ(grid->RowCount(), 2) << "leaving adds no row";
}

TEST_F(CodeBandedGridKeysTest, EscapeUndoesOnlyTheCellThenGoesToTheWindow) {
  EXPECT_FALSE(grid->Modified());
  // A value committed in one cell, then typing in another.
  grid->FocusCell(0, 1);
  // Focused returns a plain QWidget, so the editor's text is emptied through the property system
  // without a cast.
  Focused()->setProperty("text", QString());
  QTest::keyClicks(Focused(), "road fund");
  // Column 1 is the last, so Tab stores the text and goes on to row 1, column 0, whose text is
  // PARKS.
  QTest::keyClick(Focused(), Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(grid->Cell(0, 1), "road fund");
  ASSERT_EQ(grid->FocusedRow(), 1);
  ASSERT_EQ(grid->FocusedColumn(), 0);
  ASSERT_TRUE(InGrid(Focused()));
  QTest::keyClicks(Focused(), "X");
  EXPECT_TRUE(grid->Modified());
  QTest::keyClick(Focused(), Qt::Key_Escape);
  // The first Escape is used up by undoing the typed X, so the window has not heard of it yet.
  EXPECT_EQ(windowEscapes, 0);
  EXPECT_EQ(qobject_cast<QLineEdit*>(Focused())->text(), "PARKS") << "the cell's own text is back";
  EXPECT_EQ(grid->Cell(0, 1), "road fund") << "the committed cell stays";
  EXPECT_TRUE(grid->Modified());
  // Nothing typed in the cell: the window's Escape.
  QTest::keyClick(Focused(), Qt::Key_Escape);
  EXPECT_EQ(windowEscapes, 1);

  // Blank rows at the end change nothing; the texts saved as loaded do not count.
  grid->SetCell(0, 1, "fund");
  grid->AppendRow();
  grid->FocusCell(0, 0);
  EXPECT_FALSE(grid->Modified());
}

}  // namespace
