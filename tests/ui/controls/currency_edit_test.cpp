/*
 * Drives currency edits in a shown form with key clicks, pastes and focus changes, and checks the
 * text they show, the value they read back and the messages they raise. The fixture puts two edits
 * on the form, so that moving the focus from one to the other makes the first read and format its
 * text. Refusals go to a scripted dialog service, so a test queues an answer before the key that
 * causes the message, then collects the text with TakeMessages. Raw currency values count
 * ten-thousandths: 12345 stands for 1.2345.
 */
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QToolButton>
#include <QtTest/QTest>

#include "controls_test_support.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/text_basics.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/popup_calculator.h"

namespace {

// Edit and Next are children of Form, which deletes them, so the pointers here own nothing.
// Scripted is a member and dies before the base class does, which is why TearDown has to take it
// out of service first.
class CurrencyEditTest : public ControlsFormTest {
 protected:
  // The form is shown and active before setFocus, because focus given in an inactive window takes
  // effect only once that window is activated. The scripted service goes in last, over the one the
  // base class installed, and the one it replaces is kept for TearDown.
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(300, 100);
    Edit = new TQORTestCurrencyEditv3(&Form);
    Next = new TQORTestCurrencyEditv3(&Form);
    // Moved below Edit so that the two do not overlap.
    Next->move(0, 40);
    ShowForm();
    Edit->setFocus();
    FPrevious = SetDialogService(&Scripted);
  }
  void TearDown() override {
    // Puts the earlier service back before the base class tears down, so the two replacements are
    // undone in reverse order.
    SetDialogService(FPrevious);
    ControlsFormTest::TearDown();
  }

  // The messages shown since the last call.
  std::vector<std::string> TakeMessages() {
    // Runs the event loop for a moment, so that a message raised from a queued event is counted
    // too.
    QTest::qWait(5);
    std::vector<std::string> messages;
    // Copies from FSeen onwards and then moves FSeen to the end. After one message FSeen is 1, so
    // the next call starts at the second; this relies on the service keeping its list and adding
    // to the end.
    for (std::size_t i = FSeen; i < Scripted.Messages().size(); ++i) messages.push_back(Scripted.Messages()[i].Message);
    FSeen = Scripted.Messages().size();
    return messages;
  }

  TScriptedDialogService Scripted;
  TQORTestCurrencyEditv3* Edit = nullptr;
  TQORTestCurrencyEditv3* Next = nullptr;

 private:
  IDialogService* FPrevious = nullptr;
  std::size_t FSeen = 0;
};

// A value the program set reads back exactly while its text stands, however
// the edit rounds it to show; a text typed reads as it shows.
TEST_F(CurrencyEditTest, ValuesSetStandUntilTheTextChanges) {
  // 1.2345 shows as $1.23, but the four decimals must survive behind the text.
  Edit->SetCurrencyValue(Currency::FromRaw(12345));
  EXPECT_EQ(Edit->Text(), "$1.23");
  EXPECT_EQ(Edit->CurrencyValue().Raw(), 12345);
  // Leaving the edit must not read $1.23 back as the value, which would turn 12345 into 12300.
  Next->setFocus();
  EXPECT_EQ(Edit->CurrencyValue().Raw(), 12345) << "passing through the edit changes nothing";
  // Setting the text that already stands is no change, so the exact value is kept here as well.
  Edit->SetText("$1.23");
  EXPECT_EQ(Edit->CurrencyValue().Raw(), 12345);
  // More decimals typed than the box shows are refused, never rounded away.
  Edit->setFocus();
  Edit->selectAll();
  Scripted.QueueMessageAnswer(mrOk);
  QTest::keyClicks(Edit, "1.2345");
  QTest::keyClick(Edit, Qt::Key_Tab);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"1.2345 has more decimals than this field takes: at most 2."});
  EXPECT_EQ(Edit->CurrencyValue().Raw(), 12345) << "the value set stands";
  Edit->setFocus();
  Edit->selectAll();
  // The same digits as before, but typed: now the value comes from the text and the hidden 0.0045
  // is gone, so the raw value is 12300.
  QTest::keyClicks(Edit, "1.23");
  QTest::keyClick(Edit, Qt::Key_Tab);
  EXPECT_EQ(Edit->Text(), "$1.23");
  EXPECT_EQ(Edit->CurrencyValue().Raw(), 12300);
  // Rounding up takes 1.2345 to 1.24 where the default method gave 1.23.
  Edit->SetRoundMethod(rmUp);
  Edit->SetCurrencyValue(Currency::FromRaw(12345));
  EXPECT_EQ(Edit->Text(), "$1.24");
  Edit->SetDecimalPlaces(5);
  Edit->SetShowDollarSign(false);
  Edit->SetShowCommas(false);
  Edit->SetRoundMethod(rmDefault);
  // Five decimals are more than the four a raw currency value holds, so the number goes in as a
  // floating-point value: 0.123456 rounds to 0.12346.
  Edit->SetFloatValue(0.123456);
  EXPECT_EQ(Edit->Text(), "0.12346");
  // A refused setting must leave the old one in force, hence the check for 5 afterwards.
  EXPECT_THROW(Edit->SetDecimalPlaces(11), EInvalidDecimalPlacesV3);
  EXPECT_EQ(Edit->DecimalPlaces(), 5);
  // Going to no decimals also sets the length limit, here to 12, without a call to SetMaxLength.
  Edit->SetDecimalPlaces(0);
  EXPECT_EQ(Edit->MaxLength(), 12);
  Edit->SetIntegerValue(2007);
  EXPECT_EQ(Edit->Text(), "2007");
  EXPECT_EQ(Edit->IntegerValue(), 2007);
}

// Every key goes into the text; leaving reads the whole text as the number
// it shows, or refuses it with its message: the value the edit had before
// the typing comes back, the focus stays, and nothing read meanwhile is 0
// or a number made of the keys left over.
TEST_F(CurrencyEditTest, WhatIsTypedIsReadWholeWhenTheFocusLeaves) {
  // Each name stands for a set of properties that the loop below gives to a new edit; Money leaves
  // the defaults, which show two decimals, a dollar sign and commas.
  enum TBox { Money, UpTo100, NoNegative, Count, Percent, Factor, Dollars, Rate2 };
  const struct {
    TBox box;
    const char* typed;
    const char* shown;    // nullptr: refused
    const char* message;  // the refusal's, nullptr: the invalid dollar amount message
  } cases[] = {
      {UpTo100, "10", "$10.00", nullptr},
      {UpTo100, "1a01", nullptr, nullptr},
      {UpTo100, "101", nullptr, "101 is out of range: enter an amount of 100 or less."},
      {NoNegative, "-12.5", nullptr, "-12.5 is out of range: enter an amount of 0 or more."},
      {Money, "12.5.", nullptr, nullptr},
      {Money, "(12.50)", "($12.50)", nullptr},
      {Money, "7,5", nullptr, nullptr},
      {Money, "1e3", nullptr, nullptr},
      {Money, "12.5%", nullptr, nullptr},
      {Money, "1234567890123", "$1,234,567,890,123.00", nullptr},
      {Money, "99999999999999", nullptr, "99999999999999 is longer than the 13 characters this field takes."},
      {Count, " 12 ", "12", nullptr},
      {Count, "12.5%", nullptr, nullptr},
      {Count, "2024.5", nullptr, "2024.5 is not a whole number: this field takes no decimals."},
      {Count, "21474836479", nullptr, "21474836479 is out of range: enter an amount from -2147483648 to 2147483647."},
      {Percent, "4.75%", "4.7500", nullptr},
      {Percent, "4,75%", nullptr, nullptr},
      // Five decimals format as a floating-point number; the amount must still fit.
      {Factor, "99999999999999999999", nullptr, nullptr},
      {Factor, "1.23456", "1.23456", nullptr},
      // No more decimals than the box shows: never rounded away.
      {Money, "12.345", nullptr, "12.345 has more decimals than this field takes: at most 2."},
      {Money, "12.3400", "$12.34", nullptr},
      {Dollars, "12,345.67", nullptr, "12,345.67 is not a whole number: this field takes no decimals."},
      {Dollars, "12,345", "$12,345", nullptr},
      {Rate2, "33.335", nullptr, "33.335 has more decimals than this field takes: at most 2."},
      {Rate2, "33.34", "33.34", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new edit for each case keeps limits and formats from carrying over to the next. It stands
    // below the two edits of the fixture.
    auto* edit = new TQORTestCurrencyEditv3(&Form);
    edit->move(0, 70);
    if (c.box == UpTo100) {
      edit->SetHasMaxValue(true);
      edit->SetMaxValue(100);
    }
    // Only the flag is set; the minimum itself stays at its default, which the expected message
    // shows to be 0.
    if (c.box == NoNegative) edit->SetHasMinValue(true);
    if (c.box == Dollars) edit->SetDecimalPlaces(0);
    if (c.box == Count || c.box == Percent || c.box == Factor || c.box == Rate2) {
      // Count gets 0 decimals, Factor 5, Rate2 2 and Percent 4.
      edit->SetDecimalPlaces(c.box == Count ? 0 : c.box == Factor ? 5 : c.box == Rate2 ? 2 : 4);
      edit->SetShowDollarSign(false);
      edit->SetShowCommas(false);
      edit->SetPercent(c.box == Percent || c.box == Rate2);
    }
    edit->show();
    // 50 is the value a refusal must bring back. Its text is taken from the edit because it
    // depends on the format: $50.00 for Money but 50.0000 for Percent.
    edit->SetCurrencyValue(Currency::FromUnits(50));
    const std::string start = edit->Text();
    // An answer is queued only where a refusal is expected, so that none is left over for the next
    // case.
    if (!c.shown) Scripted.QueueMessageAnswer(mrOk);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->Text(), c.typed) << "no key is dropped";
    // While the focus is still inside, a good text already reads as its number and a bad one as
    // the 50 from before. The second argument lets a percent sign through, as 4.75% needs.
    EXPECT_EQ(edit->CurrencyValue(), c.shown ? MoneyTextToCurrency(c.typed, true) : Currency::FromUnits(50))
        << "read before the focus leaves";
    QTest::keyClick(edit, Qt::Key_Tab);
    const std::vector<std::string> messages = TakeMessages();
    if (c.shown) {
      EXPECT_TRUE(messages.empty());
      EXPECT_EQ(edit->Text(), c.shown);
      // The shown text carries no percent sign, so it is read back without that permission.
      EXPECT_EQ(edit->CurrencyValue(), MoneyTextToCurrency(c.shown));
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{c.message ? c.message : InvalidDollarAmountMessage(Trim(c.typed))});
      EXPECT_EQ(edit->Text(), start);
      EXPECT_EQ(edit->CurrencyValue(), Currency::FromUnits(50));
      // Tab was pressed, yet a refusal keeps the focus in the edit so the user can type again.
      EXPECT_TRUE(edit->hasFocus());
    }
    delete edit;
  }
}

// The text is 14 characters long, one more than the 13 that the message for a typed amount allows,
// and must still appear whole.
TEST_F(CurrencyEditTest, AnAmountSetByTheProgramIsNeverCut) {
  Edit->SetCurrencyValue(Currency::FromRaw(123456789000));
  EXPECT_EQ(Edit->Text(), "$12,345,678.90");
}

// An amount wider than the box's usual room widens it in its layout: the
// box never shows a cut tail that reads as a smaller amount.
TEST_F(CurrencyEditTest, ABoxInALayoutWidensToShowItsAmountWhole) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* box = new TQORCurrencyEdit(&window);
  layout->addWidget(box);
  // Takes the spare width, so that the box cannot pass merely by being stretched to fill the
  // window.
  layout->addStretch(1);
  window.show();
  for (const char* amount : {"1411.95", "99999999999999.99"}) {
    box->SetCurrencyValue(Currency::Parse(amount));
    // A changed size hint reaches the layout through posted events, so they are run before
    // adjustSize uses the hints and again before the width is measured.
    QApplication::processEvents();
    window.adjustSize();
    QApplication::processEvents();
    // The text width in the box's own font plus the button is the least width that shows the
    // amount uncut.
    const int needed = box->fontMetrics().horizontalAdvance(box->text());
    EXPECT_GE(box->width(), needed + box->Button()->width()) << amount;
    EXPECT_GE(box->width(), box->minimumSizeHint().width()) << amount;
  }
}

// An empty text is read as zero and not refused, so no answer is queued. What it then shows
// depends on BlankIfZero: $0.00 without it, nothing with it.
TEST_F(CurrencyEditTest, ClearedEditShowsZeroOrStaysBlank) {
  Edit->SetText("");
  Next->setFocus();
  EXPECT_EQ(Edit->Text(), "$0.00");
  Next->SetDecimalPlaces(0);
  Next->SetShowDollarSign(false);
  Next->SetBlankIfZero(true);
  Next->SetText("");
  Edit->setFocus();
  EXPECT_EQ(Next->Text(), "");
}

// SetUp has already put the focus in Edit, so the first move to Next ends one visit and the round
// trip after it ends a second: two pairs, each with B before X.
TEST_F(CurrencyEditTest, BeforeExitFiresOncePerVisitBeforeExit) {
  std::string events;
  QObject::connect(Edit, &TQORTestCurrencyEditv3::OnBeforeExit, [&] { events += "B"; });
  QObject::connect(Edit, &TQORTestCurrencyEditv3::OnExit, [&] { events += "X"; });
  Next->setFocus();
  Edit->setFocus();
  Next->setFocus();
  EXPECT_EQ(events, "BXBX");
}

TEST_F(CurrencyEditTest, PasteInsertsTheFormattedAmountAndLeavesTheClipboardAlone) {
  Edit->SetHasMaxValue(true);
  Edit->SetMaxValue(5000);
  QApplication::clipboard()->setText("1234.5");
  // Emptied first, so that the paste is the whole text and not an insertion into an older one.
  Edit->SetText("");
  QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit->Text(), "$1,234.50");
  EXPECT_EQ(QApplication::clipboard()->text(), "1234.5");

  // 9999 is a good number but over the maximum of 5000, so the paste itself is refused, without
  // waiting for the focus to leave.
  QApplication::clipboard()->setText("9999");
  Edit->SetText("");
  Scripted.QueueMessageAnswer(mrOk);
  QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit->Text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "9999");
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"9999 is out of range: enter an amount of 5000 or less."});
}

// A text that is no amount, pasted or left in the edit, is refused with its
// message: the edit keeps the value it had, and the focus.
TEST_F(CurrencyEditTest, NoAmountIsRefusedWhenPastedOrLeft) {
  // This edit has no percent setting, so 4.75% is refused here while Edit takes it. It is
  // destroyed at the end of the test, before Form.
  TQORCurrencyEdit first(&Form);
  first.move(0, 70);
  first.show();
  Edit->SetPercent(true);
  Edit->SetShowDollarSign(false);
  Edit->SetDecimalPlaces(4);
  const struct {
    const char* text;
    const char* edit;   // the third edit's text after a paste and Tab; nullptr: refused
    const char* first;  // the first edit's after typing and Tab; nullptr: refused
  } cases[] = {
      {"12a34", nullptr, nullptr},     {"1e5", nullptr, nullptr},
      {"1/2", nullptr, nullptr},       {"4,75", nullptr, nullptr},
      {"abc", nullptr, nullptr},       {"-", nullptr, nullptr},
      {"4.75%", "4.7500", nullptr},    {"1,250.00", "1,250.0000", "$1,250.00"},
      {"$25.00", "25.0000", "$25.00"},
  };
  // Two answers are kept ready because one text can be refused twice, once pasted into Edit and
  // once typed into first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    while (Scripted.PendingAnswers() < 2) Scripted.QueueMessageAnswer(mrOk);
    Edit->SetCurrencyValue(Currency::FromUnits(3));
    first.SetCurrencyValue(Currency::FromUnits(3));
    Edit->setFocus();
    Edit->selectAll();
    QApplication::clipboard()->setText(c.text);
    QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
    // A refused paste has left the old text in place, so this Tab finds a good amount and raises
    // no second message.
    QTest::keyClick(Edit, Qt::Key_Tab);
    first.setFocus();
    first.selectAll();
    QTest::keyClicks(&first, c.text);
    QTest::keyClick(&first, Qt::Key_Tab);
    const std::vector<std::string> messages = TakeMessages();
    // One message for each refusing edit: 1/2 gives two, 4.75% gives one and $25.00 none.
    EXPECT_EQ(messages.size(), (c.edit ? 0u : 1u) + (c.first ? 0u : 1u));
    EXPECT_EQ(Edit->Text(), c.edit ? c.edit : "3.0000");
    EXPECT_EQ(first.Text(), c.first ? c.first : "$3.00");
    EXPECT_EQ(first.GetCurrencyValue(), c.first ? MoneyTextToCurrency(c.first) : Currency::FromUnits(3));
    if (!c.first) {
      EXPECT_TRUE(first.hasFocus());
      // Typing into first comes after the paste, so its refusal is the last message.
      EXPECT_EQ(messages.back(), InvalidDollarAmountMessage(c.text));
    }
  }
  // More decimals than a box shows are refused in both, pasted or typed,
  // never rounded away.
  while (Scripted.PendingAnswers() < 2) Scripted.QueueMessageAnswer(mrOk);
  // The last case left both edits at 25, so they go back to 3 to show what a refusal restores.
  Edit->SetCurrencyValue(Currency::FromUnits(3));
  first.SetCurrencyValue(Currency::FromUnits(3));
  Edit->setFocus();
  Edit->selectAll();
  QApplication::clipboard()->setText("12.34567");
  QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(Edit, Qt::Key_Tab);
  first.setFocus();
  first.selectAll();
  QTest::keyClicks(&first, "12.345");
  QTest::keyClick(&first, Qt::Key_Tab);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"12.34567 has more decimals than this field takes: at most 4.",
                                                      "12.345 has more decimals than this field takes: at most 2."}));
  EXPECT_EQ(Edit->Text(), "3.0000");
  EXPECT_EQ(first.GetCurrencyValue(), Currency::FromUnits(3));
}

// Without decimals an edit holds a count or a year: 32 bits, pasted as typed.
TEST_F(CurrencyEditTest, CountStaysWithinThirtyTwoBits) {
  Edit->SetDecimalPlaces(0);
  Edit->SetShowDollarSign(false);
  Edit->SetShowCommas(false);
  Edit->SetText("2147483647");
  Scripted.QueueMessageAnswer(mrOk);
  // Eleven digits fit the length of 12 that a field without decimals takes, so it is the range
  // that refuses them.
  QApplication::clipboard()->setText("99999999999");
  Edit->selectAll();
  QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"99999999999 is out of range: enter an amount from -2147483648 to "
                                                     "2147483647."});
  EXPECT_EQ(Edit->IntegerValue(), 2147483647);
}

// The edits' MaxLength holds a paste as it holds typing.
TEST_F(CurrencyEditTest, AComboEditHoldsAPasteToItsLength) {
  TQorComboEdit count(&Form);
  count.SetMaxLength(2);
  count.move(0, 70);
  count.show();
  count.setText("3");
  count.setFocus();
  count.selectAll();
  QApplication::clipboard()->setText(QString(20, QChar('9')));
  QTest::keyClick(&count, Qt::Key_V, Qt::ControlModifier);
  // The long paste is dropped whole, not cut to 99. It also leaves the selection standing, so the
  // next paste replaces the 3 and gives 12, not 312.
  EXPECT_EQ(count.text(), "3");
  QApplication::clipboard()->setText("12");
  QTest::keyClick(&count, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(count.text(), "12");
}

TEST_F(CurrencyEditTest, CalculatorWritesItsNumberFormatted) {
  Edit->SetShowButton(true);
  Edit->SetText("$10.00");
  Edit->Button()->click();
  // The first click has made the pop-up as a child of the edit. The same pointer serves for the
  // second opening, so the edit must keep its calculator.
  auto* calculator = Edit->findChild<TQorPopupCalculator*>();
  ASSERT_NE(calculator, nullptr);
  ASSERT_TRUE(calculator->isVisible());
  EXPECT_EQ(calculator->Value(), 10);
  // The calculator starts from the edit's 10, so the keys give 10 * 2.5 = 25, and 25 + 1 = 26.
  for (const char key : std::string("*2.5+1=")) calculator->Press(key);
  EXPECT_EQ(calculator->ValueText(), "26");
  QTest::keyClick(calculator, Qt::Key_Return);
  EXPECT_FALSE(calculator->isVisible());
  EXPECT_EQ(Edit->Text(), "$26.00");
  Edit->Button()->click();
  // Escape closes without writing, so the 26 that Return wrote stays.
  QTest::keyClick(calculator, Qt::Key_Escape);
  EXPECT_EQ(Edit->Text(), "$26.00");
}

TEST_F(CurrencyEditTest, DisabledEditPaintsItsTextFivePixelsFromTheRight) {
  Edit->resize(100, Edit->height());
  Edit->SetCurrencyValue(Currency::FromUnits(7));
  // Red on white lets the text be found by colour in the picture.
  Edit->SetDisabledColor(Qt::white);
  Edit->SetDisabledTextColor(Qt::red);
  Edit->setEnabled(false);
  const QImage image = Edit->grab().toImage();
  // Stays -1 if no text was painted, which fails the lower limit below.
  int rightmostRed = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y) {
      // The limits leave room for softened glyph edges, while the white ground fails on green and
      // blue. Columns are scanned from the left, so the last hit is the rightmost.
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100) rightmostRed = x;
    }
  // With a width of 100 the last red column must be 93 or 94; the two pixels of play allow for the
  // empty edge of the last glyph.
  EXPECT_GE(rightmostRed, 100 - 5 - 2);
  EXPECT_LT(rightmostRed, 100 - 5);
}

}  // namespace
