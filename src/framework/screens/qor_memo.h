#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>

// A memo for fixed address blocks: at most MaxNbrofLines lines of at most
// MaxLineLength characters (0: no limit). A character or a line end the
// limits refuse is refused in words; a paste or a drop that would pass them
// is refused whole with a message saying so. Word wrap is off.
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
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool Refuses(QKeyEvent* event);
  // Why the text put in place of the selection would pass the limits; empty when it fits.
  std::string LimitPassedBy(const QString& inserted) const;
};
