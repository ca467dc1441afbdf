/*
 * Drives four small screen helpers as a user would: a memo with line limits, a popup calendar, a
 * modal date picker and a recorder of control positions. The memo tests share a fixture whose text
 * already fills the memo, then send key, clipboard, drag and input method events and compare the
 * text left behind. Refusals arrive by two channels: a paste or drop raises a message in the
 * scripted dialogs, while other edits tell the entry refusal listener. The date picker tests
 * register their action before opening the dialog, because the call returns only after that action
 * has closed it.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "framework/screens/control_positions.h"
#include "framework/screens/grid_date_form.h"
#include "framework/screens/popup_calendar.h"
#include "framework/screens/qor_memo.h"
#include "ground/values/date_texts.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/entry_refusal.h"

namespace {

// A memo for an address block of 4 lines of 22 characters.
struct AddressMemoTest : ScriptedDialogsTest {
  // Declared before Memo, which is created as its child and is deleted with it.
  QWidget Window;
  TQorMemo* Memo = new TQorMemo(&Window);
  int LastLineEnters = 0;

  // The starting text uses 4 of 4 lines, so one more line break is already too many. The window is
  // shown and made active before the memo takes the focus the key tests rely on.
  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    Memo->MaxNbrofLines = 4;
    Memo->MaxLineLength = 22;
    Memo->OnLastLineEnter = [this] { ++LastLineEnters; };
    Memo->setPlainText("JOHN Q TAXPAYER\n123 MAIN ST\nAPT 4\nLANSING MI 48933");
    ShowActive(&Window);
    Memo->setFocus();
  }
  // Lines are counted from 0, and the line must exist in the current text.
  void CaretAtLineEnd(int line) {
    QTextCursor cursor(Memo->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::EndOfBlock);
    Memo->setTextCursor(cursor);
  }
};

TEST_F(AddressMemoTest, AFullMemoRefusesEnterAndMovesToTheNextLine) {
  CaretAtLineEnd(1);
  QTest::keyClick(Memo, Qt::Key_Return);
  EXPECT_EQ(Memo->document()->blockCount(), 4);
  EXPECT_EQ(Memo->textCursor().blockNumber(), 2);
  EXPECT_EQ(LastLineEnters, 0);
  CaretAtLineEnd(3);
  QTest::keyClick(Memo, Qt::Key_Return);
  EXPECT_EQ(Memo->document()->blockCount(), 4);
  EXPECT_EQ(LastLineEnters, 1);
}

TEST_F(AddressMemoTest, AFullLineRefusesTypingButNotMovingAround) {
  Memo->setPlainText("ABCDEFGHIJKLMNOPQRSTUV");  // 22 characters
  CaretAtLineEnd(0);
  QTest::keyClicks(Memo, "W(.");
  EXPECT_EQ(Memo->toPlainText(), "ABCDEFGHIJKLMNOPQRSTUV");
  QTest::keyClick(Memo, Qt::Key_Left);
  // The caret stands before V, so Backspace removes U and leaves 21 characters. That makes room
  // for exactly one more, and "(" lands between T and V.
  QTest::keyClick(Memo, Qt::Key_Backspace);
  QTest::keyClicks(Memo, "(");
  EXPECT_EQ(Memo->toPlainText(), "ABCDEFGHIJKLMNOPQRST(V") << "typing \"(\" is ordinary typing";
}

// A paste or a drop is held to the same lines and lengths as typing: one that
// would pass them is refused in words and changes nothing.
TEST_F(AddressMemoTest, APasteThatWouldPassTheLimitsIsRefusedWithItsMessage) {
  const QString before = Memo->toPlainText();
  const struct {
    QString pasted;
    const char* message;  // nullptr: pasted
  } cases[] = {
      {QString(500, QChar('A')), "A line of this box holds at most 22 characters; the text was not pasted."},
      {QStringLiteral("X\nY"), "This box holds at most 4 lines; the text was not pasted."},
      {QStringLiteral(" B"), nullptr},
  };
  // The accepted paste has to come last, because the refused ones are compared with the text taken
  // before the loop. " B" at the end of "APT 4" gives "APT 4 B".
  for (const auto& c : cases) {
    CaretAtLineEnd(2);
    // An answer is queued only where a message is expected; the paste that fits shows none.
    if (c.message) Dialogs.QueueMessageAnswer(mrOk);
    QApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
    if (c.message) {
      EXPECT_EQ(Dialogs.Messages().back().Message, c.message);
      EXPECT_EQ(Memo->toPlainText(), before);
    }
  }
  EXPECT_EQ(Memo->toPlainText(), "JOHN Q TAXPAYER\n123 MAIN ST\nAPT 4 B\nLANSING MI 48933");
}

// Every kind of edit is judged by the text it would leave, whatever the
// selection spans: a line made longer than 22 (or than it already was) or a
// fifth line is refused in words, and the text stays as it was.
TEST_F(AddressMemoTest, EveryEditIsJudgedByTheTextItWouldLeave) {
  // Positions count each line break as one: the first break is 22, the second line starts at 23,
  // its last letter is 44, and 47 is just after X. Removing 21 to 25 would join 21 and 20
  // characters into a line of 41, while removing 2 to 44 leaves "ABv".
  const QString full = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV\nabcdefghijklmnopqrstuv\nX\nY");  // 22, 22, 1, 1
  // The break is at position 30. Deleting it would make a line of 32, longer than the 30 already
  // there, so it is refused; Backspace leaves 29, which is still over 22 but shorter than before,
  // so it is allowed.
  const QString longLine = QString(30, QChar('L')) + QStringLiteral("\nab");  // came in over the limit
  // Deleting the break at position 7 joins D and E and brings five lines down to four. Pasting
  // "Q\nR" after A would make six, so it is refused.
  const QString fiveLines = QStringLiteral("A\nB\nC\nD\nE");
  enum TEdit { Type, Delete, Backspace, WordBackspace, Cut, Paste, Drop };
  const struct {
    const char* name;
    QString text;
    int selStart, selEnd;  // the caret alone when equal
    TEdit edit;
    QString result;  // empty: refused, the text unchanged
  } cases[] = {
      {"type over a selection across the break", full, 21, 25, Type, {}},
      {"delete a selection across the break", full, 21, 25, Delete, {}},
      {"backspace a selection across the break", full, 21, 25, Backspace, {}},
      {"cut a selection across the break", full, 21, 25, Cut, {}},
      {"paste over a selection across the break", full, 21, 25, Paste, {}},
      {"drop at a full line's end", full, 22, 22, Drop, {}},
      {"delete at a line's end", full, 22, 22, Delete, {}},
      {"backspace at a line's start", full, 23, 23, Backspace, {}},
      {"word backspace at a line's start", full, 23, 23, WordBackspace, {}},
      {"type over a selection that fits", full, 2, 44, Type, QStringLiteral("ABZv\nX\nY")},
      {"delete a selection that fits", full, 2, 44, Delete, QStringLiteral("ABv\nX\nY")},
      {"cut a selection that fits", full, 2, 44, Cut, QStringLiteral("ABv\nX\nY")},
      {"drop on a short line", full, 47, 47, Drop, QString(full).insert(47, QChar('Z'))},
      {"type on a line already over", longLine, 30, 30, Type, {}},
      {"join onto a line already over", longLine, 30, 30, Delete, {}},
      {"shorten a line already over", longLine, 30, 30, Backspace, QString(29, QChar('L')) + QStringLiteral("\nab")},
      {"join lines of a memo already over", fiveLines, 7, 7, Delete, QStringLiteral("A\nB\nC\nDE")},
      {"paste a line into a memo already over", fiveLines, 1, 1, Paste, {}},
  };
  std::vector<std::string> told;
  // The listener writes into a local list by reference, so it must not stay registered once this
  // function has ended.
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& words) { told.push_back(words); });
  for (const auto& c : cases) {
    Memo->setPlainText(c.text);
    QTextCursor cursor(Memo->document());
    cursor.setPosition(c.selStart);
    // Keeping the anchor at selStart turns the move into a selection; equal positions leave a bare
    // caret.
    cursor.setPosition(c.selEnd, QTextCursor::KeepAnchor);
    Memo->setTextCursor(cursor);
    // Both channels are measured per case: the list is emptied and the number of dialog messages
    // is noted, since the dialogs keep messages from earlier cases.
    told.clear();
    const std::size_t messages = Dialogs.Messages().size();
    const bool refused = c.result.isEmpty();
    // Only a refused paste or drop opens a message that needs an answer.
    if (refused && (c.edit == Paste || c.edit == Drop)) Dialogs.QueueMessageAnswer(mrOk);
    switch (c.edit) {
      case Type:
        QTest::keyClicks(Memo, "Z");
        break;
      case Delete:
        QTest::keyClick(Memo, Qt::Key_Delete);
        break;
      case Backspace:
        QTest::keyClick(Memo, Qt::Key_Backspace);
        break;
      case WordBackspace:
        // Ctrl+Backspace at position 23 would pull the second line up onto the full first one, so
        // it is held to the same limit as a plain Backspace.
        QTest::keyClick(Memo, Qt::Key_Backspace, Qt::ControlModifier);
        break;
      case Cut:
        QTest::keyClick(Memo, Qt::Key_X, Qt::ControlModifier);
        break;
      case Paste:
        QApplication::clipboard()->setText(c.text == fiveLines ? "Q\nR" : "Z");
        QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
        break;
      case Drop: {
        // The drag events keep only a pointer to this data, so it has to live until both have been
        // sent.
        QMimeData data;
        data.setText("Z");
        // The drop point is taken from the caret's rectangle, so the text lands at the position
        // set by the case.
        const QPoint at = Memo->cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Memo->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Memo->viewport(), &drop);
        break;
      }
    }
    EXPECT_EQ(Memo->toPlainText(), refused ? c.text : c.result) << c.name;
    if (!refused) continue;
    if (c.edit == Paste || c.edit == Drop) {
      // The size is checked first, so that back() below reads the message this case raised and not
      // an older one.
      ASSERT_EQ(Dialogs.Messages().size(), messages + 1) << c.name;
      EXPECT_NE(
          Dialogs.Messages().back().Message.find(c.text == fiveLines ? "at most 4 lines" : "at most 22 characters"),
          std::string::npos)
          << c.name;
    } else {
      // The list must hold exactly one entry, so an edit that reports its refusal twice fails too.
      // Each refused edit that reaches this line breaks the length limit, not the line limit.
      EXPECT_EQ(told, std::vector<std::string>{"A line of this box holds at most 22 characters."}) << c.name;
    }
  }
  SetEntryRefusalListener(previous);
}

// The whole text judged, for a box's save: what came in over the limits is named.
TEST_F(AddressMemoTest, TheWholeTextIsJudgedForSaving) {
  const struct {
    QString text;
    std::string refusal;
  } cases[] = {
      {QStringLiteral("JOHN Q TAXPAYER\n123 MAIN ST\nAPT 4\nLANSING MI 48933"), ""},
      {QString(23, QChar('A')), "A line of this box holds at most 22 characters."},
      {QStringLiteral("A\nB\nC\nD\nE"), "This box holds at most 4 lines."},
  };
  for (const auto& c : cases) {
    // Setting the text from code is not held to the limits, which is how a text of 23 characters
    // or five lines gets in. LimitRefusal then returns the words for it, or an empty string when
    // the text fits.
    Memo->setPlainText(c.text);
    EXPECT_EQ(Memo->LimitRefusal(), c.refusal) << c.text.toStdString();
  }
}

// A name-and-address line holds what a one-line box holds: a tab (or another
// control character) comes in by no road. Tab leaves the box; a paste, a
// drop or an input method's text bringing one is refused whole, in words.
TEST_F(AddressMemoTest, EveryRoadIntoTheMemoChangesItInAVisit) {
  // Gives the window a second place for the focus, needed by the case that starts outside the
  // memo.
  QPushButton next(&Window);
  next.show();
  const auto drop = [this](const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at = Memo->cursorRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Memo->viewport(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Memo->viewport(), &dropped);
  };
  // Each way of changing the text must raise textChanged and leave the focus in the memo,
  // including a drop made while the button had the focus.
  const struct {
    const char* Road;
    std::function<void()> Take;
    bool StartsInTheMemo;
    const char* ThirdLine;  // "" when the memo was cleared
  } cases[] = {
      {"typing", [this] { QTest::keyClick(Memo, 'B'); }, true, "APT 4B"},
      {"paste",
       [this] {
         QApplication::clipboard()->setText("B");
         QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
       },
       true, "APT 4B"},
      {"drop", [&] { drop("B"); }, true, "APT 4B"},
      {"drop onto the memo from another box", [&] { drop("B"); }, false, "APT 4B"},
      {"Clear",
       [this] {
         Memo->selectAll();
         QTest::keyClick(Memo, Qt::Key_Delete);
       },
       true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Road);
    // The text is reset before the counter is connected, so that only the change made by the case
    // is counted.
    Memo->setPlainText("JOHN Q TAXPAYER\n123 MAIN ST\nAPT 4\nLANSING MI 48933");
    Memo->setFocus();
    CaretAtLineEnd(2);
    if (!c.StartsInTheMemo) next.setFocus();
    int changes = 0;
    const auto watch = QObject::connect(Memo, &QPlainTextEdit::textChanged, [&] { ++changes; });
    c.Take();
    // The counter is a local of this pass, so the connection has to go before the next pass
    // starts.
    QObject::disconnect(watch);
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(Memo->hasFocus()) << "leaving the memo stores what came";
    const QTextBlock third = Memo->document()->findBlockByNumber(2);
    EXPECT_EQ(third.isValid() ? third.text().toStdString() : std::string(), c.ThirdLine);
  }
}

TEST_F(AddressMemoTest, NoRoadStoresATabInANameLine) {
  const QString before = Memo->toPlainText();
  QPushButton next(&Window);
  next.show();
  enum TRoad { TabKey, Paste, Drop, InputMethod };
  const struct {
    const char* name;
    TRoad road;
  } cases[] = {{"Tab", TabKey}, {"paste", Paste}, {"drop", Drop}, {"input method", InputMethod}};
  const char* const words = "A line of this box cannot hold a tab or another control character";
  std::vector<std::string> told;
  const TEntryRefusalListener previous =
      SetEntryRefusalListener([&told](QWidget*, const std::string& refusal) { told.push_back(refusal); });
  for (const auto& c : cases) {
    // The Tab case moves the focus to the button, so the memo has to be given it back before the
    // next case.
    Memo->setFocus();
    CaretAtLineEnd(2);
    told.clear();
    const std::size_t messages = Dialogs.Messages().size();
    if (c.road == Paste || c.road == Drop) Dialogs.QueueMessageAnswer(mrOk);
    switch (c.road) {
      case TabKey:
        QTest::keyClick(Memo, Qt::Key_Tab);
        // Tab must act as navigation here; the check after the switch shows that it adds nothing
        // to the text.
        EXPECT_FALSE(Memo->hasFocus()) << "Tab leaves the box";
        break;
      case Paste:
        QApplication::clipboard()->setText(QStringLiteral("\tB"));
        QTest::keyClick(Memo, Qt::Key_V, Qt::ControlModifier);
        break;
      case Drop: {
        QMimeData data;
        data.setText(QStringLiteral("\tB"));
        const QPoint at = Memo->cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Memo->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Memo->viewport(), &drop);
        break;
      }
      case InputMethod: {
        // A commit string is finished text from an input method. It reaches the memo without a key
        // press, so a filter on keys alone would miss the tab in it.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("\tB"));
        QApplication::sendEvent(Memo, &composed);
        break;
      }
    }
    EXPECT_EQ(Memo->toPlainText(), before) << c.name;
    if (c.road == Paste)
      EXPECT_EQ(Dialogs.Messages().back().Message, std::string(words) + "; the text was not pasted.");
    else if (c.road == Drop)
      EXPECT_EQ(Dialogs.Messages().back().Message, std::string(words) + "; the text was not dropped.");
    else if (c.road == InputMethod)
      EXPECT_EQ(told, std::vector<std::string>{std::string(words) + "."});
    else
      EXPECT_EQ(Dialogs.Messages().size(), messages) << "Tab says nothing: it only moves on";
  }
  SetEntryRefusalListener(previous);
  // A stored text that holds one is named when the box is saved.
  Memo->setPlainText(QStringLiteral("JOHN\tQ TAXPAYER"));
  // The tab came in through setPlainText, which does not refuse it; the check for saving is what
  // reports it.
  EXPECT_EQ(Memo->LimitRefusal(), std::string(words) + ".");
}

TEST(PopupCalendar, BlankTextsMeanNoDateAndUnreadableOnesToday) {
  TQORFormPopupCalendar calendar;
  struct Case {
    Variant value;
    bool noDate;
  } cases[] = {{Variant(" /  / "), true}, {Variant(), true}, {Variant("12/25/2005"), false}};
  for (const Case& c : cases) {
    calendar.SetValue(c.value);
    EXPECT_EQ(calendar.CalendarDate() == -1, c.noDate) << c.value.AsString();
  }
  EXPECT_EQ(calendar.GetDisplayDate(), "12/25/2005");
  // Month 13 and day 45 cannot be read as a date, so the calendar falls back to today instead of
  // to no date.
  calendar.SetValue(Variant("13/45/2005"));
  EXPECT_EQ(calendar.Calendar->selectedDate(), QDate::currentDate());
  calendar.SetDisplayDate("");
  EXPECT_EQ(calendar.GetDisplayDate(), "");
}

TEST(DatePicker, CancelLeavesAnEmptyDateAndOKTakesTheDayPicked) {
  std::string dateText;
  QDate shown;
  // Registered before ShowDateForm, which blocks until the dialog ends; the lambda runs while it
  // is open.
  OnNextModal([&](QWidget* dialog) {
    shown = dialog->findChild<QCalendarWidget*>()->selectedDate();
    SaveScreenshot(dialog, "date_picker");
    dialog->findChild<QPushButton*>("btnCancel")->click();
  });
  // Cancel returns false and leaves the text empty, although the calendar was showing today.
  EXPECT_FALSE(ShowDateForm(dateText));
  EXPECT_EQ(dateText, "");
  EXPECT_EQ(shown, QDate::currentDate());

  // OK on a blank date takes the date shown.
  OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("btnOK")->click(); });
  EXPECT_TRUE(ShowDateForm(dateText));
  EXPECT_EQ(dateText, QDate::currentDate().toString("MM/dd/yyyy").toStdString());

  dateText = "12/25/2005";
  OnNextModal([](QWidget* dialog) {
    auto* calendar = dialog->findChild<QCalendarWidget*>();
    EXPECT_EQ(calendar->selectedDate(), QDate(2005, 12, 25));
    // A click on a day both picks it and closes the picker with success; no button is pressed
    // afterwards.
    emit calendar->clicked(QDate(2005, 12, 27));
  });
  EXPECT_TRUE(ShowDateForm(dateText));
  EXPECT_EQ(dateText, "12/27/2005");

  OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("ClearButton")->click(); });
  // Clearing counts as an accepted answer: the call returns true with an empty text, which tells
  // it apart from Cancel.
  EXPECT_TRUE(ShowDateForm(dateText));
  EXPECT_EQ(dateText, "");
}

TEST(DatePicker, TheDayMovedToWithTheKeysIsTheOneTaken) {
  // Opened on 12/25/2005; the keys move the shown day, then OK or Enter ends the picker.
  struct Case {
    std::vector<Qt::Key> keys;
    bool pressOK;
    std::string taken;
  } cases[] = {
      {{Qt::Key_Right, Qt::Key_Right}, true, "12/27/2005"},
      {{Qt::Key_Down}, true, "01/01/2006"},
      {{Qt::Key_Left, Qt::Key_Enter}, false, "12/24/2005"},
      {{Qt::Key_Up, Qt::Key_Return}, false, "12/18/2005"},
  };
  for (const Case& c : cases) {
    std::string dateText = "12/25/2005";
    OnNextModal([&c](QWidget* dialog) {
      QWidget* focused = QApplication::focusWidget();
      // The picker must open with the focus inside the calendar, otherwise the arrow keys would go
      // to another control.
      ASSERT_TRUE(focused && dialog->findChild<QCalendarWidget*>()->isAncestorOf(focused));
      // The focused widget is looked up again for each key, in case a key has moved the focus.
      for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
      if (c.pressOK) QTest::keyClick(dialog->findChild<QPushButton*>("btnOK"), Qt::Key_Space);
    });
    EXPECT_TRUE(ShowDateForm(dateText)) << c.taken;
    EXPECT_EQ(dateText, c.taken);
  }
}

TEST(ControlPositions, RecordsAreFoundByNameWithoutRegardToCase) {
  QWidget panel;
  panel.setObjectName("pnlMain");
  auto* edit = new QLineEdit(&panel);
  edit->setObjectName("edtCity");
  edit->setGeometry(10, 20, 120, 24);
  TQorControlPositions positions;
  positions.Execute(&panel);
  // The panel itself is recorded along with its one child, so the valid indexes are 0 and 1 and
  // index 2 gives nullptr.
  EXPECT_EQ(positions.GetControlCount(), 2);
  // Names are stored in upper case, and a lookup trims the name and ignores case.
  const TQorControlPosition& city = positions.GetControlByName(" edtcity ");
  EXPECT_EQ(city.Name, "EDTCITY");
  EXPECT_EQ(city.Left, 10);
  EXPECT_EQ(city.Width, 120);
  EXPECT_EQ(positions.GetControls(2), nullptr);
  // The two lookups differ on an unknown name: GetFindControl returns nullptr, GetControlByName
  // throws an error naming it.
  EXPECT_EQ(positions.GetFindControl("X"), nullptr);
  try {
    positions.GetControlByName("X");
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Control Position X not found");
  }
  EXPECT_EQ(QorBlankDate().GetBlankDateAsDate(), 0.0);
}

}  // namespace
