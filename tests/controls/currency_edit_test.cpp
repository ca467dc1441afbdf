/*
 * Works the currency edit with key presses, focus moves, the clipboard and its popup calculator,
 * and reads the outcome from its text. Amounts set by the program are rounded and formatted at
 * once, while typed text is filtered key by key and formatted when the focus leaves. The second
 * edit gives the focus somewhere to go, which sets off the exit behaviour.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QToolButton>
#include <QtTest/QTest>

#include "ui/controls/currency_edits.h"
#include "ui/controls/popup_calculator.h"
#include "controls_test_support.h"

namespace {

class CurrencyEditTest : public ControlsFormTest {
 protected:
  void SetUp() override {
    ControlsFormTest::SetUp();
    Form.resize(300, 100);
    // Both edits have Form as their parent, which deletes them; the pointers here don't own them.
    Edit = new TQORTestCurrencyEditv3(&Form);
    Next = new TQORTestCurrencyEditv3(&Form);
    Next->move(0, 40);
    ShowForm();
    Edit->setFocus();
  }

  TQORTestCurrencyEditv3* Edit = nullptr;
  TQORTestCurrencyEditv3* Next = nullptr;
};

TEST_F(CurrencyEditTest, ValuesTravelThroughTheText) {
  // Raw values count ten-thousandths, so 12345 is 1.2345. The edit shows two decimals and reads
  // back 12300: digits the text doesn't show are lost.
  Edit->SetCurrencyValue(Currency::FromRaw(12345));
  EXPECT_EQ(Edit->Text(), "$1.23");
  EXPECT_EQ(Edit->CurrencyValue().Raw(), 12300);
  Edit->SetRoundMethod(rmUp);
  Edit->SetCurrencyValue(Currency::FromRaw(12345));
  EXPECT_EQ(Edit->Text(), "$1.24");
  Edit->SetDecimalPlaces(5);
  Edit->SetShowDollarSign(false);
  Edit->SetShowCommas(false);
  Edit->SetRoundMethod(rmDefault);
  Edit->SetFloatValue(0.123456);
  EXPECT_EQ(Edit->Text(), "0.12346");
  EXPECT_THROW(Edit->SetDecimalPlaces(11), EInvalidDecimalPlacesV3);
  EXPECT_EQ(Edit->DecimalPlaces(), 5);
  Edit->SetDecimalPlaces(0);
  EXPECT_EQ(Edit->MaxLength(), 12);
  Edit->SetIntegerValue(2007);
  EXPECT_EQ(Edit->Text(), "2007");
  EXPECT_EQ(Edit->IntegerValue(), 2007);
}

TEST_F(CurrencyEditTest, TypingIsFilteredAndLeavingFormatsTheAmount) {
  Edit->SetHasMaxValue(true);
  Edit->SetMaxValue(100);
  // The letter is refused, and so is the last 1, because 101 would pass the maximum of 100.
  QTest::keyClicks(Edit, "1a01");
  EXPECT_EQ(Edit->Text(), "10");
  QTest::keyClick(Edit, Qt::Key_Tab);
  EXPECT_TRUE(Next->hasFocus());
  EXPECT_EQ(Edit->Text(), "$10.00");

  Next->SetHasMinValue(true);
  QTest::keyClicks(Next, "-12.5.");
  EXPECT_EQ(Next->Text(), "12.5");
  // Selects the ".5", so the typed point replaces the old one. Without the selection it would be a
  // second point and refused, like the last key above.
  Next->setSelection(2, 2);
  QTest::keyClicks(Next, ".");
  EXPECT_EQ(Next->Text(), "12.");
}

TEST_F(CurrencyEditTest, MaxLengthLimitsTypingButNeverCutsAnAmountSetByTheProgram) {
  // The formatted text has 14 characters and is kept whole, while typing below stops at 13.
  Edit->SetCurrencyValue(Currency::FromRaw(123456789000));
  EXPECT_EQ(Edit->Text(), "$12,345,678.90");
  Edit->SetText("");
  QTest::keyClicks(Edit, "12345678901234");
  EXPECT_EQ(Edit->Text(), "1234567890123");
}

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
  Edit->SetText("");
  QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit->Text(), "$1,234.50");
  EXPECT_EQ(QApplication::clipboard()->text(), "1234.5");

  // 9999 is over the maximum of 5000, so the paste is refused whole and the edit stays empty.
  QApplication::clipboard()->setText("9999");
  Edit->SetText("");
  QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Edit->Text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "9999");
}

TEST_F(CurrencyEditTest, CalculatorWritesItsNumberFormatted) {
  Edit->SetShowButton(true);
  Edit->SetText("$10.00");
  Edit->Button()->click();
  auto* calculator = Edit->findChild<TQorPopupCalculator*>();
  ASSERT_NE(calculator, nullptr);
  ASSERT_TRUE(calculator->isVisible());
  EXPECT_EQ(calculator->Value(), 10);
  // The edit's 10 times 2.5 is 25, plus 1 is 26. Return writes the result to the edit; Escape
  // further down closes without changing it.
  for (const char key : std::string("*2.5+1=")) calculator->Press(key);
  EXPECT_EQ(calculator->ValueText(), "26");
  QTest::keyClick(calculator, Qt::Key_Return);
  EXPECT_FALSE(calculator->isVisible());
  EXPECT_EQ(Edit->Text(), "$26.00");
  Edit->Button()->click();
  QTest::keyClick(calculator, Qt::Key_Escape);
  EXPECT_EQ(Edit->Text(), "$26.00");
}

TEST_F(CurrencyEditTest, DisabledEditPaintsItsTextFivePixelsFromTheRight) {
  Edit->resize(100, Edit->height());
  Edit->SetCurrencyValue(Currency::FromUnits(7));
  Edit->SetDisabledColor(Qt::white);
  Edit->SetDisabledTextColor(Qt::red);
  Edit->setEnabled(false);
  const QImage image = Edit->grab().toImage();
  int rightmostRed = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y) {
      // The loose limits also accept blended pixels at the edges of the letters. Columns run left
      // to right, so the last hit is the rightmost: it must be 93 or 94 of 100, and -1, for no red
      // at all, fails.
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100) rightmostRed = x;
    }
  EXPECT_GE(rightmostRed, 100 - 5 - 2);
  EXPECT_LT(rightmostRed, 100 - 5);
}

}  // namespace
