/*
 * Runs a four-function calculator in a pop-up window, fed by its buttons and by the keyboard. Both
 * routes end in Press, which edits FEntry as text and calls Apply to work out a pending operation
 * before the next one is stored. Operations run strictly left to right, without precedence.
 * Closing is reported through CloseUp, by Accept with true and by hideEvent with false.
 */
#include "ui/controls/popup_calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>

namespace {

std::string CalculatorNumberText(double value) {
  char buffer[64];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not 0.30000000000000004.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

double CalculatorNumber(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

TQorPopupCalculator::TQorPopupCalculator(QWidget* parent)
    : QFrame(parent, Qt::Popup), FDisplay(new QLineEdit(this)) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  FDisplay->setReadOnly(true);
  FDisplay->setAlignment(Qt::AlignRight);
  FDisplay->setFocusPolicy(Qt::NoFocus);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(2);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->addWidget(FDisplay, 0, 0, 1, 4);
  const char* keys[] = {"789/", "456*", "123-", "0.=+"};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      const char key = keys[row][column];
      auto* button = new QPushButton(QString(QChar(key)), this);
      // Neither the buttons nor the display take focus, so typed keys keep reaching keyPressEvent
      // of the frame.
      button->setFocusPolicy(Qt::NoFocus);
      button->setFixedSize(30, 24);
      connect(button, &QPushButton::clicked, this, [this, key] { Press(key); });
      grid->addWidget(button, row + 1, column);
    }
  auto* clear = new QPushButton("C", this);
  auto* ok = new QPushButton("OK", this);
  for (QPushButton* button : {clear, ok}) button->setFocusPolicy(Qt::NoFocus);
  connect(clear, &QPushButton::clicked, this, [this] { Press('C'); });
  connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
  grid->addWidget(clear, 5, 0, 1, 2);
  grid->addWidget(ok, 5, 2, 1, 2);
  SetValue(0);
}

void TQorPopupCalculator::SetValue(double value) {
  FEntry = CalculatorNumberText(value);
  FTotal = 0;
  FOperation = 0;
  FFresh = true;
  ShowEntry();
}

double TQorPopupCalculator::Value() const { return CalculatorNumber(FEntry); }

std::string TQorPopupCalculator::ValueText() const { return CalculatorNumberText(Value()); }

void TQorPopupCalculator::Press(char key) {
  if ((key >= '0' && key <= '9') || key == '.') {
    // After a result or an operator the entry starts again from "0", so a first "." gives "0." and
    // a first digit replaces the zero.
    if (FFresh) FEntry = "0";
    FFresh = false;
    if (key == '.') {
      if (FEntry.find('.') == std::string::npos) FEntry += '.';
    } else {
      FEntry = FEntry == "0" ? std::string(1, key) : FEntry + key;
    }
  } else if (key == 'C') {
    SetValue(0);
    return;
  } else if (key == '=') {
    Apply();
    FOperation = 0;
  } else {
    // For 2 + 3 * 4 = the "*" first turns the entry into 5 and stores it in FTotal, and "=" then
    // gives 20.
    Apply();
    FTotal = Value();
    FOperation = key;
  }
  ShowEntry();
}

void TQorPopupCalculator::Apply() {
  // FFresh means no operand has been typed since the last operator, so pressing "+" and then "*"
  // just replaces the operation, and "=" straight after an operator leaves the number alone.
  if (FOperation != 0 && !FFresh) {
    const double operand = Value();
    double result = FTotal;
    switch (FOperation) {
      case '+': result += operand; break;
      case '-': result -= operand; break;
      case '*': result *= operand; break;
      // Division by zero gives 0, which keeps infinity out of the entry.
      case '/': result = operand == 0 ? 0 : result / operand; break;
    }
    FEntry = CalculatorNumberText(result);
  }
  FFresh = true;
}

void TQorPopupCalculator::ShowEntry() { FDisplay->setText(QString::fromLatin1(FEntry.c_str())); }

void TQorPopupCalculator::Accept() {
  // A pending operation is finished first, so 8 * 2 followed by OK returns 16.
  Apply();
  FOperation = 0;
  // FClosing is set around hide() because hideEvent runs inside it and would otherwise report a
  // cancelled close before the accepted one.
  FClosing = true;
  hide();
  FClosing = false;
  emit CloseUp(true);
}

void TQorPopupCalculator::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Accept();
  } else if (event->key() == Qt::Key_Escape) {
    hide();
  } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
    Press('C');
  } else if (typed.size() == 1 && QString("0123456789.+-*/=cC").contains(typed[0])) {
    Press(typed[0] == 'c' ? 'C' : typed[0].toLatin1());
  } else {
    QFrame::keyPressEvent(event);
  }
}

void TQorPopupCalculator::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // Escape, or a click outside the pop-up, ends here without passing through Accept.
  if (!FClosing) emit CloseUp(false);
}
