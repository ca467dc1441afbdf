#pragma once

#include <QPlainTextEdit>
#include <functional>

// A memo for fixed address blocks: at most MaxNbrofLines lines of at most
// MaxLineLength characters (0: no limit). A refused key beeps. Word wrap is
// off.
class TQorMemo : public QPlainTextEdit {
 public:
  explicit TQorMemo(QWidget* parent = nullptr);

  int MaxNbrofLines = 0;
  int MaxLineLength = 0;
  std::function<void()> OnEscape;
  // Enter on the last allowed line of a full memo.
  std::function<void()> OnLastLineEnter;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool Refuses(QKeyEvent* event);
};
