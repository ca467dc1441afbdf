// The tribunal's rate table page: newest first, the duplicate-date check,
// "<DELETED>" and one write on Apply.
#include <gtest/gtest.h>

#include <malloc.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include "admin/screens/mtt_interest_table_panel.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/exception_handlers.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_dialog_service.h"

namespace {

// The panel with a window over it, as the clerk sees them.
void SaveScreenshotWithWindow(QWidget* panel, QWidget* window, const std::string& name) {
  // Both areas are in screen coordinates, and united gives the smallest rectangle around them.
  // Taking its corner away gives each picture its place in the shot: a panel at (100,100) and a
  // window at (528,100) are drawn at (0,0) and (428,0).
  const QRect panelArea(panel->mapToGlobal(QPoint()), panel->size());
  const QRect windowArea(window->mapToGlobal(QPoint()), window->size());
  const QRect all = panelArea.united(windowArea);
  QPixmap shot(all.size());
  shot.fill(Qt::darkGray);
  QPainter painter(&shot);
  painter.drawPixmap(panelArea.topLeft() - all.topLeft(), panel->grab());
  painter.drawPixmap(windowArea.topLeft() - all.topLeft(), window->grab());
  painter.end();
  // SaveScreenshot first saves the panel alone; the joint picture is then written to the name it
  // returns, in place of the first one.
  shot.save(QString::fromStdString(SaveScreenshot(panel, name)));
}

// The table starts with three rates under the keys 1 to 3. Rows added by a test get higher keys,
// and the queries below tell new rows from loaded ones by that alone.
class MTTInterestTablePanelTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    FPreviousDialogs = SetDialogService(&Dialogs);
    // Errors thrown while events are handled do not reach the test body, so they are collected
    // here. The handler holds this fixture's address and is taken off again in TearDown.
    FHandler = SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    AddRate(1, "2004-01-01", "5.0");
    AddRate(2, "2004-07-01", "6.125");
    AddRate(3, "2005-01-01", "4.5");
    // The generator is moved past the keys inserted by hand, so the next key drawn is 4 and cannot
    // meet 1, 2 or 3.
    Commit("set generator jx_tribunalinterestrates_id to 3");
  }
  void TearDown() override {
    SetApplicationExceptionHandler(FHandler);
    SetDialogService(FPreviousDialogs);
    TaxRulesDatabaseTest::TearDown();
  }
  // The rate goes into the statement as unquoted text and so reaches the database as an exact
  // decimal: 6.125 does not pass through a floating-point number on its way.
  void AddRate(int id, const char* date, const char* rate) {
    Commit("insert into TRIBUNALINTERESTRATES (INTERESTRATEID, EFFECTIVEDATE, AVERAGEINTRATE) values (" +
           std::to_string(id) + ", '" + date + "', " + rate + ")");
  }
  std::unique_ptr<TQVMTTInterestTableForm> Shown() {
    auto panel = std::make_unique<TQVMTTInterestTableForm>();
    panel->resize(420, 300);
    panel->SetupAsPreferenceForm();
    ShowActive(panel.get());
    return panel;
  }
  // Focusing the cell opens its editor, which the view holds as the widget of the current index.
  // The text is put in at once, without key presses, and is taken by the grid when the focus moves
  // on or PostEdit is called. A failed ASSERT leaves this helper, not the test.
  static void Type(TQVCodeBandedGrid& grid, int row, int column, const char* text) {
    grid.FocusCell(row, column);
    auto* editor = qobject_cast<QLineEdit*>(grid.View()->indexWidget(grid.View()->currentIndex()));
    ASSERT_NE(editor, nullptr) << row << "," << column;
    editor->setText(text);
  }
  // Gives the table as one line in order of date, such as "3:2005-01-01:4.5000". A key above 3
  // reads "new", as its number does not matter, and the cast fixes four decimals. An empty table
  // makes list() null, which becomes an empty text.
  std::string Stored() {
    return Lookup(
               "select list(iif(INTERESTRATEID > 3, 'new', INTERESTRATEID) || ':' || EFFECTIVEDATE || ':' || "
               "cast(AVERAGEINTRATE as numeric(9,4)), ',') from (select * from TRIBUNALINTERESTRATES "
               "order by EFFECTIVEDATE)")
        .value_or("");
  }
  static std::vector<std::string> Column(const TQVCodeBandedGrid& grid, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < grid.RowCount(); ++row) cells.push_back(grid.Cell(row, column));
    return cells;
  }

  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FHandler;
};

TEST_F(MTTInterestTablePanelTest, ShowsTheRatesNewestFirstWithoutRoundingThem) {
  auto panel = Shown();
  EXPECT_TRUE(TQVMTTInterestTableForm::Permits() == Permits_Setup());
  EXPECT_EQ(Column(*panel->Grid, 0), (std::vector<std::string>{"01/01/2005", "07/01/2004", "01/01/2004"}));
  EXPECT_EQ(panel->DateTexts(), Column(*panel->Grid, 0));
  // Two decimals are shown at least and further ones are kept: 4.5 becomes 4.50, while 6.125 keeps
  // its third digit.
  EXPECT_EQ(Column(*panel->Grid, 1), (std::vector<std::string>{"4.50", "6.125", "5.00"}));
  EXPECT_TRUE(panel->Grid->View()->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  EXPECT_EQ(InterestRateText(Currency::Parse("-1.5")), "(1.50)");
  SaveScreenshot(panel.get(), "mtt_interest_table");
  // Applying without an edit must not write the shown texts back in a changed form; the stored
  // values are compared to four decimals.
  panel->ApplyUpdates();
  EXPECT_EQ(Stored(), "1:2004-01-01:5.0000,2:2004-07-01:6.1250,3:2005-01-01:4.5000") << "untouched rates stay";
}

TEST_F(MTTInterestTablePanelTest, ADateAlreadyInTheGridIsEmptiedAndRefused) {
  auto panel = Shown();
  TQVCodeBandedGrid& grid = *panel->Grid;
  const int row = grid.AppendRow();
  // This date is already in row 1. Typing it raises nothing yet: the check runs when the focus
  // leaves the date cell, which the next line brings about.
  Type(grid, row, 0, "07/01/2004");
  grid.FocusCell(row, 1);
  QApplication::processEvents();
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.back(), "The date you have entered already exists in the grid. Please enter a unique date.");
  EXPECT_EQ(grid.Cell(row, 0), "");
}

TEST_F(MTTInterestTablePanelTest, F4PicksADateThatTheDuplicateCheckAndApplyTakeAsATypedOne) {
  auto panel = Shown();
  TQVCodeBandedGrid& grid = *panel->Grid;
  const int row = grid.AppendRow();
  // Opens the picker from the new line's date cell and picks a day. With a screenshot wanted,
  // 12/31/2006 is typed first, so the pick also has to replace a text already standing in the
  // editor.
  auto pick = [&](QDate day, bool screenshot) {
    grid.FocusCell(row, 0);
    if (screenshot) {
      Type(grid, row, 0, "12/31/2006");
      SaveScreenshot(panel.get(), "mtt_interest_table_date_cell");
    }
    bool shown = false;
    // The callback is set before F4 is pressed, so that it is waiting when the picker comes up and
    // holds the events.
    OnNextModal([&](QWidget* picker) {
      shown = true;
      if (screenshot) {
        // Beside the panel, so that the shot shows the cell's editor too.
        picker->move(panel->mapToGlobal(QPoint(panel->width() + 8, 0)));
        SaveScreenshotWithWindow(panel.get(), picker, "mtt_interest_table_date_picker");
      }
      // Emitting the calendar's own signal stands for a mouse click on the day, without having to
      // find the day's place on the screen.
      emit picker->findChild<QCalendarWidget*>()->clicked(day);
    });
    QTest::keyClick(grid.View()->indexWidget(grid.View()->currentIndex()), Qt::Key_F4);
    // Waits until the callback has run, as it refers to locals of this call. The events handled
    // after it let the picked date reach the cell.
    ASSERT_TRUE(RunEventsUntil([&] { return shown; }));
    QApplication::processEvents();
  };
  pick(QDate(2004, 7, 1), true);
  EXPECT_EQ(grid.Cell(row, 0), "07/01/2004");
  // The picked date still stands in the cell before this line; leaving the cell is what sets off
  // the duplicate check, just as for a typed date.
  grid.FocusCell(row, 1);
  QApplication::processEvents();
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.back(), "The date you have entered already exists in the grid. Please enter a unique date.");
  EXPECT_EQ(grid.Cell(row, 0), "");

  pick(QDate(2006, 1, 1), false);
  Type(grid, row, 1, "3.9");
  // The rate's editor is still open here; PostEdit hands its 3.9 to the grid before the page is
  // applied.
  grid.PostEdit();
  panel->ApplyUpdates();
  EXPECT_EQ(Stored(), "1:2004-01-01:5.0000,2:2004-07-01:6.1250,3:2005-01-01:4.5000,new:2006-01-01:3.9000");
}

TEST_F(MTTInterestTablePanelTest, DeleteMarksTheLineAndOnlyApplyWritesEverythingAtOnce) {
  auto panel = Shown();
  TQVCodeBandedGrid& grid = *panel->Grid;
  // Row 1 is the line of 07/01/2004, stored under key 2. It is deleted once by the grid's own
  // button and once by the navigator's, and both ask first.
  grid.FocusCell(1, 1);
  Dialogs.QueueMessageAnswer(mrNo);
  grid.btnDelete->click();
  EXPECT_EQ(grid.Cell(1, 0), "07/01/2004") << "No keeps the line";
  Dialogs.QueueMessageAnswer(mrYes);
  grid.Navigator()->nbDelete->click();
  EXPECT_EQ(grid.Cell(1, 0), "<DELETED>");
  EXPECT_EQ(grid.RowCount(), 3) << "the grid never removes a line";
  // The date cell no longer says which line it was, so the key has to be kept apart from the text
  // shown.
  EXPECT_EQ(panel->DeletedKeys(), std::vector<std::string>{"2"});
  Type(grid, 0, 1, "4.75");        // a rate changed
  // As the deleted line keeps its place, row 2 is still the line with key 1.
  Type(grid, 2, 0, "02/01/2004");  // a loaded line's date moved: its own row
  const int added = grid.AppendRow();
  grid.SetCell(added, 0, "01/01/2006");
  grid.SetCell(added, 1, "3.9");
  grid.PostEdit();
  EXPECT_EQ(Stored(), "1:2004-01-01:5.0000,2:2004-07-01:6.1250,3:2005-01-01:4.5000")
      << "until OK or Apply nothing is written (Cancel drops it all)";
  panel->ApplyUpdates();
  // Key 2 is gone, key 1 has moved to February at its old rate, key 3 has the new rate, and the
  // appended line has a key of its own.
  EXPECT_EQ(Stored(), "1:2004-02-01:5.0000,3:2005-01-01:4.7500,new:2006-01-01:3.9000");
}

// A rate typed or pasted over 4.50 (01/01/2005), the cell left and the page
// applied: stored as the percent it reads, or refused with a message and 4.50 kept.
TEST_F(MTTInterestTablePanelTest, ARateTypedOrPastedIsStoredAsItReadsOrRefused) {
  // A percent or dollar sign is dropped. A comma is taken between thousands, as in 1,250.00, but
  // not as a decimal mark, so 4,75 is refused instead of being read as 475 or 4.75.
  const struct {
    const char* text;
    bool pasted;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"4.75%", true, "4.7500"},       {"4.75", false, "4.7500"},
      {"12.34567", true, nullptr},  // more decimals than the rate's four: refused, never rounded
      {"1,250.00", true, "1250.0000"}, {"$25.00", true, "25.0000"},
      {"4,75", true, nullptr},         {"abc", true, nullptr},
      {"12a34", true, nullptr},        {"-", false, nullptr},
      {"1e5", true, nullptr},          {"99999999999999999999", true, nullptr},
      {"12/30/1899", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.pasted ? " pasted" : " typed"));
    // Each case starts from 4.5 again, set before the panel is built because the panel loads the
    // rates.
    Commit("update TRIBUNALINTERESTRATES set AVERAGEINTRATE = 4.5 where INTERESTRATEID = 3");
    auto panel = Shown();
    TQVCodeBandedGrid& grid = *panel->Grid;
    // The list of messages grows over all the cases, so a refusal is counted as one more than
    // before. Exactly one is expected: neither leaving the cell nor Apply may repeat it.
    const std::size_t before = Dialogs.Messages().size();
    if (!c.stored) Dialogs.QueueMessageAnswer(mrOk);
    grid.FocusCell(0, TQVMTTInterestTableForm::colRate);
    QWidget* editor = grid.View()->indexWidget(grid.View()->currentIndex());
    ASSERT_NE(editor, nullptr);
    // A paste brings the whole text in one step, while typed keys reach the editor one by one, so
    // the two ways are tried apart.
    if (c.pasted) {
      QApplication::clipboard()->setText(QString::fromLatin1(c.text));
      QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
      QTest::keyClicks(editor, QString::fromLatin1(c.text));
    }
    // Leaving the cell ends the edit, and the short wait lets work posted to the event loop run
    // before Apply.
    grid.FocusCell(1, TQVMTTInterestTableForm::colRate);
    QTest::qWait(5);
    panel->ApplyUpdates();
    EXPECT_EQ(Lookup("select AVERAGEINTRATE || '' from TRIBUNALINTERESTRATES where INTERESTRATEID = 3").value_or(""),
              c.stored ? c.stored : "4.5000");
    EXPECT_EQ(Dialogs.Messages().size(), before + (c.stored ? 0 : 1));
  }
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A paste the rate cell refuses, shown in a real message box: the box takes
// the focus, so the grid closes the cell's editor while the message is up.
// Freed memory is spoiled at once, as the program's own heap may leave it,
// so that an editor touched after OK stops the test. Tab and OK leave the
// rate and the focus in the grid.
TEST_F(MTTInterestTablePanelTest, ARefusedPasteAnsweredOKLeavesTheGridAlive) {
  // A setting of the GNU C library that fills freed blocks with a byte pattern. It holds for the
  // whole process and is set back to 0 at the end for the tests that follow.
  mallopt(M_PERTURB, 0xA5);
  TQtDialogService qtDialogs;
  // The scripted service gives way to one that opens real boxes. It is a local object, so the
  // pointer to Dialogs must be back before it goes out of scope.
  SetDialogService(&qtDialogs);
  auto panel = Shown();
  TQVCodeBandedGrid& grid = *panel->Grid;
  for (const int key : {static_cast<int>(Qt::Key_Tab), 0}) {
    SCOPED_TRACE(key ? "Tab before OK" : "OK");
    grid.FocusCell(0, TQVMTTInterestTableForm::colRate);
    QWidget* editor = grid.View()->indexWidget(grid.View()->currentIndex());
    ASSERT_NE(editor, nullptr);
    bool answered = false;
    std::string shown;
    // qt_msgbox_label is the name Qt gives the text label of its message box. The text is copied
    // out here because the box is gone by the time it is compared.
    OnNextModal([&](QWidget* box) {
      shown = box->findChild<QLabel*>("qt_msgbox_label") ? ToLatin1(box->findChild<QLabel*>("qt_msgbox_label")->text())
                                                         : std::string();
      if (key) QTest::keyClick(box, static_cast<Qt::Key>(key));
      QTest::keyClick(box, Qt::Key_Return);
      answered = true;
    });
    QApplication::clipboard()->setText(QStringLiteral("12a34"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(RunEventsUntil([&] { return answered; }));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // Widgets given to deleteLater are freed only when their delete event is delivered. Sending
    // those events now makes the closed editor go at once, so that a later use of it would meet
    // the spoiled memory within this test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(shown.find("12a34"), std::string::npos) << shown;
    // The values are compared, not the texts, so the number of decimals shown makes no difference.
    EXPECT_EQ(Currency::Parse(grid.Cell(0, TQVMTTInterestTableForm::colRate)), Currency::Parse("4.5"));
    // The window's focus, which it takes back when it is active again.
    EXPECT_TRUE(grid.isAncestorOf(panel->focusWidget())) << "the focus stays in the grid";
  }
  mallopt(M_PERTURB, 0);
  SetDialogService(&Dialogs);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// A date typed into a new line comes back as the short date; one the system
// cannot keep (day 0, the year 1) is refused and stores nothing.
TEST_F(MTTInterestTablePanelTest, ADateTypedIsReadAsTheShortDateOrRefused) {
  // The accepted case shows the reading: 1.5.07 is month, day and year with dots for slashes, and
  // the two-digit year becomes 2007, giving January 5.
  const struct {
    const char* text;
    const char* stored;  // nullptr: refused, no line stored
  } cases[] = {{"1.5.07", "2007-01-05"}, {"12/30/1899", nullptr}, {"01/01/0001", nullptr}, {"abc", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The line stored by an earlier case is removed, so that the query at the end sees what this
    // case adds and nothing else.
    Commit("delete from TRIBUNALINTERESTRATES where INTERESTRATEID > 3");
    auto panel = Shown();
    TQVCodeBandedGrid& grid = *panel->Grid;
    if (!c.stored) Dialogs.QueueMessageAnswer(mrOk);
    const int row = grid.AppendRow();
    grid.FocusCell(row, TQVMTTInterestTableForm::colDate);
    QTest::keyClicks(grid.View()->indexWidget(grid.View()->currentIndex()), QString::fromLatin1(c.text));
    // Moving to the rate column ends the edit of the date. Refused dates get a rate as well, so
    // that it is the date alone that keeps their line from being stored.
    Type(grid, row, TQVMTTInterestTableForm::colRate, "3.5");
    grid.PostEdit();
    QTest::qWait(5);
    panel->ApplyUpdates();
    EXPECT_EQ(Lookup("select list(EFFECTIVEDATE || '', ',') from TRIBUNALINTERESTRATES where INTERESTRATEID > 3")
                  .value_or(""),
              c.stored ? c.stored : "");
  }
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(MTTInterestTablePanelTest, AFailedWriteStoresNothing) {
  Commit("create exception E_RATE_TEST 'refused'");
  // The trigger fails an insert whose rate is above 50, so the 99 entered below is turned down by
  // the database and not by the page.
  Commit(
      "create trigger RATE_TEST for TRIBUNALINTERESTRATES before insert as begin "
      "if (new.AVERAGEINTRATE > 50) then exception E_RATE_TEST; end");
  auto panel = Shown();
  TQVCodeBandedGrid& grid = *panel->Grid;
  grid.FocusCell(0, 1);
  Dialogs.QueueMessageAnswer(mrYes);
  // The line of 01/01/2005 is marked as deleted in the same page, so Apply has a deletion to take
  // back when the insert fails.
  grid.btnDelete->click();
  const int added = grid.AppendRow();
  grid.SetCell(added, 0, "01/01/2006");
  grid.SetCell(added, 1, "99");
  // ApplyUpdates is called directly, so the error reaches the test here instead of the
  // application's handler.
  EXPECT_ANY_THROW(panel->ApplyUpdates());
  EXPECT_EQ(Stored(), "1:2004-01-01:5.0000,2:2004-07-01:6.1250,3:2005-01-01:4.5000");
}

// The tribunal never publishes a rate below zero: typed over a stored line
// or into a new one, it is refused in words naming its date at Apply, and
// nothing of the page is written.
TEST_F(MTTInterestTablePanelTest, ARateBelowZeroIsRefusedAndNothingIsStored) {
  const std::string before = Stored();
  const struct {
    const char* text;
    bool newLine;
    const char* refusal;
  } cases[] = {
      {"-4.5", false, "The Rate of 01/01/2005 may not be less than zero."},
      {"-0.25", false, "The Rate of 01/01/2005 may not be less than zero."},
      {"-1", true, "The Rate of 01/01/2006 may not be less than zero."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.newLine ? " in a new line" : ""));
    auto panel = Shown();
    TQVCodeBandedGrid& grid = *panel->Grid;
    int row = 0;
    if (c.newLine) {
      row = grid.AppendRow();
      Type(grid, row, TQVMTTInterestTableForm::colDate, "01/01/2006");
    }
    grid.FocusCell(row, TQVMTTInterestTableForm::colRate);
    QWidget* editor = grid.View()->indexWidget(grid.View()->currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QString::fromLatin1(c.text));
    // Leaves the cell for another row. No answer is queued yet, since a rate below zero may stand
    // in the grid until Apply.
    grid.FocusCell(row == 0 ? 1 : 0, TQVMTTInterestTableForm::colRate);
    QTest::qWait(5);
    const std::size_t shown = Dialogs.Messages().size();
    Dialogs.QueueMessageAnswer(mrOk);
    std::string refusal;
    try {
      panel->ApplyUpdates();
    } catch (const std::exception& error) {
      refusal = error.what();
    }
    // The refusal may come as an exception or as a message box; whichever it is, its words are
    // compared. The count taken before Apply keeps an older message from being taken for it.
    if (refusal.empty() && Dialogs.Messages().size() > shown) refusal = Dialogs.Messages().back().Message;
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(Stored(), before);
  }
}

}  // namespace
