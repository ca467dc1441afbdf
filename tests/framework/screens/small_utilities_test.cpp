#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include "framework/screens/control_positions.h"
#include "framework/screens/grid_date_form.h"
#include "framework/screens/popup_calendar.h"
#include "framework/screens/qor_memo.h"
#include "ground/values/date_texts.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

// A memo for an address block of 4 lines of 22 characters.
struct AddressMemoTest : ScriptedDialogsTest {
  QWidget Window;
  TQorMemo* Memo = new TQorMemo(&Window);
  int LastLineEnters = 0;

  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    Memo->MaxNbrofLines = 4;
    Memo->MaxLineLength = 22;
    Memo->OnLastLineEnter = [this] { ++LastLineEnters; };
    Memo->setPlainText("JOHN Q TAXPAYER\n123 MAIN ST\nAPT 4\nLANSING MI 48933");
    ShowActive(&Window);
    Memo->setFocus();
  }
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
  for (const auto& c : cases) {
    CaretAtLineEnd(2);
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
  calendar.SetValue(Variant("13/45/2005"));
  EXPECT_EQ(calendar.Calendar->selectedDate(), QDate::currentDate());
  calendar.SetDisplayDate("");
  EXPECT_EQ(calendar.GetDisplayDate(), "");
}

TEST(DatePicker, CancelLeavesAnEmptyDateAndOKTakesTheDayPicked) {
  std::string dateText;
  QDate shown;
  OnNextModal([&](QWidget* dialog) {
    shown = dialog->findChild<QCalendarWidget*>()->selectedDate();
    SaveScreenshot(dialog, "date_picker");
    dialog->findChild<QPushButton*>("btnCancel")->click();
  });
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
    emit calendar->clicked(QDate(2005, 12, 27));
  });
  EXPECT_TRUE(ShowDateForm(dateText));
  EXPECT_EQ(dateText, "12/27/2005");

  OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("ClearButton")->click(); });
  EXPECT_TRUE(ShowDateForm(dateText));
  EXPECT_EQ(dateText, "");
}

TEST(ControlPositions, RecordsAreFoundByNameWithoutRegardToCase) {
  QWidget panel;
  panel.setObjectName("pnlMain");
  auto* edit = new QLineEdit(&panel);
  edit->setObjectName("edtCity");
  edit->setGeometry(10, 20, 120, 24);
  TQorControlPositions positions;
  positions.Execute(&panel);
  EXPECT_EQ(positions.GetControlCount(), 2);
  const TQorControlPosition& city = positions.GetControlByName(" edtcity ");
  EXPECT_EQ(city.Name, "EDTCITY");
  EXPECT_EQ(city.Left, 10);
  EXPECT_EQ(city.Width, 120);
  EXPECT_EQ(positions.GetControls(2), nullptr);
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
