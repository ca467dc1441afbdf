/*
 * Drives a grid of editable rows with simulated keys and clicks, and checks where the focus lands,
 * when a row is added, which cells are locked and how rows are coloured. The fixture sets the grid
 * between a line edit and a button, so that leaving it has somewhere to go, and starts it with one
 * row. Tests reach the editors through Cell and compare them with the application's focus widget,
 * so the form has to be shown before keys are sent.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <functional>

#include "controls_test_support.h"
#include "ui/controls/row_edit_grid.h"

namespace {

// A grid of a code (required), an amount and a note column between two
// controls of the form.
class RowEditGridTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(420, 240);
    auto* layout = new QVBoxLayout(&Form);
    Before = new QLineEdit(&Form);
    Grid = new TQORGrid(&Form);
    After = new QPushButton("&Next", &Form);
    layout->addWidget(Before);
    layout->addWidget(Grid);
    layout->addWidget(After);
    const std::pair<const char*, TColumnTypev3> columns[] = {{"Code", ctEdit}, {"Amount", ctAmount}, {"Note", ctEdit}};
    for (int i = 0; i < 3; ++i) {
      Grid->Columns[i].Caption = columns[i].first;
      Grid->Columns[i].ColumnType = columns[i].second;
      Grid->Columns[i].Width = 100;
    }
    Grid->Columns[0].DefaultValue = "?";
    Grid->ColumnCount = 3;
    Grid->OnNewRow = [this](QObject*) { ++NewRows; };
    ShowForm();
    Grid->AddRow();
    // AddRow above may have fired OnNewRow, so counting starts again here and a test sees just the
    // rows it caused itself.
    NewRows = 0;
  }

  // The cast gives nullptr when the editor is no QLineEdit, and the tests use the result
  // unchecked, so ask only for a row and column that exist.
  QLineEdit* Cell(int row, int column) { return qobject_cast<QLineEdit*>(Grid->Editor(row, column)); }
  QWidget* Focus() const { return QApplication::focusWidget(); }

  QLineEdit* Before = nullptr;
  TQORGrid* Grid = nullptr;
  QPushButton* After = nullptr;
  int NewRows = 0;
};

TEST_F(RowEditGridTest, EnterInTheLastColumnOfTheLastRow) {
  // rows is one more than the number of rows gained: 1 means Enter adds nothing, 2 means it adds
  // one row.
  struct Case {
    const char* code;
    int rows;
  };
  // The code column holding its default value is as empty.
  for (const Case& c : {Case{"", 1}, Case{"?", 1}, Case{"A1", 2}}) {
    const int before = Grid->RowCount();
    const int row = before - 1;
    Cell(row, 0)->setText(c.code);
    // With an amount filled in the row is not blank, so the missing code alone keeps a new row
    // from being added.
    Cell(row, 1)->setText("5");
    Cell(row, 2)->setFocus();
    QTest::keyClick(Cell(row, 2), Qt::Key_Return);
    EXPECT_EQ(Grid->RowCount() - before, c.rows - 1) << c.code;
    // The last row's first cell is right in both outcomes: the same row when it was refused, the
    // new one when it was added.
    EXPECT_EQ(Focus(), Cell(Grid->RowCount() - 1, 0)) << c.code;
  }
  EXPECT_EQ(NewRows, 1);
}

// An accented default shows as typed and still counts as an empty code.
TEST_F(RowEditGridTest, AccentedDefaultShowsAsTypedAndCountsAsEmpty) {
  // This grid stands on the stack with Form as parent; it is destroyed first and takes itself off
  // Form's children, so it is not deleted twice.
  TQORGrid grid(&Form);
  grid.Columns[0].Caption = "Caf\xE9";
  // A \x escape swallows the hex digits that follow it. L and R are none, so \xDC and \xD6 stay
  // single Latin-1 bytes.
  grid.Columns[0].DefaultValue = "M\xDCLLER, J\xD6RG";
  grid.Columns[0].Width = 100;
  grid.ColumnCount = 1;
  grid.AddRow();
  auto* code = qobject_cast<QLineEdit*>(grid.Editor(0, 0));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->text(), QStringLiteral(u"M\u00DCLLER, J\u00D6RG"));
  bool valid = true;
  grid.IsRowValid(valid);
  EXPECT_FALSE(valid);
  code->setText(QStringLiteral(u"Caf\u00E9"));
  // valid is still false from the call before, so true here has to come from this one.
  grid.IsRowValid(valid);
  EXPECT_TRUE(valid);
}

TEST_F(RowEditGridTest, TabWalksTheColumnsAndShiftTabStopsAtTheFirstCell) {
  Cell(0, 0)->setFocus();
  QTest::keyClick(Focus(), Qt::Key_Tab);
  EXPECT_EQ(Focus(), Cell(0, 1));
  // Qt reports Shift+Tab as Key_Backtab, hence this key together with the modifier.
  QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), Cell(0, 0));
  QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), Cell(0, 0));
  QTest::keyClick(Focus(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(Focus(), Cell(0, 0));
}

TEST_F(RowEditGridTest, BlankRowsLeaveForTheNextFormControl) {
  const std::pair<const char*, bool> amounts[] = {{"", true}, {"0", true}, {"$0.00", true}, {"0.01", false}};
  Grid->NextFormControl = After;
  for (auto [amount, blank] : amounts) {
    Cell(0, 0)->setText("?");
    Cell(0, 1)->setText(amount);
    EXPECT_EQ(Grid->IsAllBlank(), blank) << amount;
  }
  // The loop ended on 0.01, which made the row not blank; without clearing it Tab would not be
  // tested on a blank row.
  Cell(0, 1)->setText("");
  Cell(0, 2)->setFocus();
  QTest::keyClick(Focus(), Qt::Key_Tab);
  EXPECT_EQ(Focus(), After);
  EXPECT_EQ(Grid->RowCount(), 1);
}

TEST_F(RowEditGridTest, NewModeLocksTheEarlierRows) {
  Cell(0, 0)->setText("A1");
  Grid->AddRow();
  Grid->SetMode(mNew);
  EXPECT_FALSE(Cell(0, 0)->isEnabled());
  EXPECT_TRUE(Cell(1, 0)->isEnabled());
  // The click lands on a locked cell and must leave the selection on row 1.
  QTest::mouseClick(Cell(0, 0), Qt::LeftButton);
  EXPECT_EQ(Grid->SelectedRow(), 1);
  Grid->SetMode(mReadOnly);
  EXPECT_FALSE(Cell(1, 0)->isEnabled());
  Grid->SetMode(mEdit);
  EXPECT_TRUE(Cell(0, 0)->isEnabled());
  EXPECT_EQ(Focus(), Cell(0, 0));
}

TEST_F(RowEditGridTest, RowsAlternateTheirColoursAndTheSelectedRowIsHighlighted) {
  for (int r = 0; r < 2; ++r) {
    Cell(r, 0)->setText("A");
    Grid->AddRow();
  }
  ASSERT_EQ(Grid->SelectedRow(), 2);
  // The row's colour is on the panel that holds its editors, so it is read from the editor's
  // parent.
  auto panelColour = [this](int row) {
    return Grid->Editor(row, 0)->parentWidget()->palette().color(QPalette::Window);
  };
  EXPECT_EQ(panelColour(0), QColor(0xC0, 0xDC, 0xC0)) << "even rows: clMoneyGreen";
  // The $ form holds blue, green, red from the high byte down, so $D7DEE7 is red E7, green DE,
  // blue D7.
  EXPECT_EQ(panelColour(1), QColor(0xE7, 0xDE, 0xD7)) << "odd rows: $D7DEE7";
  EXPECT_EQ(panelColour(2), Grid->palette().color(QPalette::Highlight));
  for (int column = 0; column < 3; ++column) {
    EXPECT_EQ(Cell(0, column)->palette().color(QPalette::Base), QColor(0xF4, 0xF6, 0xF9)) << column;
    EXPECT_EQ(Cell(1, column)->palette().color(QPalette::Base), QColor(Qt::white)) << column;
  }
  // A colour set later reaches the rows already shown.
  Grid->SetRowColorOne(QColor(Qt::yellow));
  // Colour one belongs to the odd rows and colour two to the even ones, so row 0 turns cyan.
  Grid->SetRowColorTwo(QColor(Qt::cyan));
  EXPECT_EQ(panelColour(1), QColor(Qt::yellow));
  EXPECT_EQ(panelColour(0), QColor(Qt::cyan));
  EXPECT_EQ(panelColour(2), Grid->palette().color(QPalette::Highlight));
}

// Leaving the grid for another control of the form, by the keys or the
// mouse, takes the highlight off the row and the mark off the header's
// column; the row is remembered, and coming back marks both again.
TEST_F(RowEditGridTest, LeavingTheGridKeepsTheRowButHighlightsNothing) {
  Grid->NextFormControl = After;
  const struct {
    const char* road;
    std::function<void()> leave;
  } roads[] = {
      {"Tab from the last column of a blank row",
       [this] {
         Cell(0, 2)->setFocus();
         QTest::keyClick(Focus(), Qt::Key_Tab);
       }},
      {"a click on the form's box",
       [this] {
         Cell(0, 1)->setFocus();
         QTest::mouseClick(Before, Qt::LeftButton);
       }},
  };
  for (const auto& road : roads) {
    QTest::mouseClick(Cell(0, 1), Qt::LeftButton);
    ASSERT_EQ(Focus(), Cell(0, 1)) << road.road;
    ASSERT_TRUE(Grid->RowHighlighted(0)) << road.road;
    road.leave();
    // isAncestorOf is false for a null widget too, so without this check a lost focus would pass
    // as having left the grid.
    ASSERT_NE(Focus(), nullptr) << road.road;
    EXPECT_FALSE(Grid->isAncestorOf(Focus())) << road.road;
    EXPECT_FALSE(Grid->RowHighlighted(0)) << road.road;
    EXPECT_EQ(Grid->MarkedSection(), -1) << road.road << ": the header is drawn plainly";
    EXPECT_EQ(Grid->SelectedRow(), 0) << road.road << ": the row is remembered";
    EXPECT_EQ(Grid->Editor(0, 0)->parentWidget()->palette().color(QPalette::Window), QColor(0xC0, 0xDC, 0xC0))
        << road.road << ": the row's own colour";
  }
  QTest::mouseClick(Cell(0, 2), Qt::LeftButton);
  EXPECT_TRUE(Grid->RowHighlighted(0));
  EXPECT_EQ(Grid->MarkedSection(), 2);
}

}  // namespace
