#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>
#include <vector>

// An edit mask of the system's language (">AAA-AAA;1; ": case marks, data
// characters A a L l C c 0 9 #, "\" before a literal, then whether literals
// are part of the value and the blank character) in Qt's input-mask terms.
struct TQtEditMask {
  std::string InputMask;
  std::vector<bool> LiteralAt;  // one per shown position
  bool SaveLiterals = true;
  char Blank = '_';
};
TQtEditMask QtEditMaskOf(std::string_view editMask);

// A line edit that takes an edit mask of the system's language; its masked
// text shows every position, blanks included.
class TQORMaskEdit : public QLineEdit {
 public:
  explicit TQORMaskEdit(QWidget* parent = nullptr);

  void SetEditMask(std::string_view editMask);
  // The shown text with its blanks, without the literals when the mask does
  // not keep them; the plain text without a mask.
  QString MaskedText() const;
  // Nothing typed: the masked text is all blanks and literals.
  bool IsBlank() const;
  // The shown position of the first data position still blank; -1 when none.
  int FirstBlankPosition() const;

 protected:
  // A click past the typed text puts the caret at the first blank
  // position, where typing goes on, as a masked edit does.
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A drop past the typed text goes in at the first blank position too.
  void dropEvent(QDropEvent* event) override;

 private:
  TQtEditMask FMask;
};
