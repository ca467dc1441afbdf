#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

// A memo for fixed address blocks: at most MaxNbrofLines lines of at most
// MaxLineLength characters (0: no limit). Every edit (a key, a cut, a
// paste, a drop) is judged by the text it would leave: one that would make
// a line longer than the limit (or longer than it already was, for a text
// that came in over the limit) or add a line past the limit is refused in
// words and changes nothing; so is one bringing a tab or another control
// character (its lines are name and address lines, which one-line boxes
// hold without them). Word wrap is off; Tab moves the focus.
class TQorMemo : public QPlainTextEdit {
 public:
  explicit TQorMemo(QWidget* parent = nullptr);

  int MaxNbrofLines = 0;
  int MaxLineLength = 0;
  std::function<void()> OnEscape;
  // Enter on the last allowed line of a full memo.
  std::function<void()> OnLastLineEnter;

  // Why the whole text passes the limits, in words; empty when it keeps them.
  std::string LimitRefusal() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Whether the key is refused; FRefusal holds the words of a refusal that has them.
  bool Refuses(QKeyEvent* event);
  // Why putting inserted in place of the characters start..end of text would pass the limits; empty when
  // it keeps them, or makes no line and no line count worse than it was.
  std::string EditRefusal(const QString& text, int start, int end, const QString& inserted) const;
  std::string EditRefusal(int start, int end, const QString& inserted) const;
  // The characters a deleting key would remove; false for another key.
  bool RemovedBy(QKeyEvent* event, int& start, int& end) const;

  std::string FRefusal;
};
