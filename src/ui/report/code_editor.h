#pragma once

#include <QPlainTextEdit>

namespace report {

// A plain-text editor with line numbers in a margin on the left.
class CodeEditor : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CodeEditor(QWidget* parent = nullptr);
  int lineNumberWidth() const;
  void paintLineNumbers(QPaintEvent* event);
  // Puts the cursor at a line and column, both counted from 1.
  void goTo(int line, int column);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* numbers_;
};

}  // namespace report
