#pragma once

#include <QFrame>

class QLineEdit;

// A small pop-up calculator: digits, the four operations, "=", "C" and "OK".
// OK (or Enter) closes it with the shown number, Escape closes it without.
class TQorPopupCalculator : public QFrame {
  Q_OBJECT

 public:
  explicit TQorPopupCalculator(QWidget* parent = nullptr);

  // Starts over showing the value.
  void SetValue(double value);
  double Value() const;
  // The shown number as text (15 significant digits, locale-free).
  std::string ValueText() const;

  // Applies one key: a digit, ".", "+", "-", "*", "/", "=", "C" (clear).
  void Press(char key);

 signals:
  void CloseUp(bool accepted);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Accept();
  void Apply();
  void ShowEntry();

  QLineEdit* FDisplay;
  std::string FEntry;   // the number being typed
  double FTotal = 0;    // the left operand
  char FOperation = 0;  // pending operation, 0 for none
  bool FFresh = true;   // the next digit starts a new entry
  bool FClosing = false;
};
