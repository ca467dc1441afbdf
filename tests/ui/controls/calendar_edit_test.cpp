/*
 * Drives the date edit as a clerk does, by keys, focus moves and the pop-up calendar, and checks
 * the text, the date, the messages and the exit notices that follow. Typed text is judged when the
 * focus leaves, so a second edit stands by to receive it. Messages go to a scripted dialog
 * service: a test queues the answer before the step that raises a message and reads the recorded
 * messages afterwards.
 */
#include <QClipboard>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>

#include "controls_test_support.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/regional_formats.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/popup_calendar.h"

namespace {

// The scripted service is a member of the fixture, so it must be taken out of use in TearDown
// before the fixture is destroyed.
class CalendarEditTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    // The call hands back the service that was installed before, which TearDown needs to restore
    // it.
    FPrevious = SetDialogService(&Scripted);
    Form.resize(300, 100);
    Edit = new TQORCalendarEdit(&Form);
    // Qt's tab order follows creation, so being made right after Edit makes this the box that Tab
    // reaches from it.
    Other = new TQORCalendarEdit(&Form);
    Other->move(0, 40);
    ShowForm();
    Edit->setFocus();
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    ControlsFormTest::TearDown();
  }

  // Types the text and leaves with Tab.
  void TypeAndLeave(const char* text) {
    // Keys are sent straight to Edit, but only a box that holds the focus can lose it to Tab.
    // Selecting everything makes the first key replace the old text.
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, text);
    QTest::keyClick(Edit, Qt::Key_Tab);
  }

  TScriptedDialogService Scripted;
  TQORCalendarEdit* Edit = nullptr;
  TQORCalendarEdit* Other = nullptr;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(CalendarEditTest, LooseDatesComeBackInTheShortFormatOnLeaving) {
  int exits = 0;
  QObject::connect(Edit, &TQORCalendarEdit::OnExit, [&] { ++exits; });
  const struct {
    const char* typed;
    std::string shown;
  } cases[] = {
      {"1.5.07", "01/05/2007"},
      {"jan 5 07", "01/05/2007"},
      {"January 5, 2007", "01/05/2007"},
      {"1/5", "01/05/" + std::to_string(CurrentYear())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeAndLeave(c.typed);
    EXPECT_EQ(Edit->Text(), c.shown);
    EXPECT_TRUE(Other->hasFocus());
  }
  // One exit for each of the four cases. Going back to Edit for the next case makes Other lose the
  // focus, which this count doesn't see.
  EXPECT_EQ(exits, 4);
  EXPECT_EQ(Edit->GetDate(), StringtoDate(cases[3].shown));
}

// The date shown before stays, so that no blank date is saved in its place.
TEST_F(CalendarEditTest, WrongDateShowsTheMessagePutsBackTheDateAndKeepsTheFocus) {
  int exits = 0;
  QObject::connect(Edit, &TQORCalendarEdit::OnExit, [&] { ++exits; });
  // A good date has to be there first, or there would be nothing to put back after the refusal.
  Edit->SetDate(EncodeDate(2007, 1, 5));
  Scripted.QueueMessageAnswer(mrOk);
  TypeAndLeave("13/45/07");
  // Runs the event loop for a moment, so that events still queued from the refused exit are
  // handled before the focus is checked.
  QTest::qWait(20);
  ASSERT_EQ(Scripted.Messages().size(), 1u);
  EXPECT_EQ(Scripted.Messages()[0].Message, InvalidTypedDateMessage("13/45/07"));
  EXPECT_EQ(Edit->Text(), "01/05/2007");
  EXPECT_EQ(Edit->GetDate(), EncodeDate(2007, 1, 5));
  EXPECT_TRUE(Edit->hasFocus());
  EXPECT_EQ(exits, 0);
}

// A date typed lies in 1900 to 2099 (12/30/1899 is day 0, no date); a date
// the program set stands, its time of day too, while its text is unchanged.
TEST_F(CalendarEditTest, TypedDatesStayInRangeAndSetDatesStandUntilRetyped) {
  // The first date is two days short of 1900, and the others lie far outside on either side.
  // Messages pile up over the passes, so each pass looks at the last one.
  for (const char* typed : {"12/30/1899", "01/01/0001", "12/31/9999"}) {
    SCOPED_TRACE(typed);
    Scripted.QueueMessageAnswer(mrOk);
    TypeAndLeave(typed);
    QTest::qWait(5);
    EXPECT_EQ(Scripted.Messages().back().Message, InvalidTypedDateMessage(typed));
  }
  // 1850 would be refused if typed, yet entering and leaving the box without a change must neither
  // refuse nor alter it.
  const TDateTime stored = EncodeDate(1850, 7, 4);
  Edit->SetDate(stored);
  EXPECT_EQ(Edit->Text(), "07/04/1850");
  Edit->setFocus();
  Other->setFocus();
  EXPECT_EQ(Edit->GetDate(), stored);
  Edit->SetDate(EncodeDate(2007, 1, 5) + 0.25);
  Other->setFocus();
  EXPECT_EQ(Edit->GetDate(), EncodeDate(2007, 1, 5) + 0.25);
  // The text is the same as before, but it has now been typed, so the quarter day (06:00) set
  // above is gone and the date is midnight.
  TypeAndLeave("01/05/2007");
  EXPECT_EQ(Edit->GetDate(), EncodeDate(2007, 1, 5));
}

TEST_F(CalendarEditTest, ClearedEditStillReportsItsExit) {
  int exits = 0;
  QObject::connect(Edit, &TQORCalendarEdit::OnExit, [&] { ++exits; });
  Edit->SetDate(EncodeDate(2007, 1, 5));
  Edit->clear();
  Other->setFocus();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(Edit->GetDate(), 0);
  Edit->SetDate(NullDate);
  EXPECT_EQ(Edit->Text(), "");
  // SetText doesn't tidy the text as leaving the box does. GetDate then throws on a form it can't
  // read, where an empty box gives 0.
  Edit->SetText("Jan 5");
  EXPECT_THROW(Edit->GetDate(), std::runtime_error);
}

TEST_F(CalendarEditTest, CalendarOnAnEmptyEditShowsTodayAndClearLeavesItEmpty) {
  QTest::keyClick(Edit, Qt::Key_Down, Qt::AltModifier);
  TQORPopupCalendar* popup = Edit->Popup();
  ASSERT_TRUE(popup->isVisible());
  const DateParts today = DecodeDate(TodayDate());
  TQORFlatPopupCalendar* calendar = popup->Calendar();
  EXPECT_EQ(calendar->Header()->Caption(), MonthYearCaption(today.year, today.month));
  ASSERT_NE(calendar->DayPanel()->SelectedCell(), nullptr);
  EXPECT_EQ(calendar->DayPanel()->SelectedCell()->Cell().Day, today.day);
  calendar->DayPanel()->ClearButton()->click();
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(Edit->Text(), "");

  // The calendar fetched at the first opening is used again here, so the edit has to keep one
  // pop-up across openings.
  Edit->PopupDropDown();
  calendar->DayPanel()->TodayButton()->click();
  EXPECT_EQ(Edit->Text(), FormatShortDate(TodayDate()));
  EXPECT_EQ(Edit->selectedText().toStdString(), Edit->Text());
}

// The day shrinks to fit the month: January 31 becomes February 29 in 2008, a leap year, and
// February 28 in 2007.
TEST_F(CalendarEditTest, MonthArrowsKeepTheDayWithinTheMonth) {
  Edit->SetText("1/31/2008");
  Edit->PopupDropDown();
  TQORFlatPopupCalendar* calendar = Edit->Popup()->Calendar();
  calendar->Header()->StepMonths(1);
  EXPECT_EQ(calendar->Header()->Caption(), "February, 2008");
  EXPECT_EQ(calendar->DayPanel()->SelectedCell()->Cell().Day, 29);
  calendar->SetCalendarDate(EncodeDate(2007, 1, 31));
  calendar->Header()->StepMonths(1);
  EXPECT_EQ(calendar->DayPanel()->SelectedCell()->Cell().Day, 28);
  calendar->Header()->StepMonths(-12);
  EXPECT_EQ(calendar->Header()->Caption(), "February, 2006");
  // A December of another year while December shows.
  calendar->SetCalendarDate(EncodeDate(2006, 12, 1));
  calendar->SetCalendarDate(EncodeDate(2009, 12, 24));
  EXPECT_EQ(calendar->Header()->Caption(), "December, 2009");
  // Keys move the day; Enter picks it.
  QTest::keyClick(calendar, Qt::Key_Right);
  // Right has moved December 24 to the 25th. Down adds a week, which passes the 31st and lands on
  // January 1, 2010.
  QTest::keyClick(calendar, Qt::Key_Down);
  QTest::keyClick(calendar, Qt::Key_Return);
  EXPECT_FALSE(Edit->Popup()->isVisible());
  EXPECT_EQ(Edit->Text(), "01/01/2010");
}

// January 2007 starts on a Monday, so cell 0 is Sunday, December 31, 2006. A grey cell can still
// be picked and takes its own month and year with it.
TEST_F(CalendarEditTest, GreyLeadingCellPicksThatDayOfThePreviousMonth) {
  Edit->SetText("01/05/2007");
  Edit->PopupDropDown();
  TDayNumberLabel* leading = Edit->Popup()->Calendar()->DayPanel()->CellAt(0);
  EXPECT_FALSE(leading->Cell().Active);
  QTest::mouseClick(leading, Qt::LeftButton);
  EXPECT_EQ(Edit->Text(), "12/31/2006");
}

TEST_F(CalendarEditTest, CalendarRefusesToOpenOnATextThatIsNoDate) {
  Scripted.QueueMessageAnswer(mrOk);
  Edit->SetText("010507");
  Edit->PopupDropDown();
  EXPECT_FALSE(Edit->Popup()->isVisible());
  ASSERT_EQ(Scripted.Messages().size(), 1u);
  EXPECT_EQ(Scripted.Messages()[0].Message, InvalidTypedDateMessage("010507"));
}

TEST_F(CalendarEditTest, EveryRoadThatChangesTheDateGivesTheSameNotice) {
  // Each road starts from 12/25/2005 set by the program, the focus in the edit.
  auto pickInPopup = [this](const std::function<void(TQORFlatPopupCalendar*)>& pick) {
    QTest::keyClick(Edit, Qt::Key_Down, Qt::AltModifier);
    // A failed ASSERT returns from this lambda only; the road that called it goes on to its own
    // checks.
    ASSERT_TRUE(Edit->Popup()->isVisible());
    pick(Edit->Popup()->Calendar());
    EXPECT_FALSE(Edit->Popup()->isVisible());
  };
  // A road is an action on the edit, whose text is all selected, and the text it must leave; empty
  // means no date.
  struct Road {
    const char* name;
    std::function<void()> take;
    std::string stored;
  } roads[] = {
      {"typing", [this] { QTest::keyClicks(Edit, "12/27/2005"); }, "12/27/2005"},
      {"paste",
       [this] {
         QApplication::clipboard()->setText("12/27/2005");
         QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
       },
       "12/27/2005"},
      {"delete", [this] { QTest::keyClick(Edit, Qt::Key_Delete); }, ""},
      {"pop-up arrows and Enter",
       [&] {
         pickInPopup([](TQORFlatPopupCalendar* calendar) {
           QTest::keyClick(calendar, Qt::Key_Right);
           QTest::keyClick(calendar, Qt::Key_Right);
           QTest::keyClick(calendar, Qt::Key_Return);
         });
       },
       "12/27/2005"},
      {"pop-up day click",
       [&] {
         pickInPopup([](TQORFlatPopupCalendar* calendar) {
           TQORCalendarDayPanel* days = calendar->DayPanel();
           // The sheet for December 2005 opens with November 27, so day 27 occurs twice among the
           // 42 cells. The Active test keeps the click off the grey one.
           for (int i = 0; i < 42; ++i)
             if (days->CellAt(i)->Cell().Active && days->CellAt(i)->Cell().Day == 27)
               QTest::mouseClick(days->CellAt(i), Qt::LeftButton);
         });
       },
       "12/27/2005"},
      {"pop-up Clear", [&] { pickInPopup([](auto* calendar) { calendar->DayPanel()->ClearButton()->click(); }); }, ""},
  };
  for (const Road& road : roads) {
    Edit->SetDate(EncodeDate(2005, 12, 25));
    Edit->setFocus();
    Edit->selectAll();
    // Made after SetDate, so that only what the road itself does is counted. Typing gives a notice
    // for each key, hence the check for at least one.
    QSignalSpy edited(Edit, &QLineEdit::textEdited);
    road.take();
    EXPECT_GE(edited.count(), 1) << road.name;
    EXPECT_EQ(Edit->Text(), road.stored) << road.name;
    EXPECT_EQ(Edit->GetCalendarDate(), road.stored) << road.name;
  }

  // A pop-up that picks the date already shown changes nothing and says nothing.
  Edit->SetDate(EncodeDate(2005, 12, 25));
  QSignalSpy edited(Edit, &QLineEdit::textEdited);
  pickInPopup([](TQORFlatPopupCalendar* calendar) { QTest::keyClick(calendar, Qt::Key_Return); });
  EXPECT_EQ(edited.count(), 0);
  EXPECT_EQ(Edit->Text(), "12/25/2005");
}

}  // namespace
